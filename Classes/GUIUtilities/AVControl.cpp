/*
 * Holds the state of one overlay box and turns each change into a redraw request to the owner
 * view. Animations take a round trip: animateFloatKey hands a description to the document's
 * animator, which calls back animationDidProgress with values that go through the ordinary
 * setters, so animated and direct changes redraw alike. A fade ends in animationDidEnd, where the
 * control has its container remove it. The view, document and container are plain pointers and
 * must outlive their use here.
 */
#include "Classes/GUIUtilities/AVControl.h"

#include "Classes/GUIUtilities/AUAnimator.h"
#include "Classes/GUIUtilities/AVContainer.h"
#include "Classes/GUIUtilities/AVDecorator.h"

#include "Platform/Core/Log.h"
#include "Platform/Core/Seam.h"
#include "Platform/UI/View.h"

#include <cmath>

FW_DEFINE_CLASS(AVControl, fw::Object, fw::NotArchivable)

namespace {
// Stands in when no animator source is installed: it logs and answers null, which animateFloatKey
// and documentWillClose both check for.
struct AbsentDocumentAnimator : IDocumentAnimator {
    AUAnimator* auAnimator(DocumentHandle*) override
    {
        fw::logMissing("IDocumentAnimator::auAnimator");
        return nullptr;
    }
};
}  // namespace

IDocumentAnimator& IDocumentAnimator::absent()
{
    static AbsentDocumentAnimator none;
    return none;
}
FW_SEAM_NAME(IDocumentAnimator);

AVControl* AVControl::init()
{
    fw::logf("%s - invalid initializer! ('%@')", "-[AVControl init]", className());
    return this;
}

AVControl* AVControl::initWithOwnerView(fw::View* ownerView, DocumentHandle* document, AVContainer* avContainer,
                                        const fw::Ref<AVDecorator>& decorator, const QString& unique)
{
    _ownerView = ownerView;
    _document = document;
    _avContainer = avContainer;
    _decorator = decorator;
    _unique = unique;
    return this;
}

void AVControl::_redraw(const fw::Rect& rect)
{
    if (_ownerView)
        _ownerView->setNeedsDisplayInRect(rect);
}

void AVControl::setBounds(const fw::Rect& bounds)
{
    const fw::Rect old = _bounds;
    _bounds = bounds;
    // The old and new areas are joined so that the place the box leaves is repainted too. Moving
    // from x 0..10 to x 20..30 asks for 0..30, grown to -5..35.
    const double minX = std::min(old.minX(), bounds.minX()), minY = std::min(old.minY(), bounds.minY());
    const double maxX = std::max(old.maxX(), bounds.maxX()), maxY = std::max(old.maxY(), bounds.maxY());
    _redraw(grownRect(fw::Rect(minX, minY, maxX - minX, maxY - minY)));
}

void AVControl::setMessage(const QString& message)
{
    _message = message;
    _redraw(grownRect(_bounds));
}

// Each generated setter stores its value and asks for a redraw even when the value is unchanged.
#define AV_COLOR_SETTER(Name, field) \
    void AVControl::Name(float v)    \
    {                                \
        field = v;                   \
        _redraw(grownRect(_bounds)); \
    }
AV_COLOR_SETTER(setBgRed, _bgRed)
AV_COLOR_SETTER(setBgGreen, _bgGreen)
AV_COLOR_SETTER(setBgBlue, _bgBlue)
AV_COLOR_SETTER(setBgAlpha, _bgAlpha)
AV_COLOR_SETTER(setFrameRed, _frameRed)
AV_COLOR_SETTER(setFrameGreen, _frameGreen)
AV_COLOR_SETTER(setFrameBlue, _frameBlue)
AV_COLOR_SETTER(setFrameAlpha, _frameAlpha)
#undef AV_COLOR_SETTER

void AVControl::setTextAttributes(const fw::TextAttributes& attributes)
{
    _textAttributes = attributes;
    _redraw(grownRect(_bounds));
}

// The rectangle is only a carrier for four channels, which lets the animator's rectangle
// arithmetic blend colours. The other text attributes stay as they are.
void AVControl::setTextColor(const fw::Rect& c)
{
    _textAttributes.foregroundColor = fw::Color::calibratedRGB(c.origin.x, c.origin.y, c.size.width, c.size.height);
    _redraw(grownRect(_bounds));
}

void AVControl::setTextBrightness(float brightness)
{
    _textAttributes.foregroundColor = fw::Color::calibratedWhite(brightness, 1);
    _redraw(grownRect(_bounds));
}

fw::Rect AVControl::getBounds() const
{
    // Edges can shift, since position and size round apart: x 0.4 with width 10.4 gives 0 and 10,
    // although the right edge at 10.8 would round to 11.
    return fw::Rect(std::round(_bounds.origin.x), std::round(_bounds.origin.y), std::round(_bounds.size.width),
                    std::round(_bounds.size.height));
}

void AVControl::drawInRect(const fw::Rect& rect)
{
    // The test uses the exact bounds, without rounding and without the 5 point margin of the
    // redraw requests.
    if (_decorator && fw::intersectsRect(_bounds, rect))
        _decorator->drawInClipRect(rect, this);
}

AUAnimator* AVControl::_animator() const
{
    return fw::Seam<IDocumentAnimator>::get().auAnimator(_document);
}

// The key must be one that animationDidProgress reads as a float; an unknown key is logged at
// every callback, and "bounds" and "textColor" expect rectangles. Without an animator nothing
// happens, and the end value isn't set either.
void AVControl::animateFloatKey(const QString& key, float from, float to, double duration)
{
    AUAnimator* animator = _animator();
    if (!animator)
        return;
    auto desc = animator->descWithKey(key, AUTypeHandlerFactory::TypeFloat, this);
    // The path needs its starting value before the line to the end value, and is finalized before
    // it runs.
    desc->moveTo(fw::Value(from));
    desc->lineTo(fw::Value(to), duration);
    desc->finalize();
    desc->runAnimation();
}

void AVControl::fadeoutAndRemoveFromView()
{
    // The key matters: "alpha" sets the same two values, but only "fade" leads to removal at the
    // end. After 1 of the 2 seconds both alphas stand at 0.5.
    animateFloatKey(QStringLiteral("fade"), 1.0f, 0.0f, 2.0);
}

void AVControl::documentWillClose()
{
    // Withdraws this control's running animations without a last callback, so a fade cut short
    // here doesn't reach removeControl.
    if (AUAnimator* animator = _animator())
        animator->targetWillBeDeleted(this);
}

void AVControl::animationDidProgress(const fw::Value& value, const QString& key)
{
    if (key == QLatin1String("bounds")) {
        setBounds(value.toRect());
    } else if (key == QLatin1String("alpha") || key == QLatin1String("fade")) {
        // Background and frame share the one animated value; the colour channels stay untouched.
        setBgAlpha(float(value.toDouble()));
        setFrameAlpha(float(value.toDouble()));
    } else if (key == QLatin1String("textBrightness")) {
        setTextBrightness(float(value.toDouble()));
    } else if (key == QLatin1String("textColor")) {
        setTextColor(value.toRect());
    } else if (key == QLatin1String("bgAlpha")) {
        setBgAlpha(float(value.toDouble()));
    } else if (key == QLatin1String("frameAlpha")) {
        setFrameAlpha(float(value.toDouble()));
    } else {
        fw::logf("%s - %@ : %@", "-[AVControl animationDidProgress:key:]", QStringLiteral("unhandled key"), key);
    }
}

void AVControl::animationDidEnd(const QString& key)
{
    if (key == QLatin1String("fade") && _avContainer) {
        // The container may hold the last other reference. This one keeps the control, and the
        // _unique string passed by reference, alive until the call has returned.
        fw::Ref<AVControl> keep(this);
        _avContainer->removeControl(_unique);
    }
}

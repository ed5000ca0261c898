/*
 * Maintains a tree of overlay controls and keeps it in step with the view that hosts it. A
 * subcontrol is linked to its parent first and then prepared and registered by the host, and
 * removal also goes through the host, so both need a parent that is already prepared. State
 * setters store a value and ask the host for a redraw; the host's animator drives fraction and
 * highlight through the two static actions. Key events visit the subtree before the control
 * itself.
 */
#include "Classes/3D/View/GCControl.h"

#include "Classes/3D/View/GCGLView.h"
#include "Platform/Core/Log.h"

#include <algorithm>
#include <cmath>

FW_DEFINE_CLASS(GCControl, fw::Object, fw::NotArchivable)

const GCAnimationAction GCControl::kSetFractionRecursively = {
    "setFractionRecursively:", [](fw::Object* o, float v) { static_cast<GCControl*>(o)->setFractionRecursively(v); }};
// The casts in both actions are unchecked, so they may only be started with a GCControl as target;
// the animate methods here pass this.
const GCAnimationAction GCControl::kSetHighlight = {
    "_setHighlight:", [](fw::Object* o, float v) { static_cast<GCControl*>(o)->_setHighlight(v); }};

GCControl::GCControl() = default;

GCControl::~GCControl()
{
    // The flag starts out false and only unprepare sets it, so a control that was never prepared
    // logs here too.
    if (!_didUnprepare)
        fw::logf("%s - %@ : %@", "-[GCControl dealloc]", "!_didUnprepare; was unprepare: called?", className());
}

void GCControl::logMustOverride(const char* operation) const
{
    fw::logf("%s - has to be overwritten by subclasses! ('%@')", operation, className());
}

void GCControl::setNeedsDisplay()
{
    if (_glView)
        _glView->setNeedsDisplay(true);
}

void GCControl::prepareWithGLView(GCGLView* view, AccessorDoc*)
{
    if (!view)
        fw::logf("%s - %@ == NULL", "-[GCControl prepareWithGLView:accessor:]", "pGLView");
    _glView = view;
    _backingScaleFactor = view ? float(view->viewBackingScale()) : 1.0;
    // Preparing again after an unprepare re-arms the check in the destructor.
    _didUnprepare = false;
}

void GCControl::unprepare()
{
    // Dropping references during the teardown could release the last one, so this one keeps the
    // object alive until the final assignments.
    fw::Ref<GCControl> keep(this);
    if (!_glView)
        fw::logf("%s - %@ == NULL", "-[GCControl unprepare]", "_glView");
    else
        _glView->gcAnimator()->targetWillBeDeleted(this);
    // Must run while _glView is still set, because removeSubcontrol refuses to work without a
    // host.
    flushSubcontrols();
    _glView = nullptr;
    _backingScaleFactor = 1.0;
    _didUnprepare = true;
}

std::vector<GCControl*> GCControl::parentsIncludingSelf()
{
    std::vector<GCControl*> chain;
    // The order is innermost first: a control inside P inside G yields {control, P, G}. The host
    // relies on it to pass mouse events outwards.
    for (GCControl* c = this; c; c = c->parent())
        chain.push_back(c);
    return chain;
}

void GCControl::addSubcontrol(GCControl* control, AccessorDoc* accessor)
{
    if (!control)
        return;
    if (!_glView) {
        fw::logf("%s - %@ == NULL ( %@ )", "-[GCControl addSubcontrol:accessor:]", "_glView",
                 "add subcontrols only if parent already added!");
        return;
    }
    if (std::any_of(_subcontrols.begin(), _subcontrols.end(), [&](const auto& c) { return c.get() == control; })) {
        fw::logf("%s - %@", "-[GCControl addSubcontrol:accessor:]", "already contained");
        return;
    }
    fw::Ref<GCControl> keep(control);
    // The parent is set before the host prepares the control, so prepareWithGLView can already
    // walk up the tree.
    control->setParent(this);
    _glView->subControlWillBeAdded(control, accessor);
    _subcontrols.push_back(keep);
}

void GCControl::removeSubcontrol(GCControl* control)
{
    if (!control)
        return;
    if (!_glView) {
        fw::logf("%s - %@ == NULL ( %@ )", "-[GCControl removeSubcontrol:]", "_glView",
                 "remove subcontrols while parent not removed!");
        return;
    }
    const auto it = std::find_if(_subcontrols.begin(), _subcontrols.end(), [&](const auto& c) { return c.get() == control; });
    if (it == _subcontrols.end()) {
        fw::logf("%s - %@", "-[GCControl removeSubcontrol:]", "not contained");
        return;
    }
    fw::Ref<GCControl> keep(control);
    control->setParent(nullptr);
    _glView->subControlWillBeRemoved(control);
    // Searches again instead of reusing the iterator, since the host call runs the control's
    // unprepare, which may be overridden and change this list.
    _subcontrols.erase(std::find_if(_subcontrols.begin(), _subcontrols.end(), [&](const auto& c) { return c.get() == control; }));
}

void GCControl::flushSubcontrols()
{
    // removeSubcontrol reports a refusal only by leaving the list as it was, so the sizes are
    // compared; without that check a missing host would make this loop endless.
    while (!_subcontrols.empty()) {
        const size_t before = _subcontrols.size();
        removeSubcontrol(_subcontrols.back().get());
        if (_subcontrols.size() == before)  // refused without a host: let go all the same
            _subcontrols.pop_back();
    }
}

void GCControl::recursiveCallViewSizeDidChange(fw::Size size)
{
    doViewSizeDidChange(size);
    // Walks a copy that holds references, so a hook may add or remove subcontrols; ones added
    // meanwhile are not visited.
    for (const fw::Ref<GCControl>& c : std::vector<fw::Ref<GCControl>>(_subcontrols))
        c->recursiveCallViewSizeDidChange(size);
}

bool GCControl::hasFocus() const
{
    return _glView && _glView->hasFocus(const_cast<GCControl*>(this));
}

void GCControl::setActive(bool active)
{
    setActiveRecursively(active);
}

void GCControl::setActiveRecursively(bool active)
{
    _active = active;
    for (const fw::Ref<GCControl>& c : _subcontrols)
        c->setActiveRecursively(active);
    setNeedsDisplay();
}

void GCControl::setFractionRecursively(float fraction)
{
    _fraction = fraction;
    for (const fw::Ref<GCControl>& c : _subcontrols)
        c->setFractionRecursively(fraction);
    setNeedsDisplay();
}

void GCControl::_setHighlight(float highlight)
{
    _highlight = highlight;
    setNeedsDisplay();
}

void GCControl::setHidden(bool hidden)
{
    // The fraction does not change here but as the animation runs. Without a host no animation
    // starts and the fraction stays as it is.
    animateFractionTo(hidden ? 0.0f : 1.0f);
}

void GCControl::backingScaleFactorDidChange(double scale)
{
    _backingScaleFactor = float(scale);
}

void GCControl::animateFractionTo(float target, float speedFactor)
{
    customAnimateTo(target, kSetFractionRecursively, _fraction, speedFactor);
}

void GCControl::customAnimateTo(float target, GCAnimationAction action, float initialValue, float speedFactor)
{
    if (!_glView)
        return;
    // The time follows the distance left: at speed factor 1, a fade to 1 that starts from 0.25
    // takes 0.75 seconds.
    const float duration = std::fabs(target - initialValue) * speedFactor;
    _glView->gcAnimator()->startLinearAnimation(this, action, initialValue, target, double(duration));
}

void GCControl::animateHighlight()
{
    if (_glView)
        _glView->gcAnimator()->startHighlightAnimation(this, kSetHighlight, 0.0f, 1.0f, 0.0f, 1.0);
}

int GCControl::compareToGCControl(GCControl* other)
{
    // Offsets 1 and 2 give -1, so the first is drawn earlier; with equal offsets, z values 5 and 3
    // also give -1.
    const int a = doGetSortOffset(), b = other->doGetSortOffset();
    if (a != b)
        return a < b ? -1 : 1;
    const float za = doGetZOffset(), zb = other->doGetZOffset();
    if (za != zb)
        return za > zb ? -1 : 1;
    return 0;
}

bool GCControl::outerKeyDown(unsigned short keyCode, AccessorDoc& accessor)
{
    bool handled = false;
    for (const fw::Ref<GCControl>& c : std::vector<fw::Ref<GCControl>>(_subcontrols))
        handled = c->outerKeyDown(keyCode, accessor) || handled;
    return keyDown(keyCode, accessor) || handled;
}

void GCControl::outerKeyUp(unsigned short keyCode, AccessorDoc& accessor)
{
    for (const fw::Ref<GCControl>& c : std::vector<fw::Ref<GCControl>>(_subcontrols))
        c->outerKeyUp(keyCode, accessor);
    keyUp(keyCode, accessor);
}

void GCControl::outerFlagsChanged(unsigned flags, AccessorDoc& accessor)
{
    for (const fw::Ref<GCControl>& c : std::vector<fw::Ref<GCControl>>(_subcontrols))
        c->outerFlagsChanged(flags, accessor);
    flagsChanged(flags, accessor);
}

// A subclass without its own version is never picked as the control under the cursor.
bool GCControl::doGetHitByCursor(fw::Point)
{
    logMustOverride("-[GCControl doGetHitByCursor:]");
    return false;
}

int GCControl::doGetSortOffset()
{
    logMustOverride("-[GCControl doGetSortOffset]");
    return 0;
}

void GCControl::doPrepareForDrawing(RenderContext&)
{
    logMustOverride("-[GCControl doPrepareForDrawing:]");
}

void GCControl::doDraw(RenderContext&)
{
    logMustOverride("-[GCControl doDraw:]");
}

void GCControl::forwardMouseMoved(fw::Point, AccessorDoc&)
{
    logMustOverride("-[GCControl forwardMouseMoved:accessor:]");
}

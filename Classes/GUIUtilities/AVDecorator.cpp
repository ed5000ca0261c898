/*
 * Draws an overlay control by passing the call from the decorator to its design, which reads text,
 * attributes and bounds from the control and paints through the technique. The factory picks the
 * design by type code, and the decorator owns it but holds the technique as a plain pointer.
 */
#include "Classes/GUIUtilities/AVDecorator.h"

#include "Classes/GUIUtilities/AVControl.h"
#include "Classes/Model/IAVTechnique.h"

#include "Platform/Core/Log.h"

#include <cmath>

FW_DEFINE_CLASS(IAVDesign, fw::Object, fw::Abstract)
FW_DEFINE_CLASS(AVDesign_PermanentMessage, IAVDesign, fw::NotArchivable)
FW_DEFINE_CLASS(AVDesign_TemporaryMessage, IAVDesign, fw::NotArchivable)
FW_DEFINE_CLASS(AVDecorator, fw::Object, fw::NotArchivable)

fw::Point AVDesign_PermanentMessage::messageOrigin(const fw::Rect& b, const fw::Size& s)
{
    // Half the text size is taken off the centre, then each coordinate is rounded to a whole
    // number. Bounds at 10, 20 sized 200 by 50 with text of 81 by 14 give x 69.5, rounded to 70,
    // and y 38. Text wider than the bounds starts left of them.
    return fw::Point(std::round(float(b.origin.x + b.size.width * 0.5 - s.width * 0.5)),
                     std::round(float(b.origin.y + b.size.height * 0.5 - s.height * 0.5)));
}

void AVDesign_PermanentMessage::drawInClipRect(const fw::Rect&, AVControl* control, IAVTechnique* technique)
{
    // A view may have no technique, in which case the message is skipped silently.
    if (!control || !technique)
        return;
    const QString m = control->getMessage();
    // The same attributes serve for measuring and drawing; different ones would put the text off
    // centre.
    const fw::TextAttributes& a = control->getTextAttributes();
    technique->DrawString(m, messageOrigin(control->getBounds(), fw::StringDrawing::sizeWithAttributes(m, a)), a);
}

void AVDesign_TemporaryMessage::drawInClipRect(const fw::Rect&, AVControl*, IAVTechnique*)
{
    fw::logf("%s - unimplemented! ('%@')", "-[AVDesign_TemporaryMessage drawInClipRect:control:technique:]",
             className());
}

AVDecorator* AVDecorator::init()
{
    fw::logf("%s - invalid initializer! ('%@')", "-[AVDecorator init]", className());
    return this;
}

AVDecorator* AVDecorator::initWithDesign(const fw::Ref<IAVDesign>& design, IAVTechnique* technique)
{
    _design = design;
    _technique = technique;
    return this;
}

void AVDecorator::drawInClipRect(const fw::Rect& rect, AVControl* control)
{
    // The design is null after an unknown type code, and the control then draws nothing.
    if (_design)
        _design->drawInClipRect(rect, control, _technique);
}

fw::Ref<AVDecorator> AVDecoratorFactory::decoratorWithDesignType(int designType, IAVTechnique* technique)
{
    fw::Ref<IAVDesign> design;
    switch (designType) {
    case DesignPermanentMessage: design = fw::make<AVDesign_PermanentMessage>(); break;
    case DesignTemporaryMessage: design = fw::make<AVDesign_TemporaryMessage>(); break;
    default:
        fw::logf("%s - %@ : %i", "+[AVDecoratorFactory decoratorWithDesignType:technique:]",
                 QStringLiteral("unhandled design type"), designType);
        // The design stays null, but a decorator is still made below, so callers get an object for
        // every type code.
        break;
    }
    auto d = fw::make<AVDecorator>();
    d->initWithDesign(design, technique);
    return d;
}

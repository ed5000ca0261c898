#pragma once
// How an overlay control looks: a decorator pairs a design (what a control of a kind draws) with the owner
// view's technique (how lines, fills and text go onto that kind of view).

#include "Platform/Core/Object.h"
#include "Platform/Graphics/Geometry.h"

class AVControl;
class IAVTechnique;

class IAVDesign : public fw::Object {
    FW_OBJECT(IAVDesign, fw::Object)
public:
    virtual void drawInClipRect(const fw::Rect& rect, AVControl* control, IAVTechnique* technique) = 0;
};

// The message alone, centred in the control's rounded bounds.
class AVDesign_PermanentMessage : public IAVDesign {
    FW_OBJECT(AVDesign_PermanentMessage, IAVDesign)
public:
    void drawInClipRect(const fw::Rect& rect, AVControl* control, IAVTechnique* technique) override;
    // Where the message's origin goes for a text of that size.
    static fw::Point messageOrigin(const fw::Rect& bounds, const fw::Size& textSize);
};

// Declared without a drawing.
class AVDesign_TemporaryMessage : public IAVDesign {
    FW_OBJECT(AVDesign_TemporaryMessage, IAVDesign)
public:
    void drawInClipRect(const fw::Rect& rect, AVControl* control, IAVTechnique* technique) override;
};

class AVDecorator : public fw::Object {
    FW_OBJECT(AVDecorator, fw::Object)
public:
    AVDecorator() = default;
    AVDecorator* init();  // not to be used: logs and answers the object unset
    AVDecorator* initWithDesign(const fw::Ref<IAVDesign>& design, IAVTechnique* technique);
    void drawInClipRect(const fw::Rect& rect, AVControl* control);
    IAVDesign* design() const { return _design.get(); }
    IAVTechnique* technique() const { return _technique; }

private:
    fw::Ref<IAVDesign> _design;
    IAVTechnique* _technique = nullptr;  // the owner view's
};

class AVDecoratorFactory {
public:
    enum : int { DesignPermanentMessage = 0, DesignTemporaryMessage = 1 };
    static fw::Ref<AVDecorator> decoratorWithDesignType(int designType, IAVTechnique* technique);
};

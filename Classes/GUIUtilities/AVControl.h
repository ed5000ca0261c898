#pragma once
// An overlay message box drawn by its view on top of the view's content: bounds, message, text attributes,
// background and frame colours, animated through the document's animator. Every change asks the owner
// view to redraw only the control's area (grown by 5 points).

#include "Classes/GUIUtilities/IAUAnimatable.h"

#include "Platform/Core/Object.h"
#include "Platform/Graphics/StringDrawing.h"

class AVContainer;
class AVDecorator;
class AUAnimator;
class DocumentHandle;
namespace fw {
class View;
}

// The animator of a document, which lies above this folder; the application installs it at start-up.
struct IDocumentAnimator {
    virtual ~IDocumentAnimator() = default;
    virtual AUAnimator* auAnimator(DocumentHandle* document) = 0;
    static IDocumentAnimator& absent();
};

class AVControl : public fw::Object, public IAUAnimatable {
    FW_OBJECT(AVControl, fw::Object)
public:
    AVControl() = default;
    AVControl* init();  // not to be used: logs and answers the object unset
    AVControl* initWithOwnerView(fw::View* ownerView, DocumentHandle* document, AVContainer* avContainer,
                                 const fw::Ref<AVDecorator>& decorator, const QString& unique);

    void setBounds(const fw::Rect& bounds);
    void setMessage(const QString& message);
    void setBgRed(float v);
    void setBgGreen(float v);
    void setBgBlue(float v);
    void setBgAlpha(float v);
    void setFrameRed(float v);
    void setFrameGreen(float v);
    void setFrameBlue(float v);
    void setFrameAlpha(float v);
    void setTextAttributes(const fw::TextAttributes& attributes);
    // A colour record: red, green, blue, alpha as a rectangle's x, y, width, height.
    void setTextColor(const fw::Rect& colorRecord);
    void setTextBrightness(float brightness);

    // Each value rounded to the nearest whole number on its own.
    fw::Rect getBounds() const;
    fw::Rect bounds() const { return _bounds; }
    QString getMessage() const { return _message; }
    const fw::TextAttributes& getTextAttributes() const { return _textAttributes; }
    float getBgRed() const { return _bgRed; }
    float getBgGreen() const { return _bgGreen; }
    float getBgBlue() const { return _bgBlue; }
    float getBgAlpha() const { return _bgAlpha; }
    float getFrameRed() const { return _frameRed; }
    float getFrameGreen() const { return _frameGreen; }
    float getFrameBlue() const { return _frameBlue; }
    float getFrameAlpha() const { return _frameAlpha; }
    QString unique() const { return _unique; }

    // Draws through the decorator when the bounds meet the rectangle.
    void drawInRect(const fw::Rect& rect);
    void animateFloatKey(const QString& key, float from, float to, double duration);
    void fadeoutAndRemoveFromView();
    void documentWillClose();

    void animationDidBegin(const QString&) override {}
    void animationDidProgress(const fw::Value& value, const QString& key) override;
    void animationDidEnd(const QString& key) override;

    static fw::Rect grownRect(const fw::Rect& r) { return fw::insetRect(r, -5, -5); }

private:
    void _redraw(const fw::Rect& rect);
    AUAnimator* _animator() const;
    fw::View* _ownerView = nullptr;        // not retained
    AVContainer* _avContainer = nullptr;   // not retained
    DocumentHandle* _document = nullptr;       // not retained
    fw::Ref<AVDecorator> _decorator;
    QString _unique;
    fw::Rect _bounds;
    QString _message;
    float _bgRed = 1, _bgGreen = 1, _bgBlue = 1, _bgAlpha = 1;
    float _frameRed = 0, _frameGreen = 0, _frameBlue = 0, _frameAlpha = 1;
    fw::TextAttributes _textAttributes;
};

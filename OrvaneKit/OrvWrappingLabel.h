#pragma once
// A label whose text wraps at word boundaries inside its frame, drawn from the top.

#include "Platform/Graphics/StringDrawing.h"
#include "Platform/UI/View.h"

class OrvWrappingLabel : public fw::View {
    FW_OBJECT(OrvWrappingLabel, fw::View)
public:
    OrvWrappingLabel() = default;
    static fw::Ref<OrvWrappingLabel> label(const fw::Rect& frame, double fontSize, bool bold = false);

    QString stringValue() const { return text_; }
    void setStringValue(const QString& s);
    bool isFlipped() const override { return true; }
    void drawRect(const fw::Rect& dirtyRect) override;

private:
    QString text_;
    fw::TextAttributes attributes_;
};

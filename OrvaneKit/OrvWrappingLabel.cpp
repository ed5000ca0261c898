#include "OrvaneKit/OrvWrappingLabel.h"

FW_DEFINE_CLASS(OrvWrappingLabel, fw::View, fw::NotArchivable)

fw::Ref<OrvWrappingLabel> OrvWrappingLabel::label(const fw::Rect& frame, double fontSize, bool bold)
{
    auto l = fw::View::create<OrvWrappingLabel>(frame);
    l->attributes_ = fw::TextAttributes::withFont(bold ? fw::Font::boldSystemFontOfSize(fontSize)
                                                       : fw::Font::systemFontOfSize(fontSize));
    return l;
}

void OrvWrappingLabel::setStringValue(const QString& s)
{
    text_ = s;
    setNeedsDisplay(true);
}

void OrvWrappingLabel::drawRect(const fw::Rect&)
{
    fw::StringDrawing::drawInRect(text_, bounds(), attributes_);
}

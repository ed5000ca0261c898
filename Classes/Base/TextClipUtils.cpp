#include "Classes/Base/TextClipUtils.h"

bool TextClipUtils::needsToBeClipped(float width, const QString& text, const fw::TextAttributes& attributes)
{
    return fw::StringDrawing::widthWithAttributes(text, attributes) > width;
}

QString TextClipUtils::textInClipBoundsWidth(float width, const QString& text, const fw::TextAttributes& attributes)
{
    if (!needsToBeClipped(width, text, attributes))
        return text;
    static const QString dots = QStringLiteral("...");
    const float available = width - float(fw::StringDrawing::widthWithAttributes(dots, attributes));
    QString copy = text;
    while (!copy.isEmpty() && fw::StringDrawing::widthWithAttributes(copy, attributes) >= available) {
        // A character outside the basic plane is two units: never leave half of one.
        const bool pair = copy.size() >= 2 && copy.back().isLowSurrogate() && copy[copy.size() - 2].isHighSurrogate();
        copy.chop(pair ? 2 : 1);
    }
    return copy + dots;
}

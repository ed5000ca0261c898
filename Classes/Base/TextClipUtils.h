#pragma once
// Shortening a text with a trailing "..." so that it fits a width.

#include "Platform/Graphics/StringDrawing.h"

class TextClipUtils {
public:
    static bool needsToBeClipped(float width, const QString& text, const fw::TextAttributes& attributes);
    // The text itself when it fits, else its longest prefix that fits with "..." appended ("..." alone when
    // not even that fits).
    static QString textInClipBoundsWidth(float width, const QString& text, const fw::TextAttributes& attributes);
};

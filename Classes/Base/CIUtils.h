#pragma once
// Image tinting for the background editor's filters and the library's pattern entries: the picture
// made grey, then its white point moved onto the colour (pixel operations of the graphics layer).

#include "Platform/Graphics/Image.h"

class CIUtils {
public:
    // Without tint, or with a white colour, the source itself (a copy of it with forceCopy). The
    // efficient mode gives the same pixels; it is kept for the callers that ask for it.
    static fw::Ref<fw::Image> imageWithImage(const fw::Ref<fw::Image>& image, const fw::Color* color, bool tint,
                                             bool forceCopy, bool efficientAddRep);
    // Alpha from the luminance, colour white; null after a log line without an image.
    static fw::Ref<fw::Image> maskToAlphaImage(const fw::Ref<fw::Image>& image);
};

/*
 * Compares two pictures pixel by pixel in one common format and sums the result up for a test's
 * failure message.
 */
#pragma once
// Where two pictures differ: how many pixels, by how many levels at most (any channel), the first few.

#include <QtGui/QImage>

#include <algorithm>
#include <cstdlib>
#include <string>

struct PixelDifference {
    int pixels = 0, levels = 0;
    std::string first;
    // Empty when the pictures are the same.
    std::string text() const
    {
        return pixels ? std::to_string(pixels) + " pixels, up to " + std::to_string(levels) + " levels:" + first : "";
    }
};

inline PixelDifference pixelDifference(const QImage& x, const QImage& y)
{
    PixelDifference d;
    // No pixels are compared here: the larger area counts as different, so 4x4 against 2x2 reports
    // 16 pixels.
    if (x.size() != y.size()) {
        d.pixels = std::max(x.width() * x.height(), y.width() * y.height());
        d.levels = 255;
        d.first = " sizes differ";
        return d;
    }
    const QImage a = x.convertToFormat(QImage::Format_ARGB32), b = y.convertToFormat(QImage::Format_ARGB32);
    for (int j = 0; j < a.height(); ++j)
        for (int i = 0; i < a.width(); ++i) {
            const QRgb p = a.pixel(i, j), q = b.pixel(i, j);
            // The largest channel difference counts, not the sum: (10,20,30,255) against
            // (12,15,30,255) gives 5.
            const int l = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                    std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
            if (l == 0)
                continue;
            // Only the list stops at eight entries; the count and the highest level still cover
            // the whole picture.
            if (++d.pixels <= 8)
                d.first += " (" + std::to_string(i) + "," + std::to_string(j) + ":" + std::to_string(l) + ")";
            d.levels = std::max(d.levels, l);
        }
    return d;
}

/*
 * Reads the pixels into a tightly packed buffer and copies them row by row into the image.
 */
#include "FramebufferImage.h"

#include "Platform/GL/GL.h"

#include <cstdint>
#include <cstring>
#include <vector>

QImage readFramebufferImage(int width, int height)
{
    QImage image(width, height, QImage::Format_RGBA8888);
    std::vector<uint8_t> rows(size_t(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    for (int y = 0; y < height; ++y)
        std::memcpy(image.scanLine(height - 1 - y), rows.data() + size_t(y) * width * 4, size_t(width) * 4);
    return image;
}

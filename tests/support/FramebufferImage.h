#pragma once
// The bound framebuffer's pixels as an image: the bytes as GL wrote them (no alpha division),
// rows top first.

#include <QtGui/QImage>

QImage readFramebufferImage(int width, int height);

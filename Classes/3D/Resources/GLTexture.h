#pragma once
// The texture operations the rest of the system calls. Each one hands its work to the main thread
// through GLDispatch; the ones that answer a texture name wait for it.

#include "Platform/Core/Object.h"
#include "Platform/GL/GL.h"

#include <QtCore/QString>

namespace fw {
class BitmapImageRep;
class Image;
}

namespace GLTexture {

// The texture name that stands for "no texture" everywhere.
constexpr GLuint kNoTexture = 1281;

GLuint GetTextureFromFile(const QString& path, bool clampToEdge, bool grayScale, bool filtering, int logFlag);
GLuint GetTextureFromBitmapImageRep(fw::BitmapImageRep* bitmap, const QString& imageName, bool clampToEdge,
                                    bool grayScale, bool filtering, int logFlag);
GLuint GetTextureFromImage(fw::Image* image, const QString& imageName, bool clampToEdge, bool grayScale,
                           bool filtering, int logFlag);
GLuint GetTextureFromImageNamed(const QString& name, bool clampToEdge, bool grayScale, bool filtering, int logFlag);
// The named image expanded to power-of-two dimensions; its size goes to size (width, height) when given.
GLuint GetTextureForImageName(const QString& name, double* size = nullptr);

void SetTextureFromBitmapImageRep(GLuint texture, fw::BitmapImageRep* bitmap, bool clampToEdge, bool grayScale,
                                  bool filtering);
void SetTextureFromImage(GLuint texture, fw::Image* image, bool clampToEdge, bool grayScale, bool filtering);

// Hands the deletion to the main thread without waiting and sets the name to kNoTexture at once.
void DeleteTexture(GLuint* texture, const QString& label);

}  // namespace GLTexture


#pragma once
// Pixel sizes of 3D images that are printed, previewed, exported or shared, clamped to what the
// graphics hardware renders; the PNG sizes of the four resolution modes; the background a 3D print
// image shows.

#include "Platform/Core/Object.h"
#include "Platform/Graphics/Geometry.h"

#include <QtCore/QStringList>

class AccessorDoc;

class GLPrintResolution : public fw::Object {
    FW_OBJECT(GLPrintResolution, fw::Object)
public:
    // Each axis clamped to maxPrintSize() by itself.
    static fw::Ref<GLPrintResolution> resolution(int x, int y);
    void getSizes(int sizes[2]) const;
    int xres() const { return _xres; }
    int yres() const { return _yres; }

    static fw::Ref<GLPrintResolution> resForPrint();
    static fw::Ref<GLPrintResolution> resForPDFWithProportions(const fw::Size& size);
    static fw::Ref<GLPrintResolution> resForPNG(qint64 mode);
    // The PNG size while the sheet exports PNG, else the proportions fitted into 1024 × 1024.
    static fw::Ref<GLPrintResolution> resForPreviewWithProportions(const fw::Size& size, AccessorDoc* accessor);
    static fw::Ref<GLPrintResolution> resForSharing();

    // M: 4096 when the texture limit G is 8194 or more, else G / 2; read from GL once per run.
    static int maxPrintSize();
    static int maxPrintSizeForTextureSize(int maxTextureSize);
    // Tests replace the hardware limit (−1 reads GL again).
    static void setMaxTextureSizeForTesting(int maxTextureSize);

private:
    void _initWithXRes(int x, int y);
    int _xres = 0;
    int _yres = 0;
};

// The pair of a PNG mode (mode 0 reads the custom size); another mode logs and leaves the pair.
void GetPNGSizesForResolutionMode(int sizes[2], qint64 mode);
QString RatioString(qint64 mode);
QStringList PNGResolutionModeNames();
// −1 sky and terrain; else the plain background of the current export type (0 clear, 1 black, 2 white).
int GetPrintBackgroundMode();
int GetSkyboxModeForExportType();

// Text fields of the custom PNG size: whole numbers of at least 1.
class PNGCustomResController : public fw::Object {
    FW_OBJECT(PNGCustomResController, fw::Object)
public:
    fw::Value valueForKey(const QString& key) override;
    void setValueForKey(const fw::Value& value, const QString& key) override;
};

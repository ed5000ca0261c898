/*
 * Works out the pixel size at which 3D images are rendered for printing, PDF, PNG, preview and
 * sharing. The factories take width and height from the hardware limit, from proportions fitted
 * into a square or from a PNG mode, and all end in resolution(), which clamps to maxPrintSize().
 * User defaults are the shared state: the custom size that PNGCustomResController stores is what
 * GetPNGSizesForResolutionMode reads back for mode 0. The background functions read the same
 * defaults.
 */
#include "Classes/Application/PrintResolution.h"

#include "Classes/Application/PrintController.h"
#include "Classes/Base/RectUtils.h"
#include "Classes/Transactions/AccessorDoc.h"

#include "Platform/Core/Bundle.h"
#include "Platform/Core/Format.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/UserDefaults.h"
#include "Platform/GL/GL.h"
#include "Platform/GL/GLContext.h"

#include <algorithm>
#include <cmath>

FW_DEFINE_CLASS(GLPrintResolution, fw::Object, fw::NotArchivable)
FW_DEFINE_CLASS(PNGCustomResController, fw::Object, fw::NotArchivable)

namespace {
int g_maxTextureSize = -1;  // not yet known

fw::UserDefaults& resolutionDefaults() { return fw::UserDefaults::standardUserDefaults(); }

// Rounds to the nearest pixel, so proportions of 595 x 842 in a square of 1024 give 723.6 and thus
// 724 x 1024. resolution() may still clamp either side afterwards.
fw::Ref<GLPrintResolution> fittedIntoSquare(const fw::Size& size, double side)
{
    const fw::Rect r = RectUtils::rectOfSize(size, fw::Rect(0, 0, side, side));
    return GLPrintResolution::resolution(int(std::lround(r.size.width)), int(std::lround(r.size.height)));
}
}  // namespace

// Half the texture limit, capped at 4096: 4096 gives 2048, 8192 gives 4096 and 16384 still gives
// 4096.
int GLPrintResolution::maxPrintSizeForTextureSize(int g) { return g >= 8194 ? 4096 : g / 2; }

void GLPrintResolution::setMaxTextureSizeForTesting(int maxTextureSize) { g_maxTextureSize = maxTextureSize; }

int GLPrintResolution::maxPrintSize()
{
    // The limit is cached, fallback included, so GL is asked again only after the value is set
    // back to -1. Unlocking happens whether or not the context could be made current.
    if (g_maxTextureSize < 0) {
        fw::GLContext* context = fw::GLContext::lockGlobalContext();
        GLint size = 0;
        if (context && context->makeCurrent())
            glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
        fw::GLContext::unlockGlobalContext();
        // Without GL nothing renders; a modest size keeps the arithmetic of the callers sound.
        g_maxTextureSize = size > 0 ? int(size) : 2048;
    }
    return maxPrintSizeForTextureSize(g_maxTextureSize);
}

fw::Ref<GLPrintResolution> GLPrintResolution::resolution(int x, int y)
{
    auto r = fw::make<GLPrintResolution>();
    r->_initWithXRes(x, y);
    return r;
}

void GLPrintResolution::_initWithXRes(int x, int y)
{
    // Clamping by axis can change the proportions: with a limit of 2048, 3000 x 1000 becomes 2048
    // x 1000. There is no lower bound here.
    const int m = maxPrintSize();
    _xres = std::min(x, m);
    _yres = std::min(y, m);
}

void GLPrintResolution::getSizes(int sizes[2]) const
{
    sizes[0] = _xres;
    sizes[1] = _yres;
}

fw::Ref<GLPrintResolution> GLPrintResolution::resForPrint()
{
    const int m = maxPrintSize();
    return resolution(m, m);
}

fw::Ref<GLPrintResolution> GLPrintResolution::resForPDFWithProportions(const fw::Size& size)
{
    return fittedIntoSquare(size, maxPrintSize());
}

fw::Ref<GLPrintResolution> GLPrintResolution::resForPNG(qint64 mode)
{
    // 800 x 600 stays in place for a mode that GetPNGSizesForResolutionMode doesn't know, since
    // that leaves the pair alone.
    int sizes[2] = {800, 600};
    GetPNGSizesForResolutionMode(sizes, mode);
    return resolution(sizes[0], sizes[1]);
}

fw::Ref<GLPrintResolution> GLPrintResolution::resForPreviewWithProportions(const fw::Size& size, AccessorDoc* accessor)
{
    PrintController* controller = accessor ? PrintController::controllerForDocument(dynamic_cast<fw::Object*>(accessor->document)) : nullptr;
    // An export type of 0 is PNG, the first title of the sheet's type menu. Without an accessor,
    // or outside PNG export, the square of 1024 applies.
    if (controller && controller->isInExportMode() && resolutionDefaults().integerForKey("exportImagesAsType") == 0)
        return resForPNG(resolutionDefaults().integerForKey("pngResolutionMode"));
    return fittedIntoSquare(size, 1024);
}

fw::Ref<GLPrintResolution> GLPrintResolution::resForSharing() { return resForPNG(2); }

void GetPNGSizesForResolutionMode(int sizes[2], qint64 mode)
{
    switch (mode) {
    case 0:
        sizes[0] = int(resolutionDefaults().integerForKey("pngResolutionCustomX"));
        sizes[1] = int(resolutionDefaults().integerForKey("pngResolutionCustomY"));
        break;
    case 1: sizes[0] = 1920, sizes[1] = 1080; break;
    case 2: sizes[0] = 1280, sizes[1] = 720; break;
    case 3: sizes[0] = 640, sizes[1] = 480; break;
    default: fw::logf("%s - unhandled case : %i", "GetPNGSizesForResolutionMode", mode); break;
    }
}

QString RatioString(qint64 mode)
{
    // A mode without a ratio, custom 0 included, is logged and gives 0:0.
    int a = 0, b = 0;
    switch (mode) {
    case 1:
    case 2: a = 16, b = 9; break;
    case 3: a = 4, b = 3; break;
    default: fw::logf("%s - unhandled case : %i", "RatioString", mode); break;
    }
    return fw::format("%i:%i", a, b);
}

QStringList PNGResolutionModeNames()
{
    const fw::Bundle& bundle = fw::Bundle::mainBundle();
    QStringList names = {bundle.localizedString("STR_CUSTOM")};
    const char* keys[] = {"STR_BIG", "STR_MEDIUM", "STR_SMALL"};
    // Modes 1 to 3 follow the custom entry at index 0, so an index in this list is the mode itself
    // and the order must stay. Mode 1 ends in (1920 x 1080, 16:9).
    for (int mode = 1; mode <= 3; ++mode) {
        int sizes[2] = {0, 0};
        GetPNGSizesForResolutionMode(sizes, mode);
        names << fw::format("%@ (%i x %i, %@)", bundle.localizedString(keys[mode - 1]), sizes[0], sizes[1], RatioString(mode));
    }
    return names;
}

int GetSkyboxModeForExportType()
{
    fw::UserDefaults& d = resolutionDefaults();
    return int(d.integerForKey(d.integerForKey("exportImagesAsType") != 0 ? "skyboxModeForPrinting_PDF" : "skyboxModeForPrinting_PNG"));
}

int GetPrintBackgroundMode()
{
    if (resolutionDefaults().integerForKey("drawSkyAndTerrainAsBackground") != 0)
        return -1;
    return GetSkyboxModeForExportType();
}

fw::Value PNGCustomResController::valueForKey(const QString& key)
{
    if (key == QLatin1String("pngResolutionCustomX") || key == QLatin1String("pngResolutionCustomY"))
        return fw::Value(fw::format("%i", resolutionDefaults().integerForKey(key)));
    return fw::Object::valueForKey(key);
}

void PNGCustomResController::setValueForKey(const fw::Value& value, const QString& key)
{
    if (key == QLatin1String("pngResolutionCustomX") || key == QLatin1String("pngResolutionCustomY")) {
        bool ok = true;
        // Text is trimmed and must parse as a whole: " 800 " stores 800, while "12a" and 0 are
        // dropped without a message and the stored value stays.
        const qint64 v = value.isString() ? value.toString().trimmed().toLongLong(&ok) : value.toInt();
        if (ok && v >= 1)
            resolutionDefaults().setInteger(v, key);
        return;
    }
    fw::Object::setValueForKey(value, key);
}

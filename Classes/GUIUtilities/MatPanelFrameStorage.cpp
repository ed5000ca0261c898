/*
 * Moves the material gallery window out of the way of a sheet and puts it back afterwards.
 * shiftFrame records the old and new origins, and restoreFrame uses them to undo the move; the
 * window is fetched anew each time and not kept. Two free functions store and load the gallery's
 * origin in the user defaults.
 */
#include "Classes/GUIUtilities/MatPanelFrameStorage.h"

#include "Platform/Core/Log.h"
#include "Platform/Core/Seam.h"
#include "Platform/Core/UserDefaults.h"

#include <cmath>

FW_DEFINE_CLASS(MatPanelFrameStorage, fw::Object, fw::NotArchivable)

const QString MatPanelFrameStorage::OriginDefaultsKey = QStringLiteral("VKMaterialGalleryWindow_origin");

namespace {
struct NoGallery : IMaterialGalleryWindowSource {
    fw::Window* materialGalleryWindow(DocumentHandle*) override
    {
        fw::logMissing("VKPanelFacade::materialGallery");
        return nullptr;
    }
};
}  // namespace

IMaterialGalleryWindowSource& IMaterialGalleryWindowSource::absent()
{
    // One shared instance, created on first use, so the returned reference stays valid.
    static NoGallery none;
    return none;
}
FW_SEAM_NAME(IMaterialGalleryWindowSource);

MatPanelFrameStorage* MatPanelFrameStorage::initWithDocument(DocumentHandle* document)
{
    _document = document;
    _originalFrameOrigin = fw::Point();
    _newFrameOrigin = fw::Point();
    _vkPanelDidMove = false;
    return this;
}

fw::Window* MatPanelFrameStorage::_fetchWindow() const
{
    return fw::Seam<IMaterialGalleryWindowSource>::get().materialGalleryWindow(_document);
}

bool MatPanelFrameStorage::shiftedOrigin(const fw::Rect& g, const fw::Rect& e, fw::Point* origin)
{
    if (!fw::intersectsRect(g, e))
        return false;
    const float c = float(g.origin.x + g.size.width / 2);
    // The side nearer to the gallery's centre wins, a tie goes left, and a gap of 2 is left. For a
    // gallery (100, 100, 200, 300) and a sheet (250, 50, 450, 400) the centre is 200, so x is 250
    // - 200 - 2 = 48; y is 50 + 400 - 300 = 150, which lines up the top edges.
    const bool toRight = std::fabs(c - float(e.origin.x)) > std::fabs(c - float(e.origin.x + e.size.width));
    origin->x = toRight ? e.origin.x + e.size.width + 2 : e.origin.x - g.size.width - 2;
    origin->y = e.origin.y + e.size.height - g.size.height;
    return true;
}

void MatPanelFrameStorage::shiftFrame(fw::Window* sheetWindow)
{
    // A second shift before restoreFrame would record the shifted place as the original one.
    if (_vkPanelDidMove || !sheetWindow)
        return;
    fw::Window* gallery = _fetchWindow();
    if (!gallery)
        return;
    const fw::Rect g = gallery->frame();
    fw::Point origin;
    if (!shiftedOrigin(g, sheetWindow->frame(), &origin))
        return;
    _originalFrameOrigin = g.origin;
    _vkPanelDidMove = true;
    _newFrameOrigin = origin;
    gallery->setFrame(fw::Rect(origin, g.size), true, true);
}

void MatPanelFrameStorage::restoreFrame()
{
    if (_vkPanelDidMove) {
        fw::Window* gallery = _fetchWindow();
        // A gallery moved elsewhere in the meantime stays where it is. One that was only resized
        // keeps its new size and gets its old origin back.
        if (gallery && gallery->frame().origin == _newFrameOrigin)
            gallery->setFrame(fw::Rect(_originalFrameOrigin, gallery->frame().size), true, true);
    }
    _vkPanelDidMove = false;
}

bool VKMaterialGalleryWindow_LoadOrigin(fw::Point* origin)
{
    const QString text = fw::UserDefaults::standardUserDefaults().stringForKey(MatPanelFrameStorage::OriginDefaultsKey);
    // On failure the caller's point is left untouched, so a default set beforehand survives.
    if (text.isEmpty() || !origin)
        return false;
    *origin = fw::pointFromString(text);
    return true;
}

void VKMaterialGalleryWindow_StoreOrigin(fw::Window* window)
{
    if (!window) {
        fw::logf("%s - %@ == NULL", "VKMaterialGalleryWindow_StoreOrigin", QStringLiteral("fpVKMaterialGalleryWindow"));
        return;
    }
    fw::UserDefaults::standardUserDefaults().setObject(fw::Value(fw::stringFromPoint(window->frame().origin)),
                                                       MatPanelFrameStorage::OriginDefaultsKey);
}

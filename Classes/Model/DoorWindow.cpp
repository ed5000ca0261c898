/*
 * Works out how doors and windows differ as openings: whether a door counts as a portal, which
 * base height an opening gets and which fields stay editable. A door's portal answer is computed
 * on first request from its style, measures, opening angle and materials, then kept in _gapRefs
 * until a setter touches one of its inputs. Warnings, room heights, template floors and material
 * lookups go through seams, so these must be in place before the calls that use them.
 */
#include "Classes/Model/DoorWindow.h"

#include "Classes/Model/AccessorServices.h"
#include "Classes/Model/IRoomMaps.h"
#include "Classes/Model/ModelSeams.h"
#include "Classes/Model/Wall.h"

#include "Platform/Core/Log.h"

#include <cmath>

FW_DEFINE_CLASS(Door, Gap, fw::Archivable)
FW_DEFINE_CLASS(Window, Gap, fw::Archivable)

namespace {
bool isOneOf(const QString& key, std::initializer_list<const char*> keys)
{
    for (const char* k : keys)
        if (key == QLatin1String(k))
            return true;
    return false;
}

// The single-precision 0.4 as the colours have it.
const double kFourTenths = double(0.4f);

float floorPlaneHeight(fw::Object* ceiling, fw::Point at)
{
    // An object that is not a wall-side room counts as height 0, and so does a NaN plane height,
    // which would otherwise upset the std::max in makeNewBaseHeight.
    auto* room = dynamic_cast<IWallSideRoom*>(ceiling);
    const float h = room ? room->planeHeightForWalls(true, at) : 0.0f;
    return std::isnan(h) ? 0.0f : h;
}
}  // namespace

// ---------------------------------------------------------------------------
// Door

bool Door::doGetEmitsDaylight(int style, float angle)
{
    // Styles 0, 4 and 5 emit daylight even when shut; other styles need an opening angle of at
    // least 1.
    const unsigned s = unsigned(style);
    return s == 0 || s == 4 || s == 5 || angle >= 1;
}

bool Door::doGetIsPortal()
{
    // -1 means not yet computed, while 0 and 1 are stored answers. _gapSetValue puts -1 back.
    if (_gapRefs->cachedIsPortal == -1)
        _gapRefs->cachedIsPortal = _calculateIsPortal();
    return _gapRefs->cachedIsPortal != 0;
}

bool Door::_hasTransparentMaterials()
{
    ITemplateMaterials& materials = fw::Seam<ITemplateMaterials>::get();
    for (const auto& [node, id] : *_mconfigIDMapping) {
        const std::optional<bool> transparent = materials.isTransparent(document(), id.toString());
        // A material without an answer is logged and passed over, so it neither makes the door
        // transparent nor stops the search. An empty mapping gives false.
        if (!transparent) {
            fw::logf("%s - %@ == NULL ( %@ )", "-[Door _hasTransparentMaterials]", "config", id);
            continue;
        }
        if (*transparent)
            return true;
    }
    return false;
}

int Door::_calculateIsPortal()
{
    if (_isLegacy())
        return 1;
    const int k = int(floatForPropertyKey("door_style"));
    if (k == 0 || k == 4 || k == 5)
        return 1;
    // The threshold is the angle whose tangent is half the depth over the leaf length, in degrees.
    // With width 1.0, frame 0.05 and depth 0.2, a single leaf is 0.9 long and the threshold is
    // about 6.3; a double door's leaf is 0.45 long and needs about 12.5. A leaf that opens no
    // further still makes a portal if a material is transparent.
    const float width = floatForPropertyKey("width"), frame = floatForPropertyKey("frame_thickness");
    const float l = int(floatForPropertyKey("door_double")) != 0 ? width / 2 - frame : width - 2 * frame;
    const float h = floatForPropertyKey("depth") / 2;
    const float a = float(std::asin(h / std::sqrt(h * h + l * l)) * 57.29577951308232);
    return floatForPropertyKey("flap_maxangle") > a || _hasTransparentMaterials() ? 1 : 0;
}

void Door::_gapSetValue(const fw::Value& value, const QString& keyPath, AccessorServices* accessor)
{
    // The base class stores the value first; the cached answer is then dropped for the keys
    // _calculateIsPortal reads. Key paths carry the "properties." prefix here, unlike the bare
    // keys in fieldEditorIsActive. A new property read there belongs in this list too, or the old
    // answer stays.
    Gap::_gapSetValue(value, keyPath, accessor);
    if (isOneOf(keyPath, {"properties.door_style", "properties.width", "properties.depth", "properties.frame_thickness",
                          "properties.door_double", "properties.flap_maxangle"}))
        _gapRefs->cachedIsPortal = -1;
}

void Door::createUndockedWarning(AccessorServices* accessor)
{
    // Only adding depends on canCreateWarnings; removal is unconditional, so an existing warning
    // can still be cleared while new ones are barred.
    if (canCreateWarnings())
        fw::Seam<IGapEditing>::get().addUndockedWarning(this, accessor);
}

void Door::deleteUndockedWarning(AccessorServices* accessor) { fw::Seam<IGapEditing>::get().removeUndockedWarning(this, accessor); }

fw::Color Door::doGetBackgroundColor_Std(float o) { return fw::Color::calibratedRGB(0.75, 0.75, 0.75, o); }
fw::Color Door::doGetBackgroundColor_CAD(float o) { return fw::Color::calibratedRGB(0.75, 0.75, 0.75, o); }

float Door::makeNewBaseHeight(Floor* f, AccessorServices* accessor)
{
    const fw::Point c = centerPoint();
    if (!_wall)
        return fw::Seam<ITemplateObjectFloors>::get().baseHeightAtPoint(c, _properties.get(), f, accessor);
    fw::Object* left = _wall->hasLeftSideCeiling() ? _wall->leftSideCeiling(accessor) : nullptr;
    fw::Object* right = _wall->hasRightSideCeiling() ? _wall->rightSideCeiling(accessor) : nullptr;
    // With rooms on both sides the higher floor wins: heights 0.0 and 0.15 give 0.15. With one
    // room its floor decides, and with none the storey's floor plane at the door's centre does.
    if (left && right)
        return std::max(floorPlaneHeight(left, c), floorPlaneHeight(right, c));
    if (left || right)
        return floorPlaneHeight(left ? left : right, c);
    return fw::Seam<ITemplateObjectFloors>::get().floorPlaneHeightAtPoint(c, f, accessor);
}

fw::Ref<fw::Array> Door::keysForFieActiveUpdate() { return fw::Array::create({fw::Value(QStringLiteral("door_style"))}); }

bool Door::_isBreakthrough() { return int(floatForPropertyKey("door_style")) == 0; }

bool Door::fieldEditorIsActive(const QString& key)
{
    // door_style stays active for a breakthrough, so the user can switch back to a style with a
    // leaf.
    return !_isBreakthrough() ||
        isOneOf(key, {"name", "door_double", "door_style", "virtualWidthForWidthSlider", "height", "mconfig_id_frame"});
}

// ---------------------------------------------------------------------------
// Window

void Window::createUndockedWarning(AccessorServices* accessor)
{
    if (canCreateWarnings())
        fw::Seam<IGapEditing>::get().addUndockedWarning(this, accessor);
}

void Window::deleteUndockedWarning(AccessorServices* accessor) { fw::Seam<IGapEditing>::get().removeUndockedWarning(this, accessor); }

fw::Color Window::doGetBackgroundColor_Std(float o) { return fw::Color::calibratedRGB(kFourTenths, kFourTenths, 0.5, o); }
fw::Color Window::doGetBackgroundColor_CAD(float o) { return fw::Color::calibratedRGB(kFourTenths, kFourTenths, kFourTenths, o); }

// The stored offset is the whole answer: neither the storey nor the rooms beside the wall enter
// into it.
float Window::makeNewBaseHeight(Floor*, AccessorServices*) { return floatForPropertyKey("$baseheightoffset"); }

fw::Ref<fw::Array> Window::keysForFieActiveUpdate() { return fw::Array::create({fw::Value(QStringLiteral("window_style"))}); }

bool Window::_isBreakthrough() { return int(floatForPropertyKey("window_style")) == 0; }

bool Window::fieldEditorIsActive(const QString& key)
{
    return !_isBreakthrough() || isOneOf(key, {"name", "offset_unten", "virtualWidthForWidthSlider", "height",
                                               "window_style", "shape", "mconfig_id_frame"});
}

float Window::sillHeightForReveal()
{
    // A model without the attribute is logged and gets a sill height of 0.
    if (!_properties->containsKey("offset_unten")) {
        fw::logf("%s - %@", "-[Gap(SF) sf_updateWallMaterials:]", "attribute 'offset_unten' not defined in window xml model!");
        return 0;
    }
    return floatForPropertyKey("offset_unten");
}

/*
 * Keeps a plan image's state in the box's keyed properties and draws it through a cached rep. The
 * typed setters go through _writeIfChanged to setValueForKeyPath, which stores the value, drops
 * the rep if the picture depends on it, asks the view to redraw and remembers the user's opacity
 * and filter. The rep is built again only when it is next needed. An item starts either from a
 * layer and an optional description or from an archive; in the second case it has no layer until
 * one is set, and the methods that reach for the container or document must cope with null.
 */
#include "Classes/Panels/Background/BgItem.h"

#include "Classes/Panels/Background/BgBundle.h"
#include "Classes/Panels/Background/BgContainer.h"
#include "Classes/Panels/Background/BgItemCPDesc.h"
#include "Classes/Panels/Background/BgItemRep.h"
#include "Classes/Panels/Background/BgLayer.h"

#include "Classes/Building/Building.h"
#include "Classes/Building/Floor.h"
#include "Classes/FloorPlan/PlanRendering.h"
#include "Classes/Model/GraphicsView.h"
#include "Classes/Model/IModelDocument.h"
#include "Classes/Transactions/UndoBgCommands.h"

#include "Platform/Archive/KeyedArchiver.h"
#include "Platform/Archive/KeyedUnarchiver.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/UserDefaults.h"
#include "Platform/Graphics/GraphicsContext.h"

#include <algorithm>
#include <optional>

// The inspector's crop button performs its action by name.
static void setupBgItem(fw::Class& c)
{
    // The sender is the first argument, or null when the action is performed without arguments.
    c.addMethod("editCropPercents:", [](fw::Object* o, const fw::Arguments& a) {
        static_cast<BgItem*>(o)->editCropPercents(a.empty() ? nullptr : a[0].toObject());
        return fw::Value();
    });
}
FW_DEFINE_CLASS_WITH(BgItem, SelectableBox, fw::Archivable, setupBgItem)

namespace {
// A depth rather than a flag, so that scopes can nest: when the inner of two ends, the count falls
// from 2 to 1 and the rebuild still counts as running.
int gRebuildDepth = 0;

// Writes to these paths make the cached rep stale, because _ensureRepExists hands it these values
// when it is built. A new property passed to the rep must be listed here too, or the old picture
// stays. The origin is absent because it is passed at each drawing, so a move keeps the rep.
const QStringList& shapingPaths()
{
    static const QStringList paths = {
        "properties.size", "properties.width", "properties.depth", "properties.rotation", "properties.opacity",
        "properties.filterMode", "properties.cropPercentsLeft", "properties.cropPercentsRight",
        "properties.cropPercentsTop", "properties.cropPercentsBottom"};
    return paths;
}

// Paths that change the extent of the item on the plan. Size and rotation are in both lists, since
// they alter the picture as well.
const QStringList& geometricPaths()
{
    static const QStringList paths = {"properties.origin", "properties.rotation", "properties.size", "properties.width",
                                      "properties.depth"};
    return paths;
}

}  // namespace

// A stored number is held within the range of the opacity property, so 0.05 becomes 0.1. Without a
// stored number the result is 0.5.
float BgItem::defaultOpacity()
{
    const fw::Value v = fw::UserDefaults::standardUserDefaults().objectForKey("bgItemOpacity");
    return v.isNumber() ? std::clamp(v.toFloat(), 0.1f, 1.0f) : 0.5f;
}

// A stored number is held within 0 to 5, so 7 becomes 5. Without a stored number the result is 0.
int BgItem::defaultFilterMode()
{
    const fw::Value v = fw::UserDefaults::standardUserDefaults().objectForKey("bgItemFilterMode");
    return v.isNumber() ? int(std::clamp<qint64>(v.toInt(), 0, 5)) : 0;
}

BgItem::RebuildScope::RebuildScope() { ++gRebuildDepth; }
BgItem::RebuildScope::~RebuildScope() { --gRebuildDepth; }
bool BgItem::rebuildingFromDescriptions() { return gRebuildDepth > 0; }

BgItem::BgItem() = default;
BgItem::~BgItem() = default;

// A missing document, building or floor is only logged, and the item is still set up with null
// references. The order matters: the base is initialised first, then the properties get their
// defaults, and only then does the description overwrite them.
BgItem* BgItem::initWithLayer(BgLayer* layer, const BgItemCPDesc* cpdesc, bool identicalID)
{
    static const char* const function = "-[BgItem initWithLayer:cpdesc:identicalID:]";
    BgContainer* container = layer ? layer->bgContainer() : nullptr;
    IModelDocument* document = container ? container->document() : nullptr;
    Building* building = document ? document->building() : nullptr;
    // The layer carries the unique of its floor, which is how the floor is found.
    Floor* floor = building && layer ? building->floorForUnique(layer->unique()) : nullptr;
    if (!document)
        fw::logf("%s - %@ == NULL", function, "document");
    if (!building)
        fw::logf("%s - %@ == NULL", function, "building");
    if (!floor)
        fw::logf("%s - %@ == NULL", function, "floor");

    SelectableBox::initWithGraphicsLayer(container);
    _layer = layer;
    _unique.clear();
    _incompletePath.clear();
    _rep = nullptr;
    if (_selectableRefs) {
        _selectableRefs->document = document ? document->myDocument() : nullptr;
        _selectableRefs->building = building;
        _selectableRefs->floor = floor;
    }
    if (container)
        setHostGraphicsLayer(container);

    addStandardProperties();
    if (cpdesc)
        cpdesc->applyToBgItem(this, identicalID);
    // Comes after the description, so a copy gets a fresh unique whatever the description set.
    // With identicalID the unique is left as the description gave it.
    if (!identicalID && document)
        _unique = document->nextBgItemUnique();
    if (_unique.isEmpty())
        fw::logf("%s - %@ == NULL", function, "_unique");
    return this;
}

// The numbers after a key are its starting value, minimum and maximum; the virtual slider keys
// take only a range. The limits of width and depth repeat those of minimumFrameSize and
// maximumFrameSize, so change them together.
void BgItem::addStandardProperties()
{
    SelectableBox::addStandardProperties();
    setFloatPropertyForKey("rotation", 0, 0, 360);
    setFloatPropertyForKey("width", 50, 50, 10000);
    setVirtualFloatPropertyForKey("virtualWidthForWidthSlider", 50, 10000);
    setFloatPropertyForKey("depth", 50, 50, 10000);
    setVirtualFloatPropertyForKey("virtualHeightForHeightSlider", 50, 10000);
    // Mode 3 is the one doGetWantsToBeProportional answers with yes, so new items keep their ratio
    // when resized.
    setFloatPropertyForKey("$proportionalMode", 3, 0, 100);
    setFloatPropertyForKey("opacity", defaultOpacity(), 0.1f, 1.0f);
    setFloatPropertyForKey("filterMode", float(defaultFilterMode()), 0, 100);
    for (const char* key : {"cropPercentsLeft", "cropPercentsRight", "cropPercentsTop", "cropPercentsBottom"})
        setFloatPropertyForKey(key, 0, 0, 1);
    // Comes last, when the properties that the fields describe have been added.
    _addInspectorFields();
}

void BgItem::_addInspectorFields()
{
    // The editor's inspector builds its fields from these descriptions.
    for (const QString& key : uiPropertiesSortOrder())
        setUIPropertiesForKey(key);
    resortUIProperties(this);
}

// ---------------------------------------------------------------------------
// Archive

void BgItem::encodeWithCoder(fw::KeyedArchiver& coder)
{
    SelectableBox::encodeWithCoder(coder);
    coder.encodeString(_unique, "_unique");
    coder.encodeString(_incompletePath, "_incompletePath");
}

// Returns false as soon as the box fails to decode, before any field of this class is touched. The
// layer and the rep are not archived: the owner sets the layer afterwards, and the rep is built at
// the first drawing.
bool BgItem::initWithCoder(fw::KeyedUnarchiver& coder)
{
    if (!SelectableBox::initWithCoder(coder))
        return false;
    _layer = nullptr;
    _rep = nullptr;
    _unique = coder.decodeStringForKey("_unique");
    _incompletePath = coder.decodeStringForKey("_incompletePath");
    setPropertiesFromDecoder(coder);
    // Only an existing but empty set of descriptions is filled, so fields that are already there
    // are not added twice.
    if (userInterfaceProperties() && userInterfaceProperties()->isEmpty())
        _addInspectorFields();
    // A document names its images only inside its own package; anything else draws nothing.
    if (!_incompletePath.isEmpty() && !BgBundle::isPackageImagePath(_incompletePath)) {
        fw::logf("%s - %@ : %@", "-[BgItem initWithCoder:]", "image path refused", _incompletePath);
        _incompletePath.clear();
    }
    zoomIndexDidChange();
    return true;
}

// ---------------------------------------------------------------------------
// Properties

IModelDocument* BgItem::bgDocument() const
{
    BgContainer* container = bgContainer();
    return container ? container->document() : nullptr;
}

BgContainer* BgItem::bgContainer() const { return _layer ? _layer->bgContainer() : nullptr; }

// Skips equal values, which spares dropping the rep and redrawing. A property with no stored value
// yet is written in any case, even if the new value is null too.
void BgItem::_writeIfChanged(const fw::Value& value, const QString& key)
{
    if (_properties->objectForKey(key) == value && !_properties->objectForKey(key).isNull())
        return;
    setValueForKeyPath(value, propertyKeyPath(key));
}

QString BgItem::name() { return stringForPropertyKey("name"); }
void BgItem::setName(const QString& name) { _writeIfChanged(name, "name"); }
void BgItem::setOrigin(fw::Point origin) { _writeIfChanged(origin, "origin"); }
void BgItem::setSize(fw::Size size) { _writeIfChanged(size, "size"); }
void BgItem::setRotation(float rotation) { _writeIfChanged(rotation, "rotation"); }
float BgItem::opacity() { return floatForPropertyKey("opacity"); }
void BgItem::setOpacity(float opacity) { _writeIfChanged(opacity, "opacity"); }
// The mode is stored as a float, like the other numeric properties, and converted on the way in
// and out.
int BgItem::filterMode() { return int(floatForPropertyKey("filterMode")); }
void BgItem::setFilterMode(int mode) { _writeIfChanged(float(mode), "filterMode"); }
float BgItem::cropPercentsLeft() { return floatForPropertyKey("cropPercentsLeft"); }
void BgItem::setCropPercentsLeft(float v) { _writeIfChanged(v, "cropPercentsLeft"); }
float BgItem::cropPercentsRight() { return floatForPropertyKey("cropPercentsRight"); }
void BgItem::setCropPercentsRight(float v) { _writeIfChanged(v, "cropPercentsRight"); }
float BgItem::cropPercentsTop() { return floatForPropertyKey("cropPercentsTop"); }
void BgItem::setCropPercentsTop(float v) { _writeIfChanged(v, "cropPercentsTop"); }
float BgItem::cropPercentsBottom() { return floatForPropertyKey("cropPercentsBottom"); }
void BgItem::setCropPercentsBottom(float v) { _writeIfChanged(v, "cropPercentsBottom"); }
float BgItem::proportionalMode() { return floatForPropertyKey("$proportionalMode"); }
void BgItem::setProportionalMode(float v) { _writeIfChanged(v, "$proportionalMode"); }

void BgItem::translateAbout(fw::Point v)
{
    const fw::Point o = origin();
    setOrigin(fw::Point(o.x + v.x, o.y + v.y));
}

// Width and depth are read from the size, so they cannot drift apart from it. A size of 300 x 200
// answers 300 for the width and 200 for the depth.
fw::Value BgItem::valueForKeyPath(const QString& keyPath)
{
    if (keyPath == QLatin1String("properties.width"))
        return fw::Value(float(size().width));
    if (keyPath == QLatin1String("properties.depth"))
        return fw::Value(float(size().height));
    return SelectableBox::valueForKeyPath(keyPath);
}

// The central place for property changes; a write that bypasses it leaves the rep and the views
// out of date.
void BgItem::setValueForKeyPath(const fw::Value& value, const QString& keyPath)
{
    if (keyPath == QLatin1String("properties.width") || keyPath == QLatin1String("properties.depth")) {
        const fw::Size now = size();
        const bool width = keyPath.endsWith(QLatin1String("width"));
        // Only one side changes and the other is taken from the current size: writing a depth of
        // 400 to a 300 x 200 item stores 300 x 400.
        const fw::Size next(width ? value.toDouble() : now.width, width ? now.height : value.toDouble());
        SelectableBox::setValueForKeyPath(fw::Value(next), "properties.size");
    } else {
        // Origin, size and rotation (kept in [0, 360)) are stored by the box.
        SelectableBox::setValueForKeyPath(value, keyPath);
    }
    // Tests the path as it was passed in, which is why width and depth are listed beside size.
    // Dropping the rep is cheap, as several changes in a row cost one rebuild at the next use.
    if (shapingPaths().contains(keyPath))
        _rep = nullptr;
    invalidateBgItemInViews();
    // An item without a layer has no view to resize, so the trigger is skipped.
    if (geometricPaths().contains(keyPath) && _layer) {
        // The view that shows the images takes their new extent.
        if (AccessorBG* bg = GetCurrentAccessorBG())
            bg->MarkTrigger(UpdateMap::FV_DID_RESIZE);
        else {
            AccessorBG accessor(static_cast<IBgLayer*>(_layer), AccessorReason::AdHocChange, true);
            accessor.MarkTrigger(UpdateMap::FV_DID_RESIZE);
        }
    }
    // Must stay below the storing and redrawing, which a rebuild needs too; only the user's
    // defaults are left alone.
    if (rebuildingFromDescriptions())
        return;
    // The last opacity and filter the user gave an image become those of the next import.
    fw::UserDefaults& defaults = fw::UserDefaults::standardUserDefaults();
    if (keyPath == QLatin1String("properties.opacity"))
        defaults.setFloat(value.toFloat(), "bgItemOpacity");
    else if (keyPath == QLatin1String("properties.filterMode"))
        defaults.setInteger(qint64(value.toFloat()), "bgItemFilterMode");
}

fw::Ref<BgItemCPDesc> BgItem::bgItemCPDesc()
{
    auto d = fw::make<BgItemCPDesc>();
    d->initWithBgItem(this);
    return d;
}

fw::Ref<fw::Object> BgItem::cpdesc() { return bgItemCPDesc(); }

// Builds one description for each affected key. A change of the width slider gives four: the mode,
// width, depth and origin.
fw::Ref<fw::Array> BgItem::undoPropertiesDescsForKey(const QString& key, AccessorServices*)
{
    auto descs = fw::make<fw::Array>();
    for (const QString& k : undoPropertyKeysForKey(key)) {
        auto d = fw::make<BgItemPropertiesDesc>();
        d->initWithBgItem(this, _layer, k);
        descs->addObject(d);
    }
    return descs;
}

void BgItem::calculateBgSortLevel(AccessorDoc&)
{
    const fw::Size s = size();
    // The floor of 0.1 prevents a division by zero for an empty box and limits the area's share to
    // 1000.
    const float area = std::max(0.1f, float(s.width) * float(s.height));
    // The unique usually decides and the area adds little: a 50 x 50 item with the unique 7 gets
    // about 100007.04. A unique that is not a number counts as 0.
    setSortLevel(100000.0f + 1000.0f * 0.1f / area + _unique.toFloat());
}

// ---------------------------------------------------------------------------
// Drawing

void BgItem::invalidateBgItemInViews()
{
    BgContainer* container = bgContainer();
    if (IBgPreview* preview = container ? container->bgPreview() : nullptr)
        if (GraphicsView* view = preview->bgPreviewView())
            view->setNeedsDisplay(true);
}

void BgItem::zoomIndexDidChange()
{
    if (_rep)
        _rep->zoomIndexDidChange();
}

// The rep takes the property values as they are now and is kept until a shaping path is written.
// Callers that use _rep must call this first.
void BgItem::_ensureRepExists()
{
    if (_rep)
        return;
    _rep = fw::make<BgItemRep>();
    _rep->initWithIncompletePath(_incompletePath, bgDocument(), size(), rotation(), opacity(), filterMode(),
                                 cropPercentsLeft(), cropPercentsRight(), cropPercentsTop(), cropPercentsBottom());
}

void BgItem::drawInClipRect(fw::Rect clipRect, GraphicsView* view, float maxOpacity)
{
    // Tests the bounds including the handles before the rep is built, so an item outside the clip
    // does not cause its image to be prepared. Without a view the zoom counts as 1.
    if (!fw::intersectsRect(bounds(view ? view->zoomFactor() : 1.0f), clipRect))
        return;
    _ensureRepExists();
    _rep->drawAtOrigin(origin(), maxOpacity);
}

void BgItem::drawBgItemDetailsInClipRect(fw::Rect, GraphicsView* view)
{
    fw::GraphicsContext* context = fw::GraphicsContext::currentContext();
    if (!context)
        return;
    const float zoom = view ? view->zoomFactor() : 1.0f;
    fw::GraphicsContext::saveGraphicsState();
    // From here on the arrows and handles are drawn in the item's own turned frame. The state
    // saved above must be restored, or later drawing would be turned too.
    context->concatCTM(BgItemRep::affineTransformWithOrigin(origin(), centerPoint(), rotation()));
    RenderRotatedSizeArrowsForItem(this, 0, zoom, 1, 1);
    if (isSelected())
        drawSelectionHandlesInView(view, true);
    fw::GraphicsContext::restoreGraphicsState();
}

void BgItem::previewDraggedImage(const fw::Image& image, fw::Rect, fw::Point origin, fw::Size size)
{
    fw::GraphicsContext* context = fw::GraphicsContext::currentContext();
    if (!context)
        return;
    const fw::Point center(origin.x + size.width / 2, origin.y + size.height / 2);
    fw::GraphicsContext::saveGraphicsState();
    // The transform places the origin, so the image is drawn into a rectangle that starts at (0,
    // 0). Using the origin there as well would shift it twice.
    context->concatCTM(BgItemRep::affineTransformWithOrigin(origin, center, 0));
    context->drawImage(image, fw::Rect(fw::Point(0, 0), size), fw::Rect(), fw::CompositingOperation::SourceOver, 0.25);
    fw::GraphicsContext::restoreGraphicsState();
}

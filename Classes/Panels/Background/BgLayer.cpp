/*
 * Holds a floor's background items in a list whose order is the drawing order, and archives,
 * describes and draws them. The list lives in a separate internals object that the normal and the
 * decoding initialiser both create; until one of them has run, the accessors answer null. Links to
 * the container and from items back to the layer are not archived here, so they have to be set
 * again after loading. Drawing is static and works on the list the caller passes, which need not
 * be the stored one.
 */
#include "Classes/Panels/Background/BgLayer.h"

#include "Classes/Panels/Background/BgContainer.h"
#include "Classes/Panels/Background/BgContainerCopy.h"
#include "Classes/Panels/Background/BgItem.h"
#include "Classes/Panels/Background/BgItemCPDesc.h"

#include "Classes/Model/GraphicsView.h"

#include "Platform/Archive/KeyedArchiver.h"
#include "Platform/Archive/KeyedUnarchiver.h"
#include "Platform/Core/Format.h"
#include "Platform/Core/Log.h"

#include <algorithm>

FW_DEFINE_CLASS(BgLayer, fw::Object, fw::Archivable)

BgLayer::BgLayer() = default;
BgLayer::~BgLayer() = default;

BgLayer* BgLayer::init()
{
    fw::logf("%s - invalid initializer! ('%@')", "-[BgLayer init]", className());
    return this;
}

// The container is kept as a plain pointer; the layer does not keep it alive.
BgLayer* BgLayer::initWithContainer(BgContainer* container, const QString& unique)
{
    _bgContainer = container;
    _unique = unique;
    _bgLayerInternals = std::make_unique<BgLayerInternals>();
    return this;
}

IBgContainer* BgLayer::bgLayerContainer() { return _bgContainer; }

// Hint items are not written. A layer without internals writes a null list.
void BgLayer::encodeWithCoder(fw::KeyedArchiver& coder)
{
    coder.encodeString(_unique, "_unique");
    coder.encodeObject(fw::Value(_bgLayerInternals ? _bgLayerInternals->bgItems.get() : nullptr), "_bgItems");
}

bool BgLayer::initWithCoder(fw::KeyedUnarchiver& coder)
{
    // The container is unknown while decoding; the owner has to call setBgContainer afterwards.
    _bgContainer = nullptr;
    _bgLayerInternals = std::make_unique<BgLayerInternals>();
    _unique = coder.decodeStringForKey("_unique");
    if (fw::Ref<fw::Array> items = coder.decodeArrayOfObjectsOfClass(BgItem::staticClass(), "_bgItems"))
        for (const fw::Value& v : *items)
            if (auto* item = v.as<BgItem>()) {
                // Each decoded item gets its link to this layer before it joins the list. If the
                // list cannot be decoded, the layer simply starts empty.
                item->setBgLayer(this);
                _bgLayerInternals->bgItems->addObject(item);
            }
    return true;
}

fw::Ref<fw::Array> BgLayer::uniquesFromBgItems(const fw::Array& items)
{
    auto out = fw::make<fw::Array>();
    for (const fw::Value& v : items)
        if (auto* item = v.as<BgItem>())
            out->addObject(item->unique());
    return out;
}

fw::Ref<BgLayerCPDesc> BgLayer::cpdesc()
{
    auto d = fw::make<BgLayerCPDesc>();
    d->initWithBgLayer(this);
    return d;
}

// Reads the items through the accessor rather than from the stored list, and lists them by unique
// in string order, not in drawing order.
QString BgLayer::descriptionForLogging(AccessorBG& accessor)
{
    QString text = fw::format("BgLayer(%@)=\r\t{\r", _unique);
    fw::Array* items = accessor.BgItemsOfLayer(this);
    QStringList uniques;
    if (items)
        for (const fw::Value& v : *items)
            if (auto* item = v.as<BgItem>())
                uniques << item->unique();
    std::sort(uniques.begin(), uniques.end());
    // With no items the list of uniques is empty, so the loop body does not run and the null
    // pointer is not followed.
    for (const QString& unique : uniques) {
        BgItem* item = nullptr;
        for (const fw::Value& v : *items)
            if (auto* i = v.as<BgItem>(); i && i->unique() == unique)
                item = i;
        if (!item) {
            fw::logf("%s - %@ == NULL", "-[BgLayer descriptionForLogging:]", "item");
            continue;
        }
        text += fw::format("\t\t%@\r", item->bgItemCPDesc()->descriptionForLogging());
    }
    return text + QStringLiteral("\t}\r");
}

void BgLayer::drawInClipRect(fw::Rect clipRect, GraphicsView* view, float maxOpacity, bool itemsAreEditable,
                             const fw::Array& bgItems)
{
    // Size arrows and handles need a view that is also an IBgPreview; on another view, or none,
    // the images are still drawn and the details are replaced by a log line.
    const bool onCanvas = view && dynamic_cast<IBgPreview*>(view);
    const float zoom = view ? view->zoomFactor() : 1.0f;
    for (const fw::Value& v : bgItems) {
        auto* item = v.as<BgItem>();
        // The bounds depend on the zoom, so the same item can be skipped at one step and drawn at
        // another. Without a view the zoom counts as 1.
        if (!item || !fw::intersectsRect(item->bounds(zoom), clipRect))
            continue;
        item->drawInClipRect(clipRect, view, maxOpacity);
        if (!itemsAreEditable)
            continue;
        // An item's details lie under the images of later items.
        if (onCanvas)
            item->drawBgItemDetailsInClipRect(clipRect, view);
        else
            fw::logf("%s - %@ : %@", "+[BgLayer drawInClipRect:view:maxOpacity:itemsAreEditable:bgItems:]",
                     "view type not supported", view ? view->className() : QStringLiteral("nil"));
    }
}

#pragma once
// Copying containers through descriptions, adding and deleting images inside a background
// accessor, and finding images by unique or by point among the accessor's staged ones.

#include "Platform/Core/Array.h"
#include "Platform/Graphics/Geometry.h"

#include <QtCore/QString>

class AccessorBG;
class AccessorDoc;
class BgContainer;
class BgItem;
class BgItemCPDesc;
class BgLayer;

// The container's layer descriptions, by ascending floor unique.
fw::Ref<fw::Array> LayerCPDescsOfContainer(BgContainer* container);
// Rebuilds the destination from the source's descriptions (taken first, so a container copied
// onto itself stays as it was).
void CopyBgContainer(BgContainer* source, BgContainer* destination);
// Inside the background accessor in effect, else a new one on the container (reason 37).
void ApplyBgContainerDesc(const fw::Array& layerCPDescs, BgContainer* container);
void ApplyBgContainerDescWithAccessor(const fw::Array& layerCPDescs, BgContainer* container, AccessorBG& accessor);
void AddItemToLayer(BgItem* item, BgLayer* layer);

class BgItemFactory {
public:
    BgItemFactory() = delete;
    static BgItem* addBgItem(const BgItemCPDesc* cpdesc, bool identicalID, AccessorBG& accessor);
    static void deleteBgItem(fw::Object* item, AccessorBG& accessor);
    static void deleteBgItems(const fw::Array& items, AccessorBG& accessor);
    static void deleteAllBgStubItems(AccessorBG& accessor);
};

BgItem* BgItemForUnique(const QString& unique, AccessorBG& accessor);
fw::Ref<fw::Array> BgItemsForUniques(const fw::Array& uniques, AccessorBG& accessor);
fw::Ref<fw::Array> BgItemsAtPoint(AccessorBG& accessor, fw::Point point);
// The staged items of a background accessor; any other accessor logs and answers none.
fw::Ref<fw::Array> srimGetBGItems(AccessorDoc& accessor);

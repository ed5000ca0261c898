#pragma once
// What the undo commands need of the building and of the material table, which stand above
// this layer. Each is reached with fw::Seam<I>::get() and installed at the composition root;
// until then its absent() default does nothing visible and logs once.

#include "Platform/Core/Array.h"
#include "Platform/Core/Object.h"
#include "Platform/Core/Seam.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QStringList>

class AccessorDoc;
class IModelDocument;

// The building and its floors as the commands see them. Floors and plan items are handed out as
// plain objects; the commands read and write their properties through key paths.
struct IUndoBuilding {
    virtual ~IUndoBuilding() = default;

    // The plan item of that unique and class on that floor (SelectableForUnique); null when gone.
    virtual fw::Object* selectableForUnique(const QString& floorUnique, const QString& itemUnique,
                                            const fw::Class* itemClass, AccessorDoc& accessor) = 0;
    // The unique of the floor the plan item lies on; null when it has none.
    virtual QString floorUniqueOfItem(fw::Object* item) = 0;

    virtual bool isFloor(fw::Object* object) = 0;
    virtual fw::Object* floorForUnique(AccessorDoc& accessor, const QString& unique) = 0;
    virtual QString uniqueOfFloor(fw::Object* floor) = 0;
    virtual QString levelDescriptionAndName(fw::Object* floor) = 0;
    virtual QStringList floorUniques(AccessorDoc& accessor) = 0;
    virtual QString selectedFloorUnique(AccessorDoc& accessor) = 0;
    virtual void selectFloorWithUnique(AccessorDoc& accessor, const QString& unique) = 0;
    // Modes 0 and 1 of a command's selection: the items, then only those on the selected floor.
    virtual void selectItemsOnSelectedFloor(AccessorDoc& accessor, const fw::Array& items) = 0;

    // A floor's whole state as its archive, and the floor brought back from it with its unique,
    // placed by the sort order (floor uniques, lowest first).
    virtual QByteArray archiveOfFloor(fw::Object* floor) = 0;
    virtual bool restoreFloor(AccessorDoc& accessor, const QByteArray& archive, const QStringList& sortOrder,
                              bool doUpdateScene, bool doSelectNewFloor) = 0;
    virtual void deleteFloorByUnique(AccessorDoc& accessor, const QString& unique, bool doUpdateScene) = 0;
    virtual void resortFloors(AccessorDoc& accessor, const QStringList& uniques) = 0;
    // The ceilings and free walls of a floor (Floor::getCeilings:, getFreeWalls:).
    virtual fw::Ref<fw::Array> ceilingsOfFloor(fw::Object* floor, AccessorDoc& accessor) = 0;
    virtual fw::Ref<fw::Array> freeWallsOfFloor(fw::Object* floor, AccessorDoc& accessor) = 0;
    // The walls of a ceiling's room, in room order; empty for anything else.
    virtual fw::Ref<fw::Array> wallsOfCeilingRoom(fw::Object* ceiling) = 0;
    // The common refresh after floors were added, removed, reordered or changed in height.
    virtual void floorStackDidChange(AccessorDoc& accessor, bool fullUpdate) = 0;
    // Change notices of the floor-switch names ("_floorNamesForFloorsControl").
    virtual void floorNamesWillChange(AccessorDoc& accessor) = 0;
    virtual void floorNamesDidChange(AccessorDoc& accessor) = 0;

    static IUndoBuilding& absent();
};

// The document's material table (MaterialConfig) and its galleries, as the material and
// imported-model commands use them. Configurations are handed out as plain objects.
struct IUndoMaterials {
    virtual ~IUndoMaterials() = default;

    virtual fw::Object* configForID(IModelDocument* document, const QString& configID) = 0;
    virtual QString configIDOf(fw::Object* config) = 0;
    virtual QString displayNameOf(fw::Object* config) = 0;
    virtual bool isTemporaryAdded(fw::Object* config) = 0;
    virtual bool containsConfigID(IModelDocument* document, const QString& configID) = 0;
    virtual bool configInUse(IModelDocument* document, const QString& configID) = 0;
    // An identical copy (id, reference and name kept); null when there is no such configuration.
    virtual fw::Ref<fw::Object> copyOfConfig(IModelDocument* document, const QString& configID) = 0;
    virtual void addConfig(IModelDocument* document, fw::Object* config) = 0;
    // False when the table refused (the configuration is in use, or unknown).
    virtual bool deleteConfigIgnoringUndo(IModelDocument* document, const QString& configID, bool doReloadGallery) = 0;
    virtual void deleteConfigsIgnoringUndo(IModelDocument* document, const QStringList& configIDs) = 0;
    // The material gallery, when it exists: reload and show the re-added configuration.
    virtual void reloadAndHighlight(IModelDocument* document, fw::Object* config) = 0;
    // A changed configuration's thumbnail and its gallery item.
    virtual void configDidChangeByUndo(IModelDocument* document, fw::Object* config) = 0;
    virtual void beginSuspendUpdater(IModelDocument* document) = 0;
    virtual void endSuspendUpdater(IModelDocument* document) = 0;
    // The library side of an imported model (FurnitureItemDeleteController), and both galleries.
    virtual void deleteImportedModel(IModelDocument* document, const QString& incompletePath) = 0;
    virtual void restoreImportedModel(IModelDocument* document, const QString& incompletePath) = 0;
    virtual void reloadBothGalleries(IModelDocument* document) = 0;

    static IUndoMaterials& absent();
};


#include "Classes/Transactions/UndoSeams.h"

#include "Platform/Core/Log.h"

namespace {
struct AbsentUndoBuilding final : IUndoBuilding {
    fw::Object* selectableForUnique(const QString&, const QString&, const fw::Class*, AccessorDoc&) override
    {
        fw::logMissing("SelectableForIdentifier");
        return nullptr;
    }
    QString floorUniqueOfItem(fw::Object*) override { fw::logMissing("-[Selectable floor]"); return {}; }
    bool isFloor(fw::Object*) override { fw::logMissing("-[Floor isKindOfClass:]"); return false; }
    fw::Object* floorForUnique(AccessorDoc&, const QString&) override
    {
        fw::logMissing("-[Building floorForUnique:]");
        return nullptr;
    }
    QString uniqueOfFloor(fw::Object*) override { fw::logMissing("-[Floor unique]"); return {}; }
    QString levelDescriptionAndName(fw::Object*) override
    {
        fw::logMissing("-[Floor levelDescriptionAndName]");
        return {};
    }
    QStringList floorUniques(AccessorDoc&) override { fw::logMissing("-[Building floorUniques]"); return {}; }
    QString selectedFloorUnique(AccessorDoc&) override { fw::logMissing("-[Building selectedFloor]"); return {}; }
    void selectFloorWithUnique(AccessorDoc&, const QString&) override
    {
        fw::logMissing("-[Building selectFloorWithUnique:]");
    }
    void selectItemsOnSelectedFloor(AccessorDoc&, const fw::Array&) override
    {
        fw::logMissing("AccessorDoc::RestrictSelectionToFloor");
    }
    QByteArray archiveOfFloor(fw::Object*) override { fw::logMissing("-[Floor encodeWithCoder:]"); return {}; }
    bool restoreFloor(AccessorDoc&, const QByteArray&, const QStringList&, bool, bool) override
    {
        fw::logMissing("-[FCPDesc restoreWithAccessor:doUpdateScene:doSelectNewFloor:]");
        return false;
    }
    void deleteFloorByUnique(AccessorDoc&, const QString&, bool) override
    {
        fw::logMissing("-[Building deleteFloorByUniqueAndDontSetupUndo:accessor:doUpdateScene:]");
    }
    void resortFloors(AccessorDoc&, const QStringList&) override
    {
        fw::logMissing("-[Building resortFloorsUsingFloorUniqueArray:]");
    }
    fw::Ref<fw::Array> ceilingsOfFloor(fw::Object*, AccessorDoc&) override
    {
        fw::logMissing("-[Floor getCeilings:]");
        return {};
    }
    fw::Ref<fw::Array> freeWallsOfFloor(fw::Object*, AccessorDoc&) override
    {
        fw::logMissing("-[Floor getFreeWalls:]");
        return {};
    }
    fw::Ref<fw::Array> wallsOfCeilingRoom(fw::Object*) override
    {
        fw::logMissing("-[Room walls]");
        return fw::make<fw::Array>();
    }
    void floorStackDidChange(AccessorDoc&, bool) override { fw::logMissing("FloorStackDidChange"); }
    void floorNamesWillChange(AccessorDoc&) override { fw::logMissing("-[Building willChangeValueForKey:]"); }
    void floorNamesDidChange(AccessorDoc&) override { fw::logMissing("-[Building didChangeValueForKey:]"); }
};

struct AbsentUndoMaterials final : IUndoMaterials {
    fw::Object* configForID(IModelDocument*, const QString&) override
    {
        fw::logMissing("-[MaterialConfig configForID:]");
        return nullptr;
    }
    QString configIDOf(fw::Object*) override { fw::logMissing("-[MConfig configID]"); return {}; }
    QString displayNameOf(fw::Object*) override { fw::logMissing("-[MConfig displayName]"); return {}; }
    bool isTemporaryAdded(fw::Object*) override { fw::logMissing("-[MConfig isTemporaryAdded]"); return false; }
    bool containsConfigID(IModelDocument*, const QString&) override
    {
        fw::logMissing("-[MaterialConfig containsConfigID:]");
        return false;
    }
    bool configInUse(IModelDocument*, const QString&) override { fw::logMissing("-[MConfig inUse]"); return false; }
    fw::Ref<fw::Object> copyOfConfig(IModelDocument*, const QString&) override
    {
        fw::logMissing("-[MConfig initWithMConfig:doRemoveRef:doCopyConfigID:doIncrementName:accessor:]");
        return {};
    }
    void addConfig(IModelDocument*, fw::Object*) override { fw::logMissing("-[MaterialConfig addConfig:]"); }
    bool deleteConfigIgnoringUndo(IModelDocument*, const QString&, bool) override
    {
        fw::logMissing("-[MaterialConfig deleteMConfigIgnoringUndo:doReloadGallery:]");
        return false;
    }
    void deleteConfigsIgnoringUndo(IModelDocument*, const QStringList&) override
    {
        fw::logMissing("-[MaterialConfig deleteMConfigsIgnoringUndo:]");
    }
    void reloadAndHighlight(IModelDocument*, fw::Object*) override
    {
        fw::logMissing("-[MaterialGallery highlightAfterDuplicate:]");
    }
    void configDidChangeByUndo(IModelDocument*, fw::Object*) override
    {
        fw::logMissing("-[MaterialsThumbnailCache invalidateForMConfig:]");
    }
    void beginSuspendUpdater(IModelDocument*) override { fw::logMissing("-[MConfigUpdater beginSuspend]"); }
    void endSuspendUpdater(IModelDocument*) override { fw::logMissing("-[MConfigUpdater endSuspend]"); }
    void deleteImportedModel(IModelDocument*, const QString&) override
    {
        fw::logMissing("+[FurnitureItemDeleteController deleteImport3DSWithIncompletePath:document:]");
    }
    void restoreImportedModel(IModelDocument*, const QString&) override
    {
        fw::logMissing("+[FurnitureItemDeleteController restoreImport3DSWithIncompletePath:document:]");
    }
    void reloadBothGalleries(IModelDocument*) override
    {
        fw::logMissing("+[MConfigArrayUtils reloadBothGalleriesInDocument:]");
    }
};
}  // namespace


IUndoBuilding& IUndoBuilding::absent()
{
    static AbsentUndoBuilding a;
    return a;
}
FW_SEAM_NAME(IUndoBuilding);

IUndoMaterials& IUndoMaterials::absent()
{
    static AbsentUndoMaterials a;
    return a;
}
FW_SEAM_NAME(IUndoMaterials);

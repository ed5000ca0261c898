#pragma once
// The root of a document's model: the storeys in their vertical order, the selected storey,
// the building-wide properties, the camera representation and the multi-selection
// representative.

#include "Classes/Building/BuildingRefs.h"

#include "Classes/Model/SelectableProtocols.h"

#include "Classes/Model/GraphicsLayer.h"

#include "Platform/Archive/Coding.h"

#include "Platform/Core/Array.h"
#include "Platform/Core/Dictionary.h"
#include "Platform/Core/Set.h"

#include <memory>

class AccessorDoc;
namespace fw {
class UndoManager;
}
class Floor;
class FloorStackIndex;
class IFloorSortOrder;
class IModelDocument;

class Building : public GraphicsLayer, public fw::Coding, public IUndoChangeable {
    FW_OBJECT(Building, GraphicsLayer)
public:
    static constexpr qint64 NotFound = fw::Array::NotFound;

    Building();
    ~Building() override;

    // Document life.
    static fw::Ref<Building> buildingWithAccessor(AccessorDoc& accessor);
    Building* initWithAccessor(AccessorDoc& accessor);
    Building* init();
    void _buildingPreInit(IModelDocument* document);
    void documentDidLoadFirstTime();
    void documentDidLoadFromDisk();
    void documentWillClose();
    void afterDecodingSetDocument(IModelDocument* document);

    // Floors and selection.
    fw::Array* floors() const { return _floors.get(); }
    Floor* selectedFloor() const { return _selectedFloor; }
    Floor* floor() const { return _selectedFloor; }
    Building* building() { return this; }
    IModelDocument* document() const { return _buildingRefs->document; }
    fw::Dictionary* properties() const override { return properties_.get(); }
    BuildingRefs& buildingRefs() { return *_buildingRefs; }
    Floor* highestFloor() const;
    Floor* groundFloor() const;
    Floor* selectedUnderlyingFloor() const;
    Floor* underlyingFloorForFloor(const Floor* floor) const;
    Floor* overlyingFloorForFloor(const Floor* floor) const;
    Floor* underlyingFloorForFloorUnique(const QString& unique) const;
    Floor* overlyingFloorForFloorUnique(const QString& unique) const;
    fw::Ref<fw::Array> floorUniques() const;
    fw::Ref<fw::Array> currentFloorSortOrder() const { return floorUniques(); }
    Floor* floorForUnique(const QString& unique) const;
    bool hasFloorForUnique(const QString& unique, Floor** outFloor) const;
    bool hasFloorForUnique(const QString& unique) const { return hasFloorForUnique(unique, nullptr); }
    Floor* floorForIndex(int index) const;
    quint64 indexOfFloor(const Floor* floor) const;
    // The height at which the floor starts in the stack (0 for the lowest or a floor not listed).
    float stackHeightStartOfFloor(const Floor* floor) const;
    quint64 indexOfSelectedFloor() const { return indexOfFloor(_selectedFloor); }
    void selectFloor(Floor* floor);
    void selectFloorWithUnique(const QString& unique);
    void selectFloorWithIndex(int index);
    static void resortFloors(fw::Array& floors, const fw::Array& uniques);
    void resortFloorsUsingFloorUniqueArray(const fw::Array& uniques);
    Floor* floorForCameraHeight(float height, bool allowZeroResultsForBirdPerspective) const;
    void stackHeightWillChange(AccessorDoc& accessor);

    // Data management.
    Floor* createFloorAndDontSetupUndo(AccessorDoc& accessor, IFloorSortOrder* floorSortOrder,
                                       const fw::Dictionary* properties, const QString& unique, bool doUpdateScene,
                                       bool doSelectNewFloor);
    void deleteFloorAndDontSetupUndo(Floor* floor, AccessorDoc& accessor, bool doUpdateScene);
    void deleteFloorByUniqueAndDontSetupUndo(const QString& unique, AccessorDoc& accessor, bool doUpdateScene);

    // Defaults.
    static QString defaultBrickRef();
    static QString defaultBrickstubRef();
    static QString defaultWallTextureRef();
    static QString defaultCeilingTextureRefForFloor();
    static QString defaultCeilingTextureRefForCeiling();
    float defaultWallWidth() const;
    QString brickConfigID() const;
    QString brickStubConfigID() const;
    QString defaultWallTextureConfigID() const;
    QString defaultCeilingTextureConfigIDForFloor() const;
    QString defaultCeilingTextureConfigIDForCeiling() const;
    fw::Ref<fw::Set> configIDsUsedByDefaults() const;

    fw::Array* boundsForTerrain() const { return _buildingRefs->boundsForTerrain.get(); }
    void setBoundsForTerrain(const fw::Ref<fw::Array>& bounds) { _buildingRefs->boundsForTerrain = bounds; }
    void resetMoveCmdCounter() { _buildingRefs->dragInfo.moveCmdCounter = 0; }
    float getCurrentExtWallForcedOpacity(AccessorDoc& accessor) const;

    // Undo registration of floor creation and deletion (through the document's undo facade).
    Floor* createFloorAndSetupUndo(AccessorDoc& accessor, IFloorSortOrder* floorSortOrder, bool doUpdateScene,
                                   bool doSelectNewFloor);
    void deleteFloorAndSetupUndo(Floor* floor, AccessorDoc& accessor);

    // Undo support: the building's properties are restored through a container description.
    fw::Ref<fw::Array> undoPropertiesDescsForKey(const QString& key, AccessorServices* accessor) override;
    fw::UndoManager* undoManagerOfUndoable() const;
    void undoCommandCountChanged(fw::Object*) {}
    void gboUndoSupportSetPropertyValue(const fw::Value& value, const QString& key, AccessorDoc& accessor, bool force);

    // Room planes kept through a move: per ceiling unique, a snapshot of the planes of a room that
    // moves as a whole, written back moved with the room (translated) or as they were (original).
    static fw::Ref<fw::Dictionary> pkKeptRoomPlaneDescsFromObjects(const fw::Array& objects, AccessorDoc& accessor);
    static void pkApplyRoomPlaneDescs_Translated(const fw::Dictionary& descs, AccessorDoc& accessor);
    static void pkApplyRoomPlaneDescs_Original(const fw::Dictionary& descs, AccessorDoc& accessor);

    // What the delete commands may delete of the items: neither the camera nor a room that other
    // rooms surround entirely.
    static fw::Ref<fw::Array> filteredForDeleting(const fw::Array& items);

    // Bounds of everything and moving it to the origin.
    fw::Rect closeBoundsForBuilding(AccessorDoc& accessor);
    void moveToZero(AccessorDoc& accessor);
    static bool editedObjectsRequireSceneUpdate(const fw::Array& items);

    // The multi-item move of the plan view.
    using Items = std::vector<fw::Ref<GraphicsBaseObject>>;
    void beginMoveObjects(const Items& objects, fw::Point atLocation, fw::Point drawOffset,
                          AccessorServices* accessor) override;
    void moveObjects(const Items& objects, fw::Point draggingMouseStartPoint, fw::Point newLocation,
                     AccessorServices* accessor) override;
    void endMoveObjects(const Items& objects, fw::Point atLocation, AccessorServices* accessor) override;
    static fw::Ref<fw::Array> _initiallyFilteredSelection(const fw::Array& selection, fw::Object* cameraRep,
                                                          fw::Point clickInView, AccessorDoc& accessor);

    // Key-path writes.
    void setValueForKeyPath(const fw::Value& value, const QString& keyPath) override;
    void _setValue_forKeyPath_accessor(const fw::Value& value, const QString& keyPath, AccessorDoc& accessor);

    // Change notices of "_floors" and "_selectedFloor": nested changes notify once.
    void _willChangeFloorsKey();
    void _didChangeFloorsKey(AccessorDoc& accessor);
    void _willChangeSelectedFloorKey();
    void _didChangeSelectedFloorKey();

    // Archiving: the properties as one data object, the camera representation, the floors and
    // the selected floor.
    void encodeWithCoder(fw::KeyedArchiver& coder) override;
    bool initWithCoder(fw::KeyedUnarchiver& coder) override;

    QString description() const override;

private:
    // The building observes nothing of its own.
    void _registerKVO() {}
    void _unregisterKVO() {}
    // Every storey's mirror plane (but the one given) takes its storey's base height again.
    void _moveReflectionPlanes(Floor* except);
    static void _applyRoomPlaneDescs(const fw::Dictionary& descs, AccessorDoc& accessor, int translatableMode);
    static fw::Ref<fw::Set> _ceilingsTouchedByObjects(const fw::Array& objects, AccessorDoc& accessor);
    static bool _allNodes(const fw::Array& nodes, const fw::Array& objects);
    static bool _selectableIsInnerCeiling(fw::Object* item);
    void _addStandardProperties();
    void _updateForSelectedFloorDidChange(Floor* floor, AccessorDoc& accessor);
    QString configID(const char* key, const char* function) const;
    void fillDefaultMaterialIDs(bool onlyMissing);

    fw::Ref<fw::Dictionary> properties_;
    std::unique_ptr<BuildingRefs> _buildingRefs;
    fw::Ref<fw::Array> _floors;
    Floor* _selectedFloor = nullptr;  // not retained; one of _floors
    std::unique_ptr<FloorStackIndex> _floorStack;  // places and start heights of _floors
    bool fillingDefaultMaterialIDs_ = false;
};

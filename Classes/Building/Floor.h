#pragma once
// One storey of the building: its plan objects (walls, nodes, gaps, furniture and stairs),
// its derived room surfaces and maps, its properties, its place and heights in the stack.

#include "Classes/Model/IFloor.h"
#include "Classes/Model/SelectableProtocols.h"

#include "Platform/Archive/Coding.h"
#include "Platform/Core/Dictionary.h"
#include "Platform/Graphics/Geometry.h"

#include <array>
#include <memory>

class AccessorDoc;
class Building;
class IModelDocument;
// The floor's records stay in their own headers, read by the code that works on them.
struct FloorInternals;
struct FloorRefs;
namespace fw {
class UndoManager;
}
class AccessorFloor;
class ObjectNode;

class Floor : public fw::Object, public fw::Coding, public IUndoChangeable, public IFloor {
    FW_OBJECT(Floor, fw::Object)
public:
    static constexpr qint64 NotFound = fw::Array::NotFound;

    Floor();
    ~Floor() override;

    // Initialisers.
    static fw::Ref<Floor> floorWithAccessor(AccessorDoc& accessor, const fw::Dictionary* properties, const QString& unique);
    Floor* initWithAccessor(AccessorDoc& accessor, const fw::Dictionary* properties, const QString& unique);
    Floor* init();

    // Identity and structure.
    QString unique() const override;
    QString floorUnique() const;
    QString sourceFloorUnique() const override { return _unique; }
    Floor* floor() { return this; }
    Building* building() const;
    IModelDocument* document() const;
    FloorRefs& floorRefs() override { return *_floorRefs; }
    FloorInternals& floorInternals() { return *_floorInternals; }
    fw::Dictionary* properties() const override { return properties_.get(); }
    QString name() const;
    float defaultWallHeight() const;
    float ceilingPanelThickness() const override;
    bool hasFloorPanel() const override { return true; }
    bool hasCeilingPanel() const override;
    Floor* overlyingLevel() const override;
    Floor* underlyingLevel() const override;
    qint64 numberOfLevelsInBuilding() const;
    quint64 indexInBuilding() const override;
    bool isGroundFloor() const override;
    bool isHighestFloor() const override;
    float stackHeightStart() const override;
    float stackHeightSize() const override;
    bool containsCameraHeight(float height, bool allowZeroResultsForBirdPerspective) const;
    QString levelDescription() const;
    QString levelDescriptionAndName() const;
    static QString makeLevelDescriptionString(int level);
    static QString makeLevelDescriptionAndNameString(const QString& description, const QString& customName);
    static QString makelevelDescriptionAndNameString(const Floor* floor);

    // Items through the accessor's behaviour (the staged lists while a floor accessor edits this floor).
    fw::Array* getItems(AccessorDoc& accessor);
    fw::Array* getWalls(AccessorDoc& accessor);
    fw::Array* getNodes(AccessorDoc& accessor);
    fw::Array* getGaps(AccessorDoc& accessor);
    fw::Array* getFurnitures(AccessorDoc& accessor);
    fw::Array* getCeilings(AccessorDoc& accessor);
    fw::Array* getCeilingGroups(AccessorDoc& accessor);
    fw::Ref<fw::Array> getRoomWalls(AccessorDoc& accessor);
    fw::Ref<fw::Array> getFreeWalls(AccessorDoc& accessor);
    fw::Ref<fw::Array> getRoomVirtualWalls(AccessorDoc& accessor);
    fw::Object* getCeilingForUnique(const QString& unique, AccessorDoc& accessor) override;
    fw::Object* getCeilingGroupForUnique(const QString& unique, AccessorDoc& accessor);
    fw::Ref<fw::Array> getGapsForUniques(const fw::Array* uniques, AccessorDoc& accessor);

    // Docking and connecting.
    fw::Object* dockingNode() const;
    void setDockingNode(fw::Object* node);
    fw::Object* appendNewNode(const fw::Point& point, fw::Object** outNewWall, bool isVirtualWall, AccessorFloor& accessor);
    fw::Object* connectToNode(fw::Object* node, bool isVirtualWall, AccessorFloor& accessor);
    void beginSuspendNodeDeletion();
    void endSuspendNodeDeletion(AccessorFloor& accessor);

    // Moving and bounds.
    static void translateObjects(const fw::Array& items, const fw::Point& vector, AccessorDoc& accessor);
    static fw::Rect closeBoundsForItems(const fw::Array& items);
    static fw::Rect closeBoundsForCPDescs(const fw::Array& descs);
    static fw::Rect closeBoundsForWNCItemsInItems(const fw::Array& items);
    static fw::Rect closeBoundsForWNCItemsInCPDescs(const fw::Array& descs);
    static fw::Point closeBoundsCenterForItems(const fw::Array& items);
    static fw::Point closeBoundsCenterForCPDescs(const fw::Array& descs);
    static fw::Point closeBoundsCenterForWNCItemsInItems(const fw::Array& items);
    static fw::Point closeBoundsCenterForWNCItemsInCPDescs(const fw::Array& descs);

    // Dragging items with their dependencies.
    void dragObjects(const fw::Array& items, const fw::Point& vector, AccessorDoc& accessor);
    void dragSelectionDependentObjectsAbout(const fw::Point& vector, AccessorDoc& accessor);
    static void translateCPDescs(const fw::Array& descs, const fw::Point& vector);

    // Rooms: remembered characteristics follow a node inserted into or removed from rooms.
    void addNode(fw::Object* node, const fw::Array& toCeilings, const fw::Array& toCeilingGroups, fw::Object* neighbour1,
                 fw::Object* neighbour2);
    void deleteNode(fw::Object* node, const fw::Array& fromCeilings, const fw::Array& fromCeilingGroups);
    static fw::Ref<fw::Array> ceilingPlaneDescs(const fw::Array& surfaces, AccessorDoc& accessor);

    // The scene node under which the storey's room surfaces hang, at the floor's base height.
    ObjectNode* reflectionPlaneForCeilingFloors() const;
    static ObjectNode* createReflectionPlane(Floor* floor);
    // Identity with the floor's base height as translation (row-major).
    static std::array<float, 16> createReflectionPlaneTransform(const Floor* floor);
    void _createReflectionPlane();
    // The plane once the document has a scene and the floor none yet: a read document gets its
    // scene after its floors were read.
    void ensureReflectionPlane();
    void _destroyReflectionPlane();
    void changeReflectionPlaneTransform();

    // Copies the plan objects of another floor that a duplicate of it keeps.
    void copyItemsFromTemplateFloor(Floor* templateFloor, AccessorDoc& accessor);
    // Whether a template floor's item is copied (walls and nodes, docked gaps but exterior doors,
    // room-structure furniture); logs items of an unknown kind.
    static bool ftDoCopyItem(fw::Object* item);

    // Undo support: a floor's properties are restored through a description by its unique.
    fw::Ref<fw::Array> undoPropertiesDescsForKey(const QString& key, AccessorServices* accessor) override;
    fw::UndoManager* undoManagerOfUndoable() const;
    void undoCommandCountChanged(fw::Object*) {}
    void currentCameraRepDidChange(fw::Object*, AccessorDoc&) {}

    // Properties and inspector (the floor panels edit floors through stubs).
    void setFloatPropertyForKey(const QString& key, float value, float min, float max);
    void setVirtualFloatPropertyForKey(const QString& key, float min, float max);
    void setStringPropertyForKey(const QString& key, const QString& value);
    fw::Ref<fw::Dictionary> userInterfaceProperties();
    fw::Ref<fw::Dictionary> uiPropertiesForKey(const QString& key);
    fw::Ref<fw::Array> uiPropertiesSortOrder();
    void setUIPropertiesForKey(const QString&) {}
    void removeUIPropertiesForKey(const QString&) {}
    void editDidBeginForKey(const QString& key, AccessorDoc& accessor);
    void editDidEndForKey(const QString& key, AccessorDoc& accessor);
    void fieldEditorsWillBeRebuilt(AccessorDoc& accessor);

    // Key-path writes.
    void setValueForKeyPath(const fw::Value& value, const QString& keyPath) override;
    void _setValue_forKeyPath_accessor(const fw::Value& value, const QString& keyPath, AccessorDoc& accessor);

    // Document life.
    void ensureUniqueExists(IModelDocument* document);
    void afterDecodingSetDocumentAndBuildingFromDocument(IModelDocument* document);
    // The items read with the floor get their uniques, their document and their scene, nodes and
    // walls first, under the given accessor of this floor (a document read and a storey put back
    // by undo do the same); the rooms are found afterwards (documentDidLoad), unless the update
    // graph's commit of that accessor found them already.
    void itemsDidLoadFromDisk(AccessorFloor& accessor);
    void documentDidLoad();
    void documentWillClose();
    void stackHeightWillChange(AccessorDoc& accessor);

    // Archiving: the properties as one data object, the unique and the four item lists.
    void encodeWithCoder(fw::KeyedArchiver& coder) override;
    bool initWithCoder(fw::KeyedUnarchiver& coder) override;
    // The document the coder reads for (a plan-reading coder knows it), or null.
    static IModelDocument* documentBeingRead(fw::KeyedUnarchiver& coder);
    // Why the items read into this floor link outside it; empty when they do not.
    QString decodedLinksProblem() const;

    // Pre-initialisation shared by the initialisers.
    void _floorPreInit(Building* building, const fw::Dictionary* properties, const QString& unique);

    QString description() const override;

private:
    void _addStandardProperties();
    fw::Ref<fw::Array> wallsOfType(AccessorDoc& accessor, int type);

    fw::Ref<fw::Dictionary> properties_;
    QString _unique;
    std::unique_ptr<FloorRefs> _floorRefs;
    std::unique_ptr<FloorInternals> _floorInternals;
    // The floor's room update count when its items were loaded; -1 when none are pending.
    int _roomUpdatesAtItemsLoad = -1;
};

#pragma once
// A stair: furniture that climbs from its floor through "floorSpan" more storeys (clipped to
// the floors the building has), one flight per storey, with an opening in each ceiling it
// passes whose material each floor chooses by its panel keys.

#include "Classes/Model/Furniture.h"

#include <utility>
#include <vector>

class Stair : public Furniture {
    FW_OBJECT(Stair, Furniture)
public:
    Stair();
    ~Stair() override;

    Stair* initWithAccessor(AccessorServices* accessor, const fw::Dictionary* properties, fw::Point origin,
                            const QString& name, const QString& incompletePath, const fw::Dictionary* mconfigIDMapping,
                            bool isImported, fw::Object* sketchImageGray, fw::Object* sketchImageBlue);
    void furnitureWasCreated(AccessorServices* accessor) override;
    void addStandardProperties() override;

    // The stair's room ids live in the building's map, one per floor it reaches.
    void addToCGIDMap() override;
    void removeFromCGIDMap() override;
    void inCGIDMapChangeUniqueFrom(const QString& from, const QString& to) override;

    // Identity and kind.
    static bool isStairUnique(const QString& unique);
    void generateNewUnique(AccessorServices* accessor) override;
    bool isStair() const override { return true; }
    bool isPartOfRoomStructure() const override { return false; }
    bool doGetCanBeStackUnderlay() override { return true; }
    bool isSourceFloor(Floor* floor) const { return floor == this->floor(); }
    bool isSourceFloorUnique(const QString& unique);
    bool topBanisterIsVisible();

    // Floors.
    unsigned maxPossibleFloorSpan();
    unsigned unclippedFloorSpan();
    unsigned clippedFloorSpan();
    std::vector<Floor*> getFloorsForStairModels();
    // (lower, upper or null), one pair per flight.
    std::vector<std::pair<Floor*, Floor*>> getFloorPairsForStairPanels();
    std::vector<Floor*> stairPanelFloors();
    QStringList stairPanelFloorUniques();
    std::vector<Floor*> relevantFloors() const override;
    bool isContainedInFloor(Floor* floor) const override;
    bool canDecreaseFloorSpan() { return unclippedFloorSpan() != 0; }
    bool canIncreaseFloorSpan() { return unclippedFloorSpan() < maxPossibleFloorSpan(); }
    void doDecreaseFloorSpan(AccessorServices* accessor);
    void doIncreaseFloorSpan(AccessorServices* accessor);

    // Step count from the storey height.
    int doCalculateAutomaticalStepCount(Floor* floor) override;
    // The steps of a flight on a storey of that height: the automatic count for the height, or
    // the stored one.
    int stairCountForStoreyHeight(float storeyHeight);
    float doCalculateHeightPerStep() override;
    // The height the stair climbs on the storey shown: its flights rise the storey's height
    // whatever its template's "height" holds.
    float climbOfShownStorey();

    // Bounds (the shape's extensions show on the floors above).
    bool doGetHasKnobsVisibleInEditor(const fw::Dictionary&) override { return true; }
    fw::Rect doGetBoundsIncludingKnobs() override;
protected:
    friend struct StairTestPeer;  // the tests ask the panel keys and materials directly
    static QString _convertModeKeyToCustomMatKey(const QString& key);
    // Creates the missing panel keys of every floor of the building.
    void _ensureStairPanelMaterialsExist();
    // The material in effect for the openings of a floor, by its mode: 0 the ceiling of the room
    // below, 1 the floor of the room above (brick without a room), 2 the custom material.
    // Empty (logged) when it cannot be told.
    QString _findMConfig(const QString& floorUnique, AccessorServices* accessor);
    // The box grown by the extensions of its shape (FieStairShapes.xml).
    fw::Rect _stairBoundsIncludingKnobs();
public:
    // Panel material keys: "<prefix>+<floor unique>".
    static QString stairPanelMaterialKeyForFloorUnique_Mode(const QString& floorUnique);
    static QString stairPanelMaterialKeyForFloorUnique_CustomMat(const QString& floorUnique);
    static bool isStairPanelMaterialKey_Mode(const QString& key);
    static bool isStairPanelMaterialKey_CustomMat(const QString& key);
    static bool isStairPanelMaterialKeyPath_Mode(const QString& keyPath);
    static bool isStairPanelMaterialKeyPath_CustomMat(const QString& keyPath);
    static QString extractFloorUniqueFromKey(const QString& key);
    static QString extractFloorUniqueFromKeyPath(const QString& keyPath);
    static QString _convertCustomMatKeyToModeKey(const QString& key);
protected:
    // Inspector entries for the custom-material keys of the floors the stair cuts, none for the
    // other floors; the field editors are rebuilt when that changed.
    void _ensureStairPanelMaterialsUIExist(AccessorServices* accessor);
public:
    void ensureStairPanelMaterialsExist(AccessorServices* accessor);
    QStringList stairPanelMaterialCustomMats();

    // Writes each cut floor's material in effect into its custom-material key.
    void _updateStairPanelMaterial(AccessorServices* accessor);
    // The material a floor's openings show: its custom-material key.
    QString mconfigForCeilingPanel(const QString& floorUnique);

    // Inspector. Its height (and the limits a field gives it) is the climb: the field shows
    // what the steps rise, and offers no other value.
    fw::Value valueForKeyPath(const QString& keyPath) override;
    fw::Ref<fw::Dictionary> uiPropertiesForKey(const QString& key) override;
    QStringList uiPropertiesSortOrder() override;
    QString getEditorTitleForKey(const QString& key) override;

    // The scene: a stair container with one flight per storey and the openings it cuts
    // (IStairScene); the container stands at height 0, each flight at its storey's floor.
    void constructObjects3D(IDocumentScene* scene, AccessorServices* accessor) override;
    void deconstructObjects3D(IDocumentScene* scene, AccessorServices* accessor) override;
    void* sf_updateObjects3D(SFContext* context, bool needsInspectorUpdate) override;
    void sf_reload3DModel(SFContext* context) override;
    void sf_change3DTransform(SFContext* context) override;
    void sf_changeCGIDs(SFContext* context) override;
    void sf_floorStructureDidChange(SFContext* context) override;
    bool sf_changeBaseHeight(SFContext*) override { return false; }
    Transform3D sf_makeTransform3D() override { return makeTransform3DWithFurniture(this, 0); }

protected:
    void _furnitureSetValue(const fw::Value& value, const QString& keyPath, AccessorServices* accessor) override;
public:
    // Also from the floors shown and their heights.
    void calculateSortLevel(AccessorServices* accessor) override;
    SortLevelInputs sortLevelInputs() const override { return SortLevelInputs::Other; }
    // Over the storey shown: from its base to its top.
    AABB calculateAABB(AccessorServices* accessor) override;

private:
    void changeFloorSpan(int by, AccessorServices* accessor);
};

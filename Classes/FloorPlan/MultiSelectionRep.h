#pragma once
// Two or more selected furniture items shown as one rotatable group: the representative covers
// the items' common bounds, carries a rotation with a handle and an inspector field, and turns
// all items rigidly about its centre. It is never archived, clicked, selected by a rectangle or
// dragged itself; it follows the moves and turns of its first item.

#include "Classes/Building/FloorItemFactory.h"
#include "Classes/FloorPlan/PendingManagers.h"
#include "Classes/Model/ModelSeams.h"
#include "Classes/Model/Selectable.h"

#include "Platform/Graphics/AffineTransform.h"

#include <vector>

class SelectableBox;

class MultiSelectionRep : public Selectable {
    FW_OBJECT(MultiSelectionRep, Selectable)
public:
    MultiSelectionRep* initWithAccessor(AccessorFloor& accessor, const fw::Array& items);
    bool standsForOtherItems() const override { return true; }

    const fw::Array& items() const { return *_items; }
    fw::Rect initialCloseBounds() const { return _initialCloseBounds; }
    float rotation() { return floatForPropertyKey("rotation"); }
    QString unique() override { return QStringLiteral("MultiSelectionRep"); }
    bool inRotation() const { return _inRotation; }
    void beginSuspend() { ++_suspend; }
    void endSuspend() { --_suspend; }

    // Told by an attached item when its origin, rotation or size changed.
    void didMoveAboutVector(fw::Point vector, SelectableBox* item);
    void didRotateAboutAngle(float angle, SelectableBox* item);
    void didResize(SelectableBox* item);

    fw::Point centerPoint() override;
    fw::Rect bounds(float zoomFactor) override;
    fw::Rect closeBounds() override;
    fw::AffineTransform affineTransform(float zoomFactor);
    std::vector<fw::Point> rotateHandlePositions(float zoomFactor) override;
    float rotateHandleAtIndex(int index, float byDegree, AccessorServices* accessor) override;
    void beginRotateObject(AccessorServices* accessor) override;
    void endRotateObject(AccessorServices* accessor) override;
    void setValueForKeyPath(const fw::Value& value, const QString& keyPath) override;
    fw::Ref<fw::Dictionary> uiPropertiesForKey(const QString& key) override;
    fw::Rect doGetMoveHandleInvalRect(float zoomFactor);
    void calculateSortLevel(AccessorServices* accessor) override;
    SortLevelInputs sortLevelInputs() const override { return SortLevelInputs::Class; }

    // Refusals and neutral answers: the representative is no plan item of its own.
    bool checkPointInObject(fw::Point) override { return false; }
    bool checkObjectInRect(fw::Rect) override { return false; }
    bool moveObjectTo(fw::Point, fw::Point, AccessorServices*) override { return false; }
    void beginMoveObject(AccessorServices*) override {}
    void endMoveObject(AccessorServices*) override {}
    void beginResizeObject(AccessorServices*) override {}
    void endResizeObject(AccessorServices*) override {}
    bool isWNCSelectable() override { return false; }
    bool isXMLSelectable() override { return false; }
    bool keyPathHasEffectOnTransform3D(const QString&) override { return false; }
    bool keyPathHasEffectOnModel3D(const QString&) override { return false; }
    bool selectableHasMeshes() override { return false; }
    bool hasObjects3D() override { return false; }
    int configIDUseCount(const QString&) override { return 0; }
    void* firstObject3D() override { return nullptr; }
    std::vector<void*> allObjects3D() override { return {}; }
    void translateAbout(fw::Point vector) override;
    void setAttachedMultiSelectionRep(MultiSelectionRep* rep);
    void encodeWithCoder(fw::KeyedArchiver& coder) override;
    bool initWithCoder(fw::KeyedUnarchiver& coder) override;
    void afterDecodingSetDocumentAndBuildingFromDocument(AccessorServices* accessor) override;
    void afterDecodingAddToScene(IDocumentScene* scene, AccessorServices* accessor) override;


private:
    void _resetGeometry();
    void _setItemsRotationTo(float rotation);
    fw::Object* _firstItem = nullptr;  // not retained
    fw::Ref<fw::Array> _items = fw::make<fw::Array>();
    std::vector<fw::Point> _originalItemCentersRelativeToMSROrigin;
    std::vector<float> _originalItemRotations;
    fw::Rect _initialCloseBounds;
    float _initialRotation = 0;
    bool _inRotation = false;
    int _suspend = 0;
};

// Makes and deletes the representative as the selection changes, and draws it.
class MultiSelectionRotateManager : public PendingManager {
    FW_OBJECT(MultiSelectionRotateManager, PendingManager)
public:
    ~MultiSelectionRotateManager() override;
    MultiSelectionRep* multiSelectionRep() const;
    void selectionDidChange(AccessorDoc& accessor);
    void drawRect(fw::Rect rect, AccessorDoc& accessor) override;
    void itemWillBeDeleted(fw::Object*, AccessorDoc&) override {}
    void removeFromDocument() override;

private:
    void _setUp(const fw::Array& selection, AccessorFloor& accessor);
    void _shutDown(AccessorFloor& accessor);
    void _withFloorAccessor(AccessorDoc* given, const std::function<void(AccessorFloor&)>& work);
};

// The factory's way to the representative.
IMultiSelectionReps& planMultiSelectionReps();
// The attached items' way to it.
IMultiSelectionRep& planMultiSelectionRepFollowing();

#pragma once
// The base of every object the user can select on a floor plan: its floor, building and
// document, the invalidation of its area in the plan, the hooks through which the document,
// the scene and the undo services treat every kind alike, and the inspector side of an
// object (field descriptions, edit brackets with undo, limits, undoable writes).

#include "Classes/Base/DocumentHandle.h"
#include "Classes/Model/GraphicsBaseObject.h"
#include "Classes/Base/AABB.h"
#include "Classes/Model/SelectableProtocols.h"

#include <memory>
#include <vector>

class Floor;
struct FloorRefs;
class Building;
class IDocumentScene;
class Scene;
namespace fw {
class UndoManager;
}

struct SelectableRefs {
    Floor* floor = nullptr;          // not retained
    Building* building = nullptr;    // not retained
    DocumentHandle* document = nullptr;  // not retained
    float sortLevel = 0;
    std::vector<bool> hasObjects3DStack;  // the saved answers of pushHasObjects3D

    SelectableRefs() = default;
    SelectableRefs(DocumentHandle* document, Building* building, Floor* floor);
    void Reset(DocumentHandle* document, Building* building, Floor* floor);
};

// A plan rectangle between two heights as a scene box: a plan point (x, y) is the scene point
// (x, height, y), in centimetres above the building's zero level.
inline AABB AABBOverPlanRect(const fw::Rect& r, float bottom, float top)
{
    return {float(r.origin.x), bottom, float(r.origin.y), float(r.origin.x + r.size.width), top,
            float(r.origin.y + r.size.height)};
}

class Selectable : public GraphicsBaseObject, public ISelectable, public ICPDescribable {
    FW_OBJECT(Selectable, GraphicsBaseObject)
public:
    Selectable();
    ~Selectable() override;

    Selectable* initWithGraphicsLayer(GraphicsLayer* layer);
    bool initWithCoder(fw::KeyedUnarchiver& coder) override;
    void resetSelectableRefsWithDocument(DocumentHandle* document, Building* building, Floor* floor,
                                         GraphicsLayer* graphicsLayer);

    // Identity and references.
    SelectableRefs* selectableRefs() const { return _selectableRefs.get(); }
    Floor* floor() const override { return _selectableRefs ? _selectableRefs->floor : nullptr; }
    Building* building() const override { return _selectableRefs ? _selectableRefs->building : nullptr; }
    DocumentHandle* document() const override { return _selectableRefs ? _selectableRefs->document : nullptr; }
    float sortLevel() const { return _selectableRefs ? _selectableRefs->sortLevel : 0; }
    void setSortLevel(float level) { if (_selectableRefs) _selectableRefs->sortLevel = level; }
    QString floorUnique() override;
    // The floor's references record; null without a floor.
    FloorRefs* floorRefs() const;
    virtual std::vector<Floor*> relevantFloors() const;
    virtual bool isContainedInFloor(Floor* floor) const { return floor == this->floor(); }
    QString unique() override;
    virtual void setUnique(const QString& unique, AccessorServices* accessor);
    virtual void ensureUniqueExists() {}
    virtual Selectable* representedSelectable() { return this; }
    virtual bool isWNCSelectable();
    virtual bool isXMLSelectable() { return false; }

    // Interfaces met by the base object.
    fw::Dictionary* properties() const override { return GraphicsBaseObject::properties(); }
    fw::Dictionary* userInterfaceProperties() const override { return GraphicsBaseObject::userInterfaceProperties(); }
    bool checkPointInObject(fw::Point point) override { return false; }
    bool isSelected() const override { return _gboRefs && _gboRefs->isSelected; }

    // Bounds and invalidation in the plan view.
    fw::Rect closeBounds() override;
    virtual fw::Rect closeBoundsForPrinting() { return closeBounds(); }
    virtual fw::Rect highlightBounds(float zoomFactor);
    ViewRegion boundsForViewFrameCheck(float zoomFactor) override;
    void invalidateBounds() override;
    virtual void invalidateHighlightBounds();
    virtual fw::Rect wncInvalRect_ExcludingNeighbours();
    virtual fw::Rect wncInvalRect_IncludingNeighbours();
    virtual void invalidateWNCInvalRect() {}
    virtual void triggerWNCChange() {}

    // Hooks of the document, the floor and the scene (the kinds override them).
    virtual void documentDidLoadFirstTime(AccessorServices* accessorFloor);
    virtual void documentDidLoadFromDisk(AccessorServices* accessorFloor);
    virtual void removeFromDocument(AccessorServices* accessorFloor);
    virtual void afterDecodingSetDocumentAndBuildingFromDocument(AccessorServices* accessor);
    virtual void afterDecodingAddToScene(IDocumentScene* scene, AccessorServices* accessor);
    virtual void* firstObject3D();
    virtual void constructObjects3D(IDocumentScene* scene, AccessorServices* accessor);
    virtual void deconstructObjects3D(IDocumentScene* scene, AccessorServices* accessor);
    virtual void prepareDelete();
    virtual void calculateSortLevel(AccessorServices* accessor);
    // What calculateSortLevel reads, so that a resort can keep the levels that cannot have changed.
    enum class SortLevelInputs {
        Class,      // nothing: the level is the class's
        NotedData,  // the item's own data, each change of which notes a write of the item as an object
        Other,      // more than that: worked out at every resort
    };
    virtual SortLevelInputs sortLevelInputs() const { return SortLevelInputs::Other; }
    // Counts the resets of a worked-out level (or of the selection it may read) that note nothing.
    static quint64 sortLevelResets();
    virtual int configIDUseCount(const QString& configID);
    virtual bool selectableHasMeshes();
    virtual bool hasObjects3D();
    virtual std::vector<void*> allObjects3D();
    bool isDeletingValid(void* objectNode) override { return true; }
    bool isRemovingFromParentValid(void* objectNode) override { return true; }
    void objectNodeWillBeDeleted(void* objectNode) override;
    fw::Ref<fw::Object> cpdesc() override;
    fw::Ref<fw::Object> cpdesc(AccessorServices* accessor) override;
    virtual void showSCEditorPanel();
    virtual void translateAbout(fw::Point vector) {}
    virtual std::vector<fw::Ref<Selectable>> dependenciesForDragging() { return {}; }
    virtual std::vector<fw::Ref<Selectable>> influencedGaps() { return {}; }
    virtual void flushLastBaseHeight() {}
    virtual void registerItemKVO() {}
    virtual void unregisterItemKVO() {}
    void fieldEditorsWillBeRebuilt(AccessorServices* accessor) override {}
    virtual void undoCommandCountChanged(fw::Object* notification) {}
    // Ascending when the receiver's level is lower: -1, 0, 1.
    int compare(const Selectable* other) const;
    bool containsObject3D(void* objectNode);
    bool pushHasObjects3D();
    bool popHasObjects3D();
    virtual bool keyPathHasEffectOnTransform3D(const QString& keyPath) { return true; }
    virtual bool keyPathHasEffectOnModel3D(const QString& keyPath) { return true; }

    // The item's box in scene space, which the 3D view's camera aims at; every kind answers its
    // own (the base logs and answers the empty box).
    virtual AABB calculateAABB(AccessorServices* accessor);
    // The box around all items' boxes; boxes empty on some axis after the first are left out,
    // and so are entries that are no selectables.
    static AABB uniteAABBs(const std::vector<fw::Ref<GraphicsBaseObject>>& items, AccessorServices* accessor);

    // Commands.
    void remove();
    void editInInspector();
    void focusIn3DView();
    void cameraFlyAround();

    // Inspector.
    fw::Ref<fw::Dictionary> uiPropertiesForKey(const QString& key) override;
    void setUIPropertiesForKey(const QString& key) override;
    void removeUIPropertiesForKey(const QString& key) override;
    QStringList uiPropertiesSortOrder() override;
    static void resortUIProperties(Selectable* selectable);
    virtual QString getEditorTitleForKey(const QString& key);
protected:
    friend struct SelectableTestPeer;  // the tests ask the editor title directly
    QString _editorTitleForKeys(const QStringList& keys);
    bool _keysHaveEffectOnTransform3D(const QStringList& keys);
public:
    void editDidBeginForKey(const QString& key, AccessorServices* accessor) override;
    void editDidBeginForKeys(const QStringList& keys, AccessorServices* accessor);
    void editDidEndForKey(const QString& key, AccessorServices* accessor) override;
    void editDidEndForKeys(const QStringList& keys, AccessorServices* accessor);
    fw::Ref<fw::Array> undoPropertiesDescsForKey(const QString& key, AccessorServices* accessor) override;
    // The keys whose values an edit of the key records for its undo.
    virtual QStringList undoPropertyKeysForKey(const QString& key);
    void setFloatPropertyForKey(const QString& key, float value, float min, float max) override;
    void setVirtualFloatPropertyForKey(const QString& key, float min, float max) override;
    void setStringPropertyForKey(const QString& key, const QString& value) override;
    virtual int doGetDesiredACClass() { return 0; }
    virtual int doGetDesiredUndoCmdSelectionMode() { return 0; }
    fw::UndoManager* undoManagerOfUndoable();
    void fieAdjustToChangeForKeyPath(const QString& keyPath, const fw::Value& value, fw::Object* target,
                                     AccessorServices* accessor);

protected:
    // Materials.
    QStringList _oldConfigIDs(const QString& key);
public:
    // The material key a chosen material goes to: "mconfigEditorKey" when a material field named
    // one, else the first material field of the inspector (a room's floor, a wall's first side).
    QString defaultMConfigEditorKey();
    void applyConfigIDUsingDefaultMConfigEditorKey(const QString& configID, AccessorServices* accessor);
    virtual void dropMaterial(const QString& configID, const QString& forKey, void* intersectedContainerNode,
                              AccessorServices* accessor);

    // Undoable property writes.
    void gboUndoSupportSetPropertyValue(const fw::Value& value, const QString& key, const QString& editorTitle,
                                        AccessorServices* accessor, bool force);
    virtual void gboUndoSupportSetPropertyValue(const fw::Value& value, const QString& key, AccessorServices* accessor,
                                                bool force);

protected:
    void _remove(AccessorServices* accessor);
    std::vector<fw::Ref<GraphicsBaseObject>> _editItems(AccessorServices* accessor);

    std::unique_ptr<SelectableRefs> _selectableRefs;

private:
    // Before a level worked out (or the selection) is put back to nothing.
    void countLevelReset() const;
};

// The unique and the floor of a plan item; null for anything else or null.
QString uniqueOf(fw::Object* object);
Floor* floorOf(fw::Object* object);

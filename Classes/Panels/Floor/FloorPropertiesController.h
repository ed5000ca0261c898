#pragma once
// The floor properties sheet: the storeys listed highest first, the selected one with its fields,
// duplicate, delete and reorder, and a 3D preview of the building stacked as edited. Nothing of the
// building changes until Apply or OK writes every level back in one undo step; inside the sheet each
// edit is undone on the sheet's own level.

#include "Classes/3D/Containers/AssemblyContainer.h"
#include "Classes/3D/View/GLPanelController.h"
#include "Classes/3D/View/GCControl.h"
#include "Classes/3D/View/GLPanelScene.h"
#include "Classes/Inspector/FieBase.h"
#include "Classes/Transactions/UndoFloorCommands.h"

#include <memory>

class AUAnimator;
class FPCopyPreview;
class Building;
class EditingFloorStub;
class FPLList;
class Floor;

// The preview's scene: hits on every mesh count.
class FPScene : public GLPanelScene {
    FW_OBJECT(FPScene, GLPanelScene)
};

// Which of the open row's fields the mouse is over (the highlight type): 1 none in particular,
// 2 the wall height, 3 the ceiling panel's thickness, 4 the order buttons, 0 a field with none.
// It draws nothing and takes no click.
class FPHighlightControl : public GCControl {
    FW_OBJECT(FPHighlightControl, GCControl)
public:
    FPHighlightControl* init();  // not to be used
    FPHighlightControl* initWithFloorPropertiesController(class FloorPropertiesController* controller);
    int highlightType() const { return _highlightType; }
    void setHighlightType(int type) { _highlightType = type; }
    void flushHighlightType() { _highlightType = 1; }

    bool doGetHitByCursor(fw::Point) override { return false; }
    int doGetSortOffset() override { return 17; }
    void doPrepareForDrawing(RenderContext&) override {}
    void doDraw(RenderContext&) override {}

private:
    class FloorPropertiesController* _floorPropertiesController = nullptr;  // not retained
    int _highlightType = 1;
};

// The preview's view: a click on an item reaches the scene, and so the selection below.
class FPGLView : public GLPanelGLView {
    FW_OBJECT(FPGLView, GLPanelGLView)
public:
    void setFloorPropertiesController(class FloorPropertiesController* controller) { _floorPropertiesController = controller; }
    bool doGetWantsClicksOnObjects() override { return true; }
    // The preview shows the structure: no lens flares, whose occlusion test would sort every mesh
    // of the building into the scene's picking tree before the first frame.
    bool doGetDrawsLensFlares() const override { return false; }
    // The preview over the panels' sky, with the highlight control once the document has loaded.
    void documentDidLoad(AccessorDoc& accessor) override;
    void documentWillClose() override;
    FPHighlightControl* highlightControl() const { return _highlightControl; }

private:
    void _buildStaticControls(AccessorDoc& accessor);
    void _destroyStaticControls();

    class FloorPropertiesController* _floorPropertiesController = nullptr;  // not retained
    FPHighlightControl* _highlightControl = nullptr;                       // owned by the control list
};

// Follows the mouse over the open row's fields: the field under it sets the preview's highlight type.
class FPHighlightManager : public fw::Object, public IFieMouseOverListener {
    FW_OBJECT(FPHighlightManager, fw::Object)
public:
    FPHighlightManager* init();  // not to be used
    FPHighlightManager* initWithFloorPropertiesController(class FloorPropertiesController* controller);
    // Takes the preview's view and its highlight control.
    void documentDidLoad();
    // The view and its controls are gone.
    void documentWillClose();
    void fieldWasSelected(const QString& key) override;
    void fieldWasDeselected(const QString& key) override;
    // The highlight type of a field's property key.
    static int highlightTypeForKey(const QString& key);

private:
    class FloorPropertiesController* _floorPropertiesController = nullptr;  // not retained
    FPGLView* _glView = nullptr;                                           // not retained
    FPHighlightControl* _highlightControl = nullptr;                       // not retained
};

// A click on a level's item in the preview selects that level.
class FPGLViewSelectionManager : public GLPanelGLViewSelectionManager {
    FW_OBJECT(FPGLViewSelectionManager, GLPanelGLViewSelectionManager)
public:
    FPGLViewSelectionManager* initWithFloorPropertiesController(class FloorPropertiesController* controller);
    fw::Object* selectableForObject(ObjectNode*, AccessorDoc&, bool) override { return nullptr; }
    fw::Object* itemForObjectNode(ObjectNode*, AccessorDoc&, bool) override { return nullptr; }
    void selectByObjectNode(ObjectNode* node, ObjectNode* objectRootNode, int objectNodeRoomId, uint64_t modifierFlags,
                            AccessorDoc& accessor) override;
    void clearSelection(AccessorDoc&) override {}
    bool standardLightIsSelected() override { return false; }

private:
    class FloorPropertiesController* _floorPropertiesController = nullptr;  // not retained
};

// The fields of the selected level: an inspector view made above this layer.
class IFloorPanelFields {
public:
    virtual ~IFloorPanelFields() = default;
    // A new field list (a view that is also the panel's inspector view); null when none can be made.
    virtual fw::Ref<fw::View> makeFieldsView(const fw::Rect& frame, IGraphicsInspectorView** outInspector) = 0;
    static IFloorPanelFields& absent();
};

class FloorPropertiesController : public GLListPanelController,
                                  public IFloorPropertiesController,
                                  public IDisplayingController,
                                  public IAssemblySelectionDelegate {
    FW_OBJECT(FloorPropertiesController, GLListPanelController)
public:
    static constexpr float RowAnimationSeconds = 0.4f;

    FloorPropertiesController();
    ~FloorPropertiesController() override;
    FloorPropertiesController* initWithDocument(IGLPanelDocument* document);

    Building* building() const;
    // The levels not marked as deleted, lowest first.
    std::vector<EditingFloorStub*> floorStubs() const;
    QStringList activeUniques() const;
    EditingFloorStub* highestLevel() const;
    EditingFloorStub* selectedLevel() const;
    FloorAssemblyContainer* assemblyContainer() const { return _assemblyContainer; }
    // The previews of the copies not applied yet, one assembly each.
    const std::vector<std::unique_ptr<FPCopyPreview>>& copyPreviews() const { return _copyPreviews; }
    // The preview built anew whatever it shows now.
    void buildPreviewAnew(AccessorDoc& accessor) { GLListPanelController::destroyAndRebuildObject3D(accessor); }
    // How often the preview was built, and how many levels height edits updated in place.
    int previewConstructions() const { return _previewConstructions; }
    int levelsUpdatedInPlace() const { return _levelsUpdatedInPlace; }
    // The level whose item a picked node of the preview is; null when none.
    EditingFloorStub* levelForObjectRootNode(ObjectNode* objectRootNode) const;
    FPLList* levelList() const { return _levelList.get(); }
    // What the level list's field list tells of the mouse over its fields.
    IFieMouseOverListener* mouseOverListenerForInspectorView() const { return _highlightManager.get(); }
    FPHighlightManager* highlightManager() const { return _highlightManager.get(); }

    // IDisplayingController.
    DocumentHandle* document() override;
    std::vector<IDisplayingLevel*> levels() override;
    IDisplayingLevel* levelForUnique(const QString& floorUnique) override;

    // The level list's rows count from the top: row 0 is the highest level.
    qint64 floorStubCount() const;
    EditingFloorStub* floorStubAtIndex(qint64 row) const;
    qint64 selectedIndex() const;
    void selectedIndexDidChangeTo(qint64 row, AccessorDoc& accessor);

    // Level operations (the sheet's buttons and the list's menu).
    bool canDuplicateSelectedStub() const { return true; }
    bool canDeleteSelectedStub() const;
    void duplicateSelectedStub(fw::Object* sender);
    void deleteSelectedStub(fw::Object* sender);
    // The rows' height animation: while one runs the list takes the heights the levels have.
    bool inAnimation() const { return _runningAnimations > 0; }
    void animationDidBegin() { ++_runningAnimations; }
    void animationDidEnd();
    void reloadFPList();
    AUAnimator* animator() const { return _animator.get(); }
    void dragRowUp(qint64 row);
    void dragRowDown(qint64 row);

    // The stub commands of the sheet's undo level.
    void removeStubWithUnique(const QString& unique, AccessorDoc& accessor) override;
    void restoreStubWithUnique(const QString& unique, AccessorDoc& accessor) override;
    void swapUniques(const QString& unique1, const QString& unique2, AccessorDoc& accessor) override;
    void insertStub_aboveStub(EditingFloorStub* stub, EditingFloorStub* reference, AccessorDoc& accessor);

    // IAssemblySelectionDelegate: an item belongs to the highlight when it stands on the selected level.
    QString selectedFloorUnique() override;
    bool wallsLeftSideIsPartOfSelection(Wall* stub) override;
    bool wallsRightSideIsPartOfSelection(Wall* stub) override;
    bool wallsTopSideIsPartOfSelection(Wall* stub) override;
    bool wallsBottomSideIsPartOfSelection(Wall* stub) override;
    bool wallsOriginSideIsPartOfSelection(Wall* stub) override;
    bool wallsDestinationSideIsPartOfSelection(Wall* stub) override;
    bool nodeIsPartOfSelection(Node* stub) override;
    bool ceilingIsPartOfSelection(Ceiling* stub) override;
    bool gapIsPartOfSelection(Gap* stub) override;
    bool stairIsPartOfSelection(Stair* stub) override;
    bool furnitureIsPartOfSelection(Furniture* stub) override;

    void observeValueForKeyPath(const QString& keyPath, fw::Object* of, const fw::Dictionary& change,
                                void* context) override;
    void removeFromDocument(AccessorDoc& accessor) override;

    // The assembly's mirror planes in use before its first frame (see the Preview part).
    static void showMirrorsFromTheFirstFrame(AssemblyContainer* assembly);

    // The plane moved up by delta at every plan point, as Apply moves a storey's ceilings.
    static fw::Ref<class PlaneDesc> planeDescRaisedBy(const class PlaneDesc* desc, float delta);

    // Opens the sheet on the document's main window; it is kept until it closes.
    static FloorPropertiesController* openPanel(IGLPanelDocument* document);
    // The sheet open on the document, null when none is.
    static FloorPropertiesController* openPanelOf(IGLPanelDocument* document);

protected:
    fw::Ref<fw::Object> _keepCurrentStateForFinalUndo(AccessorServices* accessor) override;
    void _applyAndSetupFinalUndo(bool hasChanges, fw::Object* states, AccessorServices* accessor) override;
    fw::Size doGetMinWindowSize() override { return fw::Size(974, 623); }
    bool doGetContentHasDistanceToTopBorder() override { return false; }
    std::vector<fw::ScrollView*> doGetAllInspectorScrollViews() override;
    void doAlignCustomElementsInBox(const fw::Rect& box, float controlDist) override;
    void doTriggerShutdownPanel(AccessorServices* accessor) override;
    void doRegisterKVO() override;
    void doUnregisterKVO() override;
    void _cleanUpEditingData(AccessorServices*) override {}
    bool doAllowMultiSelectionInInspector() override { return false; }

    const fw::Class* doGetSceneClass() override { return &FPScene::staticClass(); }
    fw::Ref<GLPanelGLViewSelectionManager> doCreateGLViewSelectionManager() override;
    fw::Ref<GLPanelGLView> doCreateGLView(const fw::Rect& frame, FocusNavController* navController, GLText* glText) override;
    std::vector<fw::Ref<EditingStub>> doCreateEditingStubs(fw::Object* context, AccessorDoc& accessor) override;
    void doConstructObjects3D(GLPanelScene* scene, AccessorDoc& accessor) override;
    void doDeconstructObjects3D(GLPanelScene* scene) override;
    void doUpdateScreen_Vertices(GLPanelScene* scene, AccessorDoc& accessor, bool carefully) override;
    void doUpdateScreen_Materials(GLPanelScene* scene, AccessorDoc& accessor) override;
    // Built anew only when the levels, their order, heights or stubs differ from what it was built for.
    void destroyAndRebuildObject3D(AccessorDoc& accessor) override;
    void doDocumentDidLoad_doc(AccessorDoc& accessor) override;
    void selectionDidChangeAfterIndexSwitch(AccessorDoc& accessor, EditingStub* oldStub, EditingStub* newStub) override;
    void stubsDidChange() override;
    void selectedUniqueDidChange() override;
    void selectionDidChangeAfterRemoveFromList(AccessorDoc& accessor, qint64 newStubIndex) override;

private:
    qint64 _indexInv(qint64 index) const { return floorStubCount() - 1 - index; }
    bool _itemHasCurFloorUnique(Selectable* item, const char* operation);
    void _rebuildStubs(AccessorDoc& accessor);
    // The floors' snapshot for the undo step, taken into the kept state when it is still empty.
    void _takeKeptState(fw::Array* kept, AccessorDoc& accessor);
    void _moveRow(qint64 row, bool up);
    void _observeStub(EditingFloorStub* stub);
    void _unobserveStub(EditingFloorStub* stub);
    // The preview, the document's floor and the list follow a change of the key path's value.
    void _previewFollows(const QString& keyPath);
    void _willChangeCanDelete();
    void _didChangeCanDelete();
    void _reloadList();
    void _animateRows(EditingFloorStub* collapsing, EditingFloorStub* opening);
    template <class Work>
    void _withAccessor(int reason, Work work);

    FloorAssemblyContainer* _assemblyContainer = nullptr;  // the scene's, null while not constructed
    fw::Ref<fw::View> _glViewAndButtonsContainer;
    fw::Ref<fw::View> _glViewHolder;
    fw::Ref<fw::ScrollView> _fplScrollView;
    fw::Ref<FPLList> _levelList;
    std::vector<fw::Ref<fw::View>> _buttons;
    std::vector<EditingFloorStub*> _observedStubs;  // held by the stub list
    fw::Ref<AUAnimator> _animator;
    fw::Ref<FPHighlightManager> _highlightManager;
    std::vector<std::unique_ptr<FPCopyPreview>> _copyPreviews;
    // What the preview was last built or updated for, level by level in the levels' order: a height
    // edit updates the levels whose record changed in place, anything else builds the preview anew.
    struct BuiltLevel {
        const EditingFloorStub* stub = nullptr;
        QString unique;
        float start = 0, size = 0, delta = 0, thickness = 0;
        bool operator==(const BuiltLevel&) const = default;
    };
    std::vector<BuiltLevel> _builtLevels;
    std::vector<BuiltLevel> _currentLevels() const;
    bool _updateChangedLevelsInPlace(SceneNode* graph, AccessorDoc& accessor);
    int _levelsUpdatedInPlace = 0;
    int _previewConstructions = 0;
    int _runningAnimations = 0;
    bool _observing = false;
    // The selected level and transparency preferences the preview's materials show.
    QString _materialsState() const;
    QString _materialsShown;
    bool _firstBuildAsked = false;     // the scene asked for the first build
    bool _firstBuildDeferred = false;  // ... and it waits for the rebuild that follows
};

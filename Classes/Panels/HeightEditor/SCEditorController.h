#pragma once
// The height editor: a sheet panel in which the user sets, storey by storey, the ceiling and floor
// planes of every room (flat or tilted through up to three corners) and the end heights and floor
// offsets of every free-standing wall. It shows the building in a 3D view of its own, built from
// the levels' edited copies, and writes everything back to the model only on Apply or OK, as one
// undo step. A key mode chooses which side every handle edits: the ceiling's height or the floor's
// offset.

#include "Classes/3D/View/GLPanelController.h"
#include "Classes/Base/AABB.h"
#include "Classes/Base/PreferenceListeners.h"
#include "Classes/Building/StackBuilding.h"
#include "Classes/Panels/HeightEditor/SCAnimator.h"
#include "Classes/Panels/HeightEditor/SCLevel.h"
#include "Classes/Panels/HeightEditor/SCList.h"
#include "Classes/Panels/HeightEditor/SCMsgManager.h"
#include "Classes/Panels/HeightEditor/SCSelections.h"
#include "Classes/Transactions/UndoSCCommands.h"

#include "Platform/UI/SegmentedControl.h"
#include "Platform/UI/PopUpButton.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>

class Building;
class FloorSwitchControl;
class IFloorSwitchDocument;
class ObjectNode;
class SCGLView;

class SCEditorController : public GLPanelController, public ISCSelectionListener, public ISCEditorController,
                           public IDisplayingController, public IPreferenceListener<HeightEditorKeyModePreference> {
    FW_OBJECT(SCEditorController, GLPanelController)
public:
    static const QString KeyModeDefaultsKey;  // "scEditorKeyMode"
    enum KeyMode : int { KeyModeHeight = 0, KeyModeOffsetToFloor = 1 };

    SCEditorController();
    ~SCEditorController() override;
    // The sender is the ceiling or wall the editor opens on (or none, from the menu).
    SCEditorController* initWithDocument(IGLPanelDocument* document, fw::Object* sender, AccessorDoc& accessor);
    // Told when the sheet has closed and the panel should be shut down and forgotten.
    void setCloseHandler(std::function<void(SCEditorController*)> handler) { _closeHandler = std::move(handler); }
    void setFloorSwitchDocument(IFloorSwitchDocument* document) { _floorSwitchDocument = document; }

    // Levels.
    const std::vector<fw::Ref<SCLevel>>& scLevels() const { return _scLevelArray; }
    SCLevel* levelForFloorUnique(const QString& unique) const;
    SCLevel* underlyingLevelForLevel(const SCLevel* level) const;
    SCLevel* overlyingLevelForLevel(const SCLevel* level) const;
    SCLevel* selectedLevel() const;
    std::vector<SCEditingStub*> allEditingStubs() const;
    std::vector<ConnectInfo*> allCInfos() const;
    StackBuilding* stackBuilding() const { return _stackBuilding.get(); }

    // Selection and key mode.
    SCEditingStub* selectedSCEditingStub() const;
    int currentKeyMode() const { return _currentKeyMode; }
    // "height" or "offsetToFloor" for the key mode.
    QString currentKey() const;
    void doClickKeyModeButton(fw::Object* sender);
    void statusMightChange(SCEditingStub* stub, int keyMode, bool doSetupUndo, AccessorDoc& accessor);

    // The 3D view with its handles (none before the sheet is embedded).
    SCGLView* scGLView() const;
    // The panel's copy of the building (none before the scene is built).
    CeilingAssemblyContainer* assemblyContainer() const { return _assemblyContainer; }
    // The selected stub, or a delegate that owns nothing of the scene.
    IAssemblySelectionDelegate* assemblySelectionDelegate() const;
    // How often an edit was shown by updating the copy rather than building it anew.
    int inPlaceUpdates() const { return _inPlaceUpdates; }
    // The copy shows the storeys around the selected room or free wall, this far (cm) beyond its
    // plan bounds; another selection outside that area builds the copy anew.
    static constexpr double ShownMargin = 1000;
    static fw::Rect planBoundsOf(SCEditingStub* stub);
    static std::optional<fw::Rect> shownAreaFor(SCEditingStub* stub);
    const std::optional<fw::Rect>& builtArea() const { return _builtArea; }
    // The selected stub's box in the scene (plan bounds, the storey's height), which the view frames.
    std::optional<AABB> selectedStubBox() const;
    // The camera turned back to frame the selected stub.
    void frameSelectedStub();

    // IDisplayingController.
    DocumentHandle* document() override;
    std::vector<IDisplayingLevel*> levels() override;
    IDisplayingLevel* levelForUnique(const QString& floorUnique) override;
    SCMsgManager* msgManager() const { return _msgManager.get(); }
    // The glides of typed heights (one per handle at a time).
    CInfoAnimator* cinfoAnimator() const { return _cinfoAnimator.get(); }
    SCSelectionSet* selectionSet() const { return _selectionSet.get(); }
    SCList* scList() const { return _scList.get(); }
    fw::SegmentedControl* keyModeButton() const { return _keyModeButton.get(); }
    FloorSwitchControl* floorSwitchControl() const { return _floorSwitchControl.get(); }
    UndoFacade* undoFacade() const;
    void beginBlockTextField();
    void endBlockTextField();
    void rebuildSCList(SCSelection* selection);
    // The selected stub's warnings, shown in the strip.
    void showWarnings();
    // Until rooms and walls are picked in the 3D view, a pop-up lists the storey's; choosing one
    // selects it as a pick would (one undo step).
    fw::PopUpButton* stubPopUp() const { return _stubPopUp.get(); }
    void doChooseEditingStub(fw::Object* sender);

    // ISCSelectionListener.
    void selectionDidChange(SCSelection* selection, AccessorDoc& accessor) override;
    void selectedNodeUniqueWasReplaced(const QString& oldUnique, const QString& newUnique, SCSelection* selection,
                                       AccessorDoc& accessor) override;

    // ISCEditorController (the undo steps inside the panel find their objects again here).
    ISCHeightHandle* cinfoForCInfoUnique(const QString& unique, const QString& editingStubUnique,
                                         const QString& floorUnique) override;
    ISCPlaneHandle* ccinfoForUnique(const QString& unique, const QString& editingStubUnique,
                                    const QString& floorUnique) override;
    ISCSelection* selectedEditingStubsSelection() override;
    ISCEditingStub* selectedEditingStub() override { return selectedSCEditingStub(); }
    void ensureEditingStubIsSelected(const QString& stubUnique, const QString& floorUnique, bool doSetupUndo,
                                     AccessorDoc& accessor) override;
    void setHeightImmediately(ISCHeightHandle* handle, float from, float to, AccessorDoc& accessor) override;

    void removeFromDocument(AccessorDoc& accessor) override;
    void observeValueForKeyPath(const QString& keyPath, fw::Object* of, const fw::Dictionary& change,
                                void* context) override;
    void preferenceDidChange(HeightEditorKeyModePreference) override;

    // The remembered triangles into the ceilings (on OK and Cancel alike).
    void storeNodeUniquesForSCTriangles(AccessorDoc& accessor);
    fw::Ref<fw::Object> keepCurrentStateForFinalUndo(AccessorDoc& accessor);
    void applyAndSetupFinalUndo(bool hasChanges, fw::Object* states, AccessorDoc& accessor);

protected:
    fw::Size doGetMinWindowSize() override { return fw::Size(970, 550); }
    bool doGetContentHasDistanceToTopBorder() override { return false; }
    fw::Size doGetContainerSize() override { return fw::Size(970, 600); }
    std::vector<fw::ScrollView*> doGetAllInspectorScrollViews() override { return {}; }
    void doAlignCustomElementsInBox(const fw::Rect& box, float controlDist) override;
    const fw::Class* doGetSceneClass() override;
    fw::Ref<GLPanelGLView> doCreateGLView(const fw::Rect& frame, FocusNavController* nav, GLText* glText) override;
    fw::Ref<GLPanelGLViewSelectionManager> doCreateGLViewSelectionManager() override;
    void doDocumentDidLoad_doc(AccessorDoc& accessor) override;
    void doEmbeddDidFinish() override;
    void doRegisterKVO() override;
    void doUnregisterKVO() override;
    void doConstructObjects3D(GLPanelScene* scene, AccessorDoc& accessor) override;
    void doDeconstructObjects3D(GLPanelScene* scene) override;
    void doUpdateScreen_Vertices(GLPanelScene* scene, AccessorDoc& accessor, bool carefully) override;
    void doUpdateScreen_Materials(GLPanelScene* scene, AccessorDoc& accessor) override;
    void doTriggerShutdownPanel(AccessorServices* accessor) override;
    fw::Ref<fw::Object> _keepCurrentStateForFinalUndo(AccessorServices* accessor) override;
    void _applyAndSetupFinalUndo(bool hasChanges, fw::Object* states, AccessorServices* accessor) override;
    void _cleanUpEditingData(AccessorServices*) override {}

private:
    void _changeSCEditorKeyMode(int newMode, AccessorDoc& accessor);
    void _rebuildDataAndGUI(AccessorDoc& accessor);
    bool _canUpdateInPlace() const;
    void _destroySCList();
    void _rebuildStubPopUp();
    template <class Work>
    void _withAccessor(int reason, bool withUpdates, Work work);

    fw::Ref<fw::View> _scListContainer;
    fw::Ref<fw::SegmentedControl> _keyModeButton;
    fw::Ref<fw::PopUpButton> _stubPopUp;
    std::vector<QString> _stubPopUpUniques;
    std::unordered_map<QString, qint64> _stubPopUpIndex;  // the entry of each unique
    SCLevel* _stubPopUpLevel = nullptr;                    // the storey the entries list
    fw::Ref<FloorSwitchControl> _floorSwitchControl;
    IFloorSwitchDocument* _floorSwitchDocument = nullptr;  // not retained
    fw::Ref<SCMsgManager> _msgManager;
    fw::Ref<CInfoAnimator> _cinfoAnimator;
    fw::Ref<SCSelectionSet> _selectionSet;
    fw::Ref<SCList> _scList;
    std::unique_ptr<StackBuilding> _stackBuilding;
    std::vector<fw::Ref<SCLevel>> _scLevelArray;
    std::map<QString, SCLevel*> _scLevelDictionary;
    CeilingAssemblyContainer* _assemblyContainer = nullptr;  // the scene graph's
    std::vector<SCLevel*> _builtLevels;                     // the levels the copy was built over
    std::optional<fw::Rect> _builtArea;                     // the plan area it shows (none: all)
    int _inPlaceUpdates = 0;
    int _currentKeyMode = KeyModeHeight;
    bool _observing = false;
    fw::Ref<Building> _observedBuilding;
    std::function<void(SCEditorController*)> _closeHandler;
};

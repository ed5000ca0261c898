#pragma once
// The sheet panels that show the part of the building they edit in a 3D view of their own (the
// building and floor properties, the sloped-ceiling and floor-height editors): a private scene with
// focus navigation, filled by the subclass and redrawn when the subclass says what changed, inside
// update brackets so that nested changes cause one update. The list panel adds an ordered list of
// editing stubs (one proxy per edited model object) with a selection; the inspector panel shows the
// selected stub (or all active ones) in an inspector view.

#include "Classes/3D/View/FocusModeController.h"
#include "Classes/GUIUtilities/ExtPanelController.h"

#include "Platform/Core/Seam.h"

#include <memory>
#include <vector>

class AccessorDoc;
class GLPanelGLView;
class GLPanelGLViewSelectionManager;
class GLPanelScene;
class GLText;
class IModelDocument;
class IMouseMovedForwarding;
class SceneNode;

// The panel's document: the sheet's document and the model's.
class IGLPanelDocument : public IExtPanelDocument {
public:
    virtual IModelDocument* modelDocument() = 0;
};

// The windows of the GL panels pass mouse-moved events on, as the document's windows do.
class IGLPanelWindows {
public:
    virtual ~IGLPanelWindows() = default;
    virtual fw::Ref<fw::Window> makeForwardingWindow(const fw::Rect& contentRect, unsigned styleMask,
                                                     IGLPanelDocument* document) = 0;
    static IGLPanelWindows& absent();
};

// An editor-side proxy of one model object (one per floor, say); a deleted stub stays in its list so
// that an undo can restore the same object.
class EditingStub : public fw::Object {
    FW_OBJECT(EditingStub, fw::Object)
public:
    virtual QString unique() const = 0;
    virtual bool markedAsDeleted() const = 0;
    virtual void setMarkedAsDeleted(bool flag) = 0;
};

// What the inspector panel asks of its inspector view.
class IGraphicsInspectorView {
public:
    virtual ~IGraphicsInspectorView() = default;
    virtual void setSelection(const std::vector<fw::Ref<EditingStub>>& selection) = 0;
    virtual void rebuildFieldEditors(AccessorDoc& accessor) = 0;
    virtual void flushSelection() = 0;
    virtual void removeAllFieldEditors() = 0;
};

// The update bracket's record: a counter and what the brackets inside asked for.
struct GLPanelScreenUpdateInfo {
    int suspendCounter = 0;
    bool verticesChanged = false;
    bool materialsChanged = false;
    bool rebuildNeeded = false;
};

class GLPanelController : public ExtPanelController {
    FW_OBJECT(GLPanelController, ExtPanelController)
public:
    enum UpdateKind : int { UpdateNone = 0, UpdateVertices = 1, UpdateMaterials = 2, UpdateRebuild = 3 };

    GLPanelController();
    ~GLPanelController() override;
    GLPanelController* initWithDocument(IGLPanelDocument* document);

    // The view container the 3D view goes into (the panel's outlet).
    fw::View* glViewContainer() const { return _glViewContainer.get(); }
    void setGLViewContainer(fw::View* container) { _glViewContainer = fw::Ref<fw::View>(container); }

    virtual void documentWillClose();
    virtual void removeFromDocument(AccessorDoc& accessor);
    void setDocumentToNull() { _panelDocument = nullptr; }
    IGLPanelDocument* panelDocument() const { return _panelDocument; }
    IModelDocument* modelDocument() const;

    GLPanelScene* scene() const { return _scene.get(); }
    GLPanelGLView* glView() const { return _glView.get(); }
    FocusNavController* navController() const { return _navController.get(); }
    SceneNode* sceneNode() const;
    GLPanelGLViewSelectionManager* glViewSelectionManager() const { return _glViewSelectionManager.get(); }
    const GLPanelScreenUpdateInfo& screenUpdateInfo() const { return _screenUpdateInfo; }

    void beginUpdateScreen(int kind);
    void endUpdateScreen(AccessorDoc& accessor, bool carefully);
    // A panel whose objects already show what they would be built from may keep them.
    virtual void destroyAndRebuildObject3D(AccessorDoc& accessor);

    fw::Window* forwardingWindow() const { return _forwardingWindow; }

protected:
    // The subclass's part; the base logs that it has to be overwritten.
    virtual const fw::Class* doGetSceneClass();
    virtual fw::Ref<GLPanelGLView> doCreateGLView(const fw::Rect& frame, FocusNavController* navController, GLText* glText);
    virtual fw::Ref<GLPanelGLViewSelectionManager> doCreateGLViewSelectionManager();
    virtual void doConstructObjects3D(GLPanelScene* scene, AccessorDoc& accessor);
    virtual void doDeconstructObjects3D(GLPanelScene* scene);
    virtual void doUpdateScreen_Vertices(GLPanelScene* scene, AccessorDoc& accessor, bool carefully);
    virtual void doUpdateScreen_Materials(GLPanelScene* scene, AccessorDoc& accessor);

    void doDocumentDidLoad(AccessorServices* accessor) override;
    virtual void doDocumentDidLoad_doc(AccessorDoc& accessor);
    fw::Ref<fw::Window> doMakeWindow(const fw::Rect& contentRect, unsigned styleMask) override;
    void doEmbeddDidFinish() override;
    void _mustBeOverwritten(const char* operation) const;

private:
    void _buildScene(AccessorDoc& accessor);

    IGLPanelDocument* _panelDocument = nullptr;  // not retained
    fw::Ref<fw::View> _glViewContainer;
    fw::Ref<GLPanelScene> _scene;
    fw::Ref<GLPanelGLView> _glView;
    fw::Ref<GLPanelGLViewSelectionManager> _glViewSelectionManager;
    fw::Ref<FocusNavController> _navController;
    std::unique_ptr<FocusPanelController> _focusPanel;
    GLPanelScreenUpdateInfo _screenUpdateInfo;
    fw::Window* _forwardingWindow = nullptr;  // the panel's own window, when it forwards
    IMouseMovedForwarding* _forwarding = nullptr;
};

class GLListPanelController : public GLPanelController {
    FW_OBJECT(GLListPanelController, GLPanelController)
public:
    static constexpr qint64 NotFound = -1;

    GLListPanelController* initWithDocument(IGLPanelDocument* document);  // not to be used: logs
    GLListPanelController* initWithDocument_context(IGLPanelDocument* document, fw::Object* context);

    const std::vector<fw::Ref<EditingStub>>& allStubs() const { return _stubs; }
    std::vector<fw::Ref<EditingStub>> activeStubs() const;
    EditingStub* activeStubAtIndex(qint64 index) const;
    EditingStub* activeStubWithUnique(const QString& unique) const;
    EditingStub* stubForUnique(const QString& unique) const;
    qint64 indexOfActiveStub(EditingStub* stub) const;
    qint64 indexOfActiveStubUnique(const QString& unique) const;
    QString uniqueOfSelectedStub() const { return _uniqueOfSelectedStub; }
    EditingStub* selectedActiveStub() const;
    qint64 indexOfSelectedActiveStub() const;

    void insertStub_aboveStub(EditingStub* stub, EditingStub* reference, AccessorDoc& accessor);
    void removeStubWithUnique(const QString& unique, AccessorDoc& accessor);
    void restoreStubWithUnique(const QString& unique, AccessorDoc& accessor);
    void swapUnique1_andUnique2(const QString& unique1, const QString& unique2, AccessorDoc& accessor);
    void selectActiveStubAtIndex(qint64 index, bool forceUpdate, AccessorDoc& accessor);
    void selectActiveStubWithUnique(const QString& unique, bool forceUpdate, AccessorDoc& accessor);

protected:
    // Told right after the stub list or the selected unique changed (and their change notices went out).
    virtual void stubsDidChange() {}
    virtual void selectedUniqueDidChange() {}
    virtual void selectionDidChangeAfterRemoveFromList(AccessorDoc& accessor, qint64 newStubIndex);
    virtual void selectionDidChangeAfterIndexSwitch(AccessorDoc& accessor, EditingStub* oldStub, EditingStub* newStub);
    virtual std::vector<fw::Ref<EditingStub>> doCreateEditingStubs(fw::Object* context, AccessorDoc& accessor);
    virtual bool doAllowMultiSelectionInInspector();
    // The list made anew (after the panel wrote its stubs back): the selection moves to the given
    // unique, or to the first stub when that is empty.
    void replaceStubs(std::vector<fw::Ref<EditingStub>> stubs, const QString& selectedUnique);

    void doDocumentDidLoad_doc(AccessorDoc& accessor) override;

private:
    void _setSelectedUnique(const QString& unique);

    std::vector<fw::Ref<EditingStub>> _stubs;
    QString _uniqueOfSelectedStub;
    fw::Ref<fw::Object> _context;
};

class GLInspPanelController : public GLListPanelController {
    FW_OBJECT(GLInspPanelController, GLListPanelController)
public:
    GLInspPanelController* initWithDocument(IGLPanelDocument* document);  // not to be used: logs
    GLInspPanelController* initWithDocument_context(IGLPanelDocument* document, fw::Object* context);

    // The inspector's outlets.
    IGraphicsInspectorView* inspectorView() const { return _inspectorView; }
    void setInspectorView(IGraphicsInspectorView* view) { _inspectorView = view; }
    void setInspectorScrollView(fw::ScrollView* view) { _inspectorScrollView = fw::Ref<fw::ScrollView>(view); }

    void selectEditingStubAtIndex(qint64 index, bool forceUpdate, AccessorDoc& accessor);
    void removeFromDocument(AccessorDoc& accessor) override;

protected:
    void doDocumentDidLoad_doc(AccessorDoc& accessor) override;
    std::vector<fw::ScrollView*> doGetAllInspectorScrollViews() override;
    void _cleanUpEditingData(AccessorServices*) override {}

private:
    void _showSelectedStub(AccessorDoc& accessor, const char* operation);

    IGraphicsInspectorView* _inspectorView = nullptr;  // the panel's outlet, not retained
    fw::Ref<fw::ScrollView> _inspectorScrollView;
};

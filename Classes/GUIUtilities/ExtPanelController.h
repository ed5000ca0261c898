#pragma once
// The base of every modal sheet panel of a document. The panel shows its content in a sheet with OK,
// Cancel and Apply, and runs on an undo level of its own: inside the sheet every change can be undone on
// its own; confirming or applying writes the result to the document as one undo step, cancelling leaves
// no trace. Subclasses build their content and keep their edits on a copy until the result is applied.

#include "Classes/GUIUtilities/AutosizedButton.h"
#include "Classes/GUIUtilities/ExtPanelBackground.h"
#include "Classes/GUIUtilities/MatPanelFrameStorage.h"
#include "Classes/Transactions/UndoLevelOwner.h"

#include "Platform/UI/ScrollView.h"
#include "Platform/UI/Window.h"

#include <vector>

class AccessorServices;
class DocumentHandle;
class UndoFacade;

// What a panel needs of its document.
class IExtPanelDocument {
public:
    virtual ~IExtPanelDocument() = default;
    virtual DocumentHandle* myDocument() = 0;
    virtual UndoFacade* undoFacade() = 0;
    virtual fw::Window* mainWindow() = 0;
};

class ExtPanelController : public fw::Object, public IExtPanelLayout, public IUndoLevelOwner {
    FW_OBJECT(ExtPanelController, fw::Object)
public:
    static const QString ApplyButtonIsEnabledKey;  // "applyButtonIsEnabled"
    enum : int { ReturnCancel = 0, ReturnConfirm = 1 };

    ExtPanelController() = default;
    ~ExtPanelController() override;
    ExtPanelController* init();  // not to be used: logs
    ExtPanelController* initWithDocument(IExtPanelDocument* document);

    void setupPanelWithDocument(AccessorServices* accessor);
    void shutdownPanel(AccessorServices* accessor);
    void embedd(AccessorServices* accessor);
    void embedd();  // not to be used: logs

    fw::Window* window() const { return _window.get(); }
    ExtPanelBackground* container() const { return _container.get(); }
    AutosizedDefaultButton* defaultButton() const { return _defaultButton.get(); }
    AutosizedCancelButton* cancelButton() const { return _cancelButton.get(); }
    AutosizedApplyButton* applyButton() const { return _applyButton.get(); }
    size_t snapshotCount() const { return _propertiesDescStack.size(); }
    IExtPanelDocument* document() const { return _document; }

    // Button actions.
    void doEndSheetConfirm(fw::Object* sender);
    void doEndSheetCancel(fw::Object* sender);
    void doApply(fw::Object* sender);
    bool applyButtonIsEnabled() const;
    // The panel's level told of a change of its commands.
    void undoCommandCountChanged() override;
    void sheetDidEnd(int returnCode);

    // Layout hooks.
    bool doGetContentHasDistanceToTopBorder() override { return true; }
    virtual fw::Size doGetMinWindowSize() { return fw::Size(450, 350); }
    virtual fw::Size doGetMaxWindowSize();
    virtual bool doGetApplyButtonIsHidden() { return false; }
    virtual fw::Window* doGetParentWindow();
    // The sheet's window (a plain one unless a subclass makes another kind), and the moment after it
    // has been embedded.
    virtual fw::Ref<fw::Window> doMakeWindow(const fw::Rect& contentRect, unsigned styleMask);
    virtual void doEmbeddDidFinish() {}

    // The window's content rect for a container frame of that size, clamped to the min and max sizes.
    static fw::Rect clampedContentRect(const fw::Rect& containerFrame, const fw::Size& min, const fw::Size& max);

protected:
    // The panel's content, built in code (the size of the sheet's content area).
    virtual fw::Size doGetContainerSize();
    virtual std::vector<fw::ScrollView*> doGetAllInspectorScrollViews();
    virtual void doAlignCustomElementsInBox(const fw::Rect& box, float controlDist);
    virtual void doDocumentDidLoad(AccessorServices* accessor) {}
    virtual void doTriggerShutdownPanel(AccessorServices* accessor);
    virtual void doRegisterKVO();
    virtual void doUnregisterKVO();
    virtual void _forceApplyTextFieldValues() {}
    // The state before the panel's edits; must answer an object.
    virtual fw::Ref<fw::Object> _keepCurrentStateForFinalUndo(AccessorServices* accessor);
    // Writes the panel's result and registers one undo step that restores the snapshot.
    virtual void _applyAndSetupFinalUndo(bool hasChanges, fw::Object* states, AccessorServices* accessor);
    virtual void _cleanUpEditingData(AccessorServices* accessor);
    void _mustOverride(const char* hook) const;

private:
    bool _contentHasUnappliedChanges() const;
    void _pushToStack(AccessorServices* accessor);
    fw::Ref<fw::Object> _popFromStack();
    void _begin2ndLevelUndo();
    void _end2ndLevelUndo();
    void _makeWindow();
    void _registerKVO();
    void _unregisterKVO();
    void _doEndSheetConfirm(AccessorServices* accessor);
    void _doEndSheetCancel(AccessorServices* accessor);
    void _doApply(AccessorServices* accessor);
    void _endSheet(int returnCode);
    template <class Work>
    void _withAccessor(bool alwaysNew, int reason, Work work);

    IExtPanelDocument* _document = nullptr;  // not retained
    fw::Ref<AutosizedDefaultButton> _defaultButton;
    fw::Ref<AutosizedCancelButton> _cancelButton;
    fw::Ref<AutosizedApplyButton> _applyButton;
    fw::Ref<fw::Window> _window;
    std::vector<fw::Ref<fw::Object>> _propertiesDescStack;
    fw::Ref<MatPanelFrameStorage> _frameStorage;
    fw::Ref<ExtPanelBackground> _container;
    bool _bound = false;
    bool _sheetShown = false;
};

/*
 * Splits the pane between a controller base class and two subclasses, so that callers can ask for
 * the library or the inspector without checking the layout themselves. In the combined form the
 * controller holds the switch and the tab view by Ref, while the switch points back to the
 * controller without owning it. The views reach the document through raw pointers, which have to
 * be dropped before the document goes away. The inspector-only form answers the same calls with
 * constants and empty bodies.
 */
#pragma once
// The right-hand pane of the document window: in layout 1 the library and the inspector share it
// with a two-segment switch above them; in layout 0 it holds the inspector alone. The visible tab is
// always the document's GUI preference "switchTabName".

#include "Classes/Application/Separation.h"
#include "Classes/Application/ViewController.h"

#include "Platform/UI/SegmentedControl.h"
#include "Platform/UI/TabView.h"

class AccessorDoc;
// SwitchArea points to this controller and the controller holds a Ref to SwitchArea, so one of the
// two has to be named before it is defined.
class SwitchController_InspAndLib;

// The combined pane (container 4): the switch area above a tab view of library and inspector.
class SwitchContainer : public fw::View, public SeparableContainer {
    FW_OBJECT(SwitchContainer, fw::View)
public:
    void documentDidLoad(AccessorDoc& accessor);
    // Has to run before the document is destroyed, because the pointer does not keep it alive.
    // Afterwards document() and separableDocument() return null, and callers have to allow for
    // that.
    void documentWillClose() { _document = nullptr; }
    MyDocument* document() const { return _document; }
    MyDocument* separableDocument() override { return _document; }
    int separableContainerMode() override { return 4; }
    IForwardedMouseMovedEventListener* getForwardedMouseMovedEventListener() override;
    void drawRect(const fw::Rect& dirtyRect) override;

private:
    MyDocument* _document = nullptr;  // not retained
};

// The inspector's pane of layout 0 (container 3).
class InspectorBackground : public fw::View, public SeparableContainer {
    FW_OBJECT(InspectorBackground, fw::View)
public:
    // This class has no closing call of its own, so passing null is the way to drop the document
    // before it is destroyed.
    void setDocument(MyDocument* document) { _document = document; }
    MyDocument* separableDocument() override { return _document; }
    int separableContainerMode() override { return 3; }
    void drawRect(const fw::Rect& dirtyRect) override;

private:
    MyDocument* _document = nullptr;  // not retained
};

// The two segments "_LIBRARY_" and "_INSPECTOR_" (labels localized, icons "SwitchIcon_…").
class SwitchArea : public fw::SegmentedControl {
    FW_OBJECT(SwitchArea, fw::SegmentedControl)
public:
    ~SwitchArea() override;
    void documentDidLoad_switchController(AccessorDoc& accessor, SwitchController_InspAndLib* controller);
    void documentWillClose();
    void switchAreaDidResize();
    // Changes no state here; it only requests a redraw of the whole control.
    void resignHighlightIndex() { setNeedsDisplay(true); }
    void setFrame(const fw::Rect& frame) override;
    void observeValueForKeyPath(const QString& keyPath, fw::Object* of, const fw::Dictionary& change,
                                void* context) override;

private:
    void _followPreference();
    SwitchController_InspAndLib* _controller = nullptr;  // not retained
    MyDocument* _observed = nullptr;
};

class SwitchController : public ViewController {
    FW_OBJECT(SwitchController, ViewController)
public:
    // SwitchController_InspAndLib when "guiLayoutIndex_new" is 1, else SwitchController_InspOnly.
    static fw::Ref<SwitchController> makeFromPrefs();
    // The layout decides the class, and an object keeps its class for life. A controller that
    // already exists therefore cannot follow a later change of the layout preference; a new one
    // has to be made.
    static const fw::Class& getSubclassFromPrefs();

    fw::View* doGetOuterContainer(IContainerSet* set) override;
    bool doReplaceWhenEmbedd() override { return true; }

    // The hooks from here to appWillResignActive() are not pure virtual, so the compiler does not
    // report a subclass that leaves one out. A new hook needs an override in both subclasses.
    virtual fw::View* firstContainer();
    virtual fw::View* secondContainer();
    virtual bool libraryTabIsVisible();
    virtual bool inspectorTabIsVisible();
    virtual void showLibraryContainerWithAccessor(AccessorDoc& accessor);
    virtual void showInspectorContainerWithAccessor(AccessorDoc& accessor);
    virtual void showLibraryContainer(fw::Object* sender);
    virtual void showInspectorContainer(fw::Object* sender);
    virtual void doUpdateTabView(fw::Object* sender);
    virtual void selectionDidChange(AccessorDoc& accessor);
    virtual void appWillResignActive(fw::Object* sender);

protected:
    static void _registerInterfaceFiles();
    void _hasToBeOverwritten(const char* function) const;
};

class SwitchController_InspAndLib : public SwitchController {
    FW_OBJECT(SwitchController_InspAndLib, SwitchController)
public:
    QString doGetNibName() override;
    void doDocumentDidLoad(AccessorDoc& accessor) override;
    void documentWillClose(AccessorDoc& accessor) override;

    fw::View* firstContainer() override;
    fw::View* secondContainer() override;
    bool libraryTabIsVisible() override;
    bool inspectorTabIsVisible() override;
    void showLibraryContainerWithAccessor(AccessorDoc& accessor) override;
    void showInspectorContainerWithAccessor(AccessorDoc& accessor) override;
    void showLibraryContainer(fw::Object* sender) override;
    void showInspectorContainer(fw::Object* sender) override;
    void doUpdateTabView(fw::Object* sender) override;
    void selectionDidChange(AccessorDoc& accessor) override;
    void appWillResignActive(fw::Object* sender) override;
    void observeValueForKeyPath(const QString& keyPath, fw::Object* of, const fw::Dictionary& change,
                                void* context) override;

    int switchIndex();
    void setSwitchIndexByTabIndex(qint64 tabIndex);
    SwitchArea* switchArea() const { return _switchArea.get(); }
    fw::TabView* tabView() const { return _tabView.get(); }
    // Replaces both outlets together. The getters above hand out borrowed pointers, which are null
    // while the matching Ref is empty and must not outlive it.
    void setOutlets(const fw::Ref<SwitchArea>& area, const fw::Ref<fw::TabView>& tabs)
    {
        _switchArea = area;
        _tabView = tabs;
    }

private:
    void _showTab(const QString& name, fw::Object* sender);
    fw::Ref<SwitchArea> _switchArea;
    fw::Ref<fw::TabView> _tabView;
    MyDocument* _observed = nullptr;
};

class SwitchController_InspOnly : public SwitchController {
    FW_OBJECT(SwitchController_InspOnly, SwitchController)
public:
    QString doGetNibName() override;
    void doDocumentDidLoad(AccessorDoc& accessor) override;

    fw::View* firstContainer() override;
    fw::View* secondContainer() override;
    // With no tabs to switch, visibility is constant and the show and update calls below do
    // nothing. A caller that asks for the library here still gets false from libraryTabIsVisible()
    // afterwards.
    bool libraryTabIsVisible() override { return false; }
    bool inspectorTabIsVisible() override { return true; }
    void showLibraryContainerWithAccessor(AccessorDoc&) override {}
    void showInspectorContainerWithAccessor(AccessorDoc&) override {}
    void showLibraryContainer(fw::Object*) override {}
    void showInspectorContainer(fw::Object*) override {}
    void doUpdateTabView(fw::Object*) override {}
    void selectionDidChange(AccessorDoc&) override {}
    void appWillResignActive(fw::Object*) override {}
    void setInspectorContainer(const fw::Ref<fw::View>& v) { _inspectorContainer = v; }

private:
    fw::Ref<fw::View> _inspectorContainer;
};

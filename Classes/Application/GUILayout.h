#pragma once
// The two arrangements of the document window, chosen by the user default "guiLayoutIndex_new":
// 0 the furniture library on the left and the inspector on the right, 1 one switchable
// library-and-inspector pane on the right. A layout fills the thin split view with the thick split
// view and placeholder containers and gathers them in a container set; the facade rebuilds the
// window when the default changes while the document is open.

#include "Classes/Application/Separation.h"
#include "Classes/Base/PreferenceListeners.h"

#include "Platform/Core/Object.h"
#include "Platform/UI/ScrollView.h"
#include "Platform/UI/View.h"

#include <QtCore/QStringList>

class AccessorDoc;
class MyDocument;
class ThickSplitView;
class ThinSplitView;

// The plan's scroll view (container 0).
class FVScrollView : public fw::ScrollView {
    FW_OBJECT(FVScrollView, fw::ScrollView)
public:
    void documentDidLoad(AccessorDoc&) {}
};

// A placeholder that carries the name of the view that will take its place, and says what that is.
class ContainerTemplate : public fw::View, public SeparableContainer {
    FW_OBJECT(ContainerTemplate, fw::View)
public:
    void initWithFrame(const fw::Rect& frame) override;  // not to be used
    ContainerTemplate* initWithFrame_svName(const fw::Rect& frame, const QString& name, MyDocument* document = nullptr);
    QString svName() const { return _svName; }
    // What will stand here, shown until the real view replaces the placeholder.
    QString caption() const;
    void drawRect(const fw::Rect& dirtyRect) override;
    bool isFlipped() const override { return true; }

    MyDocument* separableDocument() override { return _document; }
    int separableContainerMode() override;
    bool canRequestSeparateWindow() override;
    bool canRequestUnSeparateWindow() override;

private:
    QString _svName;
    MyDocument* _document = nullptr;  // not retained
    bool _named = false;
};

// The containers of the current layout.
class ContainerSet : public fw::Object {
    FW_OBJECT(ContainerSet, fw::Object)
public:
    ThickSplitView* thickSplitview() const;
    fw::View* editorContainer() const;
    fw::View* glContainer() const;
    fw::View* switchContainer() const;
    fw::View* libraryContainer() const;
    ThickSplitView* thickSplitviewIfAny() const { return _thickSplitview.get(); }
    fw::View* libraryContainerIfAny() const { return _libraryContainer.get(); }

    void setThickSplitview(const fw::Ref<ThickSplitView>& v);
    void setEditorContainer(const fw::Ref<fw::View>& v) { _editorContainer = v; }
    void setGlContainer(const fw::Ref<fw::View>& v) { _glContainer = v; }
    void setSwitchContainer(const fw::Ref<fw::View>& v) { _switchContainer = v; }
    void setLibraryContainer(const fw::Ref<fw::View>& v) { _libraryContainer = v; }

private:
    fw::Ref<ThickSplitView> _thickSplitview;
    fw::Ref<fw::View> _editorContainer;
    fw::Ref<fw::View> _glContainer;
    fw::Ref<fw::View> _switchContainer;
    fw::Ref<fw::View> _libraryContainer;
};

class IGUILayout {
public:
    virtual ~IGUILayout() = default;
    virtual fw::Ref<ContainerSet> makeContainerSetInThinSplitView(ThinSplitView* thinSplitView, fw::Object* guiPrefs) = 0;
    virtual QStringList makeSwitchAreaComponents() = 0;
    virtual fw::View* getLibraryControllerOuterContainer(ContainerSet* set) = 0;
    virtual fw::View* getInspectorControllerOuterContainer(ContainerSet* set) = 0;
    virtual int layoutIndex() const = 0;
};

class GUILayout_Base : public fw::Object {
    FW_OBJECT(GUILayout_Base, fw::Object)
public:
    GUILayout_Base* initWithDocument(MyDocument* document)
    {
        _document = document;
        return this;
    }

protected:
    MyDocument* _document = nullptr;  // not retained

private:
    fw::View* _makePanelForComponent();
};

class GUILayoutLibLeft : public GUILayout_Base, public IGUILayout {
    FW_OBJECT(GUILayoutLibLeft, GUILayout_Base)
public:
    fw::Ref<ContainerSet> makeContainerSetInThinSplitView(ThinSplitView* thinSplitView, fw::Object* guiPrefs) override;
    QStringList makeSwitchAreaComponents() override { return {QStringLiteral("_INSPECTOR_")}; }
    fw::View* getLibraryControllerOuterContainer(ContainerSet* set) override;
    fw::View* getInspectorControllerOuterContainer(ContainerSet* set) override;
    int layoutIndex() const override { return 0; }
};

class GUILayoutLibRight : public GUILayout_Base, public IGUILayout {
    FW_OBJECT(GUILayoutLibRight, GUILayout_Base)
public:
    fw::Ref<ContainerSet> makeContainerSetInThinSplitView(ThinSplitView* thinSplitView, fw::Object* guiPrefs) override;
    QStringList makeSwitchAreaComponents() override { return {QStringLiteral("_LIBRARY_"), QStringLiteral("_INSPECTOR_")}; }
    fw::View* getLibraryControllerOuterContainer(ContainerSet* set) override;
    fw::View* getInspectorControllerOuterContainer(ContainerSet* set) override;
    int layoutIndex() const override { return 1; }
};

DOMOVIA_PREFERENCE(WindowLayoutPreference, "guiLayoutIndex_new");  // the library on the left or the right

class GUILayoutFacade : public fw::Object, public IPreferenceListener<WindowLayoutPreference> {
    FW_OBJECT(GUILayoutFacade, fw::Object)
public:
    static const QString LayoutIndexKey;  // "guiLayoutIndex_new"
    ~GUILayoutFacade() override;
    GUILayoutFacade* init();  // not to be used
    GUILayoutFacade* initWithDocument(MyDocument* document);
    IGUILayout* layout() const { return _layoutInterface; }
    void documentDidLoad();
    void documentWillClose();
    void preferenceDidChange(WindowLayoutPreference) override;

private:
    static qint64 _storedIndex();  // -1 when the default holds no number
    void _changeIndex(AccessorDoc& accessor);
    void _newGUILayout();
    MyDocument* _document = nullptr;  // not retained
    fw::Ref<fw::Object> _layout;
    IGUILayout* _layoutInterface = nullptr;
    bool _observing = false;
    qint64 _heardIndex = -1;  // the index when last heard: a write of the same one changes nothing
};

// Switches the combined pane to the inspector when something is selected and back to the library
// when nothing is ("ilSwitchBehaviour": 1 on every selection change, 2 on a double click).
class ILSwitchBehaviour : public fw::Object {
    FW_OBJECT(ILSwitchBehaviour, fw::Object)
public:
    ILSwitchBehaviour* init();  // not to be used
    ILSwitchBehaviour* initWithDocument(MyDocument* document)
    {
        _document = document;
        return this;
    }
    void documentDidLoad() {}
    void reactToSelectionChange(AccessorDoc& accessor);
    void reactToDoubleClick(AccessorDoc& accessor);

private:
    void _update(AccessorDoc& accessor);
    MyDocument* _document = nullptr;  // not retained
};

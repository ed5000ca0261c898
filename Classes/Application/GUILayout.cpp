/*
 * Builds the window's panes in one of two arrangements and rebuilds them when the stored layout
 * index changes while the document is open. The facade picks a layout object by that index; the
 * layout fills a container set with named placeholders inside nested split views, and the
 * document's controllers ask for their outer containers there. On a change the facade closes and
 * detaches the controllers before the old set is released, then has the document make a new set
 * and new facades. A separate behaviour object flips between the library and inspector tabs after
 * a selection change or a double click, as a preference says.
 */
#include "Classes/Application/GUILayout.h"

#include "Classes/3D/Containers/BuildingScene.h"
#include "Classes/3D/Scene/SceneNode.h"
#include "Classes/Application/GUIPrefs.h"
#include "Classes/Application/MainWindowController.h"
#include "Classes/Application/MyDocument.h"
#include "Classes/Application/SplitViews.h"
#include "Classes/Application/Switch.h"
#include "Classes/Transactions/AccessorDoc.h"

#include "Platform/Core/Format.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/UserDefaults.h"
#include "Platform/Graphics/BezierPath.h"
#include "Platform/Graphics/Color.h"
#include "Platform/Graphics/StringDrawing.h"
#include "Platform/UI/Window.h"

FW_DEFINE_CLASS(FVScrollView, fw::ScrollView, fw::NotArchivable)
FW_DEFINE_CLASS(ContainerTemplate, fw::View, fw::NotArchivable)
FW_DEFINE_CLASS(ContainerSet, fw::Object, fw::NotArchivable)
FW_DEFINE_CLASS(GUILayout_Base, fw::Object, fw::NotArchivable)
FW_DEFINE_CLASS(GUILayoutLibLeft, GUILayout_Base, fw::NotArchivable)
FW_DEFINE_CLASS(GUILayoutLibRight, GUILayout_Base, fw::NotArchivable)
FW_DEFINE_CLASS(GUILayoutFacade, fw::Object, fw::NotArchivable)
FW_DEFINE_CLASS(ILSwitchBehaviour, fw::Object, fw::NotArchivable)

const QString GUILayoutFacade::LayoutIndexKey = WindowLayoutPreference::key();

// ---------------------------------------------------------------------------
// ContainerTemplate

void ContainerTemplate::initWithFrame(const fw::Rect& frame)
{
    fw::View::initWithFrame(frame);
    // The named initializer sets the flag before it comes here, so the log marks a template made
    // with a bare frame.
    if (!_named)
        fw::logf("%s - has to be overwritten by subclasses! ('%@')", "-[ContainerTemplate initWithFrame:]", className());
}

ContainerTemplate* ContainerTemplate::initWithFrame_svName(const fw::Rect& frame, const QString& name, MyDocument* document)
{
    _named = true;
    _svName = name;
    _document = document;
    initWithFrame(frame);
    return this;
}

// The line break divides the caption into the title and body that drawRect draws separately. An
// unlisted name serves as its own title, without a body.
QString ContainerTemplate::caption() const
{
    if (_svName == QLatin1String("GLContainer"))
        return QStringLiteral("3D view\nThe 3D view of the building will stand here.");
    if (_svName == QLatin1String("LibraryBackground") || _svName == QLatin1String("LibraryPane"))
        return QStringLiteral("Library\nThe furniture library will stand here.");
    if (_svName == QLatin1String("InspectorBackground") || _svName == QLatin1String("InspectorPane"))
        return QStringLiteral("Inspector\nThe inspector of the selection will stand here.");
    if (_svName == QLatin1String("SwitchContainer"))
        return QStringLiteral("Library and inspector");
    if (_svName == QLatin1String("FVScrollView"))
        return QStringLiteral("2D plan");
    return _svName;
}

void ContainerTemplate::drawRect(const fw::Rect&)
{
    const fw::Rect b = bounds();
    fw::Color::deviceWhite(0.93, 1.0).set();
    fw::BezierPath::fillRect(b);
    fw::Color::deviceWhite(0.75, 1.0).set();
    // Moving in by half a point puts a one-point line on whole pixels: in a view 100 wide starting
    // at 0, the edges lie at 0.5 and 99.5, and the line covers 0 to 1 and 99 to 100.
    fw::BezierPath::strokeRect(fw::Rect(b.origin.x + 0.5, b.origin.y + 0.5, b.size.width - 1, b.size.height - 1));
    const QStringList lines = caption().split(QLatin1Char('\n'));
    auto style = fw::ParagraphStyle::defaultParagraphStyle()->copy();
    style->alignment = fw::TextAlignment::Center;
    fw::TextAttributes title = fw::TextAttributes::withFont(fw::Font::boldSystemFontOfSize(15), fw::Color::deviceWhite(0.35));
    title.paragraphStyle = style;
    fw::TextAttributes body = fw::TextAttributes::withFont(fw::Font::systemFontOfSize(12), fw::Color::deviceWhite(0.45));
    body.paragraphStyle = style;
    // The text block hangs from the middle of the view, whatever its height: with bounds 400 high
    // from 0, the title starts at 176 and the body at 202.
    const double top = b.origin.y + b.size.height / 2 - 24;
    fw::StringDrawing::drawInRect(lines.value(0), fw::Rect(b.origin.x + 8, top, b.size.width - 16, 22), title);
    if (lines.size() > 1)
        fw::StringDrawing::drawInRect(lines.value(1), fw::Rect(b.origin.x + 8, top + 26, b.size.width - 16, 40), body);
}

// The name alone decides. The plan's placeholder, "FVScrollView", falls through to -1 like other
// unlisted names, and the two request checks below then refuse it without asking the base class.
int ContainerTemplate::separableContainerMode()
{
    if (_svName == QLatin1String("GLContainer"))
        return 1;
    if (_svName == QLatin1String("LibraryBackground"))
        return 2;
    if (_svName == QLatin1String("InspectorBackground"))
        return 3;
    if (_svName == QLatin1String("SwitchContainer"))
        return 4;
    return -1;
}

bool ContainerTemplate::canRequestSeparateWindow()
{
    return separableContainerMode() > 0 && SeparableContainer::canRequestSeparateWindow();
}

bool ContainerTemplate::canRequestUnSeparateWindow()
{
    return separableContainerMode() > 0 && SeparableContainer::canRequestUnSeparateWindow();
}

// ---------------------------------------------------------------------------
// ContainerSet

static void logEmptyContainerSetField(const char* field)
{
    fw::logf("%s - %@ == NULL", "-[ContainerSet getter]", field);
}

// Like the getters after it, this logs an empty field and still returns null, so callers have to
// test the result.
ThickSplitView* ContainerSet::thickSplitview() const
{
    if (!_thickSplitview)
        logEmptyContainerSetField("_thickSplitview");
    return _thickSplitview.get();
}

fw::View* ContainerSet::editorContainer() const
{
    if (!_editorContainer)
        logEmptyContainerSetField("_editorContainer");
    return _editorContainer.get();
}

fw::View* ContainerSet::glContainer() const
{
    if (!_glContainer)
        logEmptyContainerSetField("_glContainer");
    return _glContainer.get();
}

fw::View* ContainerSet::switchContainer() const
{
    if (!_switchContainer)
        logEmptyContainerSetField("_switchContainer");
    return _switchContainer.get();
}

// GUILayoutLibRight leaves this field unset, so under that layout the call logs and returns null;
// the library goes into the switch controller's first container there.
fw::View* ContainerSet::libraryContainer() const
{
    if (!_libraryContainer)
        logEmptyContainerSetField("_libraryContainer");
    return _libraryContainer.get();
}

void ContainerSet::setThickSplitview(const fw::Ref<ThickSplitView>& v) { _thickSplitview = v; }

// ---------------------------------------------------------------------------
// Layouts

fw::View* GUILayout_Base::_makePanelForComponent()
{
    fw::logf("%s - unimplemented! ('%@')", "-[GUILayout_Base _makePanelForComponent]", className());
    return nullptr;
}

static fw::Ref<ContainerTemplate> makeLayoutPlaceholder(const fw::Rect& frame, const char* name, MyDocument* document)
{
    auto p = fw::make<ContainerTemplate>();
    p->initWithFrame_svName(frame, QLatin1String(name), document);
    return p;
}

static fw::Rect layoutThinBounds(ThinSplitView* thin)
{
    // A missing split view counts as empty bounds. The callers test the pointer again before they
    // add subviews to it.
    if (!thin) {
        fw::logf("%s - %@ == NULL", "-[GUILayout makeContainerSetInThinSplitView:guiPrefs:]", "pThinSplitView");
        return fw::Rect();
    }
    return thin->bounds();
}

fw::Ref<ContainerSet> GUILayoutLibLeft::makeContainerSetInThinSplitView(ThinSplitView* thin, fw::Object*)
{
    const fw::Rect b = layoutThinBounds(thin);
    const double w = b.size.width, h = b.size.height;
    auto thick = fw::make<ThickSplitView>();
    thick->initWithFrame_document(fw::Rect(0, 0, w - 2, h), _document);
    if (thin)
        thin->addSubview(thick);
    auto editor = makeLayoutPlaceholder(fw::Rect(0, 4, w - 2, h - 1), "FVScrollView", _document);
    // The 3D pane starts with no height, which leaves the thick split view to the plan at first.
    auto gl = makeLayoutPlaceholder(fw::Rect(0, 0, w - 2, 0), "GLContainer", _document);
    thick->addSubview(editor);
    thick->addSubview(gl);
    // Inspector and library are separate panes in this layout, and both start with no width.
    auto inspector = makeLayoutPlaceholder(fw::Rect(0, 0, 0, h), "InspectorBackground", _document);
    auto library = makeLayoutPlaceholder(fw::Rect(0, 0, 0, h), "LibraryBackground", _document);
    library->setAutoresizingMask(fw::ViewWidthSizable | fw::ViewHeightSizable);
    if (thin) {
        thin->addSubviewSorted(inspector);
        thin->addSubviewSorted(library);
    }
    auto set = fw::make<ContainerSet>();
    set->setThickSplitview(thick);
    set->setEditorContainer(editor);
    set->setGlContainer(gl);
    // The switch container holds only the inspector here, as the library has its own container on
    // the next line.
    set->setSwitchContainer(inspector);
    set->setLibraryContainer(library);
    return set;
}

fw::View* GUILayoutLibLeft::getLibraryControllerOuterContainer(ContainerSet* set)
{
    return set ? set->libraryContainer() : nullptr;
}

fw::View* GUILayoutLibLeft::getInspectorControllerOuterContainer(ContainerSet*)
{
    // Without a library tab to share with, the inspector takes the switch controller's first
    // container; GUILayoutLibRight gives it the second. The result is null while there is no
    // switch controller.
    SwitchController* sc = _document ? _document->switchController() : nullptr;
    return sc ? sc->firstContainer() : nullptr;
}

fw::Ref<ContainerSet> GUILayoutLibRight::makeContainerSetInThinSplitView(ThinSplitView* thin, fw::Object*)
{
    const fw::Rect b = layoutThinBounds(thin);
    const double w = b.size.width, h = b.size.height;
    // The real divider thickness comes off the width here, where GUILayoutLibLeft takes off a
    // fixed 2. With bounds 1200 wide and a divider of 1, the thick split view is 1199 wide.
    const double t = thin ? thin->dividerThickness() : 0;
    auto thick = fw::make<ThickSplitView>();
    thick->initWithFrame_document(fw::Rect(0, 0, w - t, h), _document);
    if (thin)
        thin->addSubview(thick);
    auto editor = makeLayoutPlaceholder(fw::Rect(0, 4, w - t, h - 4), "FVScrollView", _document);
    auto gl = makeLayoutPlaceholder(fw::Rect(0, 0, w - t, 0), "GLContainer", _document);
    thick->addSubview(editor);
    thick->addSubview(gl);
    // One pane serves both library and inspector. It starts with no width at the right edge of the
    // bounds.
    auto pane = makeLayoutPlaceholder(fw::Rect(w, 0, 0, h), "SwitchContainer", _document);
    if (thin)
        thin->addSubviewSorted(pane);
    auto set = fw::make<ContainerSet>();
    set->setThickSplitview(thick);
    set->setEditorContainer(editor);
    set->setGlContainer(gl);
    set->setSwitchContainer(pane);
    return set;
}

fw::View* GUILayoutLibRight::getLibraryControllerOuterContainer(ContainerSet*)
{
    // The library is the first of the two switch containers and the inspector the second; the
    // method below has to keep to the same order.
    SwitchController* sc = _document ? _document->switchController() : nullptr;
    return sc ? sc->firstContainer() : nullptr;
}

fw::View* GUILayoutLibRight::getInspectorControllerOuterContainer(ContainerSet*)
{
    SwitchController* sc = _document ? _document->switchController() : nullptr;
    return sc ? sc->secondContainer() : nullptr;
}

// ---------------------------------------------------------------------------
// GUILayoutFacade

GUILayoutFacade::~GUILayoutFacade()
{
    // Needed when documentWillClose has not run: the preferences would otherwise go on calling a
    // destroyed listener.
    if (_observing)
        Preferences::removeListener<WindowLayoutPreference>(this);
}

GUILayoutFacade* GUILayoutFacade::init()
{
    fw::logf("%s - invalid initializer! ('%@')", "-[GUILayoutFacade init]", className());
    return this;
}

GUILayoutFacade* GUILayoutFacade::initWithDocument(MyDocument* document)
{
    _document = document;
    _newGUILayout();
    return this;
}

void GUILayoutFacade::_newGUILayout()
{
    _layout = nullptr;
    _layoutInterface = nullptr;
    // An unset preference reads as 0 and gets GUILayoutLibLeft without a log. A stored 7 is logged
    // and handled as 0, but the stored value is not rewritten.
    qint64 index = fw::UserDefaults::standardUserDefaults().integerForKey(LayoutIndexKey);
    if (index != 0 && index != 1) {
        // A window without panes shows no plan at all: an unknown index gets the first layout.
        fw::logf("%s - %@ : %i", "-[GUILayoutFacade _newGUILayout]", "unknown gui layout index", index);
        index = 0;
    }
    if (index == 0) {
        auto l = fw::make<GUILayoutLibLeft>();
        l->initWithDocument(_document);
        // A plain pointer to the object that _layout owns, so the two have to be cleared and
        // replaced together.
        _layoutInterface = l.get();
        _layout = l;
    } else if (index == 1) {
        auto l = fw::make<GUILayoutLibRight>();
        l->initWithDocument(_document);
        _layoutInterface = l.get();
        _layout = l;
    }
}

void GUILayoutFacade::documentDidLoad()
{
    if (_observing)
        return;
    // Read before registering, so that preferenceDidChange has the index in force at load to
    // compare with.
    _heardIndex = _storedIndex();
    Preferences::addListener<WindowLayoutPreference>(this);
    _observing = true;
}

void GUILayoutFacade::documentWillClose()
{
    if (_observing)
        Preferences::removeListener<WindowLayoutPreference>(this);
    // Keeps the destructor from removing the listener a second time, and lets documentDidLoad
    // register again.
    _observing = false;
}

qint64 GUILayoutFacade::_storedIndex()
{
    const fw::Value v = fw::UserDefaults::standardUserDefaults().objectForKey(LayoutIndexKey);
    // A missing or non-numeric value gives -1, which keeps it apart from a stored 0. Going from no
    // value to 0 therefore counts as a change, although _newGUILayout picks the same layout for
    // both.
    return v.isNumber() ? v.toInt() : qint64(-1);
}

void GUILayoutFacade::preferenceDidChange(WindowLayoutPreference)
{
    const qint64 index = _storedIndex();
    // A notification that leaves the index as it was must not get further, because a rebuild
    // clears the selection and closes the controllers.
    if (index == _heardIndex)
        return;
    // Recorded before the rebuild, so that a repeated notification for the same index during it is
    // ignored.
    _heardIndex = index;
    if (AccessorDoc* current = GetCurrentAccessorDoc()) {
        _changeIndex(*current);
    } else {
        AccessorDoc accessor(_document, AccessorReason::AdHocChange, true);
        _changeIndex(accessor);
    }
}

void GUILayoutFacade::_changeIndex(AccessorDoc& accessor)
{
    // The document may let go of this facade during the rebuild, while the members are still in
    // use below.
    fw::Ref<GUILayoutFacade> keep(this);
    accessor.ClearSelection();
    ThinSplitView* thin = _document->thinSplitView();
    ContainerSet* set = _document->guiContainerSet();
    ThickSplitView* thick = set ? set->thickSplitviewIfAny() : nullptr;
    // Both split views store their description while their panes are still in place, ahead of the
    // teardown below.
    if (thin)
        thin->storeDescInUserDefaults();
    if (thick)
        thick->storeDescInUserDefaults();
    fw::View* content = thin ? thin->window() ? thin->window()->contentView() : nullptr : nullptr;
    if (content)
        content->setHidden(true);  // no drawing while the panes are rebuilt
    // A copy with its own references: it keeps the controllers alive through both loops, even if
    // the document's list changes as they are removed.
    const std::vector<fw::Ref<ViewController>> controllers = _document->persistentViewControllers();
    // Two passes, so that each controller hears of the closing while the others are still attached
    // to the document; detaching starts only afterwards.
    for (const auto& c : controllers)
        c->documentWillClose(accessor);
    for (const auto& c : controllers) {
        c->removeFromDocument();
        c->setDocumentToNull();
    }
    if (thick)
        thick->documentWillClose();
    // What was built on the old layout goes before _newGUILayout replaces it. The container set is
    // then made ahead of the facades, since controllers such as FloorViewController look up their
    // place in it.
    _document->_blReleaseFacades();
    _document->_blReleaseContainerSet();
    _newGUILayout();
    _document->_blInitContainerSet();
    _document->_blInitFacades(accessor);
    // The rebuilt 3D view is told of the scene's redraws through the scene object, as at the start.
    if (BuildingScene* scene = _document->buildingScene(); scene && scene->sceneNode())
        scene->sceneNode()->SetRedrawDelegate(scene);
    if (content) {
        content->setHidden(false);
        content->setNeedsDisplay(true);
    }
}

// ---------------------------------------------------------------------------
// ILSwitchBehaviour

ILSwitchBehaviour* ILSwitchBehaviour::init()
{
    fw::logf("%s - invalid initializer! ('%@')", "-[ILSwitchBehaviour init]", className());
    return this;
}

// Preference value 1 switches tabs on selection changes and 2 on double clicks; with other values,
// including 0 for an unset one, neither does. It is read on each call, so a new setting takes
// effect without a restart.
void ILSwitchBehaviour::reactToSelectionChange(AccessorDoc& accessor)
{
    if (fw::UserDefaults::standardUserDefaults().integerForKey(QStringLiteral("ilSwitchBehaviour")) == 1)
        _update(accessor);
}

void ILSwitchBehaviour::reactToDoubleClick(AccessorDoc& accessor)
{
    if (fw::UserDefaults::standardUserDefaults().integerForKey(QStringLiteral("ilSwitchBehaviour")) == 2)
        _update(accessor);
}

void ILSwitchBehaviour::_update(AccessorDoc& accessor)
{
    SwitchController* sc = _document ? _document->switchController() : nullptr;
    if (!sc)
        return;
    // A missing selection counts as an empty one. Something selected calls for the inspector,
    // nothing selected for the library, and the tab is changed only if the other one is showing:
    // selecting one item with the library in front brings up the inspector, and adding a second
    // item changes nothing.
    const bool selected = accessor.newSelection && accessor.newSelection->count() > 0;
    if (selected) {
        if (sc->libraryTabIsVisible())
            sc->showInspectorContainerWithAccessor(accessor);
    } else if (!sc->libraryTabIsVisible()) {
        sc->showLibraryContainerWithAccessor(accessor);
    }
}

/*
 * Lets the user switch a side panel between a library pane and an inspector pane, or shows the
 * inspector alone, depending on a user default. The document's tab name preference is the one
 * shared state: a click on the switch area or a menu command only writes that preference. The
 * controller and the switch area each observe it and bring the tab view and the selected segment
 * into line. The observers are added when the document has loaded and must be removed before it
 * goes away. The views come from builder functions registered under nib names before a name is
 * handed out.
 */
#include "Classes/Application/Switch.h"

#include "Classes/Application/GUILayout.h"
#include "Classes/Application/GUIPrefs.h"
#include "Classes/Application/MyDocument.h"
#include "Classes/Transactions/AccessorDoc.h"

#include "Platform/Core/Bundle.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/NotificationCenter.h"
#include "Platform/Core/UserDefaults.h"
#include "Platform/Graphics/BezierPath.h"
#include "Platform/Graphics/Color.h"
#include "Platform/Graphics/Image.h"
#include "Platform/UI/Nib.h"

#include <cmath>

namespace {
// Each entry casts without a check, so the names may only be sent to a SwitchController or one of
// its subclasses. A call without arguments passes a null sender.
void setupSwitchController(fw::Class& c)
{
    // The menus and the switch area send these by name.
    c.addMethod("showLibraryContainer:", [](fw::Object* o, const fw::Arguments& a) {
        static_cast<SwitchController*>(o)->showLibraryContainer(a.empty() ? nullptr : a[0].toObject());
        return fw::Value();
    });
    c.addMethod("showInspectorContainer:", [](fw::Object* o, const fw::Arguments& a) {
        static_cast<SwitchController*>(o)->showInspectorContainer(a.empty() ? nullptr : a[0].toObject());
        return fw::Value();
    });
    c.addMethod("doUpdateTabView:", [](fw::Object* o, const fw::Arguments& a) {
        static_cast<SwitchController*>(o)->doUpdateTabView(a.empty() ? nullptr : a[0].toObject());
        return fw::Value();
    });
}
}  // namespace

// The selector table is attached to SwitchController alone; the two concrete controllers are
// defined without one of their own, so a new command name belongs in setupSwitchController.
FW_DEFINE_CLASS(SwitchContainer, fw::View, fw::NotArchivable)
FW_DEFINE_CLASS(InspectorBackground, fw::View, fw::NotArchivable)
FW_DEFINE_CLASS(SwitchArea, fw::SegmentedControl, fw::NotArchivable)
FW_DEFINE_CLASS_WITH(SwitchController, ViewController, fw::NotArchivable, setupSwitchController)
FW_DEFINE_CLASS(SwitchController_InspAndLib, SwitchController, fw::NotArchivable)
FW_DEFINE_CLASS(SwitchController_InspOnly, SwitchController, fw::NotArchivable)

static void logSwitchUnconnected(const char* function, const char* outlet, const fw::Object* o)
{
    // The object is dereferenced for its class name, so callers pass themselves and never null.
    // The outlet name is plain text for the log and is not looked up.
    fw::logf("%s - unconnected outlet '%@' ( %@ )", function, outlet, o->className());
}

// The pane stretches in both directions, so the frame given here only has to match the size its
// parent has while the views are being built.
static fw::Ref<ContainerTemplate> switchPaneCaption(const fw::Rect& frame, const char* name)
{
    auto p = fw::make<ContainerTemplate>();
    p->initWithFrame_svName(frame, QLatin1String(name));
    p->setAutoresizingMask(fw::ViewWidthSizable | fw::ViewHeightSizable);
    return p;
}

// ---------------------------------------------------------------------------
// Panes

void SwitchContainer::documentDidLoad(AccessorDoc& accessor)
{
    // The cast yields null when the accessor's document is not a MyDocument, so _document may stay
    // null after loading.
    _document = dynamic_cast<MyDocument*>(accessor.document);
}

IForwardedMouseMovedEventListener* SwitchContainer::getForwardedMouseMovedEventListener()
{
    fw::logf("%s - unimplemented! ('%@')", "-[SwitchContainer getForwardedMouseMovedEventListener]", className());
    return nullptr;
}

void SwitchContainer::drawRect(const fw::Rect& dirtyRect)
{
    fw::Color::deviceWhite(0.9, 1.0).set();
    fw::BezierPath::fillRect(dirtyRect);
}

void InspectorBackground::drawRect(const fw::Rect& dirtyRect)
{
    fw::Color::deviceWhite(0.9, 1.0).set();
    fw::BezierPath::fillRect(dirtyRect);
}

// ---------------------------------------------------------------------------
// The interface files, built in code.

void SwitchController::_registerInterfaceFiles()
{
    // Both builders are registered on the first call in the process, whichever controller makes
    // it. They capture nothing and work on the owner they are given, so one registration serves
    // every later controller, and each run creates fresh views.
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    fw::Nib::registerNib(QStringLiteral("Switch.nib"), [](fw::Object* owner, fw::Nib::TopLevelObjects& objects) {
        // The builder sets members that only this controller class has. For another owner, null
        // included, it answers false before any view is made.
        auto* controller = dynamic_cast<SwitchController_InspAndLib*>(owner);
        if (!controller)
            return false;
        const fw::Rect frame(0, 0, 300, 600);
        auto root = fw::View::create<SwitchContainer>(frame);
        root->setAutoresizingMask(fw::ViewWidthSizable | fw::ViewHeightSizable);
        auto area = fw::make<SwitchArea>();
        // With the 300 by 600 frame the area lies at y 568 to 592 and is 284 wide. That leaves 8
        // points at the top and the sides, and 8 more down to the tab view, which ends at 560. The
        // 40 taken off the tab height below is this strip, so the two numbers have to change
        // together.
        area->initWithFrame(fw::Rect(8, frame.size.height - 32, frame.size.width - 16, 24));
        area->setSegmentCount(2);
        // The flexible lower margin keeps the strip at the top edge when the panel grows taller,
        // while the tab view takes up the added height.
        area->setAutoresizingMask(fw::ViewWidthSizable | fw::ViewMinYMargin);
        area->setTarget(controller);
        area->setAction(fw::Selector("doUpdateTabView:"));
        auto tabs = fw::View::create<fw::TabView>(fw::Rect(0, 0, frame.size.width, frame.size.height - 40));
        tabs->setAutoresizingMask(fw::ViewWidthSizable | fw::ViewHeightSizable);
        tabs->setDrawsTabs(false);  // the switch area above chooses the tab
        const fw::Rect inner(0, 0, frame.size.width, frame.size.height - 40);
        // The order is a contract: index 0 is the library and index 1 the inspector in
        // switchIndex, setSwitchIndexByTabIndex, firstContainer, secondContainer and the segment
        // selection of SwitchArea. Swapping the names here alone would show the wrong pane.
        for (const char* name : {"LibraryPane", "InspectorPane"}) {
            auto item = fw::TabViewItem::itemWithIdentifier(fw::Value(QLatin1String(name)));
            item->setView(switchPaneCaption(inner, name));
            tabs->addTabViewItem(item);
        }
        root->addSubview(area);
        root->addSubview(tabs);
        controller->setContainer(root);
        controller->setOutlets(area, tabs);
        objects.push_back(root);
        return true;
    });
    fw::Nib::registerNib(QStringLiteral("Switch_InspOnly.nib"), [](fw::Object* owner, fw::Nib::TopLevelObjects& objects) {
        // Same owner check as above, for the controller without tabs. There is no switch area
        // here, so the inspector pane fills the whole root view.
        auto* controller = dynamic_cast<SwitchController_InspOnly*>(owner);
        if (!controller)
            return false;
        const fw::Rect frame(0, 0, 300, 600);
        auto root = fw::View::create<InspectorBackground>(frame);
        root->setAutoresizingMask(fw::ViewWidthSizable | fw::ViewHeightSizable);
        auto inspector = switchPaneCaption(frame, "InspectorPane");
        root->addSubview(inspector);
        controller->setContainer(root);
        controller->setInspectorContainer(inspector);
        objects.push_back(root);
        return true;
    });
}

// ---------------------------------------------------------------------------
// SwitchController

const fw::Class& SwitchController::getSubclassFromPrefs()
{
    // Only the value 1 selects the variant with both panes; any other number gives the inspector
    // alone.
    if (fw::UserDefaults::standardUserDefaults().integerForKey(QStringLiteral("guiLayoutIndex_new")) == 1)
        return SwitchController_InspAndLib::staticClass();
    return SwitchController_InspOnly::staticClass();
}

fw::Ref<SwitchController> SwitchController::makeFromPrefs()
{
    // Comparing addresses is enough because staticClass returns a reference to the class's own
    // object. A further variant in getSubclassFromPrefs needs a branch here as well, or it would
    // end up as SwitchController_InspOnly.
    if (&getSubclassFromPrefs() == &SwitchController_InspAndLib::staticClass())
        return fw::make<SwitchController_InspAndLib>();
    return fw::make<SwitchController_InspOnly>();
}

fw::View* SwitchController::doGetOuterContainer(IContainerSet*)
{
    // The container set passed in is ignored in favour of the document's own. The result is null
    // without a document or without a set.
    ContainerSet* set = _document ? _document->guiContainerSet() : nullptr;
    return set ? set->switchContainer() : nullptr;
}

// The base versions below log through this and then return null, false or nothing, so a forgotten
// override shows up in the log instead of stopping the program. className names the class of the
// actual object, which tells which subclass lacks the method.
void SwitchController::_hasToBeOverwritten(const char* function) const
{
    fw::logf("%s - has to be overwritten by subclasses! ('%@')", function, className());
}

fw::View* SwitchController::firstContainer()
{
    _hasToBeOverwritten("-[SwitchController firstContainer]");
    return nullptr;
}
fw::View* SwitchController::secondContainer()
{
    _hasToBeOverwritten("-[SwitchController secondContainer]");
    return nullptr;
}
bool SwitchController::libraryTabIsVisible()
{
    _hasToBeOverwritten("-[SwitchController libraryTabIsVisible]");
    return false;
}
bool SwitchController::inspectorTabIsVisible()
{
    _hasToBeOverwritten("-[SwitchController inspectorTabIsVisible]");
    return false;
}
void SwitchController::showLibraryContainerWithAccessor(AccessorDoc&) { _hasToBeOverwritten("-[SwitchController showLibraryContainerWithAccessor:]"); }
void SwitchController::showInspectorContainerWithAccessor(AccessorDoc&) { _hasToBeOverwritten("-[SwitchController showInspectorContainerWithAccessor:]"); }
void SwitchController::showLibraryContainer(fw::Object*) { _hasToBeOverwritten("-[SwitchController showLibraryContainer:]"); }
void SwitchController::showInspectorContainer(fw::Object*) { _hasToBeOverwritten("-[SwitchController showInspectorContainer:]"); }
void SwitchController::doUpdateTabView(fw::Object*) { _hasToBeOverwritten("-[SwitchController doUpdateTabView:]"); }
void SwitchController::selectionDidChange(AccessorDoc&) { _hasToBeOverwritten("-[SwitchController selectionDidChange:]"); }
void SwitchController::appWillResignActive(fw::Object*) { _hasToBeOverwritten("-[SwitchController appWillResignActive:]"); }

// ---------------------------------------------------------------------------
// SwitchController_InspAndLib

QString SwitchController_InspAndLib::doGetNibName()
{
    // The builder has to be registered before the name is returned, because the caller can only
    // load a nib that is known under that name.
    _registerInterfaceFiles();
    return QStringLiteral("Switch.nib");
}

// An unconnected outlet is logged and the remaining steps still run, so a partly built panel keeps
// whatever works.
void SwitchController_InspAndLib::doDocumentDidLoad(AccessorDoc& accessor)
{
    static const char* const function = "-[SwitchController_InspAndLib documentDidLoad:]";
    if (!_container)
        logSwitchUnconnected(function, "_container", this);
    else if (auto* root = dynamic_cast<SwitchContainer*>(_container.get()))
        root->documentDidLoad(accessor);
    else
        fw::logf("%s - %@ : %@", function, "unknown class", _container->className());
    // The area keeps the pointer to this controller until documentWillClose clears it, so that
    // call must come before the controller is destroyed.
    if (_switchArea)
        _switchArea->documentDidLoad_switchController(accessor, this);
    else
        logSwitchUnconnected(function, "_switchArea", this);
    // The first tab is chosen by hand, since the observer added below asks for new and old values
    // only and reports later changes, not the present state.
    if (_tabView)
        _tabView->selectTabViewItemAtIndex(switchIndex());
    else
        logSwitchUnconnected(function, "_tabView", this);
    if (_document) {
        _document->addObserver(this, GUIPrefs::keyPathForSwitchTabName(), fw::KVONew | fw::KVOOld);
        // The observed document is remembered separately, so that the removal goes to the same
        // object the observer was added to, whatever has become of _document by then.
        _observed = _document;
    } else {
        fw::logf("%s - %@ == NULL", function, "_document");
    }
    // This runs last: should the reaction to the selection change the tab name, the observers are
    // already in place and the views follow.
    selectionDidChange(accessor);
}

void SwitchController_InspAndLib::documentWillClose(AccessorDoc& accessor)
{
    SwitchController::documentWillClose(accessor);
    if (_switchArea)
        _switchArea->documentWillClose();
    else
        logSwitchUnconnected("-[SwitchController_InspAndLib documentWillClose:]", "_switchArea", this);
    if (auto* root = dynamic_cast<SwitchContainer*>(_container.get()))
        root->documentWillClose();
    // Clearing the pointer after the removal makes a second close harmless, as it then finds
    // nothing to remove.
    if (_observed)
        _observed->removeObserver(this, GUIPrefs::keyPathForSwitchTabName());
    _observed = nullptr;
}

fw::View* SwitchController_InspAndLib::firstContainer()
{
    // The count is checked before indexing, and a missing tab view counts as having too few tabs.
    // Callers must be ready for null.
    if (!_tabView || _tabView->numberOfTabViewItems() < 1) {
        fw::logf("%s - %@", "-[SwitchController_InspAndLib firstContainer]", "tab count < 1");
        return nullptr;
    }
    return _tabView->tabViewItems()[0]->view();
}

fw::View* SwitchController_InspAndLib::secondContainer()
{
    if (!_tabView || _tabView->numberOfTabViewItems() < 2) {
        fw::logf("%s - %@", "-[SwitchController_InspAndLib secondContainer]", "tab count < 2");
        return nullptr;
    }
    return _tabView->tabViewItems()[1]->view();
}

// False without a document. With a tab name that is neither of the two known ones, this and
// inspectorTabIsVisible both answer false, so one is not simply the opposite of the other.
bool SwitchController_InspAndLib::libraryTabIsVisible()
{
    return _document && _document->guiPrefs()->switchTabName() == GUIPrefs::LibraryTab;
}

bool SwitchController_InspAndLib::inspectorTabIsVisible()
{
    return _document && _document->guiPrefs()->switchTabName() == GUIPrefs::InspectorTab;
}

// The accessor is not read here, and no view is touched; the tab view changes when the
// preference's observers are told.
void SwitchController_InspAndLib::showLibraryContainerWithAccessor(AccessorDoc&)
{
    if (_document)
        _document->guiPrefs()->setSwitchTabName(GUIPrefs::LibraryTab);
}

void SwitchController_InspAndLib::showInspectorContainerWithAccessor(AccessorDoc&)
{
    if (_document)
        _document->guiPrefs()->setSwitchTabName(GUIPrefs::InspectorTab);
}

// Any name other than the library's leads to the inspector. The sender is not used.
void SwitchController_InspAndLib::_showTab(const QString& name, fw::Object*)
{
    if (!_document)
        return;
    const auto show = [&](AccessorDoc& a) {
        if (name == GUIPrefs::LibraryTab)
            showLibraryContainerWithAccessor(a);
        else
            showInspectorContainerWithAccessor(a);
    };
    // An accessor that is already open is reused, so the change becomes part of the work in
    // progress. Otherwise one is opened for an edit command and lives just until the end of the
    // else block, so the preference must be written inside it.
    if (AccessorDoc* current = GetCurrentAccessorDoc()) {
        show(*current);
    } else {
        AccessorDoc accessor(_document, AccessorReason::EditCommand, true);
        show(accessor);
    }
}

void SwitchController_InspAndLib::showLibraryContainer(fw::Object* sender) { _showTab(GUIPrefs::LibraryTab, sender); }
void SwitchController_InspAndLib::showInspectorContainer(fw::Object* sender) { _showTab(GUIPrefs::InspectorTab, sender); }

// The control has already moved its selection when it sends this action, so the selected segment
// is the one just clicked.
void SwitchController_InspAndLib::doUpdateTabView(fw::Object*)
{
    if (_switchArea)
        setSwitchIndexByTabIndex(_switchArea->selectedSegment());
}

// Turns the preference into a tab index. With two components the inspector gives 1 and everything
// else 0, so an unknown name is logged and falls back to the first tab. With one component the
// index is 0 whatever the name.
int SwitchController_InspAndLib::switchIndex()
{
    static const char* const function = "-[SwitchController_InspAndLib switchIndex]";
    // A missing document, facade or layout yields an empty list. That ends in the "invalid
    // usedTabsCount" message at the bottom with the index 0, so callers always get a usable
    // number.
    IGUILayout* layout = _document && _document->guiLayoutFacade() ? _document->guiLayoutFacade()->layout() : nullptr;
    const QStringList components = layout ? layout->makeSwitchAreaComponents() : QStringList();
    const QString name = _document ? _document->guiPrefs()->switchTabName() : QString();
    const bool known = name == GUIPrefs::LibraryTab || name == GUIPrefs::InspectorTab;
    if (components.size() == 2) {
        if (!known)
            fw::logf("%s - %@ : %@", function, "unkwown switchTabName", name);
        return name == GUIPrefs::InspectorTab ? 1 : 0;
    }
    if (components.size() == 1) {
        if (!known)
            fw::logf("%s - %@ : %@", function, "unkwown switchTabName", name);
        return 0;
    }
    fw::logf("%s - %@ : %i", function, "invalid usedTabsCount", qint64(components.size()));
    return 0;
}

// The reverse of switchIndex for two components: 0 writes the library name, 1 the inspector name,
// and other indexes such as -1 are ignored.
void SwitchController_InspAndLib::setSwitchIndexByTabIndex(qint64 tabIndex)
{
    IGUILayout* layout = _document && _document->guiLayoutFacade() ? _document->guiLayoutFacade()->layout() : nullptr;
    const qsizetype count = layout ? layout->makeSwitchAreaComponents().size() : 0;
    if (count == 2) {
        if (tabIndex == 0)
            showLibraryContainer(this);
        else if (tabIndex == 1)
            showInspectorContainer(this);
    } else if (count == 1) {
        // A lone component stands for the inspector, so index 0 has a different meaning here than
        // with two components.
        if (tabIndex == 0)
            showInspectorContainer(this);
    } else {
        fw::logf("%s - %@ : %i", "-[SwitchController_InspAndLib setSwitchIndexByTabIndex:]", "invalid usedTabsCount",
                 qint64(count));
    }
}

void SwitchController_InspAndLib::selectionDidChange(AccessorDoc& accessor)
{
    if (_document && _document->ilSwitchBehaviour())
        _document->ilSwitchBehaviour()->reactToSelectionChange(accessor);
}

void SwitchController_InspAndLib::appWillResignActive(fw::Object*)
{
    if (_switchArea)
        _switchArea->resignHighlightIndex();
}

void SwitchController_InspAndLib::observeValueForKeyPath(const QString& keyPath, fw::Object*, const fw::Dictionary& change,
                                                         void*)
{
    if (keyPath != GUIPrefs::keyPathForSwitchTabName())
        return;
    // Setting the name to the value it already has also notifies; leaving here spares a needless
    // tab selection and redraw.
    if (change.objectForKey(QStringLiteral("new")) == change.objectForKey(QStringLiteral("old")))
        return;
    // The index is worked out afresh by switchIndex from the preference rather than from the
    // change dictionary, so the rules for component counts and unknown names apply here too. An
    // empty tab view is caught first, as it has no index that could be selected.
    if (_tabView) {
        if (_tabView->numberOfTabViewItems() == 0)
            fw::logf("%s - %@", "-[SwitchController_InspAndLib observeValueForKeyPath:]", "tab count == 0");
        else
            _tabView->selectTabViewItemAtIndex(switchIndex());
    }
    // Only a redraw is requested; the selected segment is moved by the area's own observer.
    if (_switchArea)
        _switchArea->setNeedsDisplay(true);
    // The furniture gallery's delete buttons come with the library.
}

// ---------------------------------------------------------------------------
// SwitchController_InspOnly

QString SwitchController_InspOnly::doGetNibName()
{
    _registerInterfaceFiles();
    return QStringLiteral("Switch_InspOnly.nib");
}

void SwitchController_InspOnly::doDocumentDidLoad(AccessorDoc&)
{
    // With a container of another class, or none, nothing happens and nothing is logged.
    if (auto* root = dynamic_cast<InspectorBackground*>(_container.get()))
        root->setDocument(_document);
}

// A missing outlet is logged, but null is still returned to the caller.
fw::View* SwitchController_InspOnly::firstContainer()
{
    if (!_inspectorContainer)
        logSwitchUnconnected("-[SwitchController_InspOnly firstContainer]", "_inspectorContainer", this);
    return _inspectorContainer.get();
}

fw::View* SwitchController_InspOnly::secondContainer()
{
    fw::logf("%s - %@", "-[SwitchController_InspOnly secondContainer]", "no second container");
    return nullptr;
}

// ---------------------------------------------------------------------------
// SwitchArea

SwitchArea::~SwitchArea()
{
    // Covers an area destroyed without documentWillClose, which would otherwise leave the document
    // with an observer that no longer exists. After a normal close _observed is null and nothing
    // is removed twice.
    if (_observed)
        _observed->removeObserver(this, GUIPrefs::keyPathForSwitchTabName());
}

void SwitchArea::documentDidLoad_switchController(AccessorDoc&, SwitchController_InspAndLib* controller)
{
    _controller = controller;
    MyDocument* document = controller ? controller->document() : nullptr;
    IGUILayout* layout = document && document->guiLayoutFacade() ? document->guiLayoutFacade()->layout() : nullptr;
    const QStringList components = layout ? layout->makeSwitchAreaComponents() : QStringList();
    // The loop stops at the shorter of the two counts, so surplus components get no segment and
    // surplus segments keep their content. The layout must list the library before the inspector,
    // since clicks and _followPreference work with fixed indexes.
    for (qsizetype i = 0; i < components.size() && i < segmentCount(); ++i) {
        const QString& key = components[i];
        setLabel(fw::Bundle::mainBundle().localizedString(key, QString()), i);
        // The segment shows its icon alone: the name comes up under the pointer.
        setToolTip(labelForSegment(i), i);
        // The component key serves both as the lookup key for the label and as the tab name
        // compared here. An unknown key leaves the segment with its label and tooltip but without
        // a new icon.
        const char* icon = key == GUIPrefs::LibraryTab ? "SwitchIcon_Library" : key == GUIPrefs::InspectorTab ? "SwitchIcon_Inspector" : nullptr;
        if (!icon) {
            fw::logf("%s - %@ : %@", "saIconForKey", "unknown key", key);
            continue;
        }
        if (fw::Ref<fw::Image> image = fw::Image::imageNamed(QLatin1String(icon)))
            setImage(image->qimage(), i);
    }
    // The widths are set even when there is no document, because the early return below skips only
    // the observing.
    switchAreaDidResize();
    if (!document) {
        fw::logf("%s - %@ == NULL", "-[SwitchArea documentDidLoad:switchController:]", "document");
        return;
    }
    document->addObserver(this, GUIPrefs::keyPathForSwitchTabName(), fw::KVONew | fw::KVOOld);
    // _followPreference reads through _observed and returns at once while it is null, so this
    // assignment has to come first. The call then sets the initial segment, which the observer
    // would not report.
    _observed = document;
    _followPreference();
}

void SwitchArea::documentWillClose()
{
    if (_observed)
        _observed->removeObserver(this, GUIPrefs::keyPathForSwitchTabName());
    _observed = nullptr;
    _controller = nullptr;
}

void SwitchArea::setFrame(const fw::Rect& frame)
{
    // The comparison must come before the base call, after which the old frame is gone.
    const bool changed = frame != this->frame();
    fw::SegmentedControl::setFrame(frame);
    // Until a controller is attached no widths are set; documentDidLoad_switchController does that
    // itself once the labels and icons are in place.
    if (changed && _controller)
        switchAreaDidResize();
}

void SwitchArea::switchAreaDidResize()
{
    if (segmentCount() == 2) {
        // Rounding one half up and the other down keeps whole widths that still add up to a whole
        // total: 285 gives 143 and 142, and 284 gives 142 twice.
        const double half = bounds().size.width / 2;
        setWidth(std::ceil(half), 0);
        setWidth(std::floor(half), 1);
    } else {
        fw::logf("%s - %@ : %i", "-[SwitchArea switchAreaDidResize:]", "[self segmentCount]", segmentCount());
    }
    setNeedsDisplay(true);
}

void SwitchArea::observeValueForKeyPath(const QString& keyPath, fw::Object*, const fw::Dictionary&, void*)
{
    if (keyPath == GUIPrefs::keyPathForSwitchTabName())
        _followPreference();
}

// Selects the segment that matches the stored tab name. An unknown name or a segment count other
// than two is logged and leaves the selection as it was.
void SwitchArea::_followPreference()
{
    if (!_observed)
        return;
    // The value is read anew from the document, so the same method serves both the first display
    // and each later notification.
    const QString name = _observed->valueForKeyPath(GUIPrefs::keyPathForSwitchTabName()).toString();
    if (name != GUIPrefs::LibraryTab && name != GUIPrefs::InspectorTab) {
        fw::logf("%s - %@ : %@", "-[SwitchArea observeValueForKeyPath:]", "unhandled tabname", name);
        return;
    }
    if (segmentCount() != 2) {
        fw::logf("%s - %@ : %i", "-[SwitchArea observeValueForKeyPath:]", "[self segmentCount]", segmentCount());
        return;
    }
    setSelectedSegment(name == GUIPrefs::LibraryTab ? 0 : 1);
}

/*
 * Builds the content of the preference panes in code and supplies a log-only framework object for
 * use when there is no real one. Registration ties a builder function to each nib name; loading
 * that nib runs the builder, which lays out its rows through a small helper and hands the finished
 * view to the nib's owner as its content view. Row controls are bound to keys of the standard user
 * defaults, so they need no code to load or save. The factory-settings button goes either to the
 * pane, which runs a closure on its settings group, or straight to the embedded view of the pane.
 */
#include "Classes/Application/PrefPanes.h"

#include "Classes/Application/PConfig.h"
#include "Classes/Application/PrefFramework.h"
#include "Classes/Application/PrefGroups.h"
#include "Classes/Base/Metrics.h"

#include "Platform/Core/Bundle.h"
#include "Platform/Core/Format.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Seam.h"
#include "Platform/Core/UserDefaults.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/MenuItem.h"
#include "Platform/UI/Nib.h"
#include "Platform/UI/PopUpButton.h"
#include "Platform/UI/Slider.h"
#include "Platform/UI/TabView.h"
#include "Platform/UI/TextField.h"

namespace {
// Answers with a log line or a neutral result (false, null, an empty string), so callers need no
// null check on the framework itself.
struct AbsentMakerFramework final : IMakerFramework {
    void addPreferencePane(const QString&, const QString&, const fw::Ref<fw::Image>&) override
    {
        fw::logMissing("-[OrvPreferenceWindowController addPreferencePaneFromNibFileNamed:andPaneName:andIcon:]");
    }
    bool addAutoUpdatePrefPane() override
    {
        fw::logMissing("-[OrvPreferenceWindowController addAutoUpdatePrefPane]");
        return false;
    }
    void openPreferences() override { fw::logMissing("-[OrvPreferenceWindowController open:]"); }
    bool selectPreferencePane(const QString&) override
    {
        fw::logMissing("-[OrvPreferenceWindowController selectionChanged:]");
        return false;
    }
    fw::Window* preferencesWindow() override { return nullptr; }
    QString shownPreferencePane() override { return QString(); }
    // Both callbacks are dropped without being run, so a caller must not wait for either of them.
    void startUpdateClient(std::function<void()>, std::function<void()>) override
    {
        fw::logMissing("-[OVXPCAutoUpdate setClientDelegate:]");
    }
    void checkForUpdates(bool) override { fw::logMissing("-[OVXPCAutoUpdate checkForUpdateWithDialog:]"); }
    void cancelInstallByClient() override { fw::logMissing("-[OVXPCAutoUpdate cancelInstallByClient]"); }
    bool hasSubscribedToNewsletter() override { return false; }
    // The completion callback is not run here either.
    void openNewsletterSheet(fw::Window*, std::function<void()>) override
    {
        fw::logMissing("-[OVNewsletterSubscription openAsSheet:]");
    }
    void releaseAll() override {}
};


fw::UserDefaults* paneDefaults() { return &fw::UserDefaults::standardUserDefaults(); }

// Publishes the restore method under its selector text, which is how the factory-settings button
// reaches it. The cast relies on this being registered for PreferencePaneView only; a call without
// arguments counts as having no sender.
void setupPreferencePaneView(fw::Class& c)
{
    c.addMethod("restoreFactorySettings:", [](fw::Object* o, const fw::Arguments& a) {
        static_cast<PreferencePaneView*>(o)->restoreFactorySettings(a.empty() ? nullptr : a[0].toObject());
        return fw::Value();
    });
}

constexpr double PaneWidth = 560;
constexpr double LabelWidth = 220;
constexpr double RowHeight = 34;

// Lays out one pane: labelled rows from the top, the factory-settings button at the bottom.
class PaneBuilder {
public:
    // The height is 40 above the first row, 34 for each row, the extra space, and 60 for the
    // button strip: 3 rows give 40 + 102 + 60 = 202. The row count must match the rows the caller
    // then adds, because a surplus row would run down into the button strip.
    PaneBuilder(int rows, fw::Object* owner, double extraHeight = 0, double width = PaneWidth)
        : _height(40 + rows * RowHeight + extraHeight + 60), _width(width), _owner(owner)
    {
        _pane = fw::View::create<PreferencePaneView>(fw::Rect(0, 0, _width, _height));
    }
    // Each call uses up a row, so a row's method calls it once and keeps the result. For 3 rows it
    // yields 162, 128 and 94; without extra height the last row lands on 94 for any count, clear
    // of the button, which ends at 47.
    double nextY() { return _height - 40 - (_row++) * RowHeight; }
    fw::PopUpButton* popUp(const char* labelKey, const QString& key, const QStringList& titles)
    {
        const double y = nextY();
        label(labelKey, y);
        auto popUp = fw::PopUpButton::popUpButton(fw::Rect(20 + LabelWidth + 10, y - 2, 280, 24));
        popUp->addItemsWithTitles(titles);
        // The stored number is the item's position, so reordering the titles changes the meaning
        // of values already saved.
        popUp->bind("selectedIndex", paneDefaults(), key);
        return add(key, popUp).get();
    }
    void checkBox(const char* titleKey, const QString& key)
    {
        const double y = nextY();
        auto box = fw::Button::buttonWithTitle(fw::localizedText(titleKey), fw::Rect(20 + LabelWidth + 10, y, 300, 22), fw::ButtonType::Switch);
        box->bind("value", paneDefaults(), key);
        add(key, box);
    }
    void slider(const char* labelKey, const QString& key, double min, double max)
    {
        const double y = nextY();
        label(labelKey, y);
        auto slider = fw::Slider::slider(fw::Rect(20 + LabelWidth + 10, y, 280, 22), min, max, 1.0);
        slider->bind("value", paneDefaults(), key);
        add(key, slider);
    }
    // Adds a view without recording it for lookup; a caller that wants it found by key calls
    // noteControl itself.
    void view(const fw::Ref<fw::View>& v) { _pane->addSubview(v); }
    // The button sends restoreFactorySettings: to target (the pane itself unless given).
    fw::Ref<PreferencePaneView> finish(fw::Object* target = nullptr)
    {
        auto button = fw::Button::buttonWithTitle(fw::localizedText("STR_FACTORY_SETTINGS"), fw::Rect((_width - 200) / 2, 15, 200, 32));
        // With another target the pane's own restore closure is not used by the button.
        button->setTarget(target ? target : _pane.get());
        button->setAction(fw::Selector("restoreFactorySettings:"));
        _pane->addSubview(button);
        _pane->noteControl(QStringLiteral("factorySettings"), button.get());
        // The owner receives the pane by key, so it must not be null; the registered closure
        // checks that before a builder runs.
        _owner->setValueForKey(fw::Value(fw::Ref<fw::View>(_pane)), QStringLiteral("contentView"));
        return _pane;
    }
    double height() const { return _height; }

private:
    void label(const char* key, double y)
    {
        auto l = fw::TextField::labelWithString(fw::localizedText(key), fw::Rect(20, y, LabelWidth, 20));
        l->setAlignment(fw::TextAlignment::Right);
        _pane->addSubview(l);
    }
    template <class C>
    fw::Ref<C> add(const QString& key, const fw::Ref<C>& control)
    {
        _pane->addSubview(control);
        // The pane records a bare pointer; it stays valid because the control has just become a
        // subview.
        _pane->noteControl(key, control.get());
        return control;
    }
    double _height, _width;
    int _row = 0;
    fw::Object* _owner;
    fw::Ref<PreferencePaneView> _pane;
};

// One item per unit of the registry, so that an item's index is the stored unit index; the
// registry's separators stay separators.
void fillUnitMenu(fw::PopUpButton* popUp, bool area)
{
    popUp->removeAllItems();
    Metrics* metrics = Metrics::shared();
    for (int i = 0; i < Metrics::UnitCount; ++i) {
        IMUnit* unit = metrics->unitAtIndex(i);
        // A missing unit also becomes a separator: skipping it would shift the later items away
        // from their stored unit indexes.
        if (!unit || unit->textFieldAbbreviation() == QLatin1String("separator")) {
            popUp->menu()->addItem(fw::MenuItem::separatorItem());
            continue;
        }
        // The titles show a sample figure in the unit's own format, 123456 for areas and 123.4 for
        // lengths.
        const QString title = area ? unit->areaStringFromValue(123456.0f)
                                   : fw::format("%@ (%@)", unit->textFieldAbbreviation(), unit->lineStringFromValue(123.4f));
        popUp->menu()->addItem(fw::MenuItem::itemWithTitle(title));
    }
    // The pop-up was bound while still empty, so the stored index is selected explicitly once the
    // items exist.
    popUp->synchronizeTitleAndSelectedItem();
    popUp->selectItemAtIndex(paneDefaults()->integerForKey(area ? Metrics::SquareMetricsIndexKey : Metrics::MetricsIndexKey));
}

template <class Group>
void restoring(PreferencePaneView* pane)
{
    // The closure keeps only a bare pointer, which is valid as long as the pane holds the group.
    // Replace the group and the closure together.
    auto group = fw::make<Group>();
    pane->setGroup(group);
    pane->setRestore([g = group.get()] { g->restoreFactorySettings(nullptr); });
}

bool buildGUIPane(fw::Object* owner)
{
    PaneBuilder b(3, owner);
    b.popUp("STR_PREFS_GUI_LAYOUT", QStringLiteral("guiLayoutIndex_new"),
            {fw::localizedText("STR_PREFS_GUI_LAYOUT_0"), fw::localizedText("STR_PREFS_GUI_LAYOUT_1")});
    b.popUp("STR_PREFS_GUI_SWITCH", QStringLiteral("ilSwitchBehaviour"),
            {fw::localizedText("STR_PREFS_GUI_SWITCH_0"), fw::localizedText("STR_PREFS_GUI_SWITCH_1")});
    b.checkBox("STR_PREFS_GUI_STARTUP_SHEET", QStringLiteral("showStartupSheet"));
    restoring<PrefGroupGUI>(b.finish().get());
    return true;
}

bool build2DPane(fw::Object* owner)
{
    PaneBuilder b(4, owner);
    // The unit menus start without titles and are filled at once from the registry.
    fillUnitMenu(b.popUp("STR_PREFS_2D_LENGTH_UNIT", Metrics::MetricsIndexKey, {}), false);
    fillUnitMenu(b.popUp("STR_PREFS_2D_AREA_UNIT", Metrics::SquareMetricsIndexKey, {}), true);
    b.checkBox("STR_PREFS_2D_HIGHLIGHT", QStringLiteral("highlightManagerIsActive"));
    // Created ahead of the step menu because the menu's titles come from it; the restoring helper,
    // which makes its own group, does not fit here.
    auto group = fw::make<PrefGroup2D>();
    fw::PopUpButton* steps = b.popUp("STR_PREFS_2D_KEY_STEP", PrefGroup2D::KMStepIndexKey, group->kmStepDescs());
    fw::Ref<PreferencePaneView> pane = b.finish();
    pane->setGroup(group);
    pane->setRestore([g = group.get()] { g->restoreFactorySettings(nullptr); });
    group->awakeFromNib();
    // From here on a change of unit rewrites the step menu through kmStepTextsDidChange.
    pane->followStepTexts(group.get(), steps);
    return true;
}

bool buildPerspectivesPane(fw::Object* owner)
{
    // The style panels' rows: a label of 300 and a pop-up of 313 between borders of 15.
    constexpr double TabHeight = 300, Width = 15 + 300 + 15 + 313 + 15 + 30;
    // No rows, only extra height: 40 + 300 + 60 = 400, with the tab view from 60 to 360 above the
    // button.
    PaneBuilder b(0, owner, TabHeight, Width);
    fw::Ref<PerspectiveTabView> tabs = PerspectiveTabView::tabViewWithStylePanels(fw::Rect(10, 60, Width - 20, TabHeight), false);
    b.view(tabs);
    // The tab view restores its own settings, so this pane gets neither a group nor a closure.
    fw::Ref<PreferencePaneView> pane = b.finish(tabs.get());
    pane->noteControl(QStringLiteral("tabs"), tabs.get());
    return true;
}

bool buildSnappingPane(fw::Object* owner)
{
    constexpr double PanelHeight = 260;
    PaneBuilder b(0, owner, PanelHeight);
    // The panel takes its holder's bounds, above the factory-settings button.
    auto holder = fw::View::create(fw::Rect(10, 60, PaneWidth - 20, PanelHeight));
    auto panel = fw::View::create<SnappingConfigView>(fw::Rect(0, 0, PaneWidth - 20, PanelHeight));
    holder->addSubview(panel);
    b.view(holder);
    // Must follow the insertion into the holder, whose bounds the panel takes.
    panel->awakeFromNib();
    fw::Ref<PreferencePaneView> pane = b.finish(panel.get());
    pane->noteControl(QStringLiteral("snapping"), panel.get());
    return true;
}

bool build3DPane(fw::Object* owner)
{
    PaneBuilder b(4, owner);
    b.slider("STR_PREFS_GL_CAMERA_SENSITIVITY", QStringLiteral("cameraSensitivity"), 0.2, 3.0);
    b.popUp("STR_PREFS_GL_MATLIB_DISPLAY", QStringLiteral("matLibDisplayMode"),
            {fw::localizedText("STR_PREFS_GL_MATLIB_DISPLAY_0"), fw::localizedText("STR_PREFS_GL_MATLIB_DISPLAY_1")});
    // Both gallery menus share these titles, so their stored modes 0, 1 and 2 mean small, medium
    // and large alike.
    const QStringList sizes = {fw::localizedText("STR_PREFS_SIZE_SMALL"), fw::localizedText("STR_PREFS_SIZE_MEDIUM"), fw::localizedText("STR_PREFS_SIZE_LARGE")};
    b.popUp("STR_PREFS_GL_MAT_GALLERY_SIZE", QStringLiteral("matGalleryItemSizeMode"), sizes);
    b.popUp("STR_PREFS_GL_LIB_GALLERY_SIZE", QStringLiteral("libGalleryItemSizeMode"), sizes);
    restoring<PrefGroup3D>(b.finish().get());
    return true;
}

bool buildFloorsPane(fw::Object* owner)
{
    PaneBuilder b(5, owner);
    b.checkBox("STR_PREFS_FLOORS_FOOTPRINT", QStringLiteral("showUnderlayingFootprint"));
    b.checkBox("STR_PREFS_FLOORS_INTERIOR", QStringLiteral("showUnderlayingInterior"));
    b.checkBox("STR_PREFS_FLOORS_AUTO_NAVIGATE", QStringLiteral("autoNavigateAfterFloorChange"));
    b.checkBox("STR_PREFS_FLOORS_AUTO_FLOOR", QStringLiteral("autoFloorChangeAfterNavigation"));
    b.popUp("STR_PREFS_FLOORS_STOREY_LIST", QStringLiteral("storeyListIndex"),
            {fw::localizedText("STR_PREFS_FLOORS_STOREY_LIST_0"), fw::localizedText("STR_PREFS_FLOORS_STOREY_LIST_1")});
    restoring<PrefGroupFloors>(b.finish().get());
    return true;
}
}  // namespace

IMakerFramework& IMakerFramework::absent()
{
    static AbsentMakerFramework framework;
    return framework;
}

FW_SEAM_NAME(IMakerFramework);

FW_DEFINE_CLASS_WITH(PreferencePaneView, fw::View, fw::NotArchivable, setupPreferencePaneView)

PreferencePaneView::~PreferencePaneView()
{
    // Members are still intact while the destructor body runs, so the group held by the pane is
    // alive and can be told to forget this listener.
    if (_stepGroup)
        _stepGroup->removeStepTextsListener(this);
}

void PreferencePaneView::restoreFactorySettings(fw::Object*)
{
    // Panes whose button targets an embedded view have no closure, and then nothing happens.
    if (_restore)
        _restore();
}

fw::View* PreferencePaneView::controlForKey(const QString& key) const
{
    // The first entry wins if a key was noted twice; an unknown key gives null.
    for (const auto& [k, control] : _controls)
        if (k == key)
            return control;
    return nullptr;
}

void PreferencePaneView::followStepTexts(PrefGroup2D* group, fw::PopUpButton* menu)
{
    _stepMenu = menu;
    // Leaves the former group first, so the pane never stays registered with a group it no longer
    // points to. A null group simply ends the following.
    if (_stepGroup)
        _stepGroup->removeStepTextsListener(this);
    _stepGroup = group;
    if (group)
        group->addStepTextsListener(this);
}

void PreferencePaneView::kmStepTextsDidChange(PrefGroup2D* group)
{
    if (!group || !_stepMenu)
        return;
    // Rebuilding the menu loses the selection. The texts change with the unit but the steps keep
    // their order, so the old index still denotes the same step.
    const qint64 selected = _stepMenu->indexOfSelectedItem();
    _stepMenu->removeAllItems();
    _stepMenu->addItemsWithTitles(group->kmStepDescs());
    _stepMenu->selectItemAtIndex(selected);
}

const std::vector<PrefPanes::Pane>& PrefPanes::panes()
{
    // The order here must match the builder array in registerInterfaceFiles, which is paired with
    // it by position.
    static const std::vector<Pane> list = {
        {"PreferencePaneGUI.nib", "STR_PREFS_GUI", "PrefIconGUILayout"},
        {"PreferencePane2DEditor.nib", "STR_PREFS_2DEDITOR", "PrefIcon2D"},
        {"PreferencePanePerspectives.nib", "STR_PREFS_PERSPECTIVES", "PrefIconPerspectives"},
        {"PreferencePaneSnapping.nib", "STR_PREFS_SNAPPING", "PrefIconSnapping"},
        {"PreferencePaneGL.nib", "STR_PREFS_GL", "PrefIcon3D"},
        {"PreferencePaneFloors.nib", "STR_PREFS_FLOORS", "PrefIconFloors"},
    };
    return list;
}

void PrefPanes::registerInterfaceFiles()
{
    // Further calls return at once, so the nibs are registered a single time.
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    using Build = bool (*)(fw::Object*);
    const Build builders[] = {buildGUIPane, build2DPane, buildPerspectivesPane, buildSnappingPane, build3DPane, buildFloorsPane};
    for (size_t i = 0; i < panes().size(); ++i) {
        const Build build = builders[i];
        // The builder is captured by value because the closure outlives the loop. Without an owner
        // it reports failure instead of building.
        fw::Nib::registerNib(QLatin1String(panes()[i].nibName),
                             [build](fw::Object* owner, fw::Nib::TopLevelObjects&) { return owner && build(owner); });
    }
}

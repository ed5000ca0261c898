/*
 * Names the option defaults, fills in missing ones and builds the panels that edit them. A panel
 * sorts its factory keys, asks a builder for a control per key, and registers the control so that
 * the builder observes its default. A click goes from the control to the builder, which writes the
 * default; a change of the default comes back through the observer and updates the control.
 * Restoring factory values just writes defaults and relies on that same return path. Builders,
 * controls and keys sit in parallel lists, which must be filled and emptied together.
 */
#include "Classes/Application/PConfig.h"

#include "Classes/Base/UserDefaultsUtils.h"
#include "Classes/FloorPlan/PerspectiveSettings.h"
#include "Classes/FloorPlan/StandardStyle.h"

#include "Platform/Core/Bundle.h"
#include "Platform/Core/Format.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/NotificationCenter.h"
#include "Platform/Core/UserDefaults.h"
#include "Platform/UI/TextField.h"

#include <algorithm>
#include <cmath>

namespace {
// Makes the method callable by name, since the controls send their action as a selector. The
// string must match the one given to setAction. An action without arguments arrives as a null
// sender, which changeIndexFromSender ignores.
void setupItemBuilderBase(fw::Class& c)
{
    c.addMethod("changeIndexFromSender:", [](fw::Object* o, const fw::Arguments& a) {
        static_cast<ItemBuilderBase*>(o)->changeIndexFromSender(a.empty() ? nullptr : a[0].toObject());
        return fw::Value();
    });
}

void setupPConfigView(fw::Class& c)
{
    c.addMethod("restoreFactorySettings:", [](fw::Object* o, const fw::Arguments& a) {
        static_cast<PConfigView*>(o)->restoreFactorySettings(a.empty() ? nullptr : a[0].toObject());
        return fw::Value();
    });
}

void setupPerspectiveTabView(fw::Class& c)
{
    c.addMethod("restoreFactorySettings:", [](fw::Object* o, const fw::Arguments& a) {
        static_cast<PerspectiveTabView*>(o)->restoreFactorySettings(a.empty() ? nullptr : a[0].toObject());
        return fw::Value();
    });
}

fw::UserDefaults& pconfigDefaults() { return fw::UserDefaults::standardUserDefaults(); }

// The order is part of the stored format, because a pop-up saves its index: 0 is always, 1 never,
// 2 if selected. Reordering the titles would change the meaning of values already saved. The check
// boxes agree with the first two, as 0 is on and 1 is off.
QStringList visibilityTitles()
{
    const fw::Bundle& b = fw::Bundle::mainBundle();
    return {b.localizedString("STR_VISIBLE_ALWAYS"), b.localizedString("STR_VISIBLE_NEVER"),
            b.localizedString("STR_VISIBLE_IF_SELECTED")};
}

fw::Ref<ItemBuilderBase> printCheckBoxBuilder()
{
    auto b = fw::make<ItemBuilderCheckBox>();
    b->setControlSize(1);
    b->setResetButtonSize(1);
    b->setResetButtonBehaviour(1);
    b->setControlWidth(400);
    b->setBorder(5);
    b->setDist(6);
    b->setLabelSize(140);
    return b;
}

fw::Ref<ItemBuilderBase> screenStyleBuilder(const QString& key)
{
    // Shadows are either on or off, so this key gets a check box; the other style options need the
    // third choice, if selected.
    if (key == QLatin1String("showShadows"))
        return fw::make<ItemBuilderCheckBox>();
    auto b = fw::make<ItemBuilderPopupButton>();
    b->setLabelSize(300);
    return b;
}
}  // namespace

FW_DEFINE_CLASS(AttributedCheckBox, fw::Button, fw::NotArchivable)
FW_DEFINE_CLASS(AttributedPopupButton, fw::PopUpButton, fw::NotArchivable)
FW_DEFINE_CLASS_WITH(ItemBuilderBase, fw::Object, fw::NotArchivable, setupItemBuilderBase)
FW_DEFINE_CLASS(ItemBuilderCheckBox, ItemBuilderBase, fw::NotArchivable)
FW_DEFINE_CLASS(ItemBuilderPopupButton, ItemBuilderBase, fw::NotArchivable)
FW_DEFINE_CLASS_WITH(PConfigView, fw::View, fw::NotArchivable, setupPConfigView)
FW_DEFINE_CLASS(SnappingConfigView, PConfigView, fw::NotArchivable)
FW_DEFINE_CLASS(StandardPerspectiveConfigView, PConfigView, fw::NotArchivable)
FW_DEFINE_CLASS(CADPerspectiveConfigView, StandardPerspectiveConfigView, fw::NotArchivable)
FW_DEFINE_CLASS(DetailPerspectiveConfigView, StandardPerspectiveConfigView, fw::NotArchivable)
FW_DEFINE_CLASS(StandardPerspectiveConfigViewForPrinting, StandardPerspectiveConfigView, fw::NotArchivable)
FW_DEFINE_CLASS(CADPerspectiveConfigViewForPrinting, CADPerspectiveConfigView, fw::NotArchivable)
FW_DEFINE_CLASS(DetailPerspectiveConfigViewForPrinting, DetailPerspectiveConfigView, fw::NotArchivable)
FW_DEFINE_CLASS_WITH(PerspectiveTabView, fw::TabView, fw::NotArchivable, setupPerspectiveTabView)

// --- PConfig --------------------------------------------------------------------------------

QString PConfig::snappingPrefix() { return QStringLiteral("snappingConfig"); }

// A 0 is shown as a ticked box, so the factory state has every snapping option switched on.
fw::Ref<fw::Dictionary> PConfig::snappingFactorySettings()
{
    auto d = fw::make<fw::Dictionary>();
    for (const char* key : {"snapToGrid", "snapParallelAndPerpendicular", "snapByAngles", "snapByDocking",
                            "snapByModifiers", "snapByUnderlayingFloor"})
        d->setObject(fw::Value(0), QString::fromLatin1(key));
    return d;
}

QString PConfig::prefixForPrinting(const QString& prefix) { return fw::format("%@ForPrinting", prefix); }

// For example, "snappingConfig" and "snapToGrid" give "snappingConfig_snapToGrid". Saved values
// are found by this name, so changing the pattern would orphan them.
QString PConfig::prefixedKey(const QString& prefix, const QString& key) { return fw::format("%@_%@", prefix, key); }

// The snapping prefix must stay first, because ensurePConfigsExistInUserDefaults gives the front
// entry the snapping values and all later ones the style values. The result has 1 + 3 + 3 = 7
// entries.
QStringList PConfig::allPrefixes()
{
    const QStringList styles = {StandardPerspective::factoryPrefix(), CADPerspective::factoryPrefix(),
                                DetailPerspective::factoryPrefix()};
    QStringList all = {snappingPrefix()};
    all << styles;
    for (const QString& p : styles)
        all << prefixForPrinting(p);
    return all;
}

void PConfig::ensurePConfigsExistInUserDefaults()
{
    const QStringList prefixes = allPrefixes();
    UserDefaultsUtils::ensureEntries(*snappingFactorySettings(), prefixes.front());
    const fw::Ref<fw::Dictionary> styles = StandardPerspective::factorySettings();
    // Starts at 1 to skip snapping. Screen and print variants of the three styles all start from
    // the same factory values.
    for (qsizetype i = 1; i < prefixes.size(); ++i)
        UserDefaultsUtils::ensureEntries(*styles, prefixes[i]);
}

fw::Ref<ItemBuilderBase> PConfig::standardPrintItemBuilderForKey(const QString&) { return printCheckBoxBuilder(); }

// --- builders -------------------------------------------------------------------------------

ItemBuilderBase::~ItemBuilderBase()
{
    // Removes the observers that unregisterItem hasn't removed already, so that no change is
    // reported to a builder that is gone.
    for (const auto& [key, item] : _registered)
        pconfigDefaults().removeObserver(this, key);
}

// A null result makes the panel skip the key.
fw::Ref<fw::Control> ItemBuilderBase::itemWithVPos(float, const QString&, qint64, fw::View*)
{
    fw::logf("%s - has to be overwritten by subclasses! ('%@')", "-[ItemBuilderBase itemWithVPos:title:value:parent:]",
             className());
    return nullptr;
}

void ItemBuilderBase::informFloorView()
{
    PlanAttributes::announce();
}

// Links both directions: the control learns the key to write to, and the observer carries the
// control as its context so that a change finds its way back. The list holds the control weakly;
// the panel is what keeps it alive.
void ItemBuilderBase::registerItem(fw::Control* item, const QString& prefixedKey)
{
    if (auto* box = dynamic_cast<AttributedCheckBox*>(item))
        box->setPrefixedKey(prefixedKey);
    else if (auto* popup = dynamic_cast<AttributedPopupButton*>(item))
        popup->setPrefixedKey(prefixedKey);
    _registered.emplace_back(prefixedKey, fw::WeakRef<fw::Control>(item));
    pconfigDefaults().addObserver(this, prefixedKey, 0, item);
}

void ItemBuilderBase::unregisterItem(fw::Control* item, const QString& prefixedKey)
{
    pconfigDefaults().removeObserver(this, prefixedKey, item);
    // The control must still be alive here, since an expired weak reference locks to null and
    // would not match it.
    std::erase_if(_registered, [&](const auto& e) { return e.first == prefixedKey && e.second.lock().get() == item; });
}

void ItemBuilderBase::_showValue(fw::Control* item, qint64 value)
{
    // The check box is inverted: a stored 0 ticks it, and any other value, 2 included, leaves it
    // clear.
    if (auto* box = dynamic_cast<fw::Button*>(item))
        box->setState(value == 0 ? 1 : 0);
    else if (auto* popup = dynamic_cast<fw::PopUpButton*>(item))
        popup->selectItemAtIndex(value);
}

// Runs for a change from any source, be it a click, a factory reset or another panel showing the
// same key. The context picks out the control the observer was added for, and the plan is told
// even if that control has gone.
void ItemBuilderBase::observeValueForKeyPath(const QString& keyPath, fw::Object*, const fw::Dictionary&, void* context)
{
    for (const auto& [key, weak] : _registered) {
        const fw::Ref<fw::Control> item = weak.lock();
        if (key == keyPath && item && item.get() == context)
            _showValue(item.get(), pconfigDefaults().integerForKey(keyPath));
    }
    informFloorView();
}

void ItemBuilderBase::changeIndexFromSender(fw::Object* sender)
{
    QString key;
    qint64 value = 0;
    if (auto* box = dynamic_cast<AttributedCheckBox*>(sender)) {
        key = box->prefixedKey();
        // The inverse of _showValue: a ticked box stores 0, a clear one 1.
        value = box->state() ? 0 : 1;
    } else if (auto* popup = dynamic_cast<AttributedPopupButton*>(sender)) {
        key = popup->prefixedKey();
        value = popup->indexOfSelectedItem();
    }
    // The key stays empty for a null sender, another kind of control or one that was never
    // registered; nothing is written or announced then.
    if (key.isEmpty())
        return;
    pconfigDefaults().setInteger(value, key);
    informFloorView();
}

// Places the button at the bottom of the parent but sets no target or action, which is left to the
// caller.
fw::Ref<fw::Button> ItemBuilderBase::resetButtonWithParent(fw::View* parent)
{
    const double d = parent->bounds().size.width - 2 * _border;
    fw::Rect frame(0, _border, 0, 32);
    // Behaviour 1 centres a button 200 wide: for a parent 500 wide and a border of 15, d is 470
    // and x is 135 + 15 = 150. Behaviour 0 fills the space between the borders. Any other value
    // leaves the width at 0.
    if (_resetButtonBehaviour == 1)
        frame = fw::Rect((d - 200) / 2 + _border, _border, 200, 32);
    else if (_resetButtonBehaviour == 0)
        frame = fw::Rect(_border, _border, d, 32);
    auto button = fw::Button::buttonWithTitle(fw::Bundle::mainBundle().localizedString("STR_FACTORY_SETTINGS"), frame);
    button->setBezelStyle(1);
    button->setControlSize(fw::ControlSize(_resetButtonSize));
    button->setFontSize(_fontSize);
    parent->addSubview(button);
    return button;
}

fw::Ref<fw::Control> ItemBuilderCheckBox::itemWithVPos(float vpos, const QString& title, qint64 value, fw::View* parent)
{
    // vpos counts down from the parent's top, while y counts up from its bottom. In a parent 300
    // high, a vpos of 20 gives y = 300 - 20 - 20 = 260.
    const double y = parent->bounds().size.height - vpos - 20;
    auto box = fw::make<AttributedCheckBox>();
    box->setButtonType(fw::ButtonType::Switch);
    box->initWithFrame(fw::Rect(border(), y, controlWidth(), 24));
    box->setControlSize(fw::ControlSize(controlSize()));
    box->setTitle(title);
    box->setState(value == 0 ? 1 : 0);
    // The builder is the target, so the panel keeps it in _builders as long as the control is in
    // _items.
    box->setTarget(this);
    box->setAction(fw::Selector("changeIndexFromSender:"));
    box->setFontSize(fontSize());
    parent->addSubview(box);
    return box;
}

fw::Ref<fw::Control> ItemBuilderPopupButton::itemWithVPos(float vpos, const QString& title, qint64 value, fw::View* parent)
{
    const double height = parent->bounds().size.height;
    // The label sits 3 lower than the pop-up beside it. With the screen styles' label width of 300
    // and a border of 15, the pop-up starts at x = 15 + 300 + 15 = 330.
    auto label = fw::TextField::labelWithString(title, fw::Rect(border(), height - vpos - 22 - 3, labelSize(), 22));
    label->setEditable(false);
    label->setSelectable(false);
    label->setBezeled(false);
    label->setDrawsBackground(false);
    label->setFontSize(fontSize());
    label->setControlSize(fw::ControlSize(controlSize()));
    parent->addSubview(label);
    auto popup = fw::make<AttributedPopupButton>();
    popup->initWithFrame(fw::Rect(border() + labelSize() + border(), height - vpos - 22, 313, 22));
    popup->addItemsWithTitles(visibilityTitles());
    popup->selectItemAtIndex(value);
    popup->setTarget(this);
    popup->setAction(fw::Selector("changeIndexFromSender:"));
    popup->setControlSize(fw::ControlSize(controlSize()));
    popup->setFontSize(fontSize());
    parent->addSubview(popup);
    return popup;
}

// --- panels ---------------------------------------------------------------------------------

PConfigView::~PConfigView() { _flushItems(); }

QString PConfigView::prefix() const
{
    fw::logf("%s - has to be overwritten by subclasses! ('%@')", "-[PConfigView prefix]", className());
    return QString();
}

fw::Ref<fw::Dictionary> PConfigView::factorySettings() const
{
    fw::logf("%s - has to be overwritten by subclasses! ('%@')", "-[PConfigView factorySettings]", className());
    return nullptr;
}

fw::Ref<ItemBuilderBase> PConfigView::itemBuilderForKey(const QString&) const
{
    fw::logf("%s - has to be overwritten by subclasses! ('%@')", "-[PConfigView itemBuilderForKey:]", className());
    return nullptr;
}

// Without a factory dictionary there are no keys, so the panel builds no controls.
QStringList PConfigView::keys() const
{
    const fw::Ref<fw::Dictionary> factory = factorySettings();
    return factory ? factory->allKeys() : QStringList();
}

// The panel should already be in its superview, whose size it takes. The guard looks at the built
// items, so a call that produced none doesn't block a later one.
void PConfigView::awakeFromNib()
{
    if (!_items.empty()) {
        fw::logf("%s - %@", "-[PConfigView awakeFromNib]", "alreay initialized");
        return;
    }
    // Must come before the controls are made, as their positions are worked out from this view's
    // height.
    if (superview())
        setFrame(superview()->bounds());
    QStringList sorted = keys();
    // Sorting makes the layout independent of the dictionary's order. It goes by key, not by the
    // localized title, so the rows keep their order in every language.
    std::sort(sorted.begin(), sorted.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    const QStringList hidden = hiddenKeys();
    const QString p = prefix();
    _builtPrefix = p;
    float vpos = 20;
    for (const QString& key : sorted) {
        // A hidden key gets no control and takes no space, but its default still exists and
        // restoreFactorySettings still writes it.
        if (hidden.contains(key))
            continue;
        const fw::Ref<ItemBuilderBase> builder = itemBuilderForKey(key);
        if (!builder)
            continue;
        const QString prefixed = PConfig::prefixedKey(p, key);
        const qint64 value = pconfigDefaults().integerForKey(prefixed);
        const QString title = fw::Bundle::mainBundle().localizedString(key, fw::format("NOT LOCALIZED >> %@ <<", key),
                                                                       QStringLiteral("PConfig"));
        const fw::Ref<fw::Control> item = builder->itemWithVPos(vpos, title, value, this);
        if (!item)
            continue;
        // Registered only once the control exists, then added to the three lists together: the
        // same index must name the same option in each, because itemForKey and _flushItems depend
        // on it. A skipped key is added to none of them.
        builder->registerItem(item.get(), prefixed);
        _builders.push_back(builder);
        _items.push_back(item);
        _itemKeys << key;
        // With the print builder's distance of 6 and boxes 24 high, the rows start at 20, 50, 80
        // and so on.
        vpos += float(item->frame().size.height) + builder->dist();
    }
}

// The pointer is borrowed from the panel and goes stale with it. Hidden, unknown and not yet built
// keys give null.
fw::Control* PConfigView::itemForKey(const QString& key) const
{
    const qsizetype i = _itemKeys.indexOf(key);
    return i < 0 ? nullptr : _items[size_t(i)].get();
}

void PConfigView::_flushItems()
{
    // The prefix the items were built with: a virtual call is not safe from the destructor.
    for (size_t i = 0; i < _items.size(); ++i) {
        _items[i]->removeFromSuperview();
        // Unregistering comes before the lists are cleared, while _items still keeps the control
        // alive for the weak reference to match.
        _builders[i]->unregisterItem(_items[i].get(), PConfig::prefixedKey(_builtPrefix, _itemKeys[qsizetype(i)]));
    }
    // The controls are released before the builders they send their actions to.
    _items.clear();
    _builders.clear();
    _itemKeys.clear();
}

// Writes defaults only and touches no control; the builders' observers bring the visible ones up
// to date. Hidden options are reset too, since the loop covers the whole dictionary.
void PConfigView::restoreFactorySettings(fw::Object*)
{
    const fw::Ref<fw::Dictionary> factory = factorySettings();
    if (!factory)
        return;
    // Only this panel's prefix is affected, so resetting a screen style leaves its print variant
    // as it was.
    const QString p = prefix();
    for (const auto& [key, value] : *factory)
        pconfigDefaults().setInteger(value.toInt(), PConfig::prefixedKey(p, key));
}

QString SnappingConfigView::prefix() const { return PConfig::snappingPrefix(); }
fw::Ref<fw::Dictionary> SnappingConfigView::factorySettings() const { return PConfig::snappingFactorySettings(); }
// Every snapping option is a plain on or off, so the key makes no difference.
fw::Ref<ItemBuilderBase> SnappingConfigView::itemBuilderForKey(const QString&) const
{
    auto b = fw::make<ItemBuilderCheckBox>();
    b->setControlSize(0);
    b->setControlWidth(500);
    b->setFontSize(13);
    return b;
}

QString StandardPerspectiveConfigView::prefix() const { return StandardPerspective::factoryPrefix(); }
fw::Ref<fw::Dictionary> StandardPerspectiveConfigView::factorySettings() const
{
    return StandardPerspective::factorySettings();
}
fw::Ref<ItemBuilderBase> StandardPerspectiveConfigView::itemBuilderForKey(const QString& key) const
{
    return screenStyleBuilder(key);
}
// The CAD and detail panels replace just the prefix; factory values, hidden keys and controls come
// from the standard panel.
QString CADPerspectiveConfigView::prefix() const { return CADPerspective::factoryPrefix(); }
QString DetailPerspectiveConfigView::prefix() const { return DetailPerspective::factoryPrefix(); }

// The separate prefix keeps print options apart from the screen ones, although both share the same
// factory values.
QString StandardPerspectiveConfigViewForPrinting::prefix() const
{
    return PConfig::prefixForPrinting(StandardPerspective::factoryPrefix());
}
// In print, every option is a check box, so a click stores 0 or 1 and never the pop-up's third
// choice.
fw::Ref<ItemBuilderBase> StandardPerspectiveConfigViewForPrinting::itemBuilderForKey(const QString& key) const
{
    return PConfig::standardPrintItemBuilderForKey(key);
}
QString CADPerspectiveConfigViewForPrinting::prefix() const { return PConfig::prefixForPrinting(CADPerspective::factoryPrefix()); }
fw::Ref<ItemBuilderBase> CADPerspectiveConfigViewForPrinting::itemBuilderForKey(const QString& key) const
{
    return PConfig::standardPrintItemBuilderForKey(key);
}
QString DetailPerspectiveConfigViewForPrinting::prefix() const
{
    return PConfig::prefixForPrinting(DetailPerspective::factoryPrefix());
}
fw::Ref<ItemBuilderBase> DetailPerspectiveConfigViewForPrinting::itemBuilderForKey(const QString& key) const
{
    return PConfig::standardPrintItemBuilderForKey(key);
}

void PerspectiveTabView::restoreFactorySettings(fw::Object* sender)
{
    static const char* const function = "-[PerspectiveTabView restoreFactorySettings:]";
    fw::TabViewItem* item = selectedTabViewItem();
    fw::View* container = item ? item->view() : nullptr;
    // Expects the layout made by tabViewWithStylePanels: a holder with the panel as its single
    // subview. Adding a second view to the holder would make the reset log a message and do
    // nothing.
    if (!container || container->subviews().size() != 1) {
        fw::logf("%s - %@", function, "[[currentContainerView subviews] count] != 1");
        return;
    }
    auto* panel = dynamic_cast<PConfigView*>(container->subviews().front().get());
    if (!panel) {
        fw::logf("%s - %@", function,
                 "selected tab item's view doesn't respond to 'restoreFactorySettings:' (is it a subclass of PConfigView?)");
        return;
    }
    panel->restoreFactorySettings(sender);
}

fw::Ref<PerspectiveTabView> PerspectiveTabView::tabViewWithStylePanels(const fw::Rect& frame, bool forPrinting)
{
    auto tabs = fw::View::create<PerspectiveTabView>(frame);
    const fw::Rect inner(0, 0, frame.size.width, frame.size.height - 30);
    // The key serves both as the tab's identifier and as the name of its localized label.
    const auto add = [&](const char* key, fw::Ref<PConfigView> panel) {
        auto item = fw::TabViewItem::itemWithIdentifier(fw::Value(QLatin1String(key)));
        item->setLabel(fw::Bundle::mainBundle().localizedString(QLatin1String(key)));
        auto holder = fw::View::create(inner);
        holder->addSubview(panel);
        // Must follow addSubview, because the panel takes its size from the holder before it
        // places its controls.
        panel->awakeFromNib();
        item->setView(holder);
        tabs->addTabViewItem(item);
    };
    if (forPrinting) {
        add("STR_PERSPECTIVE_STANDARD", fw::View::create<StandardPerspectiveConfigViewForPrinting>(inner));
        add("STR_PERSPECTIVE_CAD", fw::View::create<CADPerspectiveConfigViewForPrinting>(inner));
        add("STR_PERSPECTIVE_DETAILS", fw::View::create<DetailPerspectiveConfigViewForPrinting>(inner));
    } else {
        add("STR_PERSPECTIVE_STANDARD", fw::View::create<StandardPerspectiveConfigView>(inner));
        add("STR_PERSPECTIVE_CAD", fw::View::create<CADPerspectiveConfigView>(inner));
        add("STR_PERSPECTIVE_DETAILS", fw::View::create<DetailPerspectiveConfigView>(inner));
    }
    return tabs;
}

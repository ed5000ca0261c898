/*
 * Keeps an ordered list of toolbar items and mirrors it into a Qt bar made on the first call to
 * _widget. Inserting, removing or resetting items changes items_ and then calls _rebuild, which
 * refills the bar and ends in _layoutOverflow; a resize or show of the bar runs just that last
 * step. Item setters push their values into the item's QAction through _sync, and a trigger comes
 * back through performAction to the application. Items that do not fit are hidden in the bar and
 * offered from a menu. The customization palette edits the same list through the delegate.
 */
#include "Platform/UI/Toolbar.h"

#include "Platform/UI/Application.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Window.h"
#include "Platform/UI/Menu.h"
#include "Platform/UI/MenuItem.h"
#include "Platform/UI/SegmentedControl.h"
#include "Platform/UI/View.h"

#include <QtCore/QEvent>
#include <QtGui/QFontMetrics>
#include <QtGui/QAction>
#include <QtGui/QPixmap>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>
#include <QtWidgets/QStyle>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>

#include <algorithm>
#include <cmath>
#include <functional>

namespace fw {

const QString ToolbarFlexibleSpaceItemIdentifier = QStringLiteral("ToolbarFlexibleSpaceItem");

namespace {
// The width a bar's button takes to draw the label whole under the picture: a narrower one cuts
// the label's middle out ("Room…ider").
double wholeLabelWidth(const QString& label, const QImage& image)
{
    // Measured on a throwaway button set up like the bar's own, so the style's padding and icon
    // size count towards the result.
    QToolButton probe;
    probe.setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    probe.setAutoRaise(true);
    const int icon = probe.style()->pixelMetric(QStyle::PM_ToolBarIconSize);
    probe.setIconSize(QSize(icon, icon));
    probe.setText(label);
    if (!image.isNull())
        probe.setIcon(QIcon(QPixmap::fromImage(image)));
    return probe.sizeHint().width();
}
}  // namespace

FW_DEFINE_CLASS(ToolbarItem, Object, fw::NotArchivable)
// Sub-items chosen from a menu arrive by the menu's target-action, the entry's tag naming the sub-item.
FW_DEFINE_CLASS_WITH(ToolbarItemGroup, ToolbarItem, fw::NotArchivable, [](Class& c) {
    c.addMethod("performSubitem:", [](Object* o, const Arguments& a) {
        // The sender is cast to the interface that carries the tag, so a menu item works as well
        // as a toolbar item. Without such a sender the method answers false.
        auto* sender = a.empty() ? nullptr : dynamic_cast<UserInterfaceItem*>(a[0].toObject());
        return Value(sender && static_cast<ToolbarItemGroup*>(o)->performSubitem(sender->tag()));
    });
})
FW_DEFINE_CLASS(Toolbar, Object, fw::NotArchivable)

ToolbarItem::~ToolbarItem()
{
    // The QAction is created without a parent, so the item owns it. Its trigger handler captures
    // this item, and the two must go together.
    delete qaction_;
}

Ref<ToolbarItem> ToolbarItem::itemWithItemIdentifier(const QString& identifier)
{
    auto item = make<ToolbarItem>();
    item->identifier_ = identifier;
    return item;
}

Ref<ToolbarItemGroup> ToolbarItemGroup::groupWithItemIdentifier(const QString& identifier)
{
    auto group = make<ToolbarItemGroup>();
    group->_setIdentifier(identifier);
    return group;
}

bool ToolbarItemGroup::performSubitem(qint64 index)
{
    // The index arrives as a menu entry's tag, so it is checked before it is used on the vector.
    if (index < 0 || index >= qint64(subitems_.size()))
        return false;
    if (ToolbarItem* sub = subitems_[size_t(index)].get(); !sub->action().isNull())
        return sub->performAction();
    // A sub-item without an action relies on the group's view being a segmented control. The
    // segment count is checked separately, since nothing ties it to the number of sub-items.
    auto* segments = dynamic_cast<SegmentedControl*>(view());
    if (!segments || index >= segments->segmentCount())
        return false;
    segments->performClickOnSegment(index);
    return true;
}

void ToolbarItem::setLabel(const QString& s)
{
    label_ = s;
    _sync();
    // A button already in the bar takes the new label's width.
    if (qaction_ && !view_ && minSize_.width > 0) {
        // The fixed width was set when the button was added, so new text alone would not change
        // it. Overflow is laid out afterwards because a wider button can push later items out of
        // the bar.
        for (QObject* o : qaction_->associatedObjects())
            if (auto* button = qobject_cast<QToolButton*>(o))
                button->setFixedWidth(int(std::ceil(widthInToolbar())));
        if (toolbar_)
            toolbar_->_layoutOverflow();
    }
}
void ToolbarItem::setToolTip(const QString& s) { toolTip_ = s; _sync(); }
void ToolbarItem::setImage(const QImage& img) { image_ = img; _sync(); }
void ToolbarItem::setEnabled(bool on) { enabled_ = on; _sync(); }

void ToolbarItem::setMenuFormRepresentation(const Ref<MenuItem>& item) { menuForm_ = item; }

double ToolbarItem::widthInToolbar() const
{
    // A flexible space counts as nothing here, so it never pushes an item into the overflow menu.
    if (identifier_ == ToolbarFlexibleSpaceItemIdentifier)
        return 0;
    if (view_)
        return std::ceil(view_->frame().size.width);
    // At least its size, wider where its label needs it (measured once per label: the bar asks at
    // every resize).
    if (minSize_.width > 0) {
        // Just the presence of an image is part of the cache key, not its size, since the probe
        // draws every image at the style's icon size. The initial width of -1 forces the first
        // measurement.
        if (measuredWidth_ < 0 || measuredLabel_ != label_ || measuredWithImage_ != !image_.isNull()) {
            measuredLabel_ = label_;
            measuredWithImage_ = !image_.isNull();
            measuredWidth_ = std::ceil(wholeLabelWidth(label_, image_));
        }
        return std::max(minSize_.width, measuredWidth_);
    }
    // A plain button: its label or image, whichever is wider.
    const QFontMetrics metrics(QApplication::font());
    // The 12 is added to label and image alike, and 48 is the floor. A label 30 wide with an image
    // 24 wide gives 42 and 36, so the result is 48; a label 70 wide without an image gives 82.
    return std::max<double>({48.0, double(metrics.horizontalAdvance(label_)) + 12, double(image_.width()) + 12});
}

void ToolbarItem::validate()
{
    // Items without an action keep whatever enabled state they were given by hand.
    if (view_ || !autovalidates_ || action_.isNull())
        return;
    // An explicit target that does not respond to the action leaves the item disabled. The
    // application's search for a target is used just when the item has none of its own, so it
    // never stands in for an unsuitable one.
    Object* t = target();
    if (t && !t->respondsToSelector(action_))
        t = nullptr;
    if (!target())
        t = Application::sharedApplication()->targetForAction(action_);
    setEnabled(t && Responder::validateItemForTarget(t, this));
}

bool ToolbarItem::performAction()
{
    if (!enabled_ || action_.isNull())
        return false;
    // The action may take this item out of its toolbar and drop the last other reference, so one
    // is held until sendAction returns.
    Ref<ToolbarItem> keep(this);
    return Application::sharedApplication()->sendAction(action_, target(), this);
}

QAction* ToolbarItem::_action()
{
    if (!qaction_) {
        qaction_ = new QAction();
        QObject::connect(qaction_, &QAction::triggered, qaction_, [this](bool) { performAction(); });
        // Setters called before this point found no QAction to update, so the stored values are
        // all pushed now.
        _sync();
    }
    return qaction_;
}

void ToolbarItem::_sync()
{
    // Before the bar asks for the QAction there is nothing to update; the fields hold the state
    // until then.
    if (!qaction_)
        return;
    qaction_->setText(label_);
    qaction_->setToolTip(toolTip_.isEmpty() ? label_ : toolTip_);
    qaction_->setEnabled(enabled_);
    if (!image_.isNull())
        qaction_->setIcon(QIcon(QPixmap::fromImage(image_)));
    // The item is checkable just while selected, so a click on another item does not leave it
    // checked by itself. Selection is compared by identifier, and an item with an empty one cannot
    // be selected.
    const bool selected = toolbar_ && !identifier_.isEmpty() && toolbar_->selectedItemIdentifier() == identifier_;
    qaction_->setCheckable(selected);
    qaction_->setChecked(selected);
}

Toolbar::~Toolbar()
{
    // The sheet's completion handler acts only if its weak reference to the toolbar still locks,
    // so the window is also ordered out directly here.
    if (palette_) {
        if (Window* parent = palette_->sheetParent())
            parent->endSheet(palette_.get(), 0);
        palette_->orderOut(nullptr);
    }
    for (auto& i : items_) {
        // Items hold a plain pointer to their toolbar and can be referenced from elsewhere, so it
        // is cleared before the toolbar goes.
        i->_setToolbar(nullptr);
        // An item's view may outlive the bar: its widget is not the bar's to delete.
        if (View* v = i->view(); v && v->widget() && bar_ && bar_->isAncestorOf(v->widget()))
            v->widget()->setParent(nullptr);
    }
    // The QPointer is null if a Qt parent has already deleted the bar, and deleting null does
    // nothing. The event filter is a child of the bar and goes with it, so its toolbar pointer
    // does not outlast the toolbar.
    delete bar_.data();
}

Ref<Toolbar> Toolbar::toolbarWithIdentifier(const QString& identifier)
{
    auto t = make<Toolbar>();
    t->identifier_ = identifier;
    return t;
}

void Toolbar::insertItem(const Ref<ToolbarItem>& item, qint64 atIndex)
{
    if (!item)
        return;
    // Out-of-range positions are pulled in: with three items, -1 inserts at the front and 9
    // appends.
    atIndex = std::clamp<qint64>(atIndex, 0, qint64(items_.size()));
    items_.insert(items_.begin() + atIndex, item);
    item->_setToolbar(this);
    _rebuild();
}

void Toolbar::removeItemAtIndex(qint64 index)
{
    if (index < 0 || index >= qint64(items_.size()))
        return;
    // Detached before the erase, which may release the last reference to the item.
    items_[size_t(index)]->_setToolbar(nullptr);
    items_.erase(items_.begin() + index);
    _rebuild();
}

void Toolbar::setVisible(bool on)
{
    visible_ = on;
    if (bar_)
        bar_->setVisible(on);
}

void Toolbar::setSelectedItemIdentifier(const QString& identifier)
{
    selected_ = identifier;
    // Every item is synced, so the one selected before loses its check as the new one gains it.
    for (auto& i : items_)
        i->_sync();
}

void Toolbar::validateVisibleItems()
{
    for (auto& i : items_)
        i->validate();
}

namespace {
// Lays the bar out again whenever its width changes.
class OverflowWatcher : public QObject {
public:
    OverflowWatcher(Toolbar* toolbar, QObject* parent) : QObject(parent), toolbar_(toolbar) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize || event->type() == QEvent::Show)
            toolbar_->_layoutOverflow();
        // The event is passed on, so the bar still handles its own resize and show.
        return QObject::eventFilter(watched, event);
    }

private:
    Toolbar* toolbar_;
};
}  // namespace

QWidget* Toolbar::_widget()
{
    if (!bar_) {
        bar_ = new QToolBar();
        bar_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        // Installed before the bar is filled, so layout requests can arrive during _rebuild;
        // _layoutOverflow ignores them while the action list is incomplete.
        bar_->installEventFilter(new OverflowWatcher(this, bar_));
        _rebuild();
    }
    return bar_;
}

std::vector<ToolbarItem*> Toolbar::overflowItems(double width) const
{
    // Counts how many items fit from the first one on, stopping at the first that does not, even
    // if a later, narrower one would. Spacing is added after each item that has a width, so it
    // matters just when another follows.
    const auto fits = [&](double room) {
        size_t n = 0;
        double used = 0;
        for (const auto& i : items_) {
            const double w = i->widthInToolbar();
            if (used + w > room)
                break;
            used += w + (w > 0 ? ItemSpacing : 0);
            ++n;
        }
        return n;
    };
    size_t shown = fits(width);
    // The overflow button takes room only when it is needed, hence the second pass. Three items of
    // 60 need 196 with spacing, so a width of 200 shows them all. At 130 two fit at first (128),
    // but the second pass has 102 left and shows one.
    if (shown < items_.size())
        shown = fits(width - OverflowButtonWidth);
    std::vector<ToolbarItem*> rest;
    // Flexible spaces past the cut are left out, as they have nothing to offer in a menu.
    for (size_t k = shown; k < items_.size(); ++k)
        if (items_[k]->itemIdentifier() != ToolbarFlexibleSpaceItemIdentifier)
            rest.push_back(items_[k].get());
    return rest;
}

std::vector<ToolbarItem*> Toolbar::overflowItems() const
{
    // A bar that does not exist or has no width yet reports no overflow rather than all of its
    // items.
    return bar_ && bar_->width() > 0 ? overflowItems(double(bar_->width())) : std::vector<ToolbarItem*>();
}

Ref<Menu> Toolbar::overflowMenu(double width) const
{
    Ref<Menu> menu = Menu::menuWithTitle(QString());
    for (ToolbarItem* item : overflowItems(width)) {
        // The item's own menu form wins over everything else, even for a group.
        if (MenuItem* form = item->menuFormRepresentation()) {
            menu->addItem(Ref<MenuItem>(form));
            continue;
        }
        if (auto* group = dynamic_cast<ToolbarItemGroup*>(item); group && !group->subitems().empty()) {
            Ref<MenuItem> entry = MenuItem::itemWithTitle(group->label(), Selector());
            Ref<Menu> choices = Menu::menuWithTitle(group->label());
            for (size_t k = 0; k < group->subitems().size(); ++k) {
                // The tag is the sub-item's index and the target is the group, which is what
                // performSubitem expects. These entries get their effect from the group, so it
                // decides between the sub-item's action and a segment click.
                Ref<MenuItem> choice = MenuItem::itemWithTitle(group->subitems()[k]->label(), Selector("performSubitem:"));
                choice->setTarget(group);
                choice->setTag(qint64(k));
                choices->addItem(choice);
            }
            entry->setSubmenu(choices);
            menu->addItem(entry);
            continue;
        }
        Ref<MenuItem> entry = MenuItem::itemWithTitle(item->label(), item->action());
        entry->setTarget(item->target());
        // Validation skips items with a view, so their enabled flag is not consulted here.
        entry->setEnabled(item->view() != nullptr || item->isEnabled());
        menu->addItem(entry);
    }
    return menu;
}

// Without a bar the width is 0, so once one item has a width, the menu lists every item but the
// flexible spaces.
Ref<Menu> Toolbar::overflowMenu() const { return overflowMenu(bar_ ? double(bar_->width()) : 0); }

void Toolbar::_layoutOverflow()
{
    // barActions_ is matched to items_ by position, so nothing is laid out while the two differ in
    // length, as they do partway through _rebuild.
    if (!bar_ || barActions_.size() != items_.size())
        return;
    const std::vector<ToolbarItem*> rest = overflowItems(double(bar_->width()));
    for (size_t k = 0; k < items_.size(); ++k) {
        const bool hidden = std::find(rest.begin(), rest.end(), items_[k].get()) != rest.end();
        // Null for an item that put nothing into the bar.
        if (barActions_[k])
            barActions_[k]->setVisible(!hidden);
    }
    if (overflowAction_)
        overflowAction_->setVisible(!rest.empty());
}

void Toolbar::_rebuild()
{
    if (!bar_)
        return;
    // Clearing deletes the holders the toolbar owns; the views' own widgets leave them first.
    for (auto& i : items_)
        if (View* v = i->view(); v && v->widget() && v->widget()->parentWidget() &&
                                 v->widget()->parentWidget()->property("fwToolbarHolder").toBool())
            v->widget()->setParent(nullptr);
    // The action pointers are borrowed from the bar, so they are dropped together with its
    // contents.
    bar_->clear();
    barActions_.clear();
    overflowAction_ = nullptr;
    for (auto& i : items_) {
        // Comparing the count before and after shows whether this item added an action. A view
        // without a widget adds none and gets a null entry, which keeps barActions_ in step with
        // items_.
        const size_t before = bar_->actions().size();
        if (i->itemIdentifier() == ToolbarFlexibleSpaceItemIdentifier) {
            auto* spacer = new QWidget;
            spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
            spacer->setProperty("fwToolbarFlexibleSpace", true);
            bar_->addWidget(spacer);
        } else if (View* v = i->view()) {
            if (QWidget* w = v->widget()) {
                auto* holder = new QWidget;
                holder->setProperty("fwToolbarHolder", true);
                const Size size = v->frame().size;
                // Rounded up like widthInToolbar, so a view 99.2 wide takes 100 in both the bar
                // and the overflow sum.
                holder->setFixedSize(int(std::ceil(size.width)), int(std::ceil(size.height)));
                w->setParent(holder);
                w->move(0, 0);
                // Changing a widget's parent hides it in Qt, so it has to be shown again.
                w->show();
                holder->setToolTip(i->toolTip());
                bar_->addWidget(holder);
            }
        } else {
            bar_->addAction(i->_action());
            // The bar gives the item the width the overflow reckons with.
            if (QWidget* button = bar_->widgetForAction(i->_action()); button && i->minSize().width > 0)
                button->setFixedWidth(int(std::ceil(i->widthInToolbar())));
        }
        // A widget added to the bar also gets an action, so the last action stands for this item
        // whichever branch ran.
        barActions_.push_back(size_t(bar_->actions().size()) > before ? bar_->actions().back() : nullptr);
    }
    // The overflow button: the items that do not fit, as a menu made when it opens.
    auto* button = new QToolButton;
    button->setText(QStringLiteral("»"));
    button->setProperty("fwToolbarOverflow", true);
    button->setPopupMode(QToolButton::InstantPopup);
    auto* popup = new QMenu(button);
    button->setMenu(popup);
    // Filled anew on each opening, so it reflects the current width, labels and enabled states.
    QObject::connect(popup, &QMenu::aboutToShow, popup, [this, popup] {
        popup->clear();
        Ref<Menu> menu = overflowMenu();
        // A std::function so that it can call itself for submenus. Capturing itself by reference
        // is fine because it is used only inside this handler.
        const std::function<void(QMenu*, Menu*)> fill = [&fill](QMenu* into, Menu* from) {
            for (qint64 k = 0; k < from->numberOfItems(); ++k) {
                Ref<MenuItem> entry(from->itemAtIndex(k));
                if (Menu* sub = entry->submenu()) {
                    fill(into->addMenu(entry->title()), sub);
                    continue;
                }
                QAction* action = into->addAction(entry->title());
                action->setEnabled(entry->isEnabled());
                // The handler holds a reference to the entry, since the menu it came from is
                // released when aboutToShow has been handled, before anything is chosen.
                QObject::connect(action, &QAction::triggered, action, [entry] {
                    Application::sharedApplication()->sendAction(entry->action(), entry->target(), entry.get());
                });
            }
        };
        fill(popup, menu.get());
    });
    overflowAction_ = bar_->addWidget(button);
    // The new buttons start out visible, so the overflow has to be worked out again even if the
    // width is unchanged.
    _layoutOverflow();
}

}  // namespace fw

namespace fw {

// The palette's buttons send their action here; it runs what the palette gave it.
class ToolbarPaletteTarget : public Object {
    FW_OBJECT(ToolbarPaletteTarget, Object)
public:
    std::function<void(Object* sender)> run;
};

namespace {
void setupPaletteTarget(Class& c)
{
    c.addMethod("paletteAction:", [](Object* o, const Arguments& a) {
        auto* self = static_cast<ToolbarPaletteTarget*>(o);
        if (self->run)
            self->run(a.empty() ? nullptr : a[0].toObject());
        return Value();
    });
}

Ref<ToolbarPaletteTarget> paletteTarget(Button* button, std::function<void(Object*)> run)
{
    // The caller stores the returned reference in paletteTargets_, which keeps the target alive
    // while the palette is open.
    auto target = make<ToolbarPaletteTarget>();
    target->run = std::move(run);
    button->setTarget(target.get());
    button->setAction(Selector("paletteAction:"));
    return target;
}
}  // namespace

FW_DEFINE_CLASS_WITH(ToolbarPaletteTarget, Object, fw::NotArchivable, setupPaletteTarget)

bool Toolbar::isItemShown(const QString& identifier) const
{
    return std::any_of(items_.begin(), items_.end(), [&](const Ref<ToolbarItem>& i) { return i->itemIdentifier() == identifier; });
}

void Toolbar::setItemShown(const QString& identifier, bool shown)
{
    // Asking for the state the bar already has does nothing, so a repeated request adds no second
    // item.
    if (!delegate_ || shown == isItemShown(identifier))
        return;
    if (!shown) {
        for (size_t k = 0; k < items_.size(); ++k)
            if (items_[k]->itemIdentifier() == identifier) {
                removeItemAtIndex(qint64(k));
                // Removal shifts the later indexes, so the loop ends here; one call takes out just
                // the first match.
                break;
            }
        _syncPalette();
        return;
    }
    Ref<ToolbarItem> item = delegate_->toolbarItemForItemIdentifier(this, identifier);
    if (!item)
        return;
    // After the last shown item that comes before it in the allowed order.
    const QStringList allowed = delegate_->toolbarAllowedItemIdentifiers(this);
    const qsizetype rank = allowed.indexOf(identifier);
    qint64 at = 0;
    for (size_t k = 0; k < items_.size(); ++k) {
        const qsizetype r = allowed.indexOf(items_[k]->itemIdentifier());
        // A flexible space also moves the position past itself, though it is not ranked. With A,
        // B, C allowed and A, C shown, B has rank 1: A moves the position to 1, C ends the search,
        // and B goes between them.
        if (items_[k]->itemIdentifier() == ToolbarFlexibleSpaceItemIdentifier || (r >= 0 && r < rank))
            at = qint64(k) + 1;
        else if (r > rank)
            break;
    }
    insertItem(item, at);
    _syncPalette();
}

void Toolbar::useDefaultItems()
{
    if (!delegate_)
        return;
    // The list is changed directly instead of through insertItem, so the bar is rebuilt once and
    // not for every item.
    for (auto& i : items_)
        i->_setToolbar(nullptr);
    items_.clear();
    for (const QString& identifier : delegate_->toolbarDefaultItemIdentifiers(this))
        if (Ref<ToolbarItem> item = delegate_->toolbarItemForItemIdentifier(this, identifier)) {
            items_.push_back(item);
            item->_setToolbar(this);
        }
    _rebuild();
    _syncPalette();
}

void Toolbar::_syncPalette()
{
    // The box list is empty while no palette is open, so callers need not check.
    for (auto& [identifier, box] : paletteBoxes_)
        box->setState(isItemShown(identifier) ? OnState : OffState);
}

void Toolbar::runCustomizationPalette(Window* window)
{
    // palette_ also marks the palette as open, so a second request is ignored until the sheet
    // ends.
    if (!delegate_ || !window || palette_)
        return;
    QStringList identifiers = delegate_->toolbarAllowedItemIdentifiers(this);
    identifiers.removeAll(ToolbarFlexibleSpaceItemIdentifier);
    const double rowHeight = 26, width = 320;
    // Rows go down by 26 from the top, and the last one lands at y 50 whatever their number, clear
    // of the buttons, which span 15 to 45. Three rows give a height of 148 and sit at 102, 76 and
    // 50.
    const double height = 70 + rowHeight * double(identifiers.size());
    palette_ = Window::create(Rect(0, 0, width, height), WindowStyleTitled);
    paletteBoxes_.clear();
    paletteTargets_.clear();
    // The toolbar owns the targets and they own these handlers, so a strong reference here would
    // form a cycle.
    WeakRef<Toolbar> weak(this);
    double y = height - 20 - rowHeight;
    for (const QString& identifier : identifiers) {
        // Made only to read its palette label; it is not put into the bar. The identifier serves
        // as title when there is no item or no label.
        Ref<ToolbarItem> sample = delegate_->toolbarItemForItemIdentifier(this, identifier);
        const QString title = sample && !sample->paletteLabel().isEmpty() ? sample->paletteLabel() : identifier;
        Ref<Button> box = Button::buttonWithTitle(title, Rect(20, y, width - 40, 22), ButtonType::Switch);
        paletteTargets_.push_back(paletteTarget(box.get(), [weak, identifier](Object* sender) {
            auto* b = dynamic_cast<Button*>(sender);
            if (const Ref<Toolbar> self = weak.lock(); self && b)
                self->setItemShown(identifier, b->state() == OnState);
        }));
        palette_->contentView()->addSubview(box);
        paletteBoxes_.emplace_back(identifier, box);
        y -= rowHeight;
    }
    Ref<Button> defaults = Button::buttonWithTitle(QStringLiteral("Use Default Set"), Rect(20, 15, 150, 30));
    paletteTargets_.push_back(paletteTarget(defaults.get(), [weak](Object*) {
        if (const Ref<Toolbar> self = weak.lock())
            self->useDefaultItems();
    }));
    palette_->contentView()->addSubview(defaults);
    Ref<Button> done = Button::buttonWithTitle(QStringLiteral("Done"), Rect(width - 120, 15, 100, 30));
    WeakRef<Window> weakWindow(window);
    paletteTargets_.push_back(paletteTarget(done.get(), [weak, weakWindow](Object*) {
        const Ref<Toolbar> self = weak.lock();
        if (const Ref<Window> w = weakWindow.lock(); self && w && self->palette_)
            w->endSheet(self->palette_.get(), 1);
    }));
    palette_->contentView()->addSubview(done);
    palette_->setDefaultButton(done.get());
    _syncPalette();
    window->beginSheet(palette_.get(), [weak](int) {
        if (const Ref<Toolbar> self = weak.lock()) {
            if (self->palette_)
                self->palette_->orderOut(nullptr);
            // Clearing this lets the palette be opened again; the boxes and targets belong to the
            // closed window and go with it.
            self->palette_ = nullptr;
            self->paletteBoxes_.clear();
            self->paletteTargets_.clear();
        }
    });
}

}  // namespace fw

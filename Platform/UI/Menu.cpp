/*
 * Keeps an ordered list of menu items and mirrors it into a QMenu, which is built the first time
 * it is asked for. Changes to the list end in _sync, which refills the QMenu if there is one. When
 * the QMenu is about to show, it posts a notification, lets update enable or disable the items,
 * and refills. Key events take another path: performKeyEquivalent validates and searches items and
 * submenus without needing a QMenu. Items and submenus point back to their menu through plain
 * pointers, so ~Menu has to clear them.
 */
#include "Platform/UI/Menu.h"

#include "Platform/Core/NotificationCenter.h"
#include "Platform/Core/RunLoop.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/View.h"
#include "Platform/UI/Window.h"

#include <QtGui/QAction>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>

namespace fw {

const QString MenuDidBeginTrackingNotification = QStringLiteral("MenuDidBeginTrackingNotification");

FW_DEFINE_CLASS(Menu, Object, fw::NotArchivable)

Menu::~Menu()
{
    // Items and submenus are reference counted and may outlive this menu, so their back pointers
    // are cleared here or they would dangle.
    for (auto& item : items_) {
        item->_setMenu(nullptr);
        if (item->submenu())
            item->submenu()->_setSupermenu(nullptr);
    }
    delete qmenu_;
}

Ref<Menu> Menu::menuWithTitle(const QString& title)
{
    auto m = make<Menu>();
    m->title_ = title;
    return m;
}

void Menu::setTitle(const QString& t)
{
    title_ = t;
    if (qmenu_)
        qmenu_->setTitle(t);
}

MenuItem* Menu::itemAtIndex(qint64 i) const
{
    return i >= 0 && i < qint64(items_.size()) ? items_[size_t(i)].get() : nullptr;
}

MenuItem* Menu::itemWithTitle(const QString& title) const
{
    for (auto& item : items_)
        if (item->title() == title)
            return item.get();
    return nullptr;
}

MenuItem* Menu::itemWithTag(qint64 tag) const
{
    const qint64 i = indexOfItemWithTag(tag);
    return i >= 0 ? items_[size_t(i)].get() : nullptr;
}

qint64 Menu::indexOfItem(const MenuItem* item) const
{
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i].get() == item)
            return qint64(i);
    return -1;
}

qint64 Menu::indexOfItemWithTag(qint64 tag) const
{
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i]->tag() == tag)
            return qint64(i);
    return -1;
}

qint64 Menu::indexOfItemWithRepresentedObject(const Value& v) const
{
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i]->representedObject() == v)
            return qint64(i);
    return -1;
}

void Menu::addItem(const Ref<MenuItem>& item)
{
    insertItem(item, qint64(items_.size()));
}

void Menu::insertItem(const Ref<MenuItem>& item, qint64 atIndex)
{
    if (!item)
        return;
    // Leaving the old menu comes first: its removal sets the item's menu pointer to null, which
    // would wipe out the one set below.
    if (item->menu() && item->menu() != this)
        item->menu()->removeItem(item.get());
    // With three items, index 10 becomes 3 (append) and -1 becomes 0.
    atIndex = std::clamp<qint64>(atIndex, 0, qint64(items_.size()));
    items_.insert(items_.begin() + atIndex, item);
    item->_setMenu(this);
    if (item->submenu())
        item->submenu()->_setSupermenu(this);
    _sync();
}

Ref<MenuItem> Menu::addItemWithTitle(const QString& title, Selector action, const QString& keyEquivalent)
{
    auto item = MenuItem::itemWithTitle(title, action, keyEquivalent);
    addItem(item);
    return item;
}

void Menu::removeItem(MenuItem* item)
{
    const qint64 i = indexOfItem(item);
    if (i >= 0)
        removeItemAtIndex(i);
}

void Menu::removeItemAtIndex(qint64 i)
{
    if (i < 0 || i >= qint64(items_.size()))
        return;
    // The pointer is cleared before the erase, which may drop the last reference to the item.
    items_[size_t(i)]->_setMenu(nullptr);
    items_.erase(items_.begin() + i);
    _sync();
}

void Menu::removeAllItems()
{
    for (auto& item : items_)
        item->_setMenu(nullptr);
    items_.clear();
    _sync();
}

void Menu::setSubmenu(const Ref<Menu>& submenu, MenuItem* forItem)
{
    if (forItem)
        forItem->setSubmenu(submenu);
}

void Menu::update()
{
    // Holds the menu through the handler and the validation calls, which may release the last
    // outside reference.
    Ref<Menu> keep(this);
    if (needsUpdate_)
        needsUpdate_(this);
    if (!autoenables_)
        return;
    Application* app = Application::sharedApplication();
    for (auto& item : items_) {
        if (item->isSeparatorItem())
            continue;
        if (item->action().isNull()) {
            item->setEnabled(item->hasSubmenu());
            continue;
        }
        Object* target = item->target();
        if (target && !target->respondsToSelector(item->action()))
            target = nullptr;
        // The responder chain is asked only when the item names no target. An explicit target that
        // does not take the action leaves target null, so the item is disabled even if another
        // responder would take it.
        if (!item->target())
            target = app->targetForAction(item->action());
        item->setEnabled(target && Responder::validateItemForTarget(target, item.get()));
    }
}

bool Menu::performKeyEquivalent(Event* e)
{
    // Validation runs first because the search below trusts isEnabled. Submenus validate
    // themselves when the search enters them.
    update();
    for (auto& item : items_) {
        if (item->isHidden())
            continue;
        // A submenu is searched before its own item, and a hidden item hides its submenu from the
        // search too. The first match ends it.
        if (item->submenu() && item->submenu()->performKeyEquivalent(e))
            return true;
        if (item->isEnabled() && item->matchesKeyEquivalent(e)) {
            item->performAction();
            return true;
        }
    }
    return false;
}

QMenu* Menu::_qmenu()
{
    if (!qmenu_) {
        qmenu_ = new QMenu();
        qmenu_->setTitle(title_);
        QObject::connect(qmenu_, &QMenu::aboutToShow, qmenu_, [this] {
            NotificationCenter::defaultCenter().postNotification(MenuDidBeginTrackingNotification, this);
            update();
            _sync();
        });
        _sync();
    }
    return qmenu_;
}

void Menu::_sync()
{
    if (!qmenu_)
        return;
    // The actions were created without a parent, so clear only detaches them; each MenuItem still
    // owns its action and it can be added again.
    qmenu_->clear();
    for (auto& item : items_)
        qmenu_->addAction(item->_action());
}

// A menu bar title with its mnemonic (Alt and the letter open the menu): the first letter of the
// title that no earlier menu of the bar took. A "&" of the title itself is shown as written.
static QString withMnemonic(const QString& title, QString& taken)
{
    QString text = title;
    // Doubling must come before the mnemonic is inserted, or its marker would be doubled as well:
    // "A&B" becomes "A&&B", then "&A&&B".
    text.replace(QLatin1Char('&'), QLatin1String("&&"));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i).toLower();
        if (!c.isLetterOrNumber() || taken.contains(c))
            continue;
        // For "File", "Format", "Find" in this order the results are "&File", "F&ormat", "F&ind",
        // and taken grows from "f" to "fo" to "foi". A title whose letters are all taken gets no
        // mnemonic.
        taken.append(c);
        text.insert(i, QLatin1Char('&'));
        break;
    }
    return text;
}

void Menu::_fillMenuBar(QMenuBar* bar)
{
    bar->clear();
    QString taken;
    for (auto& item : items_)
        if (item->submenu()) {
            // The item's title wins over the submenu's own. Items without a submenu do not appear
            // in the bar.
            QMenu* m = item->submenu()->_qmenu();
            m->setTitle(withMnemonic(item->title().isEmpty() ? item->submenu()->title() : item->title(), taken));
            bar->addMenu(m);
        }
}

void Menu::popUpContextMenu(Menu* menu, Event* e, View* view)
{
    if (!menu || !view)
        return;
    menu->update();
    QMenu* q = menu->_qmenu();
    menu->_sync();
    QPoint global;
    if (Window* w = view->window(); w && e)
        global = Screen::toQtGlobal(w->convertPointToScreen(e->locationInWindow())).toPoint();
    // While the menu is open the run loop tracks.
    RunLoop::main().pushMode(EventTrackingRunLoopMode);
    // Each popup pushes one mode and must pop one. Without the single-shot connection, handlers
    // would add up and the second closing would pop twice. popup returns at once, so the caller
    // has to keep the menu alive while it is open.
    QObject::connect(q, &QMenu::aboutToHide, q, [] { RunLoop::main().popMode(); }, Qt::SingleShotConnection);
    q->popup(global);
}

}  // namespace fw

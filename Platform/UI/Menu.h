#pragma once
// Menus: items validated before they show (the action's target decides whether an item is
// enabled), context menus for views, the main menu bar.

#include "Platform/UI/MenuItem.h"

#include <functional>
#include <vector>

class QMenu;
class QMenuBar;

namespace fw {

class View;

class Menu : public Object {
    FW_OBJECT(Menu, Object)
public:
    Menu() = default;
    ~Menu() override;
    static Ref<Menu> menuWithTitle(const QString& title);

    QString title() const { return title_; }
    void setTitle(const QString& t);
    const std::vector<Ref<MenuItem>>& itemArray() const { return items_; }
    qint64 numberOfItems() const { return qint64(items_.size()); }
    MenuItem* itemAtIndex(qint64 i) const;
    MenuItem* itemWithTitle(const QString& title) const;
    MenuItem* itemWithTag(qint64 tag) const;
    qint64 indexOfItem(const MenuItem* item) const;
    qint64 indexOfItemWithTag(qint64 tag) const;
    qint64 indexOfItemWithRepresentedObject(const Value& v) const;
    void addItem(const Ref<MenuItem>& item);
    void insertItem(const Ref<MenuItem>& item, qint64 atIndex);
    Ref<MenuItem> addItemWithTitle(const QString& title, Selector action, const QString& keyEquivalent);
    void removeItem(MenuItem* item);
    void removeItemAtIndex(qint64 i);
    void removeAllItems();
    void setSubmenu(const Ref<Menu>& submenu, MenuItem* forItem);
    Menu* supermenu() const { return supermenu_; }
    void _setSupermenu(Menu* m) { supermenu_ = m; }

    // Validation: with autoenabling on, an item with an action is enabled when a target takes
    // the action and that target's validation agrees; an item with neither action nor submenu
    // is disabled.
    bool autoenablesItems() const { return autoenables_; }
    void setAutoenablesItems(bool on) { autoenables_ = on; }
    // Runs before validation, whenever the menu is about to show.
    void setNeedsUpdateHandler(std::function<void(Menu*)> fn) { needsUpdate_ = std::move(fn); }
    void update();
    // Finds an enabled item (submenus too) whose key equivalent matches; sends its action.
    bool performKeyEquivalent(Event* e);

    // Shows the menu at the event's location over the view.
    static void popUpContextMenu(Menu* menu, Event* e, View* view);

    QMenu* _qmenu();
    void _sync();
    void _fillMenuBar(QMenuBar* bar);

private:
    QString title_;
    std::vector<Ref<MenuItem>> items_;
    Menu* supermenu_ = nullptr;
    bool autoenables_ = true;
    std::function<void(Menu*)> needsUpdate_;
    QMenu* qmenu_ = nullptr;
};

}  // namespace fw

/*
 * Declares a control whose items live in a menu and whose value is the index of the selected one.
 * Item queries go straight to the menu, while changes made through this class also refresh the
 * combo box. After editing the menu directly, call synchronizeTitleAndSelectedItem:
 * updateControlFromValue notices a changed count, but not a changed title.
 */
#pragma once
// Pop-up buttons: a menu of items (with represented objects and tags), one selected.

#include "Platform/UI/Control.h"
#include "Platform/UI/Menu.h"

#include <functional>

class QComboBox;

namespace fw {

class PopUpButton : public Control {
    FW_OBJECT(PopUpButton, Control)
public:
    PopUpButton() = default;
    static Ref<PopUpButton> popUpButton(const Rect& frame, bool pullsDown = false);

    Menu* menu() const { return menu_.get(); }
    void setMenu(const Ref<Menu>& m);
    bool pullsDown() const { return pullsDown_; }
    void setPullsDown(bool on) { pullsDown_ = on; }

    void addItemWithTitle(const QString& title);
    void addItemsWithTitles(const QStringList& titles);
    void insertItemWithTitle(const QString& title, qint64 atIndex);
    void removeItemAtIndex(qint64 i);
    void removeAllItems();
    qint64 numberOfItems() const { return menu_->numberOfItems(); }
    MenuItem* itemAtIndex(qint64 i) const { return menu_->itemAtIndex(i); }
    MenuItem* itemWithTitle(const QString& t) const { return menu_->itemWithTitle(t); }
    // Null when the menu is empty.
    MenuItem* lastItem() const { return numberOfItems() ? itemAtIndex(numberOfItems() - 1) : nullptr; }
    qint64 indexOfItemWithTag(qint64 tag) const { return menu_->indexOfItemWithTag(tag); }
    qint64 indexOfItemWithRepresentedObject(const Value& v) const { return menu_->indexOfItemWithRepresentedObject(v); }

    void selectItemAtIndex(qint64 i);
    void selectItem(MenuItem* item) { selectItemAtIndex(menu_->indexOfItem(item)); }
    bool selectItemWithTitle(const QString& t);
    bool selectItemWithTag(qint64 tag);
    qint64 indexOfSelectedItem() const { return selected_; }
    // With nothing selected this passes -1 to the menu, and callers test the result for null.
    MenuItem* selectedItem() const { return itemAtIndex(selected_); }
    QString titleOfSelectedItem() const;
    qint64 selectedTag() const;

    // What a user's choice does: the item's own action (when it has one), the selection
    // bindings and the control's action.
    void userSelectedItemAtIndex(qint64 i);

    // The control's general value is the index, not the title or tag; setting one out of range
    // clears the selection.
    Value objectValue() const override { return Value(selected_); }
    void setObjectValue(const Value& v) override { selectItemAtIndex(v.toInt()); }

    // Re-reads the menu's items into the pop-up.
    void synchronizeTitleAndSelectedItem();

    // Runs right before the menu opens (the menu delegate's will-open).
    void setMenuWillOpenHandler(std::function<void()> handler) { menuWillOpen_ = std::move(handler); }
    void menuWillOpen()
    {
        if (menuWillOpen_)
            menuWillOpen_();
    }

protected:
    QWidget* makeControlWidget(QWidget* host) override;
    void updateControlFromValue() override;
    void setValueForBinding(const QString& binding, const Value& v) override;
    Value valueForBinding(const QString& binding) const override;

private:
    QComboBox* _combo() const;
    // Stays non-null: it starts as an empty menu, and setMenu puts an empty one in place of null.
    Ref<Menu> menu_ = Menu::menuWithTitle(QString());
    bool pullsDown_ = false;
    // Index into menu_, or -1 for none; methods that add or remove items have to adjust it.
    qint64 selected_ = -1;
    // True while code changes the combo, so that its signal is not taken for a user's choice.
    bool syncing_ = false;
    std::function<void()> menuWillOpen_;
};

}  // namespace fw

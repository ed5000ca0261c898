/*
 * Declares a container and its items, which refer to each other. The container owns the items
 * through Ref, and an item keeps a plain pointer back, set on insertion and cleared on removal, by
 * which it announces a new label or view. Selecting by index or identifier leads to
 * selectTabViewItem(), where the hooks are called.
 */
#pragma once
// Tab views: a row of tabs over a content area that shows the selected item's view.

#include "Platform/UI/View.h"

#include <functional>

// Declared outside fw, since it names Qt's own class; a pointer member needs no more than this.
class QTabBar;

namespace fw {

class TabView;

// Can be filled in before it joins a tab view; its label and view are picked up on insertion.
class TabViewItem : public Object {
    FW_OBJECT(TabViewItem, Object)
public:
    TabViewItem() = default;
    static Ref<TabViewItem> itemWithIdentifier(const Value& identifier);
    Value identifier() const { return identifier_; }
    void setIdentifier(const Value& v) { identifier_ = v; }
    QString label() const { return label_; }
    void setLabel(const QString& s);
    QString toolTip() const { return toolTip_; }
    // Only stored here; the bar reads it when _syncBar() runs.
    void setToolTip(const QString& s) { toolTip_ = s; }
    View* view() const { return view_.get(); }
    void setView(const Ref<View>& v);
    TabView* tabView() const { return tabView_; }
    // For TabView's use on insertion and removal; it does not put the item into the list.
    void _setTabView(TabView* t) { tabView_ = t; }

private:
    Value identifier_;
    QString label_, toolTip_;
    Ref<View> view_;
    // Not a Ref, because the two would then keep each other alive.
    TabView* tabView_ = nullptr;
};

class TabView : public View {
    FW_OBJECT(TabView, View)
public:
    TabView() = default;
    void initWithFrame(const Rect& frame) override;
    bool isFlipped() const override { return true; }

    void addTabViewItem(const Ref<TabViewItem>& item) { insertTabViewItem(item, numberOfTabViewItems()); }
    void insertTabViewItem(const Ref<TabViewItem>& item, qint64 atIndex);
    void removeTabViewItem(TabViewItem* item);
    qint64 numberOfTabViewItems() const { return qint64(items_.size()); }
    TabViewItem* tabViewItemAtIndex(qint64 i) const;
    qint64 indexOfTabViewItem(const TabViewItem* item) const;
    qint64 indexOfTabViewItemWithIdentifier(const Value& identifier) const;
    const std::vector<Ref<TabViewItem>>& tabViewItems() const { return items_; }

    void selectTabViewItem(TabViewItem* item);
    void selectTabViewItemAtIndex(qint64 i);
    void selectTabViewItemWithIdentifier(const Value& identifier);
    TabViewItem* selectedTabViewItem() const { return selected_; }
    // The area the items' views fill: all of the bounds when the tabs are not drawn.
    Rect contentRect() const;
    bool drawsTabs() const { return drawsTabs_; }
    void setDrawsTabs(bool on);
    void setFrame(const Rect& frame) override;

    // Delegate hooks.
    std::function<bool(TabView*, TabViewItem*)> shouldSelectTabViewItem;
    std::function<void(TabView*, TabViewItem*)> willSelectTabViewItem;
    std::function<void(TabView*, TabViewItem*)> didSelectTabViewItem;

    // Public because TabViewItem calls it.
    void _itemChanged(TabViewItem* item);

private:
    void _syncBar();
    void _layout();
    std::vector<Ref<TabViewItem>> items_;
    // Borrowed from items_, so removing the selected item must clear it; null means no selection.
    TabViewItem* selected_ = nullptr;
    // Null until initWithFrame(); its Qt parent deletes it.
    QTabBar* bar_ = nullptr;
    bool syncing_ = false;
    bool drawsTabs_ = true;
};

}  // namespace fw

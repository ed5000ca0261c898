/*
 * Keeps a list of items, a Qt tab bar and the items' views in step. items_ and selected_ decide:
 * _syncBar() copies them to the bar, and _layout() sizes the bar and the views. A click on a tab
 * goes through the same selectTabViewItem() as a call from the program, so the hooks apply to
 * both. Items report a new label or view through _itemChanged().
 */
#include "Platform/UI/TabView.h"

#include <QtWidgets/QTabBar>

namespace fw {

FW_DEFINE_CLASS(TabViewItem, Object, fw::NotArchivable)
FW_DEFINE_CLASS(TabView, View, fw::NotArchivable)

Ref<TabViewItem> TabViewItem::itemWithIdentifier(const Value& identifier)
{
    auto item = make<TabViewItem>();
    item->identifier_ = identifier;
    return item;
}

void TabViewItem::setLabel(const QString& s)
{
    label_ = s;
    if (tabView_)
        tabView_->_itemChanged(this);
}

void TabViewItem::setView(const Ref<View>& v)
{
    // The old view has to leave while view_ still points to it; after the assignment it could not
    // be found here.
    if (view_ && tabView_)
        view_->removeFromSuperview();
    view_ = v;
    if (tabView_)
        tabView_->_itemChanged(this);
}

void TabView::initWithFrame(const Rect& frame)
{
    // The base goes first, because the bar is made as a child of widget().
    View::initWithFrame(frame);
    bar_ = new QTabBar(widget());
    bar_->setExpanding(false);
    bar_->show();
    QObject::connect(bar_, &QTabBar::currentChanged, bar_, [this](int i) {
        if (syncing_)
            return;
        TabViewItem* before = selected_;
        selectTabViewItemAtIndex(i);
        // A refused selection puts the bar back.
        if (selected_ == before)
            _syncBar();
    });
    _layout();
}

Rect TabView::contentRect() const
{
    // Until the bar exists its height is taken as 24: bounds 300 high then leave 276 for the
    // content. Bounds lower than the bar leave zero, not a negative height.
    const double barH = !drawsTabs_ ? 0 : bar_ ? bar_->sizeHint().height() : 24;
    const Rect b = bounds();
    return Rect(b.origin.x, b.origin.y + barH, b.size.width, std::max(0.0, b.size.height - barH));
}

void TabView::setDrawsTabs(bool on)
{
    drawsTabs_ = on;
    if (bar_)
        bar_->setVisible(on);
    _layout();
}

void TabView::setFrame(const Rect& frame)
{
    // The new frame must be in place before _layout() reads the size from it.
    View::setFrame(frame);
    _layout();
}

void TabView::insertTabViewItem(const Ref<TabViewItem>& item, qint64 atIndex)
{
    if (!item)
        return;
    // With three items, index 10 appends and -1 inserts at the front.
    atIndex = std::clamp<qint64>(atIndex, 0, numberOfTabViewItems());
    items_.insert(items_.begin() + atIndex, item);
    item->_setTabView(this);
    // The view is added hidden here, as its item is not selected yet; selecting it below reveals
    // it.
    _itemChanged(item.get());
    if (!selected_)
        selectTabViewItem(item.get());
    _syncBar();
}

void TabView::removeTabViewItem(TabViewItem* item)
{
    const qint64 i = indexOfTabViewItem(item);
    if (i < 0)
        return;
    // The list may hold the last reference, and the item is still used after the erase.
    Ref<TabViewItem> keep(item);
    if (item->view())
        item->view()->removeFromSuperview();
    items_.erase(items_.begin() + i);
    item->_setTabView(nullptr);
    if (selected_ == item) {
        // Cleared before a successor is chosen, so it never points to the removed item. The item
        // that moved into the same index follows, or the new last one: removing index 2 of three
        // selects index 1.
        selected_ = nullptr;
        if (!items_.empty())
            selectTabViewItemAtIndex(std::min<qint64>(i, numberOfTabViewItems() - 1));
    }
    _syncBar();
}

TabViewItem* TabView::tabViewItemAtIndex(qint64 i) const
{
    return i >= 0 && i < numberOfTabViewItems() ? items_[size_t(i)].get() : nullptr;
}

qint64 TabView::indexOfTabViewItem(const TabViewItem* item) const
{
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i].get() == item)
            return qint64(i);
    return -1;
}

qint64 TabView::indexOfTabViewItemWithIdentifier(const Value& identifier) const
{
    // Among equal identifiers the first item wins.
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i]->identifier() == identifier)
            return qint64(i);
    return -1;
}

void TabView::selectTabViewItem(TabViewItem* item)
{
    // Null, an item of another tab view and the present selection all end here, before any hook
    // runs.
    if (!item || item == selected_ || indexOfTabViewItem(item) < 0)
        return;
    if (shouldSelectTabViewItem && !shouldSelectTabViewItem(this, item))
        return;
    // This hook still sees the old selection; didSelectTabViewItem runs once the views and the bar
    // show the new one.
    if (willSelectTabViewItem)
        willSelectTabViewItem(this, item);
    selected_ = item;
    for (auto& i : items_)
        if (i->view())
            i->view()->setHidden(i.get() != item);
    _layout();
    _syncBar();
    if (didSelectTabViewItem)
        didSelectTabViewItem(this, item);
}

void TabView::selectTabViewItemAtIndex(qint64 i)
{
    // An index out of range becomes null and changes nothing, and so does an unknown identifier,
    // which arrives as -1.
    selectTabViewItem(tabViewItemAtIndex(i));
}

void TabView::selectTabViewItemWithIdentifier(const Value& identifier)
{
    selectTabViewItemAtIndex(indexOfTabViewItemWithIdentifier(identifier));
}

void TabView::_itemChanged(TabViewItem* item)
{
    if (View* v = item->view()) {
        if (v->superview() != this)
            addSubview(Ref<View>(v));
        v->setHidden(item != selected_);
    }
    _layout();
    _syncBar();
}

void TabView::_syncBar()
{
    if (!bar_)
        return;
    // Adding, removing or choosing tabs can emit currentChanged, which must not count as a click.
    syncing_ = true;
    // Tabs are matched to items by position: surplus ones come off the end and the rest are
    // relabelled, wherever an item was inserted or removed.
    while (bar_->count() > int(items_.size()))
        bar_->removeTab(bar_->count() - 1);
    for (size_t i = 0; i < items_.size(); ++i) {
        if (int(i) >= bar_->count())
            bar_->addTab(items_[i]->label());
        bar_->setTabText(int(i), items_[i]->label());
        bar_->setTabToolTip(int(i), items_[i]->toolTip());
    }
    bar_->setCurrentIndex(int(indexOfTabViewItem(selected_)));
    syncing_ = false;
}

void TabView::_layout()
{
    if (bar_)
        bar_->setGeometry(0, 0, widget()->width(), bar_->sizeHint().height());
    // Hidden views are sized too, so a view already fits when it is shown.
    const Rect c = contentRect();
    for (auto& i : items_)
        if (View* v = i->view())
            v->setFrame(c);
}

}  // namespace fw

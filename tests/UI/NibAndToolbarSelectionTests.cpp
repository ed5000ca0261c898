// Interface files by name, and the toolbar's selected item.
#include "Platform/Core/Log.h"
#include "Platform/UI/Menu.h"
#include "Platform/UI/MenuItem.h"
#include "Platform/UI/Nib.h"
#include "Platform/UI/Toolbar.h"
#include "Platform/UI/View.h"

#include <QtCore/QPointer>
#include <QtGui/QAction>
#include <QtWidgets/QWidget>
#include <gtest/gtest.h>

TEST(Nib, LoadsByNameWithOrWithoutTheExtension)
{
    int loads = 0;
    fw::Nib::registerNib("TestSheet.nib", [&](fw::Object* owner, fw::Nib::TopLevelObjects& top) {
        ++loads;
        if (!owner)
            return false;
        top.push_back(fw::View::create(fw::Rect(0, 0, 10, 10)));
        return true;
    });
    auto owner = fw::make<fw::Object>();
    fw::Nib::TopLevelObjects top;
    EXPECT_TRUE(fw::Nib::hasNibNamed("TestSheet"));
    EXPECT_TRUE(fw::Nib::loadNibNamed("TestSheet", owner.get(), &top));
    EXPECT_EQ(top.size(), 1u);
    EXPECT_TRUE(fw::Nib::loadNibNamed("TestSheet.nib", owner.get()));
    EXPECT_FALSE(fw::Nib::loadNibNamed("TestSheet", nullptr, &top));
    EXPECT_EQ(top.size(), 1u);  // a failed load leaves the caller's list alone
    EXPECT_EQ(loads, 3);
    fw::Nib::unregisterNib("TestSheet");
    fw::LogCapture log;
    EXPECT_FALSE(fw::Nib::loadNibNamed("TestSheet", owner.get()));
    EXPECT_TRUE(log.contains("Nib named 'TestSheet' not found"));
}

TEST(Toolbar, SelectedItemIsShownChecked)
{
    auto bar = fw::Toolbar::toolbarWithIdentifier("T");
    auto a = fw::ToolbarItem::itemWithItemIdentifier("a");
    auto b = fw::ToolbarItem::itemWithItemIdentifier("b");
    bar->insertItem(a, 0);
    bar->insertItem(b, 1);
    EXPECT_TRUE(bar->selectedItemIdentifier().isEmpty());
    bar->setSelectedItemIdentifier("b");
    EXPECT_EQ(bar->selectedItemIdentifier(), "b");
    EXPECT_TRUE(b->_action()->isChecked());
    EXPECT_FALSE(a->_action()->isChecked());
    bar->setSelectedItemIdentifier("a");
    EXPECT_TRUE(a->_action()->isChecked());
    EXPECT_FALSE(b->_action()->isChecked());
}

TEST(Toolbar, ItemViewsSurviveLaterInsertionsAndAFlexibleSpaceTakesTheWidth)
{
    auto bar = fw::Toolbar::toolbarWithIdentifier("T");
    QWidget* barWidget = bar->_widget();
    auto view = fw::View::create(fw::Rect(0, 0, 72, 25));
    auto withView = fw::ToolbarItem::itemWithItemIdentifier("zoom");
    withView->setView(view);
    bar->insertItem(withView, 0);
    QPointer<QWidget> widget = view->widget();
    ASSERT_FALSE(widget.isNull());
    for (const QString& id : {fw::ToolbarFlexibleSpaceItemIdentifier, QStringLiteral("share")})
        bar->insertItem(fw::ToolbarItem::itemWithItemIdentifier(id), bar->items().size());
    bar->removeItemAtIndex(2);
    ASSERT_FALSE(widget.isNull()) << "rebuilding the bar deleted an item's view";
    EXPECT_TRUE(barWidget->isAncestorOf(widget));
    EXPECT_EQ(widget->size(), QSize(72, 25));
    int spacers = 0;
    for (QWidget* w : barWidget->findChildren<QWidget*>())
        if (w->property("fwToolbarFlexibleSpace").toBool()) {
            ++spacers;
            EXPECT_EQ(w->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
        }
    EXPECT_EQ(spacers, 1);
    // Taken out, the view keeps its widget.
    bar->removeItemAtIndex(0);
    EXPECT_FALSE(widget.isNull());
    EXPECT_FALSE(barWidget->isAncestorOf(widget));
}

TEST(Toolbar, ItemsThatDoNotFitAreListedInTheOverflowMenu)
{
    auto bar = fw::Toolbar::toolbarWithIdentifier("Overflow");
    const auto withView = [&](const char* id, double width) {
        auto item = fw::ToolbarItem::itemWithItemIdentifier(id);
        item->setLabel(id);
        item->setView(fw::View::create(fw::Rect(0, 0, width, 20)));
        bar->insertItem(item, qint64(bar->items().size()));
        return item;
    };
    withView("a", 100);
    bar->insertItem(fw::ToolbarItem::itemWithItemIdentifier(fw::ToolbarFlexibleSpaceItemIdentifier), 1);
    auto b = withView("b", 100);
    auto c = fw::ToolbarItem::itemWithItemIdentifier("c");
    c->setLabel("c");
    c->setMinSize(fw::Size(80, 32));
    c->setAction(fw::Selector("doC:"));
    bar->insertItem(c, 3);
    auto form = fw::MenuItem::itemWithTitle("Bee…", fw::Selector("doB:"));
    b->setMenuFormRepresentation(form);
    const double gap = fw::Toolbar::ItemSpacing;
    struct Case {
        double width;
        QStringList overflow;
    };
    // a, b and c take 100, 100 and 80 with a gap after each; the flexible space takes nothing.
    for (const Case& k : {Case{300, {}}, Case{100 + gap + 100 + gap + 80, {}}, Case{279, {"c"}},
                          Case{100 + gap + 100 + fw::Toolbar::OverflowButtonWidth - 1, {"b", "c"}}, Case{50, {"a", "b", "c"}}}) {
        QStringList ids;
        for (fw::ToolbarItem* i : bar->overflowItems(k.width))
            ids << i->itemIdentifier();
        EXPECT_EQ(ids, k.overflow) << k.width;
    }
    fw::Ref<fw::Menu> menu = bar->overflowMenu(100 + gap + 100 + fw::Toolbar::OverflowButtonWidth - 1);
    ASSERT_EQ(menu->numberOfItems(), 2);
    EXPECT_EQ(menu->itemAtIndex(0), form.get());  // the item's own menu form
    EXPECT_EQ(menu->itemAtIndex(1)->title(), "c");
    EXPECT_EQ(menu->itemAtIndex(1)->action(), fw::Selector("doC:"));
}

// Interface files by name, and the toolbar's selected item.
#include "Platform/Core/Log.h"
#include "Platform/UI/Nib.h"
#include "Platform/UI/Toolbar.h"
#include "Platform/UI/View.h"

#include <QtGui/QAction>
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

// Storey names in the two conventions, and a floor's level description.
#include "BuildingFixture.h"

#include "Classes/Building/StoreyList.h"

#include "Platform/Core/Bundle.h"

using StoreyTest = BuildingFixture;

// The two conventions agree on the ground floor and differ by one above it: for level 1, index 0
// formats the number 1 and index 1 formats 2.
TEST_F(StoreyTest, ConventionsNameLevelsAboveTheGroundFloorDifferently)
{
    // Without a translation the key itself is the text; "%i" makes the number visible.
    fw::Bundle& bundle = fw::Bundle::mainBundle();
    const QString ground = bundle.localizedString("STR_GROUND_FLOOR");
    const QString format = bundle.localizedString("STR_FLOORS_DESCRIPTION_FORMAT");
    EXPECT_EQ(GetStoreyListForIndex(0)->MakeLevelDescription(0), ground);
    EXPECT_EQ(GetStoreyListForIndex(1)->MakeLevelDescription(0), ground);
    EXPECT_EQ(GetStoreyListForIndex(0)->MakeLevelDescription(1), fw::format(format, 1));
    EXPECT_EQ(GetStoreyListForIndex(1)->MakeLevelDescription(1), fw::format(format, 2));
    // Compared as pointers: 7 yields the very object that 1 yields, and asking twice for 0 gives
    // one shared list, so callers may compare lists by address.
    EXPECT_EQ(GetStoreyListForIndex(7), GetStoreyListForIndex(1));
    EXPECT_EQ(GetStoreyListForIndex(0), GetStoreyListForIndex(0));
}

TEST_F(StoreyTest, ThePreferenceChoosesTheConventionOfEveryCall)
{
    auto& defaults = fw::UserDefaults::standardUserDefaults();
    defaults.setInteger(0, "storeyListIndex");
    // The first list is kept across the change of the preference, which shows that the next call
    // reads the setting again.
    IStoreyList* europe = GetStoreyList();
    defaults.setInteger(7, "storeyListIndex");
    IStoreyList* usa = GetStoreyList();
    EXPECT_NE(europe, usa);
    EXPECT_EQ(usa, GetStoreyListForIndex(1));
    defaults.setInteger(4294967296LL, "storeyListIndex");  // not 0, even when cut to 32 bits
    EXPECT_EQ(GetStoreyList(), usa);
}

TEST_F(StoreyTest, FloorNamesCombineLevelAndCustomName)
{
    auto& defaults = fw::UserDefaults::standardUserDefaults();
    defaults.setInteger(0, "storeyListIndex");
    Floor* second = addFloor();
    EXPECT_EQ(second->levelDescription(), GetStoreyList()->MakeLevelDescription(1));
    // Without a custom name the combined text is the bare level, with no empty brackets after it.
    EXPECT_EQ(second->levelDescriptionAndName(), second->levelDescription());
    second->properties()->setObject("Attic", "name");
    EXPECT_EQ(second->levelDescriptionAndName(), second->levelDescription() + " (Attic)");
    // Nothing is told of the new setting; the same floor simply words its level anew on the next
    // call.
    defaults.setInteger(1, "storeyListIndex");
    EXPECT_EQ(second->levelDescription(), GetStoreyListForIndex(1)->MakeLevelDescription(1));
    fw::LogCapture log;
    // This floor knows its building but was never added to the building's floors, so its level
    // can't be found and the description comes back empty.
    auto stranger = fw::make<Floor>();
    stranger->_floorPreInit(building.get(), nullptr, "x");
    EXPECT_TRUE(stranger->levelDescription().isEmpty());
    EXPECT_TRUE(log.contains("-[Floor levelDescription] - level == NSNotFound"));
}

#include "Classes/Building/StoreyListView.h"

#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/Image.h"

TEST_F(StoreyTest, PreviewDrawsARoundedPanelWithTheFirstNames)
{
    auto image = fw::Image::imageWithPixelSize(120, 120, fw::Size(120, 120));
    auto view = fw::make<StoreyListView_USA>();
    view->setBounds(fw::Rect(0, 0, 120, 120));
    {
        // The view draws into whichever context is on top of the stack, so the push must come
        // before drawRect and be matched by the pop; the pixels are read after finish.
        auto context = fw::GraphicsContext::graphicsContextWithImage(image, true);
        fw::GraphicsContext::pushContext(context);
        view->drawRect(view->bounds());
        fw::GraphicsContext::popContext();
        context->finish();
    }
    // The corner outside the rounded panel stays clear; the panel inside is filled near white.
    EXPECT_LT(image->colorAtPixel(0, 0).alphaComponent(), 0.1);
    // Low and to the right, clear of the band searched for text below, so a letter can't darken
    // this sample.
    const fw::Color inside = image->colorAtPixel(100, 110);
    EXPECT_GT(inside.alphaComponent(), 0.9);
    EXPECT_GT(inside.redComponent(), 0.9);
    // Text was drawn somewhere in the first line's band.
    bool text = false;
    // The panel's red is above 0.9 and text counts from below 0.8, so the background alone can't
    // pass; both loops stop at the first dark pixel.
    for (int x = 16; x < 110 && !text; ++x)
        for (int y = 12; y < 28 && !text; ++y)
            text = image->colorAtPixel(x, y).redComponent() < 0.8;
    EXPECT_TRUE(text);
    fw::LogCapture log;
    // The base view has no index of its own and logs that, naming the class.
    fw::make<StoreyListView>()->doGetStoreyListIndex();
    EXPECT_TRUE(log.contains("has to be overwritten by subclasses! ('StoreyListView')"));
}

// What reflection planes mirror, the render-state stack, window-light wraps and bitmap conversions.
#include "Classes/3D/Resources/AcceptedRoomSet.h"
#include "Classes/3D/Resources/GapLightConfigWrap.h"
#include "Classes/3D/Resources/IBMBehaviour.h"
#include "Classes/3D/Resources/ReflectionBehaviour.h"
#include "Classes/3D/Scene/ObjectNode.h"
#include "Classes/3D/Scene/ObjectNodeReadContext.h"
#include "Platform/Core/Log.h"
#include "Platform/Graphics/BitmapImageRep.h"
#include "Platform/Graphics/Image.h"

#include <gtest/gtest.h>

namespace {

// The type stays public and writable so that a test can change it after a search has already used
// it.
class TypedNode : public ObjectNode {
public:
    explicit TypedNode(int t) : type(t) {}
    int GetType() const override { return type; }
    void Delete() override { delete this; }
    int type;
};

}  // namespace

// Kind 0 retains the floor object it is given, kind 1 takes no hold on it, and an unknown kind
// gives null and a log line.
TEST(ReflectionBehaviourTest, TheKindsByType)
{
    auto floor = fw::make<fw::Object>();
    EXPECT_EQ(floor->retainCount(), 1);
    std::unique_ptr<ReflectionBehaviour> f(ReflectionBehaviour::CreateBehaviour(0, nullptr, floor.get()));
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->IsFloor());
    EXPECT_EQ(f->GetFloor(), floor.get());
    // One count is the test's own reference and the second the behaviour's, which goes when the
    // behaviour is destroyed.
    EXPECT_EQ(floor->retainCount(), 2);
    f.reset();
    EXPECT_EQ(floor->retainCount(), 1);

    std::unique_ptr<ReflectionBehaviour> furniture(ReflectionBehaviour::CreateBehaviour(1, nullptr, floor.get()));
    ASSERT_TRUE(furniture);
    EXPECT_FALSE(furniture->IsFloor());
    EXPECT_EQ(furniture->GetFloor(), nullptr);
    EXPECT_EQ(floor->retainCount(), 1);

    fw::LogCapture log;
    EXPECT_EQ(ReflectionBehaviour::CreateBehaviour(2, nullptr, nullptr), nullptr);
    EXPECT_TRUE(log.contains(QStringLiteral("CreateBehaviour - unhandled case")));
}

// The chain is outer (16), inner (16), group (3), plane (0). Going up from the plane, the search
// passes the group and stops at inner, though outer has the type 16 too.
TEST(ReflectionBehaviourTest, FurnitureFindsItsNearestFurnitureContainerOnce)
{
    auto* outer = new TypedNode(16);
    auto* inner = new TypedNode(16);
    auto* group = new TypedNode(3);
    auto* plane = new TypedNode(0);
    outer->AddSubNode(inner, false);
    inner->AddSubNode(group, false);
    group->AddSubNode(plane, false);
    ReflectionBehaviour_Furniture behaviour(plane);
    ObjectNodeReadContext context(nullptr);
    EXPECT_EQ(behaviour.GetFurnitureContainer(context), inner);
    // A new search would now pass inner and end at outer, so getting inner again shows that the
    // first result was stored.
    inner->type = 5;  // the answer is kept
    EXPECT_EQ(behaviour.GetFurnitureContainer(context), inner);
    // outer was never added to a parent, so this behaviour has no chain of containers to climb and
    // finds none.
    ReflectionBehaviour_Furniture loose(outer->GetParent());
    EXPECT_EQ(loose.GetFurnitureContainer(context), nullptr);
    context.Clear();
    outer->Delete();
}

TEST(AcceptedRoomSetTest, StatesStackAndTheTopOneDecides)
{
    // With no state pushed there is nothing to restrict the rooms, so any id passes.
    AcceptedRoomSet set;
    EXPECT_TRUE(set.IsAccepted(7));
    set.PushState();
    ASSERT_NE(set.Top(), nullptr);
    EXPECT_EQ(set.Top()->count(), 0);
    EXPECT_FALSE(set.Top()->gapUniques);
    EXPECT_TRUE(set.IsAccepted(7));  // an empty list accepts every room
    set.PushState();
    EXPECT_EQ(set.Depth(), 2);
    set.PopState();
    set.PopState();
    EXPECT_EQ(set.Depth(), 0);
    fw::LogCapture log;
    // Popping with nothing on the stack must only log; the push that follows shows that the set
    // can still be used.
    set.PopState();
    EXPECT_TRUE(log.contains(QStringLiteral("PopState - this->state == NULL")));
    set.PushState();  // freed by the destructor
}

TEST(GapLightConfigWrapTest, OwnsItsConfiguration)
{
    auto wrap = fw::make<GapLightConfigWrap>();
    // The wrap takes over this raw pointer, so the test must not delete it.
    auto* config = new GapLightConfig();
    config->roomId = 12;
    wrap->initWithGapLightConfigWrap(config);
    EXPECT_EQ(wrap->gapLightConfig(), config);
    EXPECT_EQ(wrap->gapLightConfig()->roomId, 12);
}

TEST(IBMBehaviourTest, ImagesFromRGBAHaveHalfTheirPixelsAsSize)
{
    // Odd sizes round up: 3 by 1 pixels would halve to 1.5 by 0.5 and gives 2 by 1.
    struct Case {
        int w, h;
        double sw, sh;
    } cases[] = {{100, 50, 50, 25}, {3, 1, 2, 1}};
    for (const Case& c : cases) {
        // The trailing parentheses zero the buffer, so every pixel but the first is fully
        // transparent. Ownership moves into the call, and px is empty afterwards.
        std::unique_ptr<uint8_t[]> px(new uint8_t[size_t(c.w) * c.h * 4]());
        px[3] = 255;  // first pixel opaque black
        auto image = IBMBehaviour::Shared()->ImageFromRGBAData(std::move(px), c.w, c.h, false);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->pixelsWide(), c.w);
        EXPECT_EQ(image->size().width, c.sw);
        EXPECT_EQ(image->size().height, c.sh);
    }
}

TEST(IBMBehaviourTest, FlipReversesTheRows)
{
    std::unique_ptr<uint8_t[]> px(new uint8_t[2 * 2 * 4]());
    // A row is 2 pixels of 4 bytes, so bytes 0 to 7 are row 0. After the flip they are found at y
    // = 1.
    for (int i = 0; i < 8; ++i)
        px[size_t(i)] = 255;  // first row white, second clear
    auto flipped = IBMBehaviour::Shared()->ImageFromRGBAData(std::move(px), 2, 2, true);
    ASSERT_TRUE(flipped);
    EXPECT_EQ(flipped->colorAtPixel(0, 1).alpha, 1.0);
    EXPECT_EQ(flipped->colorAtPixel(0, 0).alpha, 0.0);
    fw::LogCapture log;
    EXPECT_FALSE(IBMBehaviour::Shared()->ImageFromRGBAData(nullptr, 2, 2, false));
    EXPECT_TRUE(log.contains(QStringLiteral("SketchImageFromChars - rep == NULL")));
}

TEST(IBMBehaviourTest, BitmapsAndPNGThroughTIFF)
{
    auto image = fw::Image::imageWithPixelSize(6, 4, fw::Size(6, 4));
    // The marked pixel is in the last column and the last row, so a picture that came back cropped
    // or flipped would fail the check on it.
    image->setColorAtPixel(fw::Color::calibratedRGB(0, 1, 0), 5, 3);
    auto bitmap = IBMBehaviour::Shared()->BitmapFromImage(image.get());
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(bitmap->pixelsWide(), 6);
    const QByteArray png = IBMBehaviour::Shared()->PNGDataFromImage(image.get());
    auto back = fw::Image::imageWithData(png);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->colorAtPixel(5, 3).green, 1.0);
    EXPECT_FALSE(IBMBehaviour::Shared()->BitmapFromFile(QStringLiteral("/nonexistent/picture.png")));
}

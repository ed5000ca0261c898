#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Slider.h"
#include "Platform/UI/TextField.h"
#include "Platform/UI/Window.h"

#include <QtGui/QImage>
#include <QtWidgets/QWidget>
#include <gtest/gtest.h>

using namespace fw;

namespace {

// Fills its bounds' lower-left quarter (in its own coordinates) red, the rest blue; records
// the dirty rects it was asked to draw and whether a context was current.
class Swatch : public View {
    FW_OBJECT(Swatch, View)
public:
    bool flipped = false;
    bool isFlipped() const override { return flipped; }
    void drawRect(const Rect& dirty) override
    {
        GraphicsContext* ctx = GraphicsContext::currentContext();
        hadContext = ctx != nullptr;
        dirtyRects.push_back(dirty);
        if (!ctx)
            return;
        const Rect b = bounds();
        ctx->setFillColor(Color::calibratedRGB(0, 0, 1));
        ctx->fillRect(b);
        ctx->setFillColor(Color::calibratedRGB(1, 0, 0));
        ctx->fillRect(Rect(b.origin.x, b.origin.y, b.size.width / 2, b.size.height / 2));
    }
    bool hadContext = false;
    std::vector<Rect> dirtyRects;
};

}  // namespace

FW_DEFINE_CLASS(Swatch, View, fw::NotArchivable)

static bool isRed(QRgb c) { return qRed(c) > 200 && qGreen(c) < 60 && qBlue(c) < 60; }
static bool isBlue(QRgb c) { return qBlue(c) > 200 && qRed(c) < 60 && qGreen(c) < 60; }

TEST(Drawing, GrabbedWindowShowsViewsAndControlsWhereTheirFramesSay)
{
    auto w = Window::create(Rect(0, 0, 300, 200), WindowStyleTitled);
    w->setBackgroundColor(Color::calibratedWhite(1.0));
    // Unflipped swatch: its red quarter is at its bottom left.
    auto up = View::create<Swatch>(Rect(20, 20, 80, 60));
    // Flipped swatch: its red quarter is at its top left.
    auto down = View::create<Swatch>(Rect(120, 20, 80, 60));
    down->flipped = true;
    // A scaled one: bounds half the frame, so drawing doubles.
    auto scaled = View::create<Swatch>(Rect(220, 20, 60, 60));
    scaled->setBoundsSize(Size(30, 30));
    auto button = Button::buttonWithTitle(QStringLiteral("Apply"), Rect(20, 140, 100, 30));
    auto slider = Slider::slider(Rect(140, 150, 140, 20), 0, 1, 0.5);
    auto label = TextField::labelWithString(QStringLiteral("Height"), Rect(20, 100, 100, 20));
    for (auto v : std::vector<Ref<View>>{up, down, scaled, button, slider, label})
        w->contentView()->addSubview(v);
    w->makeKeyAndOrderFront(nullptr);

    const QImage img = w->grabContents().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(img.size(), QSize(300, 200));
    ASSERT_TRUE(up->hadContext);
    // Window y runs up; image rows run down: window y maps to row 199 - y.
    auto at = [&](double x, double y) { return img.pixel(int(x), int(199 - y)); };
    // Unflipped: red at the bottom-left quarter (window 20..60, 20..50), blue at the top right.
    EXPECT_TRUE(isRed(at(30, 30)));
    EXPECT_TRUE(isBlue(at(90, 70)));
    EXPECT_TRUE(isBlue(at(30, 70)));
    // Flipped: red at the top-left quarter (window 120..160, 50..80).
    EXPECT_TRUE(isRed(at(130, 70)));
    EXPECT_TRUE(isBlue(at(130, 30)));
    // Scaled: the quarter is 15 units = 30 pixels.
    EXPECT_TRUE(isRed(at(245, 45)));
    EXPECT_TRUE(isBlue(at(255, 55)));
    // Outside every view: the window's background.
    EXPECT_EQ(qRed(at(110, 10)), 255);
    // The controls' Qt widgets sit where the frames say, and painted something there.
    QWidget* area = w->contentView()->widget();
    EXPECT_EQ(button->controlWidget()->mapTo(area, QPoint(0, 0)), QPoint(20, 200 - 170));
    EXPECT_EQ(button->controlWidget()->size(), QSize(100, 30));
    EXPECT_EQ(slider->controlWidget()->mapTo(area, QPoint(0, 0)), QPoint(140, 200 - 170));
    bool buttonPainted = false;
    for (int x = 22; x < 118 && !buttonPainted; ++x)
        buttonPainted = img.pixel(x, 45) != img.pixel(5, 5);
    EXPECT_TRUE(buttonPainted);

    // A dirty rect reaches drawRect in the view's coordinates.
    up->dirtyRects.clear();
    up->setNeedsDisplayInRect(Rect(10, 10, 20, 20));
    EXPECT_TRUE(up->needsDisplay());
    up->display();
    ASSERT_FALSE(up->dirtyRects.empty());
    const Rect d = up->dirtyRects.back();
    EXPECT_LE(d.origin.x, 10);
    EXPECT_LE(d.origin.y, 10);
    EXPECT_GE(d.origin.x + d.size.width, 30);
    EXPECT_LE(d.size.width, 40);
    EXPECT_FALSE(up->needsDisplay());
    w->close();
}

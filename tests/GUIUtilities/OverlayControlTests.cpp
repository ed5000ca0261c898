// Overlay controls: redraw rectangles, rounding, drawing through the decorator, the key table and the fade.
#include "Classes/GUIUtilities/AUAnimator.h"
#include "Classes/GUIUtilities/AVContainer.h"
#include "Classes/GUIUtilities/AVDecorator.h"
#include "Classes/Model/IAVTechnique.h"
#include "tests/support/FakeDocumentHandle.h"

#include "Platform/Core/Log.h"
#include "Platform/Core/Seam.h"
#include "Platform/UI/View.h"

#include <gtest/gtest.h>

namespace {

class RecordingTechnique : public IAVTechnique {
public:
    QStringList strings;
    std::vector<fw::Point> points;
    void SetColor(float, float, float, float) override {}
    void EndColor() override {}
    void StrokeRect(const fw::Rect&) override {}
    void StrokeRoundedRect(const fw::Rect&, float, float) override {}
    void FillRect(const fw::Rect&) override {}
    void FillRoundedRect(const fw::Rect&, float) override {}
    void DrawString(const QString& text, const fw::Point& point, const fw::TextAttributes&) override
    {
        strings << text;
        points.push_back(point);
    }
};

struct Animators : IDocumentAnimator {
    fw::Ref<AUAnimator> animator = AUAnimator::animatorWithDocument(nullptr);
    AUAnimator* auAnimator(DocumentHandle*) override { return animator.get(); }
};

DocumentHandle* someDocument()
{
    static FakeDocumentHandle token;
    return &token;
}

struct Overlay {
    // The controls ask the document for its animator; the document here is only a token.
    Animators animators;
    fw::Seam<IDocumentAnimator>::Scope animatorSeam{&animators};
    fw::Ref<fw::View> view = fw::make<fw::View>();
    RecordingTechnique technique;
    fw::Ref<AVContainer> container = fw::make<AVContainer>();
    Overlay()
    {
        view->initWithFrame(fw::Rect(0, 0, 400, 300));
        container->initWithOwnerView(view.get(), someDocument());
        container->setTechnique(&technique);
    }
    ~Overlay()
    {
        fw::LogCapture quiet;
        container->documentWillClose();
    }
    // The area asked to redraw since the last call.
    fw::Rect dirty()
    {
        const fw::Rect r = view->dirtyRectForTesting();
        view->setNeedsDisplay(false);
        return r;
    }
};

}  // namespace

TEST(OverlayControls, SettersAskForARedrawOfTheControlsAreaOnly)
{
    Overlay o;
    AVControl* c = o.container->makeControl(AVDecoratorFactory::DesignPermanentMessage, QStringLiteral("hint"));
    o.dirty();
    // Away from the view's edges, where the view clips what it is asked to redraw.
    c->setBounds(fw::Rect(20, 20, 10, 10));
    o.dirty();
    c->setBounds(fw::Rect(120, 20, 10, 10));
    EXPECT_EQ(o.dirty(), fw::Rect(15, 15, 120, 20));
    c->setBgAlpha(0.5f);
    EXPECT_EQ(o.dirty(), fw::Rect(115, 15, 20, 20));
    EXPECT_EQ(AVControl::grownRect(fw::Rect(0, 0, 10, 10)), fw::Rect(-5, -5, 20, 20));
    c->setBounds(fw::Rect(10.4, 10.6, 99.5, 32.2));
    EXPECT_EQ(c->getBounds(), fw::Rect(10, 11, 100, 32));
    EXPECT_EQ(c->getBgRed(), 1);
    EXPECT_EQ(c->getFrameRed(), 0);
}

TEST(OverlayControls, ControlsDrawTheirMessageCentredWhenTheyMeetTheArea)
{
    Overlay o;
    AVControl* a = o.container->makeControl(0, QStringLiteral("a"));
    a->setBounds(fw::Rect(0, 0, 100, 40));
    a->setMessage(QStringLiteral("first"));
    AVControl* b = o.container->makeControl(0, QStringLiteral("b"));
    b->setBounds(fw::Rect(200, 200, 100, 40));
    b->setMessage(QStringLiteral("second"));
    o.container->drawInRect(fw::Rect(0, 0, 400, 300));
    EXPECT_EQ(o.technique.strings, (QStringList{"first", "second"}));
    const fw::Size s = fw::StringDrawing::sizeWithAttributes(QStringLiteral("first"), fw::TextAttributes());
    EXPECT_EQ(o.technique.points[0], AVDesign_PermanentMessage::messageOrigin(fw::Rect(0, 0, 100, 40), s));
    EXPECT_EQ(AVDesign_PermanentMessage::messageOrigin(fw::Rect(0, 0, 101, 40), fw::Size(40, 10)), fw::Point(31, 15));
    o.technique.strings.clear();
    o.container->drawInRect(fw::Rect(0, 0, 50, 50));  // b is outside
    EXPECT_EQ(o.technique.strings, QStringList{"first"});

    fw::LogCapture log;
    o.container->removeControl(QStringLiteral("nothing"));
    EXPECT_TRUE(log.contains("removeControl:] - control == NULL"));
    EXPECT_EQ(o.container->controls().size(), 2u);
    EXPECT_EQ(o.container->controlForUnique(QStringLiteral("nothing")), nullptr);
    EXPECT_TRUE(log.contains("result == NULL"));
    AVControl* t = o.container->makeControl(1, QStringLiteral("t"));
    t->setBounds(fw::Rect(0, 0, 10, 10));
    t->drawInRect(fw::Rect(0, 0, 10, 10));
    EXPECT_TRUE(log.contains("unimplemented! ('AVDesign_TemporaryMessage')"));
    o.container->makeControl(5, QStringLiteral("u"));
    EXPECT_TRUE(log.contains("unhandled design type : 5"));
}

TEST(OverlayControls, TheKeyTableAppliesAnimatedValues)
{
    Overlay o;
    AVControl* c = o.container->makeControl(0, QStringLiteral("k"));
    c->animationDidProgress(fw::Value(fw::Rect(1, 2, 3, 4)), QStringLiteral("bounds"));
    EXPECT_EQ(c->bounds(), fw::Rect(1, 2, 3, 4));
    c->animationDidProgress(fw::Value(0.25f), QStringLiteral("fade"));
    EXPECT_EQ(c->getBgAlpha(), 0.25f);
    EXPECT_EQ(c->getFrameAlpha(), 0.25f);
    c->animationDidProgress(fw::Value(0.5f), QStringLiteral("alpha"));
    EXPECT_EQ(c->getFrameAlpha(), 0.5f);
    c->animationDidProgress(fw::Value(0.1f), QStringLiteral("bgAlpha"));
    c->animationDidProgress(fw::Value(0.2f), QStringLiteral("frameAlpha"));
    EXPECT_EQ(c->getBgAlpha(), 0.1f);
    EXPECT_EQ(c->getFrameAlpha(), 0.2f);
    c->animationDidProgress(fw::Value(0.3f), QStringLiteral("textBrightness"));
    EXPECT_NEAR(c->getTextAttributes().foregroundColor->red, 0.3, 1e-6);
    c->animationDidProgress(fw::Value(fw::Rect(1, 0, 0, 1)), QStringLiteral("textColor"));
    EXPECT_EQ(*c->getTextAttributes().foregroundColor, fw::Color::calibratedRGB(1, 0, 0, 1));
    fw::LogCapture log;
    c->animationDidProgress(fw::Value(1.0f), QStringLiteral("wobble"));
    EXPECT_TRUE(log.contains("unhandled key : wobble"));
}

TEST(OverlayControls, AFadeRemovesItsControlAtTheEndUnlessWithdrawn)
{
    double now = 50;
    auto savedClock = AUAnimator::clock();
    AUAnimator::clock() = [&] { return now; };
    Overlay o;
    Animators& animators = o.animators;
    AVControl* c = o.container->makeControl(0, QStringLiteral("f"));
    c->fadeoutAndRemoveFromView();
    EXPECT_EQ(c->getBgAlpha(), 1.0f);
    now += 1;
    animators.animator->handleTimer(nullptr);
    EXPECT_FLOAT_EQ(c->getBgAlpha(), 0.5f);
    now += 2;
    animators.animator->handleTimer(nullptr);
    EXPECT_FALSE(o.container->hasControlForUnique(QStringLiteral("f")));
    EXPECT_TRUE(o.container->controls().empty());

    AVControl* d = o.container->makeControl(0, QStringLiteral("g"));
    d->fadeoutAndRemoveFromView();
    o.container->documentWillClose();  // withdraws the fade
    now += 5;
    animators.animator->handleTimer(nullptr);
    EXPECT_TRUE(o.container->hasControlForUnique(QStringLiteral("g")));
    EXPECT_FALSE(animators.animator->hasTimer());
    AUAnimator::clock() = savedClock;
}

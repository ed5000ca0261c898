// Instruction messages: the band's path and colours, showing once, fading, the views' side and the object
// animator; and a screenshot of an instruction over a plan-like view in a real window.
#include "Classes/GUIUtilities/ACContainer.h"
#include "Classes/GUIUtilities/ACObjectAnimator.h"
#include "Classes/GUIUtilities/AUAnimator.h"
#include "Classes/Model/AVTechnique_NSView.h"
#include "Classes/Model/SelectableProtocols.h"
#include "tests/support/FakeDocumentHandle.h"

#include "Platform/Core/Dictionary.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Seam.h"
#include "Platform/Graphics/BezierPath.h"
#include "Platform/UI/Window.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtGui/QImage>
#include <gtest/gtest.h>

namespace {

DocumentHandle* doc()
{
    static FakeDocumentHandle token;
    return &token;
}

struct Engine : IDocumentAnimator {
    double now = 10;
    std::function<double()> saved = AUAnimator::clock();
    fw::Ref<AUAnimator> animator = AUAnimator::animatorWithDocument(doc());
    fw::Seam<IDocumentAnimator>::Scope installed{this};
    Engine() { AUAnimator::clock() = [this] { return now; }; }
    ~Engine()
    {
        animator->documentWillClose();
        AUAnimator::clock() = saved;
    }
    AUAnimator* auAnimator(DocumentHandle*) override { return animator.get(); }
    void tickAt(double t)
    {
        now = 10 + t;
        animator->handleTimer(nullptr);
    }
};

// A plan-like view: a light floor with a few walls, its instructions drawn last.
class PlanView : public fw::View {
    FW_OBJECT(PlanView, fw::View)
public:
    AVTechnique_NSView technique;
    fw::Ref<ACContainer> container = fw::make<ACContainer>();
    bool isFlipped() const override { return true; }
    void drawRect(const fw::Rect& dirty) override
    {
        fw::Color::calibratedRGB(0.96, 0.96, 0.93).setFill();
        fw::BezierPath::fillRect(bounds());
        auto walls = fw::BezierPath::bezierPath();
        walls->appendBezierPathWithRect(fw::Rect(80, 70, 300, 160));
        walls->moveToPoint(fw::Point(230, 70));
        walls->lineToPoint(fw::Point(230, 230));
        walls->setLineWidth(8);
        fw::Color::calibratedWhite(0.25).setStroke();
        walls->stroke();
        container->drawInRect(dirty);
    }
};

class EditableItem : public fw::Object, public InspectorEditable {
    FW_OBJECT(EditableItem, fw::Object)
public:
    fw::Ref<fw::Dictionary> props = fw::make<fw::Dictionary>();
    std::vector<double> written;
    fw::Dictionary* properties() const override { return props.get(); }
    fw::Ref<fw::Array> undoPropertiesDescsForKey(const QString&, AccessorServices*) override { return {}; }
    fw::Dictionary* userInterfaceProperties() const override { return nullptr; }
    QString unique() override { return QStringLiteral("item"); }
    QString floorUnique() override { return QString(); }
    Floor* floor() const override { return nullptr; }
    Building* building() const override { return nullptr; }
    DocumentHandle* document() const override { return doc(); }
    void editDidBeginForKey(const QString&, AccessorServices*) override {}
    void editDidEndForKey(const QString&, AccessorServices*) override {}
    void setFloatPropertyForKey(const QString&, float, float, float) override {}
    void setVirtualFloatPropertyForKey(const QString&, float, float) override {}
    void setStringPropertyForKey(const QString&, const QString&) override {}
    void setUIPropertiesForKey(const QString&) override {}
    void removeUIPropertiesForKey(const QString&) override {}
    fw::Ref<fw::Dictionary> uiPropertiesForKey(const QString&) override { return {}; }
    QStringList uiPropertiesSortOrder() override { return {}; }
    void fieldEditorsWillBeRebuilt(AccessorServices*) override {}
    fw::Value valueForKey(const QString& key) override
    {
        return key == QLatin1String("properties") ? fw::Value(fw::Ref<fw::Object>(props)) : fw::Object::valueForKey(key);
    }
    void observeValueForKeyPath(const QString&, fw::Object*, const fw::Dictionary&, void*) override
    {
        written.push_back(props->objectForKey(QStringLiteral("defaultWallHeight")).toDouble());
    }
};

struct Plan {
    fw::Ref<PlanView> view = fw::make<PlanView>();
    Plan(double width = 600)
    {
        view->initWithFrame(fw::Rect(0, 0, width, 300));
        view->container->initWithOwnerView(view.get(), doc());
        view->container->setTechnique(&view->technique);
    }
    ~Plan()
    {
        fw::LogCapture quiet;
        view->container->documentWillClose();
    }
};

}  // namespace

FW_DEFINE_CLASS(PlanView, fw::View, fw::NotArchivable)
FW_DEFINE_CLASS(EditableItem, fw::Object, fw::NotArchivable)

TEST(Instructions, TheBandSlidesInThenSettlesWithBlackText)
{
    Engine engine;
    Plan plan;
    plan.view->container->popupPermanentInstruction(QStringLiteral("AC_INSTR_TEST"));
    plan.view->container->popupPermanentInstruction(QStringLiteral("AC_INSTR_TEST"));
    ASSERT_EQ(plan.view->container->controls().size(), 1u);
    EXPECT_EQ(engine.animator->animations().size(), 3u);  // bounds, alpha, text colour
    AVControl* c = plan.view->container->controlForUnique(QStringLiteral("AC_INSTR_TEST"));
    EXPECT_EQ(c->getMessage(), QStringLiteral("NOT LOCALIZED >> AC_INSTR_TEST <<"));
    EXPECT_FLOAT_EQ(c->getBgRed(), 0.6509804f);
    EXPECT_EQ(c->bounds(), fw::Rect(10, 0, 580, 32));

    engine.tickAt(0.75);
    EXPECT_EQ(c->bounds(), fw::Rect(10, 10, 580, 32));
    const fw::Color half = *c->getTextAttributes().foregroundColor;
    EXPECT_NEAR(half.green, 1, 1e-6);
    EXPECT_NEAR(half.alpha, 0.5, 1e-6);
    engine.tickAt(1.5);
    EXPECT_EQ(c->bounds(), fw::Rect(10, 20, 580, 32));
    engine.tickAt(3.2);
    EXPECT_EQ(c->bounds(), fw::Rect(10, 10, 580, 32));
    EXPECT_EQ(*c->getTextAttributes().foregroundColor, fw::Color::calibratedRGB(0, 0, 0, 1));
    EXPECT_TRUE(engine.animator->animations().empty());

    fw::LogCapture log;
    plan.view->container->fadeoutInstruction(QStringLiteral("NOT_SHOWN"));
    EXPECT_TRUE(log.lines().isEmpty());
    plan.view->container->fadeoutInstruction(QStringLiteral("AC_INSTR_TEST"));
    engine.tickAt(4.2);
    EXPECT_TRUE(plan.view->container->hasControlForUnique(QStringLiteral("AC_INSTR_TEST")));
    engine.tickAt(5.3);
    EXPECT_FALSE(plan.view->container->hasControlForUnique(QStringLiteral("AC_INSTR_TEST")));
}

TEST(Instructions, ViewsWithoutAContainerLog)
{
    auto view = fw::make<fw::View>();
    view->initWithFrame(fw::Rect(0, 0, 10, 10));
    fw::LogCapture log;
    ViewACAnimate::popupPermanentInstruction(view.get(), QStringLiteral("K"));
    EXPECT_TRUE(log.contains("has to be overwritten by subclasses! ('View')"));
    EXPECT_TRUE(log.contains("popupPermanentInstruction:] - acContainer == NULL"));
    EXPECT_EQ(ACContainer::hiddenPermanentInstructionBounds(fw::Rect(5, 40, 100, 50)), fw::Rect(15, 0, 80, 32));
}

TEST(Instructions, TheObjectAnimatorWritesTheNewValueOverTwoSecondsAndThenGoes)
{
    Engine engine;
    auto item = fw::make<EditableItem>();
    item->props->setObject(fw::Value(250.0f), QStringLiteral("defaultWallHeight"));
    item->props->addObserver(item.get(), QStringLiteral("defaultWallHeight"), 0, nullptr);
    ObjectACAnimate::avAnimateFloatKey(item.get(), QStringLiteral("defaultWallHeight"), 800);
    ASSERT_EQ(engine.animator->animations().size(), 1u);
    fw::WeakRef<fw::Object> animator(engine.animator->animations()[0]->target());
    EXPECT_TRUE(item->written.empty());  // 250 again: unchanged, not written
    engine.tickAt(1);
    engine.tickAt(1);  // the same value again: not written
    engine.tickAt(2.5);
    EXPECT_EQ(item->written, (std::vector<double>{525, 800}));
    EXPECT_FALSE(animator.lock());  // gone with its animation
    item->props->removeObserver(item.get(), QStringLiteral("defaultWallHeight"));

    fw::LogCapture log;
    auto plain = fw::make<fw::Object>();
    ObjectACAnimate::avAnimateFloatKey(plain.get(), QStringLiteral("x"), 1);
    EXPECT_TRUE(log.contains("supported only for inspector editables : Object"));
}

TEST(Instructions, AnInstructionOverAPlanViewInARealWindow)
{
    Engine engine;
    Plan plan(480);
    auto w = fw::Window::create(fw::Rect(0, 0, 480, 300), fw::WindowStyleTitled);
    w->contentView()->addSubview(plan.view);
    w->makeKeyAndOrderFront(nullptr);
    plan.view->container->popupPermanentInstruction(QStringLiteral("Click to place the first corner of the wall"));
    AVControl* c = plan.view->container->controls().front().get();
    fw::TextAttributes a = c->getTextAttributes();
    a.font = fw::Font::boldSystemFontOfSize(14);
    c->setTextAttributes(a);
    engine.tickAt(0.9);
    const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/GUIUtilities-renders");
    QDir().mkpath(dir);
    QImage sliding = w->grabContents();
    EXPECT_TRUE(sliding.save(dir + QStringLiteral("/instruction-sliding.png")));
    engine.tickAt(3.5);
    QImage settled = w->grabContents();
    EXPECT_TRUE(settled.save(dir + QStringLiteral("/instruction-settled.png")));
    // The settled text is black near the top of the view, where the sliding one was lighter.
    auto darkest = [](const QImage& img) {
        int d = 255;
        for (int y = 10; y < 50; ++y)
            for (int x = 100; x < 380; ++x)
                d = std::min(d, qGray(img.pixel(x, y)));
        return d;
    };
    EXPECT_LT(darkest(settled), 60);
    EXPECT_GT(darkest(sliding), darkest(settled));
    w->close();
}

// Segmented controls: layout of the segments, faces, selection through the target's key path.
#include "GUIFixtures.h"

#include "Classes/GUIUtilities/IDocumentPropertyStore.h"
#include "Classes/GUIUtilities/Segments.h"

#include "Platform/Core/Log.h"
#include "Platform/Core/Seam.h"
#include "Platform/UI/Event.h"
#include "Platform/UI/Window.h"

#include <gtest/gtest.h>

namespace {

// The object the segments select on. They reach mode by its key path and not through the field, so
// the setter below can count their writes.
class Target : public fw::Object {
    FW_OBJECT(Target, fw::Object)
public:
    qint64 mode = 0;
    // Counts calls of the property setter. A direct assignment to mode, as one test makes, does
    // not count.
    int writes = 0;
};

void setupTarget(fw::Class& c)
{
    c.addProperty("mode", [](fw::Object* o) { return fw::Value(static_cast<Target*>(o)->mode); },
                  [](fw::Object* o, const fw::Value& v) {
                      auto* t = static_cast<Target*>(o);
                      // No comparison with the old value: writing the same mode again still raises
                      // writes. A count that stays put therefore proves the segments did not call
                      // the setter.
                      t->mode = v.toInt();
                      ++t->writes;
                  });
}

// Feeds the segment hooks from plain fields. The fields must be filled before awakeFromNib, which
// builds the segments from them. The segment count and the lists take their length from icons,
// except tooltips, so a test can cause a length mismatch through tooltips alone.
class IconSegments : public ButtonSegments {
    FW_OBJECT(IconSegments, ButtonSegments)
public:
    // Not owned: the test keeps the target alive with its own reference.
    Target* target = nullptr;
    bool horizontal = true;
    QStringList icons, tooltips;

protected:
    fw::Object* _target() override { return target; }
    QString _keyPath() override { return QStringLiteral("mode"); }
    int _segmentCount() override { return int(icons.size()); }
    bool _horizontal() override { return horizontal; }
    QStringList _iconNames() override { return icons; }
    QStringList _iconNamesPressed() override { return icons; }
    QStringList _iconNamesHighlight() override { return icons; }
    // Empty titles, but as many as there are icons, so that the element count check passes.
    QStringList _titles() override { return QStringList(icons.size(), QString()); }
    QStringList _tooltips() override { return tooltips; }
    // Icons named "seg_<w>x<h>" are clear images of that size.
    fw::Ref<fw::Image> _imageNamed(const QString& name) override
    {
        // For "seg_20x10", dropping the four characters "seg_" leaves "20x10", which splits into
        // width 20 and height 10.
        const QStringList wh = name.mid(4).split(QLatin1Char('x'));
        return fw::Image::imageWithSize(fw::Size(wh[0].toDouble(), wh[1].toDouble()));
    }
};

struct Store : IDocumentPropertyStore {
    QStringList stored;
    void storeDocumentProperty(DocumentHandle*, const QString& property, const fw::Value& value) override
    {
        // Keeps one line per stored property, such as "mode=1", so a test can compare both the
        // content and the number of stores.
        stored << QStringLiteral("%1=%2").arg(property).arg(value.toInt());
    }
};

}  // namespace

// Ties setupTarget to the class. Without it Target would have no "mode" property for the key path
// to find.
FW_DEFINE_CLASS_WITH(Target, fw::Object, fw::NotArchivable, setupTarget)
FW_DEFINE_CLASS(IconSegments, ButtonSegments, fw::NotArchivable)

static QStringList iconsOfSizes(std::vector<fw::Size> sizes)
{
    QStringList names;
    // Whole sizes print without a decimal point, so Size(20, 10) becomes "seg_20x10", the form
    // that _imageNamed takes apart.
    for (const fw::Size& s : sizes)
        names << QStringLiteral("seg_%1x%2").arg(s.width).arg(s.height);
    return names;
}

TEST(Segments, RowsAndColumnsFollowTheIconSizes)
{
    auto target = fw::make<Target>();
    struct Case {
        bool horizontal;
        std::vector<fw::Size> sizes;
        std::vector<fw::Point> origins;
    };
    // A row adds up widths: 0, then 20, then 20 + 30 = 50. A column starts at the top of the 60
    // high frame and goes down: 60 - 10 = 50, 50 - 20 = 30, 30 - 30 = 0.
    const Case cases[] = {
        {true, {fw::Size(20, 10), fw::Size(30, 10), fw::Size(30, 10)}, {fw::Point(0, 0), fw::Point(20, 0), fw::Point(50, 0)}},
        {false, {fw::Size(10, 10), fw::Size(10, 20), fw::Size(10, 30)}, {fw::Point(0, 50), fw::Point(0, 30), fw::Point(0, 0)}},
    };
    for (const Case& c : cases) {
        auto segments = fw::make<IconSegments>();
        segments->initWithFrame(fw::Rect(0, 0, 100, 60));
        segments->target = target.get();
        segments->horizontal = c.horizontal;
        segments->icons = iconsOfSizes(c.sizes);
        segments->tooltips = QStringList{"a", "b", "c"};
        segments->awakeFromNib();
        // An assert, because the loop below dereferences each of the three segments.
        ASSERT_EQ(segments->subSegmentCount(), 3);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(segments->subSegmentAtIndex(i)->frame().origin, c.origins[size_t(i)]) << c.horizontal << i;
            EXPECT_EQ(segments->subSegmentAtIndex(i)->frame().size, c.sizes[size_t(i)]);
        }
        EXPECT_EQ(segments->subSegmentAtIndex(1)->toolTip(), QStringLiteral("b"));
        fw::LogCapture log;
        // Waking a second time must not add a second set of segments. It logs the count it found
        // and leaves the three as they are.
        segments->awakeFromNib();
        EXPECT_TRUE(log.contains("[self subSegmentCount] : 3"));
        EXPECT_EQ(segments->subSegmentCount(), 3);
    }
}

TEST(Segments, AShortArrayBuildsNothingAndTheBaseHooksLog)
{
    auto target = fw::make<Target>();
    auto segments = fw::make<IconSegments>();
    segments->initWithFrame(fw::Rect(0, 0, 100, 20));
    segments->target = target.get();
    segments->icons = iconsOfSizes({fw::Size(10, 10), fw::Size(10, 10)});
    // One tooltip for two icons. The mismatch stops the whole build, so not even the first segment
    // is made, and it is logged once.
    segments->tooltips = QStringList{"only one"};
    fw::LogCapture log;
    segments->awakeFromNib();
    EXPECT_EQ(segments->subSegmentCount(), 0);
    EXPECT_EQ(log.count("wrong element count in icons, tooltips etc."), 1);

    // The base class used directly: its hooks log the name of the class that lacks them, and no
    // segment is built.
    auto base = fw::make<ButtonSegments>();
    base->initWithFrame(fw::Rect(0, 0, 10, 10));
    base->awakeFromNib();
    EXPECT_TRUE(log.contains("has to be overwritten by subclasses! ('ButtonSegments')"));
    EXPECT_EQ(base->subSegmentCount(), 0);
}

TEST(Segments, FacesNameThePositionAndTheState)
{
    auto target = fw::make<Target>();
    // Set before awakeFromNib, so segment 1, whose index equals the mode, starts out as the
    // selected one.
    target->mode = 1;
    auto segments = fw::make<IconSegments>();
    segments->initWithFrame(fw::Rect(0, 0, 100, 20));
    segments->target = target.get();
    segments->icons = iconsOfSizes({fw::Size(20, 20), fw::Size(20, 20), fw::Size(20, 20)});
    segments->tooltips = QStringList{"", "", ""};
    segments->awakeFromNib();
    auto face = [&](int i) { return static_cast<ButtonSubSegment*>(segments->subSegmentAtIndex(i))->faceImageName(); };
    // The first segment gets Left, the last Right and the one between Center. The selected segment
    // adds _Pressed.
    EXPECT_EQ(face(0), QStringLiteral("ButtonSegmentLeft"));
    EXPECT_EQ(face(1), QStringLiteral("ButtonSegmentCenter_Pressed"));
    EXPECT_EQ(face(2), QStringLiteral("ButtonSegmentRight"));

    auto w = fw::Window::create(fw::Rect(0, 0, 200, 100), fw::WindowStyleTitled);
    w->contentView()->addSubview(segments);
    auto press = [&](fw::EventType type, int i, double dx) {
        const fw::Rect f = segments->subSegmentAtIndex(i)->frame();
        // Mouse events carry window coordinates, hence the conversion to a null view. The event
        // then goes straight to the segment, without the window choosing a receiver.
        const fw::Point p = segments->convertPointToView(fw::Point(f.midX() + dx, f.midY()), nullptr);
        auto e = fw::Event::mouseEvent(type, p, 0, 0, w.get(), 1);
        if (type == fw::EventType::LeftMouseUp)
            segments->subSegmentAtIndex(i)->mouseUp(e.get());
        else
            segments->subSegmentAtIndex(i)->mouseDown(e.get());
    };
    // On the selected segment both states show, with _Highlight before _Pressed.
    press(fw::EventType::LeftMouseDown, 1, 0);
    EXPECT_EQ(face(1), QStringLiteral("ButtonSegmentCenter_Highlight_Pressed"));
    // Segment 0 is highlighted but has no _Pressed: holding the button down does not select, and
    // mode is still 1.
    press(fw::EventType::LeftMouseDown, 0, 0);
    EXPECT_EQ(face(0), QStringLiteral("ButtonSegmentLeft_Highlight"));
    w->close();
}

TEST(Segments, ReleasingInsideSelectsUnderAnAccessorAndStoresTheProperty)
{
    AccessorRegistryScope registry;
    Store store;
    fw::Seam<IDocumentPropertyStore>::Scope installed(&store);
    auto target = fw::make<Target>();
    auto segments = fw::make<IconSegments>();
    segments->initWithFrame(fw::Rect(0, 0, 100, 20));
    segments->target = target.get();
    segments->icons = iconsOfSizes({fw::Size(20, 20), fw::Size(20, 20)});
    segments->tooltips = QStringList{"", ""};
    segments->awakeFromNib();
    // Writes to the same event list as the registry, so events from loading and from clicking
    // would be mixed without the clear below.
    RecordingAccessor loading(fakeDocument(), 35, &registry.events);
    // The segments take their document from the accessor, which the next line checks.
    segments->documentDidLoad(&loading);
    EXPECT_EQ(segments->document(), fakeDocument());
    registry.events.clear();

    auto w = fw::Window::create(fw::Rect(0, 0, 200, 100), fw::WindowStyleTitled);
    w->contentView()->addSubview(segments);
    auto up = [&](int i, double x) {
        SubSegment* s = segments->subSegmentAtIndex(i);
        // x is in the segment's own coordinates. Segments are 20 wide, so 10 is the middle and 500
        // is far outside.
        const fw::Point p = s->convertPointToView(fw::Point(x, 10), nullptr);
        s->mouseUp(fw::Event::mouseEvent(fw::EventType::LeftMouseUp, p, 0, 0, w.get(), 1).get());
    };
    up(1, 10);
    EXPECT_EQ(target->mode, 1);
    EXPECT_EQ(store.stored, QStringList{"mode=1"});
    // One release gives one accessor, opened and then committed.
    EXPECT_EQ(registry.events, (QStringList{"open 2", "commit 2"}));
    // The release ends the highlight as well as making the selection.
    EXPECT_FALSE(segments->subSegmentAtIndex(1)->isHighlighted());

    // The selected one again: nothing written or stored, the accessor still opened.
    registry.events.clear();
    up(1, 10);
    // The setter counts every call, so a total of 1 means the second release did not write the
    // same value again.
    EXPECT_EQ(target->writes, 1);
    EXPECT_EQ(store.stored.size(), 1);
    EXPECT_EQ(registry.events, (QStringList{"open 2", "commit 2"}));
    // Released outside: nothing changes.
    registry.events.clear();
    up(0, 500);
    EXPECT_EQ(target->mode, 1);
    // Outside the segment not even an accessor is opened, unlike the repeated selection above.
    EXPECT_TRUE(registry.events.isEmpty());

    segments->removeFromDocument();
    EXPECT_EQ(segments->document(), nullptr);
    w->close();
}

/*
 * Exercises string, collection, URL, event, menu and view helpers, which are called as static
 * functions with the object they work on as the first argument. Several failure paths return a
 * null or default value and write a log line, so a test opens an fw::LogCapture before the failing
 * call and searches the captured text afterwards. The log texts are compared literally, so
 * rewording a message in a helper breaks its test. ZoomingView gives the view tests a class with
 * answers of its own, to set against the defaults a plain view gets.
 */
#include "Classes/Base/AppKitExt.h"
#include "Classes/Base/FoundationExt.h"
#include "Platform/Core/Log.h"
#include "Platform/UI/Event.h"
#include "Platform/UI/Menu.h"
#include "Platform/UI/MenuItem.h"
#include "Platform/UI/PopUpButton.h"
#include "Platform/UI/View.h"
#include "Platform/UI/Window.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

TEST(StringExtTest, PrefixesSearchAndTrimming)
{
    // An empty prefix counts as no match here, unlike QString::startsWith, which accepts it.
    const struct {
        const char *s, *prefix;
        bool starts;
    } prefixes[] = {{"abc", "", false}, {"ab", "abc", false}, {"abc", "ab", true}, {"abc", "abc", true}, {"abc", "b", false}};
    for (const auto& c : prefixes)
        EXPECT_EQ(StringExt::startsWith(c.s, c.prefix), c.starts) << c.s << " / " << c.prefix;

    EXPECT_EQ(StringExt::indexOf("a.b.c", "."), 1);
    // The third argument is where the search starts, but the result still counts from the start of
    // the string: from 2 the next dot is at 3.
    EXPECT_EQ(StringExt::indexOf("a.b.c", ".", 2), 3);
    EXPECT_EQ(StringExt::indexOf("a.b.c", ".", 5), StringExt::NotFound);  // empty range at the end
    EXPECT_EQ(StringExt::indexOf("a.b.c", "x"), StringExt::NotFound);
    // Searching for an empty string finds nothing, where QString::indexOf would return 0. In the
    // same way, replacing an empty string leaves the text as it was.
    EXPECT_EQ(StringExt::indexOf("abc", ""), StringExt::NotFound);
    EXPECT_EQ(StringExt::replace("a+b+c", "+", " # "), "a # b # c");
    EXPECT_EQ(StringExt::replace("abc", "", "x"), "abc");

    EXPECT_EQ(StringExt::trim(" \t a b \t"), "a b");
    EXPECT_EQ(StringExt::trim("\n a \n"), "\n a \n");  // line breaks are not blanks
    // The no-break space is a blank for trim, although the line break above is not.
    EXPECT_EQ(StringExt::trim(QString::fromUtf8("\u00a0x\u00a0")), "x");

    // The trimming works in place and takes off the whole trailing run, but leaves at least one
    // character: "xxx" becomes "x", not "". An x further in stays, as in "axbx".
    const struct {
        const char *before, *after;
    } trims[] = {{"axx", "a"}, {"xxx", "x"}, {"x", "x"}, {"", ""}, {"axbx", "axb"}};
    for (const auto& c : trims) {
        QString s = c.before;
        StringExt::rightTrimCharacter(s, "x");
        EXPECT_EQ(s, c.after) << c.before;
    }
}

TEST(StringExtTest, KeyPathsAndInvertedOrder)
{
    EXPECT_EQ(StringExt::toKey("properties.height"), "height");
    EXPECT_EQ(StringExt::toKeyPath("height"), "properties.height");
    fw::LogCapture logs;
    // A path needs exactly one dot in these cases: one part or three parts give a null string and
    // one log line each, hence the count of 2.
    EXPECT_TRUE(StringExt::toKey("height").isNull());
    EXPECT_TRUE(StringExt::toKey("a.b.c").isNull());
    EXPECT_EQ(logs.count("-[NSString(KeyPath) toKey] - can't be parsed : "), 2);
    EXPECT_TRUE(logs.contains("can't be parsed : a.b.c"));

    QStringList names = {"b", "c", "a", "B"};
    std::sort(names.begin(), names.end(),
              [](const QString& x, const QString& y) { return StringExt::compareInverted(x, y) < 0; });
    // Plain order is by character code, "B" (66) before "a" (97), so the inverted order puts "B"
    // last. A comparison that ignored case would have placed it beside "b".
    EXPECT_EQ(names, QStringList({"c", "b", "a", "B"}));
}

TEST(CollectionExtTest, SafeIndexValuesAndURLs)
{
    auto array = fw::Array::create({fw::Value(QString("only"))});
    EXPECT_EQ(ArrayExt::safeObjectAtIndex(array.get(), 0).toString(), "only");
    {
        fw::LogCapture logs;
        // With one element, index 1 equals the count and is the first one out of range. The result
        // is a null value, and the log gives the index and the count.
        EXPECT_TRUE(ArrayExt::safeObjectAtIndex(array.get(), 1, "ignored").isNull());
        EXPECT_TRUE(logs.contains(
            "-[NSArray(Validations) safeObjectAtIndex:msg:] - 1 : index is out of bounds (index, count) : 1, 1"));
        EXPECT_TRUE(ArrayExt::safeObjectAtIndex(nullptr, 0).isNull());
        EXPECT_FALSE(ArrayExt::containsArray(array.get(), array.get()));
        EXPECT_TRUE(logs.contains("-[NSArray(Compare) containsArray:] - unimplemented!"));
    }
    EXPECT_EQ(ValueExt::origin(fw::Value(fw::Point(3, 4))), fw::Point(3, 4));

    const auto url = [](const char* p) { return QUrl::fromLocalFile(p); };
    EXPECT_TRUE(URLExt::myIsEqualToURL(url("/a/b"), url("/a/b")));
    EXPECT_FALSE(URLExt::myIsEqualToURL(url("/a/b"), url("/a/c")));
    // Containment goes by whole path components: "/a/bc" begins with the text "/a/b" but is its
    // sibling. A folder contains itself, with or without a trailing slash.
    const struct {
        const char *path, *in;
        bool contained;
    } cases[] = {{"/a/b/c", "/a/b", true}, {"/a/b", "/a/b/c", false}, {"/a/bc", "/a/b", false},
                 {"/a/b", "/a/b", true},   {"/a/b/", "/a/b", true},   {"/x/b", "/a", false}};
    for (const auto& c : cases)
        EXPECT_EQ(URLExt::myIsContainedInURL(url(c.path), url(c.in)), c.contained) << c.path << " in " << c.in;
}

TEST(EventExtTest, PreciseDeltasOnlyForScrollWheelEvents)
{
    auto window = fw::Window::create(fw::Rect(0, 0, 200, 100), fw::WindowStyleTitled);
    auto precise = fw::Event::scrollEvent(fw::Point(5, 5), 0, window.get(), 30, -20, true);
    EXPECT_EQ(EventExt::myScrollingDeltaX(precise.get()), 30);
    EXPECT_EQ(EventExt::myScrollingDeltaY(precise.get()), -20);
    auto classic = fw::Event::scrollEvent(fw::Point(5, 5), 0, window.get(), 2, 1, false);
    EXPECT_EQ(EventExt::myScrollingDeltaX(classic.get()), 2);
    EXPECT_EQ(EventExt::myScrollingDeltaY(classic.get()), 1);
    auto mouse = fw::Event::mouseEvent(fw::EventType::LeftMouseDown, fw::Point(5, 5), 0, 0, window.get());
    // A mouse event gets its deltas through setDeltas, and the same two helpers have to return
    // them.
    mouse->setDeltas(4, 6);
    EXPECT_EQ(EventExt::myScrollingDeltaX(mouse.get()), 4);
    EXPECT_EQ(EventExt::myScrollingDeltaY(mouse.get()), 6);

    // The window was created at (0, 0), so the point in the window and the global point have the
    // same numbers.
    EXPECT_EQ(EventExt::globalMouseLocation(mouse.get()).toPoint(), fw::Point(5, 5));
    fw::LogCapture logs;
    // Without a window there is nothing to convert from, so the answer is a null value and a log
    // line.
    auto loose = fw::Event::mouseEvent(fw::EventType::LeftMouseDown, fw::Point(5, 5), 0, 0, nullptr);
    EXPECT_TRUE(EventExt::globalMouseLocation(loose.get()).isNull());
    EXPECT_TRUE(logs.contains("-[NSEvent(Extensions) globalMouseLocation] - window == NULL"));
}

TEST(MenuExtTest, StatesAndRepresentedObjects)
{
    auto popup = fw::PopUpButton::popUpButton(fw::Rect(0, 0, 120, 24));
    popup->addItemsWithTitles({"One", "Two"});
    popup->itemAtIndex(0)->setRepresentedObject(fw::Value(QString("one")));
    popup->itemAtIndex(1)->setRepresentedObject(fw::Value(QString("two")));
    auto sub = fw::Menu::menuWithTitle("More");
    auto deep = fw::MenuItem::itemWithTitle("Three");
    deep->setRepresentedObject(fw::Value(QString("three")));
    sub->addItem(deep);
    // The submenu hangs on "Two", so the recursive list holds "One", "Two" and "Three": a parent
    // item is listed as well as its children.
    popup->menu()->setSubmenu(sub, popup->itemAtIndex(1));
    // The states are switched on first so that flushMenuItemStates has something to clear, in the
    // submenu too.
    for (fw::MenuItem* item : PopUpButtonExt::_itemArray_Recursive(popup.get()))
        item->setState(1);
    EXPECT_EQ(PopUpButtonExt::_itemArray_Recursive(popup.get()).size(), 3u);

    PopUpButtonExt::flushMenuItemStates(popup.get());
    EXPECT_EQ(popup->itemAtIndex(0)->state(), 0);
    EXPECT_EQ(deep->state(), 0);

    EXPECT_EQ(PopUpButtonExt::itemWithRepresentedObject(popup.get(), "three"), deep.get());
    PopUpButtonExt::selectItemByRepresentedObject(popup.get(), "two");
    EXPECT_EQ(popup->indexOfSelectedItem(), 1);
    {
        fw::LogCapture logs;
        // An unknown object falls back to the first item, so a non-null result does not prove a
        // match.
        EXPECT_EQ(PopUpButtonExt::itemWithRepresentedObject(popup.get(), "none"), popup->itemAtIndex(0));
        EXPECT_TRUE(logs.contains("-[NSPopUpButton(Fetch) itemWithRepresentedObject:] - original, fallback : none, "));
    }
    auto empty = fw::PopUpButton::popUpButton(fw::Rect(0, 0, 120, 24));
    fw::LogCapture logs;
    // An empty menu has no first item to fall back on. Selecting goes through
    // itemWithRepresentedObject, so this one call logs both the failed lookup and the failed
    // selection.
    PopUpButtonExt::selectItemByRepresentedObject(empty.get(), "x");
    EXPECT_TRUE(logs.contains("-[NSPopUpButton(Fetch) itemWithRepresentedObject:] - result == NULL ( x )"));
    EXPECT_TRUE(logs.contains("-[NSPopUpButton(Fetch) selectItemByRepresentedObject:] - item == NULL ( x )"));
}

class ZoomingView : public fw::View, public ViewExt::IViewScales, public ViewExt::IBackingScaleFollower {
    FW_OBJECT(ZoomingView, fw::View)
public:
    // Differs from the default of 1.0, so the test can tell this answer from the fallback.
    float zoomFactor() const override { return 2.5f; }
    void backingScaleFactorDidChange() override { ++scaleNotices; }
    int scaleNotices = 0;
};

}  // namespace

static void setupZoomingView(fw::Class& c)
{
    // Answers true only for a non-null argument, which shows that ViewExt::canCut passes its
    // sender on to the method registered under this name.
    c.addMethod("canCut:", [](fw::Object*, const fw::Arguments& a) { return fw::Value(a.at(0).toPointer() != nullptr); });
}
FW_DEFINE_CLASS_WITH(ZoomingView, fw::View, fw::NotArchivable, setupZoomingView)

namespace {

TEST(ViewExtTest, SubviewSearchAndDefaultAnswers)
{
    auto root = fw::View::create(fw::Rect(0, 0, 300, 200));
    auto plain = fw::View::create(fw::Rect(0, 0, 10, 10));
    auto nested = fw::View::create<ZoomingView>(fw::Rect(0, 0, 10, 10));
    auto direct = fw::View::create<ZoomingView>(fw::Rect(20, 0, 10, 10));
    root->addSubview(plain);
    plain->addSubview(nested);
    root->addSubview(direct);

    // Looks at direct children only and so skips nested, which sits below plain. The recursive
    // search goes down into plain before it reaches direct, and therefore finds nested first.
    EXPECT_EQ(ViewExt::firstSubviewOfType(root.get(), ZoomingView::staticClass()), direct.get());
    EXPECT_EQ(ViewExt::firstSubviewOfType_Recursively(root.get(), ZoomingView::staticClass()), nested.get());
    EXPECT_EQ(ViewExt::subviewsOfType(root.get(), ZoomingView::staticClass()),
              (std::vector<fw::View*>{nested.get(), direct.get()}));
    // subviewsOfType tests the starting view as well, whereas firstSubviewOfType below does not:
    // nested is itself a View, but has no children.
    EXPECT_EQ(ViewExt::subviewsOfType(root.get(), fw::View::staticClass()).front(), root.get());
    {
        fw::LogCapture logs;
        EXPECT_EQ(ViewExt::firstSubviewOfType(nested.get(), fw::View::staticClass()), nullptr);
        EXPECT_TRUE(logs.contains("-[NSView(Hierarchy) firstSubviewOfType:] - no subview of type : View"));
    }

    ViewExt::backingScaleFactorDidChange(root.get());
    EXPECT_EQ(nested->scaleNotices, 1);  // reached through the plain view in between
    EXPECT_EQ(direct->scaleNotices, 1);

    EXPECT_FLOAT_EQ(ViewExt::zoomFactor(direct.get()), 2.5f);
    int token = 0;
    EXPECT_TRUE(ViewExt::canCut(direct.get(), &token));
    EXPECT_FLOAT_EQ(ViewExt::fetchTextScale(direct.get()), 1.0f);
    // Capturing starts after the answered queries, so the three lines counted below belong to the
    // three unanswered ones that follow.
    fw::LogCapture logs;
    EXPECT_FLOAT_EQ(ViewExt::zoomFactor(plain.get()), 1.0f);
    EXPECT_FALSE(ViewExt::canPaste(direct.get(), &token));
    ViewExt::zoomIn(plain.get(), nullptr);
    EXPECT_TRUE(logs.contains("-[NSView(ZoomFactor) zoomFactor] - has to be overwritten by subclasses! ('View')"));
    EXPECT_TRUE(logs.contains("-[NSView(ContextMenuQueries) canPaste:] - has to be overwritten by subclasses! ('ZoomingView')"));
    EXPECT_TRUE(logs.contains("-[NSView(ContextMenuQueries) zoomIn:] - has to be overwritten by subclasses! ('View')"));
    EXPECT_EQ(logs.lines().size(), 3);

    ViewExt::moveFrameAboutX(plain.get(), 5);
    ViewExt::resizeFrameAboutY(plain.get(), 7);
    // Both calls take a difference, not a new value: x goes from 0 to 5 and the height from 10 to
    // 17.
    EXPECT_EQ(plain->frame(), fw::Rect(5, 0, 10, 17));
    ViewExt::hide(plain.get());
    EXPECT_TRUE(plain->isHidden());
}

}  // namespace

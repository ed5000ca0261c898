// The image browser: grid geometry, drawing, selection rules and binding, the image cache and the
// loader thread, the context menu, and dragging the selection out and back in.
#include "OrvaneKit/OVImageBrowser.h"
#include "Platform/Archive/KeyedArchiver.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/RunLoop.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/ClipView.h"
#include "Platform/UI/DragAndDrop.h"
#include "Platform/UI/Menu.h"
#include "Platform/UI/MenuItem.h"
#include "Platform/UI/Pasteboard.h"
#include "Platform/UI/ScrollView.h"
#include "Platform/UI/Window.h"

#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtWidgets/QWidget>
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>

namespace {

// Drawing goes to the image only between lockFocus and unlockFocus, which make it the current
// context and give the former one back.
fw::Ref<fw::Image> solidImage(double w, double h, const fw::Color& c)
{
    auto img = fw::Image::imageWithSize(fw::Size(w, h));
    img->lockFocus();
    c.setFill();
    fw::GraphicsContext::currentContext()->fillRect(fw::Rect(0, 0, w, h));
    img->unlockFocus();
    return img;
}

// Items 0..count-1 with ids "item<i>"; images handed over, named by path, or none.
struct FakeSource : OVImageBrowserDataSource {
    // The browser learns of a new count only through reloadData, so a test that changes this
    // afterwards has to call it again.
    quint32 count = 0;
    std::map<quint32, fw::Ref<fw::Image>> images;
    std::map<quint32, QString> paths;
    // Goes up whenever the browser asks for a picture. A lookup that leaves it unchanged was
    // answered from the cache.
    int imageAsks = 0;
    // Three answers are possible: unset means that the data source does not handle the request,
    // false that it refuses, true that it has carried it out. Requests are recorded only when an
    // answer is set.
    std::optional<bool> removeAnswer, moveAnswer;
    std::vector<fw::Ref<fw::IndexSet>> removed;
    std::vector<std::pair<fw::Ref<fw::IndexSet>, quint32>> moves;
    bool writeOwnType = false;

    quint32 numberOfItemsInImageBrowser(OVImageBrowser*) override { return count; }
    // The identifier belongs to the position and not to a particular picture, so "item3" is
    // whatever stands at index 3.
    fw::Value imageBrowserItemIDAtIndex(OVImageBrowser*, quint32 i) override { return QStringLiteral("item%1").arg(i); }
    void imageBrowserImageOrPathOfItemAtIndex(OVImageBrowser*, fw::Ref<fw::Image>* image, QString* path, quint32 i) override
    {
        // A picture takes precedence over a path. With neither, both outputs stay untouched, which
        // the browser shows as the placeholder.
        ++imageAsks;
        if (auto it = images.find(i); it != images.end())
            *image = it->second;
        else if (auto p = paths.find(i); p != paths.end())
            *path = p->second;
    }
    QString imageBrowserTitleOfItemAtIndex(OVImageBrowser*, quint32 i) override { return QStringLiteral("Item %1").arg(i); }
    std::optional<bool> imageBrowserRemoveItemsAtIndexes(OVImageBrowser*, fw::IndexSet* s) override
    {
        // Copied, because the browser may change its own set after this call, and the record has
        // to keep what was asked.
        if (removeAnswer)
            removed.push_back(s->copy());
        return removeAnswer;
    }
    std::optional<bool> imageBrowserWriteItemsAtIndexesToPasteboard(OVImageBrowser*, fw::IndexSet*, fw::Pasteboard* pb) override
    {
        if (!writeOwnType)
            return std::nullopt;
        pb->declareTypes({fw::StringPboardType}, nullptr);
        pb->setString(QStringLiteral("items"), fw::StringPboardType);
        return true;
    }
    std::optional<bool> imageBrowserMoveItemsAtIndexesToIndex(OVImageBrowser*, fw::IndexSet* s, quint32 to) override
    {
        if (moveAnswer)
            moves.emplace_back(s->copy(), to);
        return moveAnswer;
    }
};

// Records what it is told and hands out the same menu each time, so tests can compare the pointer.
struct RecordingBrowserDelegate : OVImageBrowserDelegate {
    std::vector<quint32> doubleClicks;
    std::vector<quint16> keys;
    fw::Ref<fw::Menu> menu = fw::Menu::menuWithTitle(QStringLiteral("Items"));
    bool imageBrowserItemWasDoubleClickedAtIndex(OVImageBrowser*, quint32 i) override
    {
        doubleClicks.push_back(i);
        return true;
    }
    bool givesMenuForEvent() const override { return true; }
    fw::Ref<fw::Menu> imageBrowserMenuForEvent(OVImageBrowser*, fw::Event*) override { return menu; }
    bool imageBrowserKeyPressed(OVImageBrowser*, quint16 k) override
    {
        keys.push_back(k);
        return true;
    }
};

// A browser in a window, its frame at the content's origin so that window and view points agree.
struct BrowserFixture {
    // The default width is four items of 162 points, which gives four columns with no space
    // between them. Tests rely on this when they reckon with rows.
    explicit BrowserFixture(quint32 items, double width = 4 * 162, double height = 400)
    {
        window = fw::Window::create(fw::Rect(50, 50, width, height), fw::WindowStyleTitled);
        browser = OVImageBrowser::browserWithFrame(fw::Rect(0, 0, width, height));
        source.count = items;
        browser->setDataSource(&source);
        window->contentView()->addSubview(browser);
        browser->reloadData();
    }
    // Converting to a null view gives window coordinates, which is what mouse events carry.
    fw::Point centre(quint32 index) const
    {
        const fw::Rect r = browser->rectForIndex(index);
        return browser->convertPointToView(fw::Point(r.midX(), r.midY()), nullptr);
    }
    // NoItem clicks one point in from the lower right corner. That is empty only while the last
    // row has a free cell at its end: 10 items in four columns leave two free, whereas 8 items
    // would put item 7 there.
    void click(quint32 index, unsigned flags = 0, int clicks = 1)
    {
        clickAt(index == NoItem ? browser->convertPointToView(fw::Point(browser->bounds().maxX() - 1, 1), nullptr)
                                : centre(index),
                flags, clicks);
    }
    void clickAt(const fw::Point& p, unsigned flags = 0, int clicks = 1)
    {
        // Calls the view's handlers directly, without the window's hit testing, so the window does
        // not have to be on screen.
        browser->mouseDown(fw::Event::mouseEvent(fw::EventType::LeftMouseDown, p, flags, 0, window.get(), clicks).get());
        browser->mouseUp(fw::Event::mouseEvent(fw::EventType::LeftMouseUp, p, flags, 0, window.get(), clicks).get());
    }
    void key(unsigned short code, unsigned flags = 0)
    {
        // Sends no characters, only the key code, so the browser has to act on the code alone.
        browser->keyDown(fw::Event::keyEvent(fw::EventType::KeyDown, fw::Point(), flags, 0, window.get(), QString(),
                                             QString(), false, code)
                             .get());
    }
    QString selection() const { return browser->selectedIndexes()->description(); }
    static constexpr quint32 NoItem = 0xffffffffu;
    // Declared before the browser and so destroyed after it; the browser is only given its
    // address.
    FakeSource source;
    fw::Ref<fw::Window> window;
    fw::Ref<OVImageBrowser> browser;
};

}  // namespace

TEST(OVImageBrowserGeometry, ColumnsRowsAndSpacingFollowTheWidth)
{
    // Columns are the width divided by the item width, cut off, but at least one. The remaining
    // width is shared between the gaps: 400 - 2 * 162 = 76 for one gap, and 1000 - 6 * 162 = 28
    // over five gaps gives 5.6. Rows round up, so five items in two columns take three.
    struct Case {
        double width;
        float itemWidth;
        quint32 items;
        quint32 columns, rows;
        float spacing;
    } cases[] = {
        {400, 162, 5, 2, 3, 76},           // columns spread over the whole width
        {400, 162, 2, 2, 1, 0},            // a single row stays packed to the left
        {100, 162, 3, 1, 3, 0},            // narrower than one item: still one column
        {1000, 162, 12, 6, 2, 5.6f},       // 1000 / 162 truncates to 6
        {400, 162, 0, 2, 0, 76},           // no items: no rows
    };
    for (const Case& c : cases) {
        FakeSource source;
        source.count = c.items;
        auto b = OVImageBrowser::browserWithFrame(fw::Rect(0, 0, c.width, 10));
        b->setItemWidth(c.itemWidth);
        b->setDataSource(&source);
        b->reloadData();
        EXPECT_EQ(b->numberOfColumns(), c.columns) << c.width << " " << c.items;
        EXPECT_EQ(b->numberOfRows(), c.rows) << c.width << " " << c.items;
        // One row or one column has no spacing whatever width is left over, so these cases are
        // compared exactly and the computed ones with a tolerance.
        if (c.rows == 1 || c.columns == 1)
            EXPECT_EQ(b->interItemSpacing(), 0.0f) << c.width << " " << c.items;
        else
            EXPECT_NEAR(b->interItemSpacing(), c.spacing, 1e-4) << c.width << " " << c.items;
        // Every row is the item width plus 20 points for the title, so three rows of 182 make 546.
        // The frame starts 10 points high, so the height must come from reloadData; no items give
        // a height of 0.
        EXPECT_DOUBLE_EQ(b->frame().size.height, c.rows * (c.itemWidth + 20.0)) << "height follows the rows";
    }
}

TEST(OVImageBrowserGeometry, CellsPointsAndWidths)
{
    FakeSource source;
    source.count = 5;
    auto b = OVImageBrowser::browserWithFrame(fw::Rect(0, 0, 400, 10));
    b->setDataSource(&source);
    b->reloadData();
    ASSERT_DOUBLE_EQ(b->bounds().size.height, 546);  // three rows of 182
    // With y pointing up, the first row lies at the top: 546 - 182 = 364. Item 3 is in the second
    // column of the second row, at x = 162 + 76 = 238 and y = 182.
    EXPECT_EQ(b->rectForIndex(0), fw::Rect(0, 364, 162, 182));
    EXPECT_EQ(b->rectForIndex(3), fw::Rect(238, 182, 162, 182));
    EXPECT_EQ(b->rectForIndex(4), fw::Rect(0, 0, 162, 182));
    // The index is row times columns plus column, without a check against the count. The point
    // (300, 10) is in row 2, column 1, so it gives 2 * 2 + 1 = 5 although items end at 4. Callers
    // have to compare the result with the number of items.
    struct PointCase {
        fw::Point p;
        quint32 index;
    } points[] = {
        {{10, 540}, 0}, {{390, 540}, 1}, {{250, 300}, 3}, {{100, 10}, 4},
        {{300, 10}, 5},  // below the last item: at or beyond N
    };
    for (const PointCase& c : points)
        EXPECT_EQ(b->indexFromPoint(c.p), c.index) << fw::stringFromPoint(c.p).toStdString();
    EXPECT_GE(b->indexFromPoint(fw::Point(300, -50)), 5u);

    // A packed single row: right of the last item is no item.
    source.count = 2;
    // Two items make a single row without gaps, so the second cell now starts at 162 and no longer
    // at 238. That is why x = 170 finds item 1, and x = 350 lies past both cells.
    b->reloadData();
    EXPECT_GE(b->indexFromPoint(fw::Point(350, 100)), 2u);
    EXPECT_EQ(b->indexFromPoint(fw::Point(170, 100)), 1u);

    // The two widths always differ by 12, the inset of 6 on either side: an image width of 100
    // gives items of 112, and items of 100 leave 88 for the image.
    b->setImageWidth(100);
    EXPECT_EQ(b->itemWidth(), 112.0f);
    b->setItemWidth(100);
    EXPECT_EQ(b->imageWidth(), 88.0f);

    // The image area is the cell without its title strip, inset by 6; pictures keep their shape.
    EXPECT_EQ(OVImageBrowser::imageAreaOfCell(fw::Rect(0, 0, 162, 182)), fw::Rect(6, 26, 150, 150));
    // The wide picture is halved to 150 by 75 and centred at 26 + (150 - 75) / 2 = 63.5. The tall
    // one on the next line grows by 1.5 to 75 by 150, so small pictures are enlarged to fit too.
    EXPECT_EQ(OVImageBrowser::fittedImageRect(fw::Rect(6, 26, 150, 150), fw::Size(300, 150)), fw::Rect(6, 63.5, 150, 75));
    EXPECT_EQ(OVImageBrowser::fittedImageRect(fw::Rect(6, 26, 150, 150), fw::Size(50, 100)), fw::Rect(43.5, 26, 75, 150));
    // Titles: a short one centred, one wider than the strip over the strip's whole width.
    EXPECT_EQ(OVImageBrowser::labelRect(fw::Rect(6, 6, 150, 14), fw::Size(50, 14)), fw::Rect(56, 6, 50, 14));
    EXPECT_EQ(OVImageBrowser::labelRect(fw::Rect(6, 6, 150, 14), fw::Size(400, 14)), fw::Rect(6, 6, 150, 14));
}

TEST(OVImageBrowserGeometry, FillsTheVisibleAreaOfItsScrollView)
{
    auto window = fw::Window::create(fw::Rect(0, 0, 500, 600), fw::WindowStyleTitled);
    auto scroll = fw::View::create<fw::ScrollView>(fw::Rect(0, 0, 500, 600));
    window->contentView()->addSubview(scroll);
    FakeSource source;
    // Three items need fewer rows than the scroll view is high, so the height has to come from the
    // visible area and not from the grid.
    source.count = 3;
    auto b = OVImageBrowser::browserWithFrame(fw::Rect(0, 0, 480, 10));
    b->setDataSource(&source);
    scroll->setDocumentView(b);
    EXPECT_FALSE(b->isPositionedDirectlyInScrollView());  // made in code
    // The browser finds out here that it is the document view. For a browser made in code the call
    // must come after setDocumentView and before reloadData, which uses the answer for the height.
    b->awakeFromNib();
    ASSERT_TRUE(b->isPositionedDirectlyInScrollView());
    b->reloadData();
    EXPECT_DOUBLE_EQ(b->frame().size.height, scroll->documentVisibleRect().size.height);
    EXPECT_GT(b->frame().size.height, 182);
}

TEST(OVImageBrowserSelection, MouseAndKeyRules)
{
    enum Kind { Click, Key };
    // One user action with the selection and the value of lastAddedIndex expected after it; -1
    // means that there is no such index.
    struct Step {
        Kind kind;
        quint32 what;  // item (NoItem: empty space) or key code
        unsigned flags;
        const char* selection;
        qint32 anchor;
    };
    const unsigned cmd = fw::CommandKeyMask, shift = fw::ShiftKeyMask;
    const quint32 none = BrowserFixture::NoItem;
    // A shift-click extends from the last added index, or from item 0 if there is none. Taking an
    // item out by command-click sets that index to -1, and a plain click on the item already
    // selected alone leaves it there. Up and down move by the four columns: 9, 5, 1, and then 1 -
    // 4 is held at 0. Shift with left goes from 6 to 5 but keeps 6 selected.
    struct Script {
        const char* name;
        bool avoidEmpty;
        std::vector<Step> steps;
    } scripts[] = {
        {"shift-click in a new browser runs from item 0", false, {{Click, 4, shift, "[0-4]", 4}}},
        {"click then shift-click", false, {{Click, 2, 0, "[2]", 2}, {Click, 7, shift, "[2-7]", 7}}},
        {"command-click adds and removes", false,
         {{Click, 1, 0, "[1]", 1}, {Click, 3, cmd, "[1, 3]", 3}, {Click, 1, cmd, "[3]", -1},
          {Click, 3, 0, "[3]", -1}}},
        {"empty space clears even when avoiding an empty selection", true,
         {{Click, 2, 0, "[2]", 2}, {Click, none, 0, "[]", -1}}},
        {"the last item stays when avoiding an empty selection", true,
         {{Click, 2, 0, "[2]", 2}, {Click, 2, cmd, "[2]", 2}, {Click, 5, cmd, "[2, 5]", 5}, {Click, 2, cmd, "[5]", -1}}},
        {"arrows move and clamp", false,
         {{Click, 9, 0, "[9]", 9}, {Key, fw::KeyCode::RightArrow, 0, "[9]", 9}, {Key, fw::KeyCode::UpArrow, 0, "[5]", 5},
          {Key, fw::KeyCode::UpArrow, 0, "[1]", 1}, {Key, fw::KeyCode::UpArrow, 0, "[0]", 0},
          {Key, fw::KeyCode::DownArrow, 0, "[4]", 4}, {Key, fw::KeyCode::LeftArrow, 0, "[3]", 3}}},
        {"shift-arrows never shrink a run", false,
         {{Click, 5, 0, "[5]", 5}, {Key, fw::KeyCode::RightArrow, shift, "[5-6]", 6},
          {Key, fw::KeyCode::LeftArrow, shift, "[5-6]", 5}}},
        {"any key with nothing selected selects item 0", false,
         {{Click, none, 0, "[]", -1}, {Key, fw::KeyCode::Delete, 0, "[0]", 0}}},
    };
    for (const Script& s : scripts) {
        // Each script gets a browser of its own, so it starts with nothing selected and no last
        // added index.
        BrowserFixture f(10);  // four columns
        f.browser->setAvoidEmptySelection(s.avoidEmpty);
        int n = 0;
        for (const Step& step : s.steps) {
            if (step.kind == Click)
                f.click(step.what, step.flags);
            else
                f.key(static_cast<unsigned short>(step.what), step.flags);
            EXPECT_EQ(f.selection().toStdString(), step.selection) << s.name << ", step " << n;
            EXPECT_EQ(f.browser->lastAddedIndex(), step.anchor) << s.name << ", step " << n;
            ++n;
        }
    }
    // Without multiple selection a command-click replaces, a shift-click does not extend.
    BrowserFixture single(10);
    single.browser->setAllowsMultipleSelection(false);
    single.click(2);
    // The command flag would add item 4 to item 2 if multiple selection were allowed.
    single.click(4, cmd);
    EXPECT_EQ(single.selection(), "[4]");
    single.click(7, shift);
    EXPECT_EQ(single.selection(), "[7]");
    // An empty browser ignores keys; select-all takes every item.
    BrowserFixture empty(0);
    empty.key(fw::KeyCode::RightArrow);
    EXPECT_EQ(empty.selection(), "[]");
    single.browser->selectAll(nullptr);
    EXPECT_EQ(single.selection(), "[0-9]");
}

TEST(OVImageBrowserSelection, DeleteAsksTheDataSourceAndValidatesTheMenuItem)
{
    BrowserFixture f(6);
    // Validation goes by the action of the item, so the title plays no part in it.
    auto item = fw::MenuItem::itemWithTitle(QStringLiteral("Delete"), "delete:");
    f.click(1);
    f.click(3, fw::CommandKeyMask);
    // Deleting is off, or the data source does not take it, or refuses: nothing changes.
    f.key(fw::KeyCode::Delete);
    EXPECT_EQ(f.selection(), "[1, 3]");
    EXPECT_FALSE(f.browser->validateUserInterfaceItem(item.get()));
    f.browser->setAllowsDeleting(true);
    EXPECT_TRUE(f.browser->validateUserInterfaceItem(item.get()));
    // Deleting is now allowed, but removeAnswer is still unset, so the data source does not take
    // the request. Forward delete takes the same path as delete.
    f.key(fw::KeyCode::ForwardDelete);
    EXPECT_EQ(f.selection(), "[1, 3]");
    f.source.removeAnswer = false;
    f.key(fw::KeyCode::Delete);
    EXPECT_EQ(f.selection(), "[1, 3]");
    // Only the refused request was recorded. The first key press came while deleting was off and
    // the second found no answer set.
    ASSERT_EQ(f.source.removed.size(), 1u);
    f.source.removeAnswer = true;
    f.key(fw::KeyCode::Delete);
    ASSERT_EQ(f.source.removed.size(), 2u);
    EXPECT_EQ(f.source.removed[1]->description(), "[1, 3]");
    EXPECT_EQ(f.selection(), "[]");
    EXPECT_EQ(f.browser->lastAddedIndex(), -1);
    // Deleting is still allowed, but the accepted removal has emptied the selection, so there is
    // nothing left for the menu item to act on.
    EXPECT_FALSE(f.browser->validateUserInterfaceItem(item.get()));
    EXPECT_EQ(f.browser->numberOfItems(), 6u);  // the browser does not reload itself
}

TEST(OVImageBrowserSelection, DelegateHearsDoubleClicksKeysAndGivesTheMenu)
{
    BrowserFixture f(6);
    RecordingBrowserDelegate d;
    f.browser->setDelegate(&d);
    f.click(2, 0, 2);
    f.click(BrowserFixture::NoItem, 0, 2);
    // The double click on empty space is reported too, with 4294967295 as its index, so a delegate
    // has to check the index before it uses it.
    EXPECT_EQ(d.doubleClicks, (std::vector<quint32>{2, 4294967295u}));
    f.click(1);
    f.key(fw::KeyCode::A);
    EXPECT_EQ(d.keys, (std::vector<quint16>{fw::KeyCode::A}));

    // Asks for the menu as a right click at the given window point would, without a menu being
    // opened.
    auto right = [&](const fw::Point& p) {
        return f.browser->menuForEvent(
            fw::Event::mouseEvent(fw::EventType::RightMouseDown, p, 0, 0, f.window.get(), 1).get());
    };
    EXPECT_EQ(right(f.centre(4)), d.menu.get());
    EXPECT_EQ(f.browser->indexOfItemForMenu(), 4u);
    EXPECT_EQ(f.selection(), "[4]");
    // With this off, the clicked item still supplies the menu index, but the selection stays on
    // item 4.
    f.browser->setSelectItemWhenShowingMenu(false);
    EXPECT_EQ(right(f.centre(5)), d.menu.get());
    EXPECT_EQ(f.selection(), "[4]");
    f.browser->setSelectItemWhenShowingMenu(true);
    // Six items in four columns leave the lower right cell empty. The delegate's menu still
    // appears, the menu index becomes NotFound and the selection is cleared.
    EXPECT_EQ(right(f.browser->convertPointToView(fw::Point(f.browser->bounds().maxX() - 2, 2), nullptr)), d.menu.get());
    EXPECT_EQ(f.browser->indexOfItemForMenu(), OVImageBrowser::NotFound);
    EXPECT_EQ(f.selection(), "[]");
    // Besides testing the case without a delegate, this drops the pointer before the delegate is
    // destroyed, which happens earlier than the fixture.
    f.browser->setDelegate(nullptr);
    EXPECT_EQ(right(f.centre(1)), nullptr);
}

namespace {
// Counts change notices for whatever key path it is registered on, so one type can watch both the
// browser's selection and the model's entry.
struct NoticeCounter : fw::Object {
    FW_OBJECT(NoticeCounter, fw::Object)
public:
    void observeValueForKeyPath(const QString&, fw::Object*, const fw::Dictionary&, void*) override { ++changes; }
    int changes = 0;
};
FW_DEFINE_CLASS(NoticeCounter, fw::Object, fw::NotArchivable)
}  // namespace

TEST(OVImageBrowserSelection, ChangeNoticesAndTheBinding)
{
    BrowserFixture f(8);
    auto notices = fw::make<NoticeCounter>();
    f.browser->addObserver(notices.get(), OVImageBrowser::SelectedIndexesBinding);
    // The arguments are a start and a length, so this selects items 2 and 3.
    auto two = fw::IndexSet::indexSetWithIndexesInRange(2, 2);
    f.browser->setSelectedIndexes(two.get());
    EXPECT_EQ(notices->changes, 1);
    f.browser->setSelectedIndexes(two.get());  // the same set again: no notice
    EXPECT_EQ(notices->changes, 1);
    f.browser->informSelectedIndexesBinding();  // no binding: nothing happens
    // Inserting items before some selected ones moves those up.
    auto spread = fw::IndexSet::indexSet();
    for (qint64 i : {1, 4, 6})
        spread->addIndex(i);
    f.browser->setSelectedIndexes(spread.get());
    // The given index itself moves as well, despite the method's name: 4 becomes 6, 6 becomes 8,
    // and 1 stays.
    f.browser->shiftSelectedIndexesHigherThan(4, 2);
    EXPECT_EQ(f.selection(), "[1, 6, 8]");
    // One notice for the first set, one for the spread set and one for the shift. The repeated set
    // and the call without a binding added none.
    EXPECT_EQ(notices->changes, 3);
    auto far = fw::IndexSet::indexSetWithIndex(40);
    f.browser->setSelectedIndexes(far.get());  // beyond N is kept
    EXPECT_EQ(f.selection(), "[40]");

    // Bound to a model: user changes reach it, and its changes reach the browser.
    auto model = fw::Dictionary::create();
    auto writes = fw::make<NoticeCounter>();
    model->addObserver(writes.get(), QStringLiteral("picked"));
    // Binding takes over the model's value at once. The model has no entry yet, so the former
    // selection of item 40 is replaced by an empty one.
    f.browser->bind(OVImageBrowser::SelectedIndexesBinding, model.get(), QStringLiteral("picked"));
    ASSERT_TRUE(f.browser->infoForBinding(OVImageBrowser::SelectedIndexesBinding));
    EXPECT_EQ(f.selection(), "[]");  // the model has none yet
    // Setting up the binding may already have counted, so the click is measured from here.
    const int before = writes->changes;
    f.click(5);
    ASSERT_TRUE(model->objectForKey(QStringLiteral("picked")).as<fw::IndexSet>());
    EXPECT_EQ(model->objectForKey(QStringLiteral("picked")).as<fw::IndexSet>()->description(), "[5]");
    EXPECT_EQ(writes->changes, before + 1);
    f.browser->informSelectedIndexesBinding();  // already equal: not set again
    EXPECT_EQ(writes->changes, before + 1);
    // Set through the key path so that observers hear of it; this is the way from the model back
    // to the browser.
    model->setValueForKeyPath(fw::Value(fw::IndexSet::indexSetWithIndexesInRange(0, 3)), QStringLiteral("picked"));
    EXPECT_EQ(f.selection(), "[0-2]");
    // The binding and the observers were registered with plain pointers, so they are taken off
    // before the objects go out of scope.
    f.browser->unbind(OVImageBrowser::SelectedIndexesBinding);
    f.browser->removeObserver(notices.get(), OVImageBrowser::SelectedIndexesBinding);
    model->removeObserver(writes.get(), QStringLiteral("picked"));
}

namespace {

// Reads files by name from a table, the first read waiting at a gate, and records the order.
class GatedBrowser : public OVImageBrowser {
    FW_OBJECT(GatedBrowser, OVImageBrowser)
public:
    // Runs on the loader thread for queued files. The path is recorded before the wait at the
    // gate, so a test can know that the read has begun while it is still held up.
    fw::Ref<fw::Image> loadImageAtPath(const QString& path) override
    {
        std::unique_lock<std::mutex> hold(m);
        order << path;
        // Once set, the flag stays set, so a single read on the main thread is enough to show.
        readerThreadIsMain = readerThreadIsMain || fw::RunLoop::isMainThread();
        entered.notify_all();
        // Waiting gives up the mutex, so the main thread can still look at the order and open the
        // gate. Once opened the gate stays open, and later reads pass straight through.
        if (gated)
            released.wait(hold, [this] { return !gated; });
        return path.startsWith(QLatin1String("bad")) ? fw::Ref<fw::Image>() : solidImage(20, 10, fw::Color::redColor());
    }
    void waitForFirstRead()
    {
        std::unique_lock<std::mutex> hold(m);
        // The condition is tested under the lock before waiting, so a read that began earlier is
        // noticed and its notification is not missed.
        entered.wait(hold, [this] { return !order.isEmpty(); });
    }
    void open()
    {
        std::lock_guard<std::mutex> hold(m);
        gated = false;
        released.notify_all();
    }
    QStringList readOrder()
    {
        std::lock_guard<std::mutex> hold(m);
        return order;
    }
    // Guards order, gated and readerThreadIsMain while the loader thread may be running. The tests
    // touch the last two directly only when no read is under way.
    std::mutex m;
    std::condition_variable entered, released;
    QStringList order;
    bool gated = true;
    bool readerThreadIsMain = false;
};
FW_DEFINE_CLASS(GatedBrowser, OVImageBrowser, fw::NotArchivable)

}  // namespace

TEST(OVImageBrowserLoading, NewestRequestFirstAndCompletionOnTheMainThread)
{
    FakeSource source;
    source.count = 4;
    for (quint32 i = 0; i < 4; ++i)
        source.paths[i] = QString(QChar('A' + i));
    auto b = fw::View::create<GatedBrowser>(fw::Rect(0, 0, 700, 400));
    b->setDataSource(&source);
    b->reloadData();
    EXPECT_FALSE(b->imageAtIndex(0));  // queued: the placeholder shows for now
    // Without this, A might still be in the queue when the others are added, and the order of
    // reading would depend on timing.
    b->waitForFirstRead();              // the loader is busy with A
    // Asking again does not move an item up. The queue holds B, C, D and is read from its newest
    // end as D, C, B; if the repeated requests for B and C counted as new, C would be read first.
    for (quint32 i : {1u, 2u, 3u, 1u, 2u})  // items drawn twice are queued once
        EXPECT_FALSE(b->imageAtIndex(i));
    // A is being read and no longer counts as queued, so B, C and D remain.
    EXPECT_EQ(b->queuedLoadCount(), 3);
    EXPECT_TRUE(b->isCurrentlyLoadingImageWithID(QStringLiteral("item2")));
    b->open();
    // The loader ends by itself once the queue is empty; nothing is cached before the main thread ran.
    for (int spin = 0; spin < 2000 && b->isLoaderRunning(); ++spin)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // The loop above sleeps and does not run the main loop, so the files have all been read by now
    // but no result has been delivered.
    ASSERT_FALSE(b->isLoaderRunning());
    EXPECT_EQ(b->readOrder(), (QStringList{"A", "D", "C", "B"}));
    EXPECT_FALSE(b->readerThreadIsMain);
    EXPECT_FALSE(b->imageWithID(QStringLiteral("item3")));
    // An item counts as loading until the main thread has taken its result, not merely until its
    // file has been read. This keeps it from being queued a second time in between.
    EXPECT_TRUE(b->isCurrentlyLoadingImageWithID(QStringLiteral("item3")));
    // A was read first and B last, so the wait covers both ends of the reading order.
    ASSERT_TRUE(fw::RunLoop::main().runFor(5, [&] { return !b->isCurrentlyLoadingImageWithID(QStringLiteral("item1")) &&
                                                          !b->isCurrentlyLoadingImageWithID(QStringLiteral("item0")); }));
    for (quint32 i = 0; i < 4; ++i) {
        ASSERT_TRUE(b->imageWithID(QStringLiteral("item%1").arg(i))) << i;
        EXPECT_TRUE(b->imageAtIndex(i)) << i;
    }
    // Reloading keeps the cache; flushing it makes the next lookups ask the data source again.
    const int asks = source.imageAsks;
    b->reloadData();
    EXPECT_TRUE(b->imageAtIndex(2));
    // reloadData must not cost another question for an item that is already cached.
    EXPECT_EQ(source.imageAsks, asks);
    b->flushCache();
    // The flushed image is not read on the spot: the lookup asks the data source, queues the path
    // and gives nothing until the main loop has run.
    EXPECT_FALSE(b->imageAtIndex(2));
    EXPECT_EQ(source.imageAsks, asks + 1);
    ASSERT_TRUE(fw::RunLoop::main().runFor(5, [&] { return bool(b->imageWithID(QStringLiteral("item2"))); }));
    b->dispose();
}

TEST(OVImageBrowserLoading, HandedImagesUnreadableFilesAndLoadingWhileDrawing)
{
    FakeSource source;
    source.count = 3;
    source.images[0] = solidImage(8, 8, fw::Color::blueColor());
    source.paths[1] = QStringLiteral("bad-file");
    source.paths[2] = QStringLiteral("C");
    auto b = fw::View::create<GatedBrowser>(fw::Rect(0, 0, 700, 400));
    // Opened before the first lookup, when there is no loader thread yet, so no lock is needed.
    b->gated = false;
    b->setDataSource(&source);
    b->reloadData();
    // Handed over: cached at once, no file read.
    EXPECT_EQ(b->imageAtIndex(0), source.images[0]);
    EXPECT_EQ(b->imageWithID(QStringLiteral("item0")), source.images[0]);
    EXPECT_TRUE(b->readOrder().isEmpty());
    // An unreadable file leaves the placeholder and is not tried again on the next drawing.
    EXPECT_FALSE(b->imageAtIndex(1));
    ASSERT_TRUE(fw::RunLoop::main().runFor(5, [&] { return !b->isCurrentlyLoadingImageWithID(QStringLiteral("item1")); }));
    // The load has ended without a picture. The item is no longer marked as loading, yet nothing
    // was cached for it.
    EXPECT_FALSE(b->imageWithID(QStringLiteral("item1")));
    EXPECT_FALSE(b->imageAtIndex(1));
    // Lets a second attempt at the file happen if one was queued; the recorded order would then
    // hold "bad-file" twice.
    fw::RunLoop::main().runFor(0.05);
    EXPECT_EQ(b->readOrder(), QStringList{"bad-file"});
    // Without lazy loading the file is read in the same pass.
    b->setLazyImageLoading(false);
    // Returns the image from the very call that asks for it, with no run of the main loop in
    // between.
    EXPECT_TRUE(b->imageAtIndex(2));
    EXPECT_EQ(b->readOrder(), (QStringList{"bad-file", "C"}));
    // A missing identifier never reaches the cache or the queue.
    {
        fw::LogCapture log;
        // Each of the three calls with a null identifier writes one line to the log and has no
        // other effect. The lines are checked in the order of the calls.
        b->cacheImageWithItemId(source.images[0], fw::Value());
        b->loadAtPathWithItemIdAtIndex(QStringLiteral("D"), fw::Value(), 0);
        EXPECT_FALSE(b->imageWithID(fw::Value()));
        ASSERT_EQ(log.lines().size(), 3);
        EXPECT_TRUE(log.lines()[0].contains("unable to cach image with nil item ID"));
        EXPECT_TRUE(log.lines()[1].contains("unable to load path 'D'"));
        EXPECT_TRUE(log.lines()[2].contains("unable get cached image for nil key"));
    }
    // The path "D" was given with a null identifier and so was not queued.
    EXPECT_EQ(b->queuedLoadCount(), 0);
    b->dispose();
}

TEST(OVImageBrowserDrawing, SelectionPlaceholderAndImageReachThePixels)
{
    FakeSource source;
    source.count = 3;
    source.images[1] = solidImage(300, 150, fw::Color::redColor());
    // 486 is three times 162, so the items form a single row. Item 0 is selected, item 1 has a
    // picture, and item 2 has neither and shows the bare placeholder.
    auto b = OVImageBrowser::browserWithFrame(fw::Rect(0, 0, 486, 10));
    b->setDataSource(&source);
    b->reloadData();
    // A shadow would tint pixels around the picture, and the colours below are compared exactly.
    b->setShadow(nullptr);
    auto only = fw::IndexSet::indexSetWithIndex(0);
    b->setSelectedIndexes(only.get());
    auto canvas = fw::Image::imageWithSize(b->bounds().size);
    {
        // Drawing goes to the canvas only while this scope lives, and the pixels are read after it
        // has ended.
        fw::GraphicsContextScope scope(fw::GraphicsContext::graphicsContextWithImage(canvas, false));
        b->drawRect(b->bounds());
    }
    // Image rows count from the top, view coordinates from the bottom. In a canvas 182 high, y = 0
    // is row 181.
    auto at = [&](double x, double y) {  // view coordinates, y up; 8 bits per channel
        const fw::Color c = canvas->colorAtPixel(int(x), int(canvas->pixelsHigh() - 1 - y));
        return QColor::fromRgb(c.qcolor().rgba());
    };
    // Brings the expected colour to the same 8 bits per channel, so that rounding cannot make
    // equal colours differ.
    auto eight = [](const fw::Color& c) { return QColor::fromRgb(c.qcolor().rgba()); };
    const fw::Rect cell0 = b->rectForIndex(0), cell1 = b->rectForIndex(1), cell2 = b->rectForIndex(2);
    // The selection fills the image part of the selected cell, not its title strip.
    EXPECT_EQ(at(cell0.origin.x + 20, cell0.origin.y + 100), eight(fw::Color::selectedControlColor()));
    EXPECT_EQ(at(cell0.origin.x + 3, cell0.origin.y + 3), eight(fw::Color::whiteColor()));
    // A wide image is centred vertically: red in the middle, background above its band.
    EXPECT_EQ(at(cell1.midX(), cell1.origin.y + 26 + 75), eight(fw::Color::redColor()));
    EXPECT_EQ(at(cell1.midX(), cell1.origin.y + 26 + 10), eight(fw::Color::whiteColor()));
    // An item without an image draws its dashed frame: some dark pixels along the frame's left edge.
    int dark = 0;
    const fw::Rect area = OVImageBrowser::imageAreaOfCell(cell2);
    // Leaves out four points at each end, where the corners of the frame are. That leaves 142 rows
    // to look at, of which more than 20 but fewer than 130 have to be dark.
    for (int y = int(area.minY()) + 4; y < int(area.maxY()) - 4; ++y)
        if (at(area.minX() + 3, y).redF() < 0.6)
            ++dark;
    EXPECT_GT(dark, 20);
    EXPECT_LT(dark, int(area.size.height) - 20);  // dashed, not solid
}

TEST(OVImageBrowserDragging, ReorderDragStartsOnceAndDropsAfterTheLastItem)
{
    // Three columns, so the six items fill two rows and no cell is free after the last one.
    BrowserFixture f(6, 3 * 162, 400);
    f.browser->setAllowsReordering(true);
    f.source.moveAnswer = true;
    for (quint32 i = 0; i < 6; ++i)
        f.source.images[i] = solidImage(40, 40, fw::Color::greenColor());
    int started = 0;
    fw::Ref<fw::DraggingSession> session;
    fw::Point origin;
    fw::Ref<fw::Image> dragImage;
    // Takes the place of the real drag, so the test gets the session and can move and drop it
    // without a pointer. The function refers to local variables and has to be removed before they
    // go out of scope.
    fw::DraggingSession::setDragStarter([&](fw::View*, const fw::Ref<fw::Image>& image, const fw::Point& at, fw::Event*,
                                            fw::Pasteboard* pb, fw::Object* src, bool slideBack) {
        ++started;
        dragImage = image;
        origin = at;
        EXPECT_TRUE(slideBack);
        session = fw::DraggingSession::beginDraggingSession(pb, src);
    });
    f.click(1);
    f.click(2, fw::CommandKeyMask);
    const fw::Point down = f.centre(2);
    // Pressed and not released: item 2 is already selected, so this may be the start of a drag,
    // and the selection of both items has to survive it.
    f.browser->mouseDown(fw::Event::mouseEvent(fw::EventType::LeftMouseDown, down, 0, 0, f.window.get(), 1).get());
    // The distance is always counted from the point of the press, not from the previous move.
    auto drag = [&](double dx) {
        f.browser->mouseDragged(fw::Event::mouseEvent(fw::EventType::LeftMouseDragged, fw::Point(down.x + dx, down.y), 0,
                                                      0, f.window.get(), 1)
                                    .get());
    };
    drag(5);
    EXPECT_EQ(started, 0);  // exactly 5 points: not yet
    drag(6);
    drag(40);
    EXPECT_EQ(started, 1);  // one drag per press
    ASSERT_TRUE(session);
    EXPECT_EQ(f.selection(), "[1-2]");  // a press on a selected item keeps the selection whole
    // The drag image spans both cells and shows the thumbnails at half strength.
    ASSERT_TRUE(dragImage);
    // Items 1 and 2 stand side by side, so the area is two cells wide and one high. The drag image
    // has this size and is placed at its origin.
    const fw::Rect u = fw::unionRect(f.browser->rectForIndex(1), f.browser->rectForIndex(2));
    EXPECT_EQ(dragImage->size(), u.size);
    EXPECT_EQ(origin, u.origin);
    const fw::Rect thumb = OVImageBrowser::fittedImageRect(OVImageBrowser::imageAreaOfCell(f.browser->rectForIndex(1)),
                                                           fw::Size(40, 40));
    // Turns the middle of the thumbnail from view coordinates into a pixel of the drag image,
    // whose rows count down from the top edge of the area.
    const fw::Color c = dragImage->colorAtPixel(int(thumb.midX() - u.origin.x), int(u.maxY() - thumb.midY()));
    EXPECT_NEAR(c.alpha, 0.5, 0.02);

    // Hovering after the last item shows the marker in the free cell; dropping moves there.
    const fw::Rect last = f.browser->rectForIndex(5);
    // Ten points inside the right edge of the last cell already mean the place after item 5, not
    // the place before it.
    const fw::Point beyond = f.browser->convertPointToView(fw::Point(last.maxX() - 10, last.midY()), nullptr);
    // The first move enters the browser and the second one moves within it. They are answered by
    // separate calls, and both have to allow the drop.
    EXPECT_EQ(session->moveTo(f.window.get(), beyond), fw::DragOperationGeneric);
    EXPECT_EQ(session->moveTo(f.window.get(), beyond), fw::DragOperationGeneric);
    EXPECT_TRUE(f.browser->currentlyShowsDragDestination());
    EXPECT_EQ(f.browser->currentDragDestinationIndex(), 6);
    EXPECT_TRUE(session->drop());
    ASSERT_EQ(f.source.moves.size(), 1u);
    EXPECT_EQ(f.source.moves[0].first->description(), "[1-2]");
    // The target index counts the items as they stood before the move, so 6 means after the last
    // one.
    EXPECT_EQ(f.source.moves[0].second, 6u);
    // The selection follows the moved items. Taking out two items in front of position 6 puts them
    // at 6 - 2 = 4 and at 5.
    EXPECT_EQ(f.selection(), "[4-5]");
    EXPECT_FALSE(f.browser->currentlyShowsDragDestination());
    // Removes the function above before the local variables that it refers to are gone.
    fw::DraggingSession::setDragStarter({});
}

namespace {
// Answers every drag with a copy and accepts every drop. Entering and moving both add to asked, so
// zero means that the browser never turned to the delegate.
struct Helper : OVImageBrowserDraggingDelegate {
    int asked = 0;
    int performed = 0;
    std::optional<unsigned> draggingEntered(fw::DraggingInfo*) override { return ++asked, fw::DragOperationCopy; }
    std::optional<unsigned> draggingUpdated(fw::DraggingInfo*) override { return ++asked, fw::DragOperationCopy; }
    std::optional<bool> performDragOperation(fw::DraggingInfo*) override { return ++performed, true; }
};
}  // namespace

TEST(OVImageBrowserDragging, OtherDragsGoToTheDraggingDelegate)
{
    BrowserFixture f(4);
    auto helper = fw::make<Helper>();
    f.browser->setDraggingDelegate(helper);
    // A drag from elsewhere that carries only the internal type is refused without asking.
    fw::Pasteboard* pb = fw::Pasteboard::pasteboardWithName(QStringLiteral("browser-foreign"));
    pb->declareTypes({OVImageBrowser::InternalDragDropType}, nullptr);
    pb->setData(fw::KeyedArchiver::archivedDataWithRootObject(fw::Value(fw::IndexSet::indexSetWithIndex(0))),
                OVImageBrowser::InternalDragDropType);
    // Without a source object the drag does not come from this browser. Its internal type must
    // then not be taken for a reordering, even though the data is a proper index set.
    auto s = fw::DraggingSession::beginDraggingSession(pb, nullptr);
    EXPECT_EQ(s->moveTo(f.window.get(), f.centre(1)), fw::DragOperationNone);
    EXPECT_EQ(s->moveTo(f.window.get(), f.centre(2)), fw::DragOperationNone);
    EXPECT_FALSE(s->drop());
    EXPECT_EQ(helper->asked, 0);
    // With another type the delegate decides and takes the drop.
    pb->addTypes({fw::StringPboardType}, nullptr);
    pb->setString(QStringLiteral("photo"), fw::StringPboardType);
    auto s2 = fw::DraggingSession::beginDraggingSession(pb, nullptr);
    EXPECT_EQ(s2->moveTo(f.window.get(), f.centre(1)), fw::DragOperationCopy);
    EXPECT_EQ(s2->moveTo(f.window.get(), f.centre(2)), fw::DragOperationCopy);
    EXPECT_TRUE(s2->drop());
    EXPECT_EQ(helper->performed, 1);
    // The drop was the delegate's alone; the data source was not asked to move anything.
    EXPECT_TRUE(f.source.moves.empty());
    EXPECT_FALSE(f.browser->currentlyShowsDragDestination());
}

TEST(OVImageBrowserShot, GridInAWindow)
{
    // Without this variable the test still draws the window but writes no picture file.
    const QByteArray dir = qgetenv("ORVANE_SHOTS_DIR");
    auto window = fw::Window::create(fw::Rect(100, 100, 520, 420), fw::WindowStyleTitled);
    auto scroll = fw::View::create<fw::ScrollView>(fw::Rect(0, 0, 520, 420));
    scroll->setHasVerticalScroller(true);
    window->contentView()->addSubview(scroll);
    FakeSource source;
    // Only the first five items get pictures, in landscape and portrait by turns, so the last two
    // show the placeholder.
    source.count = 7;
    const fw::Color colours[] = {fw::Color::redColor(), fw::Color::systemBlueColor(), fw::Color::systemGreenColor(),
                                 fw::Color::orangeColor(), fw::Color::purpleColor()};
    for (quint32 i = 0; i < 5; ++i)
        source.images[i] = solidImage(i % 2 ? 120 : 200, i % 2 ? 200 : 120, colours[i]);
    auto b = OVImageBrowser::browserWithFrame(fw::Rect(0, 0, 500, 10));
    // Makes the items 122 points wide, which brings more of them into a row than the default width
    // would.
    b->setImageWidth(110);
    b->setDataSource(&source);
    scroll->setDocumentView(b);
    b->awakeFromNib();
    b->reloadData();
    auto sel = fw::IndexSet::indexSetWithIndexesInRange(1, 2);
    b->setSelectedIndexes(sel.get());
    window->makeKeyAndOrderFront(nullptr);
    // Gives the window time to appear and be drawn before its contents are grabbed.
    fw::RunLoop::main().runFor(0.2);
    const QImage shot = window->widget()->grab().toImage();
    // Only the width is checked; how the grid looks is left to whoever opens the saved picture.
    EXPECT_GT(shot.width(), 400);
    if (!dir.isEmpty())
        shot.save(QString::fromLocal8Bit(dir) + "/image-browser.png");
    window->orderOut(nullptr);
}

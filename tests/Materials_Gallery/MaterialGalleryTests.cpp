// The material gallery in a document window: arrow keys, the objects a material goes to, search
// words, the attached window's owner, the stored place of the free window, and undo of each of the
// gallery's changes.
#include "MaterialGalleryFixture.h"

#include "Classes/Base/ObjectExt.h"
#include "Classes/Building/FloorItemFactory.h"
#include "Classes/GUIUtilities/MatPanelFrameStorage.h"
#include "Classes/3D/Containers/Scene.h"
#include "Classes/3D/Containers/SceneInterfaces.h"
#include "Classes/Model/Composite.h"
#include "Classes/Model/Wall.h"
#include "Classes/Transactions/AccessorDoc.h"

#include "Platform/UI/Pasteboard.h"
#include "Platform/UI/Screen.h"

#include <gtest/gtest.h>

namespace {
// Key codes as handleKeyUp takes them; the test hands them over directly, with no key event behind
// them.
constexpr unsigned short kLeft = 123, kRight = 124, kDown = 125, kUp = 126;

// Callers write arrayOf(...).get() inside the call itself: the temporary reference keeps the array
// alive until that full expression ends, so the raw pointer must not be stored for later.
fw::Ref<fw::Array> arrayOf(std::initializer_list<fw::Object*> items)
{
    auto a = fw::make<fw::Array>();
    for (fw::Object* o : items)
        a->addObject(fw::Value(o));
    return a;
}
}  // namespace

// A target is the current index plus the offset, held within the cells. From 4 by +3 the sum is 7,
// past the last index 6, so the move ends at 6. From 6 the same move has nowhere to go and gives
// -1. No selection counts as index -1: +3 lands on 2, and a backward move lands on the first cell.
TEST(MaterialGalleryMoves, TheArrowKeysMoveAsTheTableSays)
{
    // Seven cells, three to a line: rows of 3, 3 and 1.
    struct Case {
        int current, offset, target;  // -1: no selection / nothing happens
    } cases[] = {
        {-1, +1, 0}, {-1, -1, 0}, {-1, +3, 2}, {-1, -3, 0},  // nothing selected yet
        {0, -1, -1}, {0, -3, -1},                            // at the first cell
        {6, +1, -1}, {6, +3, -1},                            // at the last cell
        {2, +1, 3},  {3, -1, 2},                             // across the end of a line
        {4, +3, 6},  {5, +3, 6},  {3, +3, 6},                // down into the short last row
        {6, -3, 3},  {1, +3, 4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MaterialGallery::targetIndexForMove(7, c.current, c.offset), c.target)
            << "from " << c.current << " by " << c.offset;
    EXPECT_EQ(MaterialGallery::targetIndexForMove(0, -1, 1), -1) << "an empty gallery";
    // -1 + 3 is 2, past the last index 1, so the move stops at 1.
    EXPECT_EQ(MaterialGallery::targetIndexForMove(2, -1, 3), 1) << "fewer cells than a line";
}

// The number per line is the width divided by the preferred size, rounded up: 500 / 128 is 3.9, so
// four cells of 125, and 300 / 128 is 2.3, so three of 100. The cells shrink to fit and leave no
// gap. The height follows the width down to 77 and stays there, as with 200 / 3. A zero or
// negative width still gives one cell per line, which keeps the divisor from becoming zero.
TEST(MaterialGalleryLayout, CellsFillTheWidthAndAZeroWidthStillHoldsOnePerLine)
{
    struct Case {
        float width, preferred;
        int perLine;
        double cellWidth, cellHeight;
    } cases[] = {
        {500, 128, 4, 125, 125}, {150, 192, 1, 150, 150}, {300, 128, 3, 100, 100},
        {200, 89.6f, 3, 200.0 / 3, 77}, {0, 128, 1, 0, 77}, {-5, 128, 1, 0, 77},
    };
    for (const Case& c : cases) {
        const GroupGeometrics g(c.width, c.preferred, 7, 1);
        EXPECT_EQ(g.itemsPerLine(), c.perLine) << c.width << " / " << c.preferred;
        // The comparison has a tolerance because 200 / 3 has no exact floating-point value.
        EXPECT_NEAR(g.itemSize().width, c.cellWidth, 1e-4) << c.width;
        EXPECT_NEAR(g.itemSize().height, c.cellHeight, 1e-4) << c.width;
    }
    // Seven cells at zero width stand in seven rows.
    EXPECT_DOUBLE_EQ(GalleryGroup::makeBounds(GroupGeometrics(0, 128, 7, 1), 0, 7).size.height, 7 * 77.0);
}

// A blank at the start or end, or a second blank in a row, yields no empty word: "oak  wood" is
// two words and "  oak " is one. An empty text gives an empty list.
TEST(MaterialGallerySearch, WordsSplitAtSingleBlanks)
{
    struct Case {
        const char* text;
        QStringList words;
    } cases[] = {
        {"", {}},
        {"oak", {"oak"}},
        {"oak  wood", {"oak", "wood"}},
        {"  oak ", {"oak"}},
        {"white lacquer gloss", {"white", "lacquer", "gloss"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MaterialGalleryController::searchWordsOf(QString::fromUtf8(c.text)), c.words) << c.text;
}

// Inset by 40, the screen runs from 40 to 1560 across and from 40 to 960 up. The frame is 270
// wide, so at x = -229 its right edge is at 41 and still overlaps, while at -231 it is at 39 and
// does not. Upwards the same holds: at y = -401 the top edge is at 39, and at 961 the bottom edge
// is already above 960.
TEST(MaterialGalleryWindows, AStoredOriginCountsWhereItOverlapsTheScreenInsetBy40)
{
    const fw::Rect screen(0, 0, 1600, 1000);
    const fw::Rect frame(0, 0, 270, 440);
    struct Case {
        fw::Point origin;
        bool visible;
    } cases[] = {
        {{100, 100}, true}, {{-229, 100}, true}, {{-231, 100}, false}, {{1561, 100}, false},
        {{1559, 100}, true}, {{100, -401}, false}, {{100, 961}, false}, {{-50000, -50000}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VKMaterialGalleryWindow::isVisibleOnScreen(frame, c.origin, screen), c.visible)
            << c.origin.x << ", " << c.origin.y;
    // Centred across: (1600 - 270) / 2 = 665. With y growing upwards, 540 + 440 = 980 puts the top
    // edge 20 below the top of the screen.
    EXPECT_EQ(VKMaterialGalleryWindow::defaultOrigin(frame.size, screen), fw::Point(665, 540));
}

// The strip to keep clear lies between the content's top, 100 + 740 = 840, and the window's top,
// 900. A gallery that meets it is lowered until its top edge is 4 under the strip: 396 + 440 =
// 836. The x stays as it was. The gallery at x = 1200 starts to the right of the main window's
// edge at 1100, so its height does not matter.
TEST(MaterialGalleryWindows, AnOpeningWindowStaysClearOfTheMainWindowsToolbar)
{
    // A main window 1000 × 800 whose menu bar and toolbar take its top 60.
    const fw::Rect main(100, 100, 1000, 800), content(100, 100, 1000, 740);
    struct Case {
        fw::Rect gallery;
        fw::Point origin;
    } cases[] = {
        {{400, 500, 270, 440}, {400, 396}},   // over the toolbar: moved down below it
        {{400, 300, 270, 440}, {400, 300}},   // below it already: stays
        {{1200, 500, 270, 440}, {1200, 500}}, // beside the window: stays
        {{400, 845, 270, 440}, {400, 396}},   // only its lower edge in the toolbar
    };
    for (const Case& c : cases)
        EXPECT_EQ(VKMaterialGalleryWindow::originClearOfToolbar(c.gallery, main, content), c.origin)
            << c.gallery.origin.x << ", " << c.gallery.origin.y;
}

TEST_F(MaterialGalleryTest, AnOffScreenStoredOriginFallsBackBelowTheTopOfTheMainScreen)
{
    const fw::Rect visible = fw::Screen::mainScreen()->visibleFrame();
    // The origin is stored as a point string and has to be in the defaults before the gallery
    // opens, since the opening window takes its place from there.
    fw::UserDefaults::standardUserDefaults().setObject(fw::Value(QStringLiteral("{-50000, -50000}")),
                                                       MatPanelFrameStorage::OriginDefaultsKey);
    openGallery();
    fw::Window* w = facade->materialGalleryWindow();
    // Centred below the top, and then below the document window's toolbar where it would cover it.
    const fw::Rect centred(VKMaterialGalleryWindow::defaultOrigin(w->frame().size, visible), w->frame().size);
    // The content view's frame is in window coordinates. It is converted because the gallery's
    // frame and the window's frame, which it is compared with, are in screen coordinates.
    const fw::Rect content = window->convertRectToScreen(window->contentView()->frame());
    // The expected place comes from the same two steps the table tests above check with fixed
    // numbers: first the default origin, then the shift clear of the toolbar.
    EXPECT_EQ(w->frame().origin, VKMaterialGalleryWindow::originClearOfToolbar(centred, window->frame(), content));
    // This check does not rely on those helpers: it builds the strip from the content's top to the
    // window's top and asks that the gallery's frame does not touch it.
    EXPECT_FALSE(fw::intersectsRect(w->frame(), fw::Rect(window->frame().origin.x, content.maxY(), window->frame().size.width,
                                                         window->frame().maxY() - content.maxY())))
        << "the gallery covers the toolbar";
    facade->ensureMaterialGalleryIsClosed();
    ASSERT_FALSE(facade->isOpen());

    // The closed window left its place, on screen: the next one opens there.
    const fw::Point onScreen(visible.origin.x + 60, visible.origin.y + 80);
    // Set after the close and before the next opening, so that this is the stored origin the new
    // window finds. The point is 60 and 80 inside the visible frame, which makes it acceptable as
    // it stands.
    fw::UserDefaults::standardUserDefaults().setObject(fw::Value(fw::stringFromPoint(onScreen)),
                                                       MatPanelFrameStorage::OriginDefaultsKey);
    openGallery();
    EXPECT_EQ(facade->materialGalleryWindow()->frame().origin, onScreen);
}

// An attached gallery belongs to the view that opened it. Fields can ask for a close whenever they
// lose interest, and the request counts if the asking view is the owner.
TEST_F(MaterialGalleryTest, TheFieldThatOpenedTheAttachedWindowAloneClosesIt)
{
    auto first = fw::make<fw::View>();
    first->initWithFrame(fw::Rect(10, 10, 100, 40));
    auto second = fw::make<fw::View>();
    second->initWithFrame(fw::Rect(10, 60, 100, 40));
    window->contentView()->addSubview(first);
    window->contentView()->addSubview(second);
    // The facade is fetched here because a field opens the gallery in this test, not
    // openGallery(), which would otherwise set the pointer.
    facade = VKPanelFacade::forDocument(doc.get());
    {
        // The accessor lives in its own block, so it has ended before the state is checked. The
        // same pattern surrounds the changes in the tests below.
        AccessorDoc a(doc.get(), AccessorReason::MouseDown, true);
        facade->ensureMaterialGalleryIsOpen(a, first.get(), first.get());
        facade->ensureMaterialGalleryIsOpen(a, second.get(), second.get());
    }
    EXPECT_EQ(facade->materialGalleryWindowOwner(), first.get()) << "the second field only brings it forward";
    facade->ensureMaterialGalleryIsClosedIfOwnerIs(second.get());
    EXPECT_TRUE(facade->isOpen());
    facade->ensureMaterialGalleryIsClosedIfOwnerIs(first.get());
    EXPECT_FALSE(facade->isOpen());
    EXPECT_EQ(facade->materialGalleryWindowOwner(), nullptr);
    // After a close the facade hands out no controller. Pointers taken from an earlier opening
    // must be fetched again, which openGallery() does.
    EXPECT_EQ(facade->materialGalleryController(), nullptr);

    // Opened free first, the gallery has no owner: no field closes it.
    openGallery();
    {
        // Asking for an attached gallery while the free one is open does not turn it into an
        // attached one, so the owner stays null and the close request below finds no match.
        AccessorDoc a(doc.get(), AccessorReason::MouseDown, true);
        facade->ensureMaterialGalleryIsOpen(a, first.get(), first.get());
    }
    EXPECT_EQ(facade->materialGalleryWindowOwner(), nullptr);
    facade->ensureMaterialGalleryIsClosedIfOwnerIs(first.get());
    EXPECT_TRUE(facade->isOpen());
}

TEST_F(MaterialGalleryTest, TwoCompositesWithTwoSelectedCellsEachGiveFourTargets)
{
    // A wardrobe whose two doors are the cells of its front.
    auto wardrobe = [&](fw::Point at) {
        AccessorFloor a(floor, AccessorReason::EditCommand, true);
        return static_cast<Furniture*>(FloorItemFactory::createFurnitureWithIncompletePath(
            "Models:Bedroom/Wardrobe_Fronts.xml", nullptr, "Wardrobe", at, nullptr, false, false, nullptr, nullptr, a));
    };
    Furniture* a = wardrobe(fw::Point(150, 250));
    Furniture* b = wardrobe(fw::Point(450, 250));
    ASSERT_TRUE(a && b && a->isComposite() && b->isComposite());
    // The expected order is that of the selection and, within a composite, that of its leaves. The
    // vectors are compared as a whole, so a change of order fails as well as a missing cell.
    std::vector<fw::Object*> expected;
    for (Furniture* f : {a, b}) {
        const std::vector<MutableCompositeElement*> leaves = f->getComposite()->leaves();
        ASSERT_GE(leaves.size(), 2u);
        // Clears whatever was selected in the front before, so that exactly the two leaves added
        // next count.
        f->getComposite()->deselectAllElements();
        f->getComposite()->addElementsToSelection({leaves[0], leaves[1]});
        expected.push_back(leaves[0]);
        expected.push_back(leaves[1]);
    }
    // The result holds references, not raw pointers, so it can outlive the temporary array. The
    // loop below unwraps them to compare identities.
    const auto targets = MaterialGallery::selectionForMaterialApply(arrayOf({a, b}).get());
    std::vector<fw::Object*> got;
    for (const auto& t : targets)
        got.push_back(t.get());
    EXPECT_EQ(got, expected);

    // With a wall among them the plan objects themselves take the material.
    Wall* wall = nullptr;
    {
        AccessorDoc read(doc.get(), AccessorReason::AdHocRead, false);
        fw::Array* walls = floor->getWalls(read);
        // Takes the floor's first wall as it comes. Unlike firstWall(), it does not pass over
        // virtual walls, as the test needs just some wall in the array.
        wall = walls && walls->count() ? dynamic_cast<Wall*>(walls->values().front().toObject()) : nullptr;
    }
    ASSERT_TRUE(wall);
    // The wardrobe still has its two cells selected from the loop above. One wall in the array is
    // enough for them to be ignored: the answer is the wardrobe itself and the wall, two targets
    // and not three.
    const auto mixed = MaterialGallery::selectionForMaterialApply(arrayOf({a, wall}).get());
    ASSERT_EQ(mixed.size(), 2u);
    EXPECT_EQ(mixed[0].get(), a);
    EXPECT_EQ(mixed[1].get(), wall);
}

TEST_F(MaterialGalleryTest, AClickAppliesTheCellAndUndoGivesTheDocumentBackByteForByte)
{
    QString key;
    Furniture* f = sofaTakingMaterials(&key);
    ASSERT_FALSE(key.isEmpty());
    openGallery();
    // Taken after the sofa is set up and the gallery is open, so the comparison at the end covers
    // the click alone.
    const QByteArray before = documentBytes();
    const QString old = f->properties()->objectForKey(key).toString();
    // Ends up as the last cell of the category whose material the sofa does not have yet. With the
    // sofa's present material the click would change nothing, and the checks for a change would
    // fail.
    MaterialItem* walnut = nullptr;
    controller->selectCategoryWithName(QStringLiteral("Furniture"), true);
    for (MaterialItem* item : gallery->materialItems())
        if (item->configID() != old)
            walnut = item;
    ASSERT_TRUE(walnut);
    {
        AccessorDoc a(doc.get(), AccessorReason::MouseUp, true);
        gallery->selectAndApplyMaterialItem(walnut, a);
    }
    EXPECT_EQ(f->properties()->objectForKey(key).toString(), walnut->configID());
    EXPECT_TRUE(walnut->isSelected());
    EXPECT_TRUE(walnut->isFlashing());
    EXPECT_NE(documentBytes(), before);
    // Closes the event's undo group. Without this the click would still be in an open group when
    // the undo is asked for.
    endOfEvent();
    EXPECT_TRUE(undoTitle().startsWith(QStringLiteral("Undo "))) << undoTitle().toStdString();
    menu->customUndo();
    EXPECT_EQ(f->properties()->objectForKey(key).toString(), old);
    // The bytes hold both the archive and the material table, so a leftover in either one, not
    // just in the sofa's property, shows up here.
    EXPECT_EQ(documentBytes(), before);
}

// The two drop targets get the material's ID by different routes: through the drag source
// interface and pasteboard, or by asking the dragged cell for the key "configID". All of them have
// to give the same ID.
TEST_F(MaterialGalleryTest, ACellIsTheMaterialDragsSourceForThePlanAndThe3DView)
{
    openGallery();
    controller->selectCategoryWithName(QStringLiteral("Walls"), true);
    MaterialItem* cell = gallery->materialItems().front();
    IMaterialDragSource* source = materialDragSource(cell);
    ASSERT_TRUE(source);
    EXPECT_EQ(source->draggedConfigID(), cell->configID());
    // The 3D view's drop asks the cell by key.
    EXPECT_EQ(cell->valueForKey(QStringLiteral("configID")).toString(), cell->configID());
    EXPECT_FALSE(cell->configID().isEmpty());
    EXPECT_EQ(cell->doGetPboardType(), MatGalleryPboardType);
    // A pasteboard with a unique name keeps the test away from the shared ones that other programs
    // use.
    auto pb = fw::Pasteboard::pasteboardWithUniqueName();
    // The type is declared before the data is written, as a pasteboard accepts data for declared
    // types. The cell is named as the owner of the data.
    pb->declareTypes({cell->doGetPboardType()}, cell);
    cell->doWritePasteboard(pb.get());
    EXPECT_EQ(pb->stringForType(MatGalleryPboardType), cell->configID());
    fw::Ref<fw::Image> image = cell->doMakeImageForDragging(nullptr);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), fw::Size(48, 48));
}

TEST_F(MaterialGalleryTest, TheArrowKeysApplyTheNextCellToTheSelection)
{
    QString key;
    Furniture* f = sofaTakingMaterials(&key);
    openGallery();
    controller->selectCategoryWithName(QStringLiteral("Furniture"), true);
    // The cells are read once and later compared by pointer. This relies on the gallery keeping
    // the same items while materials are applied.
    const std::vector<MaterialItem*> cells = gallery->materialItems();
    ASSERT_GE(cells.size(), 3u);
    gallery->handleKeyUp(kRight);  // nothing selected: the first cell
    EXPECT_EQ(gallery->findFirstSelectedMaterialItem(), cells[0]);
    EXPECT_EQ(f->properties()->objectForKey(key).toString(), cells[0]->configID());
    gallery->handleKeyUp(kLeft);  // at the first cell: nothing
    EXPECT_EQ(gallery->findFirstSelectedMaterialItem(), cells[0]);
    gallery->handleKeyUp(kDown);
    // The number per line depends on the window's width, so it is asked for here instead of
    // assumed. The lower limit of 1 keeps the step from being zero.
    const size_t perLine = size_t(std::max(1, gallery->itemsPerLine()));
    // Down from cell 0 goes to index perLine, or to the last cell if the row below does not exist.
    // With three cells and four per line that is min(4, 2) = 2.
    const size_t below = std::min(perLine, cells.size() - 1);
    EXPECT_EQ(gallery->findFirstSelectedMaterialItem(), cells[below]);
    EXPECT_EQ(f->properties()->objectForKey(key).toString(), cells[below]->configID());
    // Up comes back to the first cell also when the move down was cut short: from 2 by -4 the sum
    // lies before the first cell, and the move stops there.
    gallery->handleKeyUp(kUp);
    EXPECT_EQ(gallery->findFirstSelectedMaterialItem(), cells[0]);
}

TEST_F(MaterialGalleryTest, ASearchShowsItsResultsOrSaysWhatFoundNothing)
{
    openGallery();
    controller->searchField()->setStringValue(QStringLiteral("walnut"));
    // The test reports the change itself after setting the text, in place of the user's typing.
    controller->searchTextDidChange();
    EXPECT_EQ(controller->selectedCategory(), MaterialGalleryController::SearchCategory);
    ASSERT_EQ(gallery->materialItems().size(), 1u);
    EXPECT_EQ(gallery->materialItems()[0]->config()->displayName(), QStringLiteral("Walnut"));
    // Search results are not a category of their own that a new material could be put in, so
    // adding is off while they show.
    EXPECT_FALSE(controller->allowAddingMConfigs());

    // Two blanks stand between the words on purpose: the message must quote two words, without an
    // empty one between them.
    controller->searchField()->setStringValue(QStringLiteral("zz  qq"));
    controller->searchTextDidChange();
    EXPECT_TRUE(gallery->materialItems().empty());
    EXPECT_EQ(gallery->emptyGalleryText(), QStringLiteral("No materials found for 'zz' & 'qq'."));

    // Another category empties the search.
    controller->selectCategoryWithName(QStringLiteral("Walls"), false);
    EXPECT_TRUE(controller->searchField()->text().isEmpty());
    EXPECT_EQ(controller->selectedCategory(), QStringLiteral("Walls"));
    EXPECT_FALSE(gallery->materialItems().empty());
}

TEST_F(MaterialGalleryTest, DuplicateAndDeleteAreOneUndoStepEach)
{
    openGallery();
    controller->selectCategoryWithName(QStringLiteral("Furniture"), true);
    const QByteArray before = documentBytes();
    const int count = table()->count();
    MaterialItem* first = gallery->materialItems().front();
    {
        AccessorDoc a(doc.get(), AccessorReason::MouseUp, true);
        // The empty list in the middle stands for the targets: the cell becomes the selected one,
        // which the gear's actions work on, and no plan object takes its material. The byte
        // comparison after a single undo depends on this click leaving the document unchanged.
        gallery->selectAndApplyMaterialItem(first, {}, a);
    }
    // Checks that the menu entry is enabled before the action is called directly, since the direct
    // call would not notice a disabled entry.
    ASSERT_TRUE(controller->validateSprocketItem(controller->sprocketItemForAction("duplicateMat:")));
    controller->duplicateMat();
    ASSERT_EQ(table()->count(), count + 1);
    endOfEvent();
    menu->customUndo();
    EXPECT_EQ(table()->count(), count);
    EXPECT_EQ(documentBytes(), before);

    // Delete a copy made again, then undo the delete.
    {
        AccessorDoc a(doc.get(), AccessorReason::MouseUp, true);
        // The first cell is fetched again instead of reusing the pointer from above, because the
        // duplicate and its undo have changed the table the cells are made from.
        gallery->selectAndApplyMaterialItem(gallery->materialItems().front(), {}, a);
    }
    // The IDs before the duplicate. The copy is then the one config whose ID is not among them,
    // which works whatever name or position the copy gets.
    QStringList ids;
    for (const fw::Ref<MConfig>& c : table()->configs())
        ids << c->configID();
    controller->duplicateMat();
    // Closes the duplicate's step. Otherwise the delete below would join it, and one undo would
    // take back both.
    endOfEvent();
    ASSERT_EQ(table()->count(), count + 1);
    MConfig* made = nullptr;
    for (const fw::Ref<MConfig>& c : table()->configs())
        if (!ids.contains(c->configID()))
            made = c.get();
    ASSERT_TRUE(made);
    // A copy of the ID, because it is still needed after the delete, when the config may no longer
    // exist.
    const QString madeID = made->configID();
    MaterialItem* copy = nullptr;
    for (MaterialItem* item : gallery->materialItems())
        if (item->configID() == madeID)
            copy = item;
    ASSERT_TRUE(copy);
    {
        AccessorDoc a(doc.get(), AccessorReason::MouseUp, true);
        gallery->selectAndApplyMaterialItem(copy, {}, a);
    }
    // Taken with the copy present and selected: this is the state that undoing the delete has to
    // restore, not the state before the duplicate.
    const QByteArray withCopy = documentBytes();
    controller->deleteMat();
    EXPECT_EQ(table()->count(), count);
    EXPECT_FALSE(table()->containsConfigID(madeID));
    endOfEvent();
    menu->customUndo();
    EXPECT_EQ(table()->count(), count + 1);
    EXPECT_EQ(documentBytes(), withCopy);
}

TEST_F(MaterialGalleryTest, TheGearTicksTheStoredModesAndKeepsThem)
{
    openGallery();
    // Mode 2 is the big size: it is stored in the defaults, ticks "Big" in place of "Medium", and
    // sets the preferred cell size to 192.
    controller->setItemSizeMode(2);
    EXPECT_EQ(fw::UserDefaults::standardUserDefaults().integerForKey(MaterialGalleryController::ItemSizeModeKey), 2);
    EXPECT_EQ(controller->sprocketItemForAction("setMatGalleryItemSizeMode_Big:")->state(), fw::OnState);
    EXPECT_EQ(controller->sprocketItemForAction("setMatGalleryItemSizeMode_Medium:")->state(), fw::OffState);
    EXPECT_FLOAT_EQ(gallery->preferredItemSize(), 192);
    controller->setDisplayMode(1);
    EXPECT_EQ(controller->sprocketItemForAction("displayAsCube:")->state(), fw::OnState);
    EXPECT_EQ(controller->sprocketItemForAction("displayAsSphere:")->state(), fw::OffState);
    // Without a selected cell only a new material can be asked for.
    for (MaterialItem* item : gallery->materialItems())
        item->itemWillDeselect();
    // Delete needs a cell to work on, whereas a new material does not start from one, so its entry
    // stays enabled.
    EXPECT_FALSE(controller->validateSprocketItem(controller->sprocketItemForAction("deleteMat:")));
    EXPECT_TRUE(controller->validateSprocketItem(controller->sprocketItemForAction("addNewMat:")));
}

TEST_F(MaterialGalleryTest, AModeChosenElsewhereTicksTheGearOnceTheOldPicturesAreGone)
{
    // The preferences write the stored mode; the thumbnail cache lets go of the old pictures and
    // tells the display mode's listeners, the gallery among them.
    openGallery();
    // Starts from mode 0, so that writing 1 below is a real change and the tick has to move.
    controller->setDisplayMode(0);
    // Writes the default directly and not through the controller. The tick is checked on the next
    // line without an event in between, so the notification has to arrive during the write itself.
    fw::UserDefaults::standardUserDefaults().setInteger(1, MaterialGalleryController::DisplayModeKey);
    EXPECT_EQ(controller->sprocketItemForAction("displayAsCube:")->state(), fw::OnState);
    EXPECT_EQ(controller->sprocketItemForAction("displayAsSphere:")->state(), fw::OffState);
    fw::UserDefaults::standardUserDefaults().setInteger(0, MaterialGalleryController::DisplayModeKey);
    EXPECT_EQ(controller->sprocketItemForAction("displayAsSphere:")->state(), fw::OnState);
    EXPECT_EQ(controller->sprocketItemForAction("displayAsCube:")->state(), fw::OffState);
}

namespace {
// The material editor, which the gallery's edit opens: what it was opened on.
struct RecordingEditorPanel final : IMaterialEditorPanel {
    // Notes the ID and not the config, so the record stays readable if the config goes away. A
    // null config is recorded as an empty string.
    void showMatEditorPanel(IMaterialDocument*, MConfig* config, AccessorDoc&) override
    {
        shown.push_back(config ? config->configID() : QString());
    }
    QStringList shown;
};
}  // namespace

TEST_F(MaterialGalleryTest, TheCellsButtonsAskAboutAMaterialInUse)
{
    QString key;
    Furniture* f = sofaTakingMaterials(&key);
    openGallery();
    RecordingEditorPanel editor;
    // Puts the recording panel in place of the real editor until the scope ends. It is declared
    // after the panel and therefore destroyed first, so the seam never points at a dead object.
    fw::Seam<IMaterialEditorPanel>::Scope scope(&editor);
    const QString used = f->properties()->objectForKey(key).toString();
    ASSERT_TRUE(table()->containsConfigID(used));
    {
        AccessorDoc a(doc.get(), AccessorReason::MouseUp, true);
        // Applies the material the sofa already has. The point is to get its cell selected, so
        // that the functions below have a cell whose material is known to be in use.
        ASSERT_TRUE(gallery->selectAndApplyMConfig(table()->configForID(used), a));
    }
    MaterialItem* cell = gallery->findFirstSelectedMaterialItem();
    ASSERT_TRUE(cell && cell->configID() == used);
    MaterialFunctionsController* functions = controller->functionsController();
    const int count = table()->count();

    // Delete: the material is in use, so the sheet says so and nothing goes.
    {
        AccessorDoc a(doc.get(), AccessorReason::MouseUp, true);
        functions->deleteMaterialItem(cell, a);
    }
    EXPECT_EQ(functions->shownSheetType(), QStringLiteral("_showSheetConfigInUse"));
    // Answers the sheet in the user's place: the sheet's type, the config it was about, and the
    // button. The delete waits for this answer, and Cancel leaves the table as it was.
    functions->sheetDidEnd(functions->shownSheetType(), cell->config(), MaterialFunctionsController::AnswerCancel);
    EXPECT_EQ(table()->count(), count);
    EXPECT_TRUE(table()->containsConfigID(used));

    // Edit of a material used more than once asks; "edit a copy" gives the selection a copy and
    // opens the editor on it, the other uses keep the material.
    Furniture* other = sofa(fw::Point(450, 250));
    // The second use of the material, which is what makes the edit ask first.
    other->properties()->setObject(fw::Value(used), key);
    // The copy goes to the selection, so it must be the first sofa alone; otherwise the second one
    // could not show that other uses keep their material.
    select({f});
    {
        AccessorDoc a(doc.get(), AccessorReason::MouseUp, true);
        functions->editMaterialItem(cell, a);
    }
    ASSERT_EQ(functions->shownSheetType(), QStringLiteral("_showSheetAskEdit"));
    EXPECT_TRUE(editor.shown.isEmpty()) << "the editor waits for the answer";
    // Three things follow from this answer: the table grows by one, the selected sofa's property
    // names the copy, and the editor opens once, on the copy and not on the original.
    functions->sheetDidEnd(QStringLiteral("_showSheetAskEdit"), table()->configForID(used),
                           MaterialFunctionsController::AnswerDuplicateAndEdit);
    EXPECT_EQ(table()->count(), count + 1);
    const QString copy = f->properties()->objectForKey(key).toString();
    EXPECT_NE(copy, used);
    EXPECT_TRUE(table()->containsConfigID(copy));
    EXPECT_EQ(other->properties()->objectForKey(key).toString(), used);
    EXPECT_EQ(editor.shown, QStringList({copy}));
}

TEST_F(MaterialGalleryTest, AWallNoFieldNamedAKeyForTakesTheMaterialOnItsFirstSide)
{
    Wall* wall = firstWall();
    ASSERT_TRUE(wall);
    // The precondition of the test: with no key chosen on the wall, the gallery has to fall back
    // on the wall's default key, the left side.
    ASSERT_TRUE(wall->stringForPropertyKey(QStringLiteral("mconfigEditorKey")).isEmpty());
    EXPECT_EQ(wall->defaultMConfigEditorKey(), QStringLiteral("mconfig_id_leftTexture"));
    select({wall});
    openGallery();
    controller->selectCategoryWithName(QStringLiteral("Walls"), true);
    const QString left = wall->stringForPropertyKey(QStringLiteral("mconfig_id_leftTexture"));
    const QString right = wall->stringForPropertyKey(QStringLiteral("mconfig_id_rightTexture"));
    // The material must differ from both sides. If it equalled the left, the click would change
    // nothing; if it equalled the right, a material put on the wrong side would go unnoticed.
    MaterialItem* other = nullptr;
    for (MaterialItem* item : gallery->materialItems())
        if (item->configID() != left && item->configID() != right && !other)
            other = item;
    ASSERT_TRUE(other);
    {
        AccessorDoc a(doc.get(), AccessorReason::MouseUp, true);
        gallery->selectAndApplyMaterialItem(other, a);
    }
    EXPECT_EQ(wall->stringForPropertyKey(QStringLiteral("mconfig_id_leftTexture")), other->configID());
    EXPECT_EQ(wall->stringForPropertyKey(QStringLiteral("mconfig_id_rightTexture")), right);
    // The key is not written: the inspector's fields stay as they were chosen.
    EXPECT_TRUE(wall->stringForPropertyKey(QStringLiteral("mconfigEditorKey")).isEmpty());
    endOfEvent();
    EXPECT_TRUE(undoTitle().startsWith(QStringLiteral("Undo "))) << undoTitle().toStdString();
    // The user reads this title in the menu, so it must not contain an internal name with
    // "handle_".
    EXPECT_FALSE(undoTitle().contains(QStringLiteral("handle_"))) << undoTitle().toStdString();
    menu->customUndo();
    EXPECT_EQ(wall->stringForPropertyKey(QStringLiteral("mconfig_id_leftTexture")), left);
}

namespace {
// A material dropped in the 3D view on a slot of a front's cell, as the scene reports it.
struct CellDrop final : IMaterialDragInfo {
    fw::Object* representedSelectable() override { return piece; }
    ObjectNode* intersectedContainerNode() override { return nullptr; }
    QString materialConfigId() override { return configID; }
    QString intersectedMaterialNodeName() override { return slot; }
    QString compositeElementUnique() override { return cell; }
    fw::Object* piece = nullptr;
    QString configID, slot, cell;
};
}  // namespace

TEST_F(MaterialGalleryTest, AMaterialDroppedOnAFrontsCellIn3DGoesToThatCell)
{
    Furniture* wardrobe = wardrobeWithFronts();
    ASSERT_TRUE(wardrobe && wardrobe->isComposite());
    const std::vector<MutableCompositeElement*> cells = wardrobe->getComposite()->leaves();
    ASSERT_GE(cells.size(), 2u);
    QString key = cells[1]->firstMaterialKey();
    ASSERT_FALSE(key.isEmpty());
    // The neighbouring cell's material under the same key, kept to show that the drop did not
    // reach it.
    const QString other = cells[0]->properties()->objectForKey(key).toString();
    CellDrop drop;
    drop.piece = wardrobe;
    drop.configID = QStringLiteral("dropped-id");
    // The scene reports the slot without the property prefix, so the prefix is cut off here:
    // "mconfig_id_leftTexture" would give "leftTexture".
    drop.slot = key.mid(QStringLiteral("mconfig_id_").size());
    drop.cell = cells[1]->unique();
    auto* scene = dynamic_cast<Scene*>(doc->scene());
    ASSERT_TRUE(scene);
    scene->onMaterialDroppedOnObjectNode(drop);
    EXPECT_EQ(cells[1]->properties()->objectForKey(key).toString(), drop.configID);
    EXPECT_EQ(cells[0]->properties()->objectForKey(key).toString(), other);
    // The piece has properties of its own and could take the same key. The material must go to the
    // cell's properties instead.
    EXPECT_NE(wardrobe->properties()->objectForKey(key).toString(), drop.configID) << "the piece itself took it";
    endOfEvent();
    EXPECT_TRUE(undoTitle().startsWith(QStringLiteral("Undo "))) << undoTitle().toStdString();
}

TEST_F(MaterialGalleryTest, AClickPutsTheMaterialOnTheSelectedCellsOfAFrontAsOneStep)
{
    Furniture* wardrobe = wardrobeWithFronts();
    ASSERT_TRUE(wardrobe && wardrobe->isComposite());
    const std::vector<MutableCompositeElement*> leaves = wardrobe->getComposite()->leaves();
    ASSERT_GE(leaves.size(), 2u);
    // The uniques are noted now because the leaf pointers cannot be relied on once a material has
    // been applied.
    const QString picked = leaves[1]->unique(), other = leaves[0]->unique();
    const QString key = leaves[1]->firstMaterialKey();
    ASSERT_FALSE(key.isEmpty());
    select({wardrobe});
    wardrobe->getComposite()->deselectAllElements();
    // Set after the piece itself is selected, so the front ends up with exactly this one cell
    // selected when the gallery looks for targets.
    wardrobe->getComposite()->addElementsToSelection({leaves[1]});
    // The front is written back into the piece after each change: its cells are found again by unique.
    const auto material = [&](const QString& unique) {
        MutableCompositeElement* c = wardrobe->getComposite()->leafByUnique(unique);
        // A cell that is not found gives a text instead of a null access, so the equality check
        // below fails with a readable value.
        return c ? c->properties()->objectForKey(key).toString() : QStringLiteral("(no cell)");
    };
    const QString was = material(picked);
    openGallery();
    controller->selectCategoryWithName(QStringLiteral("Furniture"), true);
    // Differs from the materials of both cells, so that the check on the other cell can tell
    // whether it was touched.
    MaterialItem* chosen = nullptr;
    for (MaterialItem* item : gallery->materialItems())
        if (item->configID() != was && item->configID() != material(other))
            chosen = item;
    ASSERT_TRUE(chosen);
    {
        AccessorDoc a(doc.get(), AccessorReason::MouseUp, true);
        gallery->selectAndApplyMaterialItem(chosen, a);
    }
    EXPECT_EQ(material(picked), chosen->configID());
    EXPECT_NE(material(other), chosen->configID());
    endOfEvent();
    EXPECT_TRUE(undoTitle().startsWith(QStringLiteral("Undo "))) << undoTitle().toStdString();
    menu->customUndo();
    EXPECT_NE(material(picked), chosen->configID());
}

TEST_F(MaterialGalleryTest, ANewMaterialFromTheGearGoesOnTheSelectedWallAsOneStep)
{
    Wall* wall = firstWall();
    ASSERT_TRUE(wall);
    select({wall});
    openGallery();
    controller->selectCategoryWithName(QStringLiteral("Walls"), true);
    const QString left = wall->stringForPropertyKey(QStringLiteral("mconfig_id_leftTexture"));
    const size_t count = gallery->materialItems().size();
    // One call does three things: it makes the config, selects its cell and puts it on the
    // selected wall. They must share one undo step.
    controller->addNewMat();
    ASSERT_EQ(gallery->materialItems().size(), count + 1);
    MaterialItem* made = gallery->findFirstSelectedMaterialItem();
    ASSERT_TRUE(made);
    EXPECT_EQ(wall->stringForPropertyKey(QStringLiteral("mconfig_id_leftTexture")), made->configID());
    endOfEvent();
    EXPECT_TRUE(undoTitle().startsWith(QStringLiteral("Undo "))) << undoTitle().toStdString();
    menu->customUndo();
    EXPECT_EQ(wall->stringForPropertyKey(QStringLiteral("mconfig_id_leftTexture")), left);
    // The same single undo also has to take the new config out of the table, and the gallery has
    // to drop its cell.
    EXPECT_EQ(gallery->materialItems().size(), count) << "the new material outlived its undo";
}

// The background editor's image steps, against a background that keeps its images by unique.
#include "UndoFixture.h"

#include "Classes/Transactions/AccessorBG.h"
#include "Classes/Transactions/UndoBgCommands.h"

#include <map>

namespace {
// Serves both as the live image in the layer and as its description, which is simply a separate
// object with the same fields.
class FakeImage : public fw::Object {
    FW_OBJECT(FakeImage, fw::Object)
public:
    QString unique;
    fw::Point origin;
    fw::Size size;
    float rotation = 0;
};

// Images live in the layer by unique; pasting with identical ids makes a new object with the old unique.
struct FakeBackground final : IUndoBackground {
    std::map<QString, fw::Ref<FakeImage>> images;
    int pasted = 0;

    // The map holds the reference, so the returned pointer is good until the image is erased or
    // another is added under the same unique, which replaces it.
    FakeImage* add(const QString& unique, fw::Point origin, fw::Size size, float rotation)
    {
        auto i = fw::make<FakeImage>();
        i->unique = unique;
        i->origin = origin;
        i->size = size;
        i->rotation = rotation;
        images[unique] = i;
        return i.get();
    }
    fw::Object* bgItemForUnique(AccessorDoc&, const QString& unique) override
    {
        auto it = images.find(unique);
        // An unknown unique gives null, which is how a step can tell that the image is not there.
        return it == images.end() ? nullptr : it->second.get();
    }
    QString uniqueOfBgItem(fw::Object* item) override { return static_cast<FakeImage*>(item)->unique; }
    fw::Ref<fw::Object> cpdescOfBgItem(fw::Object* item) override
    {
        auto* i = static_cast<FakeImage*>(item);
        // A copy, so that moving, resizing or deleting the live image later does not change what
        // the step remembers.
        auto copy = fw::make<FakeImage>();
        *copy = *i;
        return copy;
    }
    fw::Object* pasteItemFromCPDesc(fw::Object* cpdesc, fw::Object*, bool identicalID, AccessorDoc&) override
    {
        auto* d = static_cast<FakeImage*>(cpdesc);
        ++pasted;
        // With identical ids "i1" comes back as "i1", otherwise as "i1'", so a step that forgot to
        // ask for the old unique would be caught by the lookups in the tests.
        return add(identicalID ? d->unique : d->unique + "'", d->origin, d->size, d->rotation);
    }
    void deleteBgItems(const fw::Array& items, AccessorDoc&) override
    {
        // Erases by unique and not by address, so an array holding an object from before an undo
        // still removes the image that now bears its unique.
        for (const fw::Value& v : items)
            images.erase(static_cast<FakeImage*>(v.toObject())->unique);
    }
    fw::Point originOf(fw::Object* item) override { return static_cast<FakeImage*>(item)->origin; }
    fw::Size sizeOf(fw::Object* item) override { return static_cast<FakeImage*>(item)->size; }
    float rotationOf(fw::Object* item) override { return static_cast<FakeImage*>(item)->rotation; }
    void translateAbout(fw::Object* item, fw::Point v) override
    {
        auto* i = static_cast<FakeImage*>(item);
        i->origin = fw::Point(i->origin.x + v.x, i->origin.y + v.y);
    }
    void setOrigin(fw::Object* item, fw::Point o) override { static_cast<FakeImage*>(item)->origin = o; }
    void setSize(fw::Object* item, fw::Size s) override { static_cast<FakeImage*>(item)->size = s; }
    void setRotation(fw::Object* item, float r) override { static_cast<FakeImage*>(item)->rotation = r; }
    // The container side does nothing here: no layer is found, no descriptions are given and none
    // are applied. These tests cover steps on single images only.
    fw::Object* bgLayerForUndo(IModelDocument*, AccessorDoc*) override { return nullptr; }
    fw::Ref<fw::Array> layerCPDescsOfContainer(fw::Object*) override { return fw::make<fw::Array>(); }
    void applyBgContainerDesc(fw::Object*, const fw::Array&, AccessorDoc&) override {}
};

struct BackgroundSteps : UndoWorld {
    FakeBackground bg;
    // Declared after the background, so it is installed once that exists and removed before it is
    // destroyed.
    fw::Seam<IUndoBackground>::Scope installed{&bg};
    fw::Ref<fw::Object> layer = fw::make<fw::Object>();

    // Background steps run under the background editor's accessor.
    template <class Edit>
    void inEditor(Edit edit)
    {
        {
            // The inner block closes the accessor before the event group ends, so whatever closing
            // it does still belongs to the same step. Each call to inEditor() makes at most one
            // group to undo.
            AccessorBG accessor(static_cast<IModelDocument*>(&doc), AccessorReason::EditCommand, true);
            edit(accessor);
        }
        documentUndo->endEventGroup();
    }
    // Undoes or redoes one step with the editor's accessor already open and returns the selection
    // the step staged in it.
    fw::Ref<fw::Array> stagedAfter(bool undoing)
    {
        AccessorBG accessor(static_cast<IModelDocument*>(&doc), AccessorReason::EditCommand, true);
        undoing ? undo() : redo();
        // Copied before the accessor goes away. No staged selection becomes an empty array, so
        // callers can count without testing for null.
        return accessor.newSelection ? accessor.newSelection->copy() : fw::make<fw::Array>();
    }
};
}  // namespace
FW_DEFINE_CLASS(FakeImage, fw::Object, fw::NotArchivable)

TEST_F(BackgroundSteps, AddedImagesLeaveAndComeBackWithEverythingTheyHad)
{
    auto items = fw::Array::create({fw::Value(bg.add("i1", {10, 20}, {300, 200}, 15)),
                                    fw::Value(bg.add("i2", {-5, 0}, {40, 40}, 0))});
    // The images are already in the background when the step is prepared; undoing it is what
    // removes them.
    inEditor([&](AccessorDoc& a) { facade->prepareUndoCreateBgItems(*items, layer.get(), a); });
    EXPECT_EQ(documentUndo->undoActionName(), QString("New Objects"));
    EXPECT_TRUE(stagedAfter(true)->isEmpty());
    EXPECT_TRUE(bg.images.empty());
    const fw::Ref<fw::Array> selected = stagedAfter(false);
    EXPECT_EQ(selected->count(), 2);
    ASSERT_EQ(bg.images.size(), 2u);
    // Looked up by unique again, because redo pastes new objects and the pointers from add() no
    // longer lead to the images in the layer.
    EXPECT_EQ(bg.images.at("i1")->origin, fw::Point(10, 20));
    EXPECT_EQ(bg.images.at("i1")->size, fw::Size(300, 200));
    EXPECT_FLOAT_EQ(bg.images.at("i1")->rotation, 15);
    undo();  // outside the editor the step opens a background accessor of its own on its layer
    EXPECT_TRUE(bg.images.empty());
}

TEST_F(BackgroundSteps, MovesResizesAndRotationsGoBackToWhereTheyBegan)
{
    FakeImage* a = bg.add("a", {0, 0}, {100, 100}, 0);
    FakeImage* b = bg.add("b", {50, 50}, {10, 10}, 0);
    auto both = fw::Array::create({fw::Value(a), fw::Value(b)});
    inEditor([&](AccessorDoc& acc) {
        bg.translateAbout(a, {10, -5});
        bg.translateAbout(b, {10, -5});
        // Prepared after the move, with only the first image's starting point. The step gets the
        // distance from it: a went from (0, 0) to (10, -5), so b at (60, 45) belongs back at (50,
        // 50).
        facade->prepareUndoMoveBgItems(*both, layer.get(), a, fw::Point(0, 0), acc);
    });
    inEditor([&](AccessorDoc& acc) {
        // Unlike the move, rotation and resize are prepared before the change, while the image
        // still has its old values.
        facade->prepareUndoRotateBgItem(a, layer.get(), acc);
        a->rotation = 30;
        a->rotation = 45;  // the gesture goes on; the step keeps where it began
    });
    inEditor([&](AccessorDoc& acc) {
        facade->prepareUndoResizeBgItem(b, layer.get(), acc);
        b->origin = fw::Point(0, 0);
        b->size = fw::Size(80, 60);
    });
    // Steps come back in reverse order: the resize of b, the rotation of a, then the move of both,
    // hence one, one and two staged images.
    EXPECT_EQ(stagedAfter(true)->count(), 1);
    // The origin b had when its resize began, after the move, and not its very first one.
    EXPECT_EQ(b->origin, fw::Point(60, 45));
    EXPECT_EQ(b->size, fw::Size(10, 10));
    stagedAfter(true);
    EXPECT_FLOAT_EQ(a->rotation, 0);
    EXPECT_EQ(stagedAfter(true)->count(), 2);
    EXPECT_EQ(a->origin, fw::Point(0, 0));
    EXPECT_EQ(b->origin, fw::Point(50, 50));
    stagedAfter(false);
    EXPECT_EQ(a->origin, fw::Point(10, -5));
    stagedAfter(false);
    // Redo ends at 45 although the step was prepared at 0, so the final angle has to be picked up
    // later than the preparation. The same holds for the resize below.
    EXPECT_FLOAT_EQ(a->rotation, 45);
    stagedAfter(false);
    EXPECT_EQ(b->size, fw::Size(80, 60));
}

TEST_F(BackgroundSteps, ACutComesBackSelectedAndAnEmptyListMakesNoStep)
{
    auto one = fw::Array::create({fw::Value(bg.add("c", {1, 2}, {3, 4}, 5))});
    inEditor([&](AccessorDoc& a) {
        // Prepared before the deletion, since the description can only be taken while the image is
        // still there.
        facade->prepareUndoCutBgItems(*one, layer.get(), a);
        bg.deleteBgItems(*one, a);
    });
    EXPECT_EQ(documentUndo->undoActionName(), QString("Cut Plan Image"));
    EXPECT_EQ(stagedAfter(true)->count(), 1);
    EXPECT_EQ(bg.images.count("c"), 1u);
    stagedAfter(false);
    EXPECT_EQ(bg.images.count("c"), 0u);

    // The cut can still be undone or redone at this point; cleared, canUndo() below speaks for the
    // empty list alone.
    documentUndo->removeAllActions();
    inEditor([&](AccessorDoc& a) { facade->prepareUndoDeleteBgItems(fw::Array(), layer.get(), a); });
    EXPECT_FALSE(documentUndo->canUndo());
    EXPECT_TRUE(log.contains("-[UndoFacade prepareUndoDeleteBgItems:bgLayer:accessor:] - bg item count is zero!"));
}

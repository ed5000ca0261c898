// A material configuration: its values and their scene material, names, 3D use with the texture
// cache, copies, comparisons and the use tests.

#include "MaterialsFixture.h"

#include "Classes/Materials/MaterialStrings.h"

#include "Classes/Base/ObjectExt.h"

#include <thread>

using MConfigTest = MaterialsFixture;

TEST_F(MConfigTest, MaterialOpacityFollowsRefAndLowerBound)
{
    struct Case {
        const char* ref;
        float opacity;
        float expected;
    } cases[] = {{"-1", 1.0f, 0.0f}, {"-1", 0.4f, 0.0f}, {"-5", 0.05f, 0.12f}, {"-5", 0.0f, 0.12f},
                 {"-5", 1.0f, 1.0f},  {nullptr, 0.5f, 0.5f}, {nullptr, 1.7f, 1.0f}};
    for (const Case& c : cases) {
        auto config = fw::make<MConfig>();
        // A null ref in the table is passed as an empty string, which stands for a configuration
        // without a ref.
        config->initWithConfigID(QString(), c.ref ? QString(c.ref) : QString(), "x", false, kNoMConfigIncompletePath, 1,
                                 1, 1, false, 1, 0, fw::Point(), 0, 0, c.opacity, 0, {"Walls"}, 0, document.get());
        EXPECT_FLOAT_EQ(config->material()->values().opacity, c.expected) << (c.ref ? c.ref : "no ref") << " " << c.opacity;
        // Writing the opacity applies the same rule.
        config->setValueForKeyPath(fw::Value(c.opacity), "properties.opacity");
        EXPECT_FLOAT_EQ(config->material()->values().opacity, c.expected);
    }
}

TEST_F(MConfigTest, InitialiserStoresValuesLimitsAndInspectorOrder)
{
    auto c = fw::make<MConfig>();
    c->initWithConfigID("77", "-140", "Plaster", false, "Textures:Plaster/Plaster1.png", 0.25f, 0.5f, 0.75f, true, 2,
                        45, fw::Point(0.1, 0.2), 0.3f, 0.4f, 0.9f, 0.6f, {"Walls"}, 3, document.get());
    EXPECT_EQ(c->configID(), "77");
    EXPECT_EQ(c->ref(), "-140");
    EXPECT_EQ(c->unique(), "MCONFIG_77");
    EXPECT_FLOAT_EQ(c->r(), 0.25f);
    EXPECT_FLOAT_EQ(c->b(), 0.75f);
    EXPECT_TRUE(c->hasColor());
    EXPECT_TRUE(c->grayScale());
    EXPECT_TRUE(c->isTransparent());
    EXPECT_TRUE(c->isReflecting());
    EXPECT_EQ(c->colorMode(), 3);
    // The limits are stored beside the values in the same dictionary, under the key with "min" or
    // "max" in front, so code that walks the properties meets them too.
    EXPECT_FLOAT_EQ(c->properties()->objectForKey("minscale").toFloat(), 0.01f);
    EXPECT_FLOAT_EQ(c->properties()->objectForKey("maxrotation").toFloat(), 360.0f);
    EXPECT_FLOAT_EQ(c->properties()->objectForKey("maxtranslationY").toFloat(), 1.0f);
    const MConfigMaterial::Values v = c->material()->values();
    // The material keeps its own copy of the shown values. These checks make sure that the
    // initialiser filled it along with the properties.
    ASSERT_TRUE(v.diffuseColor.has_value());
    EXPECT_FLOAT_EQ(v.diffuseColor->g, 0.5f);
    EXPECT_FLOAT_EQ(v.textureScaleFactor, 2);
    EXPECT_FLOAT_EQ(v.textureRotation, 45);
    EXPECT_FLOAT_EQ(v.translationY, 0.2f);
    EXPECT_EQ(v.colorMode, 3);
    EXPECT_TRUE(v.textureIncompletePath.isEmpty()) << "unbound while not in 3D use";
    EXPECT_FALSE(c->material()->drawsGrayscaleTexture()) << "colour mode 3 draws the coloured form";
    // The inspector's fields in their order, each with its editor.
    const QStringList order = MConfig::uiPropertiesSortOrder();
    ASSERT_EQ(order.size(), 11);
    // Each field's "order" has to equal its place in the list, so adding or moving a field means
    // changing both.
    for (int i = 0; i < order.size(); ++i)
        EXPECT_EQ(c->userInterfaceProperties()->objectForKey(order[i]).toDictionary()->objectForKey("order").toInt(), i);
    EXPECT_EQ(c->uiPropertiesForKey("rotation")->objectForKey("editorClass").toString(), "ExactRotationSlider");
    EXPECT_TRUE(c->uiPropertiesForKey("rotation")->objectForKey("circular").toBool());
    EXPECT_TRUE(c->uiPropertiesForKey("incompletePath")->objectForKey("enabled").toBool());
    // A key without an editor gives an empty dictionary and a log line rather than null, so
    // callers can read from the result directly.
    EXPECT_TRUE(c->uiPropertiesForKey("hasColor")->isEmpty());
    EXPECT_TRUE(log.contains("no ui properties defined for key : hasColor"));
}

// While the localising flag is on, the name is looked up by ref and the stored name is not shown.
// Writing a name turns the flag off, so the user's text wins from then on. A ref without a
// translation shows a marker that contains it.
TEST_F(MConfigTest, LocalisedNamesAndRenaming)
{
    auto brick = fw::make<MConfig>();
    brick->initWithConfigID(QString(), "-130", "stored", true, kNoMConfigIncompletePath, 1, 1, 1, false, 1, 0,
                            fw::Point(), 0, 0, 1, 0, {"Walls"}, 0, document.get());
    EXPECT_EQ(brick->name(), "Red Brick");
    brick->setValueForKeyPath(QString("My Brick"), "properties.name");
    EXPECT_FALSE(brick->localizesName());
    EXPECT_EQ(brick->name(), "My Brick");

    auto unknown = fw::make<MConfig>();
    unknown->initWithConfigID(QString(), "-9999", "stored", true, kNoMConfigIncompletePath, 1, 1, 1, false, 1, 0,
                              fw::Point(), 0, 0, 1, 0, {"Walls"}, 0, document.get());
    EXPECT_EQ(unknown->name(), "NOT LOCALIZED >> -9999 <<");
    // The switch is shared by the whole program, so it has to be set back below or later tests
    // would see refs in their names.
    MaterialStrings::setDisplayMaterialRefs(true);
    EXPECT_EQ(unknown->displayName(), "NOT LOCALIZED >> -9999 << - -9999");
    MaterialStrings::setDisplayMaterialRefs(false);
}

// Two retains and one release leave one use: the material is bound to its texture and the cache
// holds it once. The last release has to undo all of it together: the binding, the cached texture
// and the pattern.
TEST_F(MConfigTest, UseCountBindsTextureAndHoldsItInTheCache)
{
    MConfig* c = addConfig("Brick", "Textures:Bricks/Brick1.png");
    const QString id = c->configID();
    document->patternCache()->tilePath(nullptr, 0, id, {}, {});  // nothing to fill
    c->retainIn3DUse();
    c->retainIn3DUse();
    c->releaseIn3DUse();
    EXPECT_EQ(c->material()->values().textureIncompletePath, "Textures:Bricks/Brick1.png");
    ASSERT_EQ(cache()->prototypes().size(), 1u);
    EXPECT_EQ(cache()->prototypes()[0].counter, 1);

    // A pattern made meanwhile is dropped by the last release.
    ASSERT_TRUE(fw::make<PatternEntry>()->initWithConfig(c));
    fw::Ref<fw::BezierPath> square = fw::BezierPath::bezierPathWithRect(fw::Rect(0, 0, 10, 10));
    fw::Ref<fw::Image> canvas = fw::Image::imageWithPixelSize(10, 10, fw::Size(10, 10));
    // The pattern is drawn into the focused image, so the canvas has to be locked around the call.
    // The canvas itself is not looked at; what matters is the entry left in the pattern cache.
    canvas->lockFocus();
    document->patternCache()->tilePath(square.get(), 0, id, {}, {});
    canvas->unlockFocus();
    ASSERT_TRUE(document->patternCache()->entryForConfigID(id));
    c->releaseIn3DUse();
    EXPECT_TRUE(c->material()->values().textureIncompletePath.isEmpty());
    EXPECT_FALSE(document->patternCache()->entryForConfigID(id));
    EXPECT_TRUE(cache()->prototypes().empty());
}

TEST_F(MConfigTest, UsesFollowThePathWrittenStraightIntoTheProperties)
{
    // Each use reads the path the properties hold now, also after a write that bypasses the
    // configuration's own setters (a reader or updater writing its dictionary).
    MConfig* c = addConfig("Brick", "Textures:Bricks/Brick1.png");
    c->retainIn3DUse();
    // Goes around setValueForKeyPath(), so nothing moves the use already counted for the brick
    // path.
    c->properties()->setObject(QString("Textures:Stone/Slate1.png"), "incompletePath");
    c->retainIn3DUse();
    // Gives 0 for a path without an entry, so a texture that was released and one never held read
    // the same.
    auto counterOf = [&](const QString& path) {
        for (const MaterialCache::Entry& e : cache()->prototypes())
            if (e.incompletePath == path)
                return e.counter;
        return 0;
    };
    EXPECT_EQ(counterOf("Textures:Bricks/Brick1.png"), 1);
    EXPECT_EQ(counterOf("Textures:Stone/Slate1.png"), 1);
    // The release goes to the path stored now, the slate, and leaves the brick's use standing
    // although that one was taken first.
    c->releaseIn3DUse();
    EXPECT_EQ(counterOf("Textures:Stone/Slate1.png"), 0) << "released where the last use went";
    // No path at all: a use retains nothing.
    c->properties()->setObject(kNoMConfigIncompletePath, "incompletePath");
    // The use count still goes up and down here, but with no path stored the texture cache is left
    // alone, so the brick stays at 1.
    c->retainIn3DUse();
    c->releaseIn3DUse();
    EXPECT_EQ(counterOf("Textures:Bricks/Brick1.png"), 1);
    // The path has to be back before the last release; otherwise the brick's first use would never
    // be given up and the cache would not end empty.
    c->properties()->setObject(QString("Textures:Bricks/Brick1.png"), "incompletePath");
    c->releaseIn3DUse();
    EXPECT_TRUE(cache()->prototypes().empty());
}

// Both configurations share one cache entry. A release by the one that never retained must not
// take away the other's use, and its own count stays at 0 instead of going negative.
TEST_F(MConfigTest, OverReleaseIsLoggedAndLeavesSharedTextureAlone)
{
    MConfig* a = addConfig("A", "Textures:Bricks/Brick1.png");
    MConfig* b = addConfig("B", "Textures:Bricks/Brick1.png");
    b->retainIn3DUse();
    a->releaseIn3DUse();  // never retained
    EXPECT_TRUE(log.contains("INVALID _useCount3D"));
    EXPECT_EQ(a->useCount3D(), 0);
    ASSERT_EQ(cache()->prototypes().size(), 1u);
    EXPECT_EQ(cache()->prototypes()[0].counter, 1) << "b's texture is still held";
    b->releaseIn3DUse();
}

// All uses move with the path: three on the brick become three on the slate. The order matters
// when the path written is the one already held: releasing first would take the counter from 3 to
// 0 and unload a texture that is needed again at once.
TEST_F(MConfigTest, TextureChangeInUseRetainsNewBeforeReleasingOld)
{
    MConfig* c = addConfig("Wall", "Textures:Bricks/Brick1.png");
    for (int i = 0; i < 3; ++i)
        c->retainIn3DUse();
    // Asking for the id while the brick is bound makes its texture, which gives the deletion below
    // something to be matched with.
    const unsigned oldTexture = c->material()->textureIDForDrawing(cache());
    c->setValueForKeyPath(QString("Textures:Stone/Slate1.png"), "properties.incompletePath");
    const std::vector<MaterialCache::Entry> entries = cache()->prototypes();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].incompletePath, "Textures:Stone/Slate1.png");
    EXPECT_EQ(entries[0].counter, 3);
    ASSERT_EQ(gl.deleted.size(), 1u);
    EXPECT_EQ(gl.deleted[0].id, oldTexture);
    EXPECT_EQ(c->material()->values().textureIncompletePath, "Textures:Stone/Slate1.png");

    // The same path written again over three uses neither unloads nor reloads it.
    c->material()->textureIDForDrawing(cache());
    // Counted after the slate has been drawn once, so any further texture would come from writing
    // the same path again.
    const size_t made = gl.made.size();
    c->setValueForKeyPath(QString("Textures:Stone/Slate1.png"), "properties.incompletePath");
    EXPECT_EQ(cache()->prototypes()[0].counter, 3);
    // Still the single deletion from the first change.
    EXPECT_EQ(gl.deleted.size(), 1u);
    c->material()->textureIDForDrawing(cache());
    EXPECT_EQ(gl.made.size(), made) << "the prototype's texture serves the rebound material";
    for (int i = 0; i < 3; ++i)
        c->releaseIn3DUse();
}

TEST_F(MConfigTest, WritesReachTheUpdaterAndUnknownKeysStayStored)
{
    MConfig* c = addConfig("Wall", kNoMConfigIncompletePath);
    MConfigUpdater* updater = document->mconfigUpdater();
    // While suspended, the updater collects the IDs it is told about, which lets the test count
    // them before they are handled.
    updater->beginSuspend();
    c->setValueForKeyPath(fw::Value(0.5f), "properties.scale");
    c->setValueForKeyPath(QString("x"), "properties.whatever");
    // Two writes to one configuration leave one ID, so it is handled once however many values
    // change.
    EXPECT_EQ(updater->invalidMConfigIDs().size(), 1);
    // The material takes the new scale at once and does not wait for the updater to resume.
    EXPECT_FLOAT_EQ(c->material()->values().textureScaleFactor, 0.5f);
    EXPECT_EQ(c->properties()->objectForKey("whatever").toString(), "x");
    // A key that the material does not know is logged but still stored, so its value is not lost.
    EXPECT_TRUE(log.contains("unhandled keyPath : properties.whatever"));
    updater->endSuspend();
}

TEST_F(MConfigTest, PropertiesAreEqualComparesShownValuesOnly)
{
    auto make = [&](const QString& id, const QString& ref, const QStringList& cats, int colorMode) {
        auto c = fw::make<MConfig>();
        c->initWithConfigID(id, ref, "Oak", false, "Textures:Woods/Oak1.png", 1, 1, 1, false, 1, 0, fw::Point(), 0, 0,
                            1, 0, cats, colorMode, document.get());
        return c;
    };
    fw::Ref<MConfig> base = make("1", "-80", {"Furniture"}, 0);
    // ID, ref and category all differ here and the two still count as equal, because none of them
    // changes what is drawn. The colour mode and the translation do, as the next checks show.
    EXPECT_TRUE(base->propertiesAreEqual(make("2", "-81", {"Walls"}, 0).get()));
    EXPECT_FALSE(base->propertiesAreEqual(make("1", "-80", {"Furniture"}, 1).get()));
    fw::Ref<MConfig> moved = make("1", "-80", {"Furniture"}, 0);
    moved->setValueForKeyPath(fw::Value(0.25f), "properties.translationY");
    EXPECT_FALSE(base->propertiesAreEqual(moved.get()));
}

// A ref names one configuration, so the copy must not carry it. It gets an ID of its own and a
// number after the name, as "Oak" is already taken in the table.
TEST_F(MConfigTest, DuplicateDropsRefTakesNewIdAndUniqueName)
{
    MConfig* source = addConfig("Oak", "Textures:Woods/Oak1.png", "-80", "Furniture");
    source->setValueForKeyPath(fw::Value(3), "properties.colorMode");
    auto copy = fw::make<MConfig>();
    copy->initWithMConfig(source, true, false, true, nullptr);
    EXPECT_FALSE(copy->hasRef());
    EXPECT_NE(copy->configID(), source->configID());
    EXPECT_EQ(copy->name(), "Oak (1)");
    // The source was set to mode 3 above, so this 0 is not simply copied from it.
    EXPECT_EQ(copy->material()->values().colorMode, 0) << "a copy's material starts in colour mode 0";
    EXPECT_EQ(copy->categories(), QStringList{"Furniture"});
}

TEST_F(MConfigTest, TakeEditableValuesCopiesInOneEdit)
{
    MConfig* target = addConfig("Target", kNoMConfigIncompletePath, "-5");
    auto working = fw::make<MConfig>();
    // Differs from the target in everything it can hand over, and in its ref, which must not be
    // handed over.
    working->initWithConfigID(QString(), "-6", "Edited", true, "Textures:Woods/Oak1.png", 0.2f, 0.3f, 0.4f, true, 2,
                              90, fw::Point(0.5, 0.25), 0.1f, 0.2f, 0.5f, 0.7f, {"Floors"}, 0, document.get());
    target->takeEditableValuesFromOtherConfig(working.get(), nullptr);
    EXPECT_TRUE(target->localizesName()) << "the other's localisation flag wins over the name write";
    // The target stays the same configuration for all who refer to it: its values and categories
    // are replaced, its ref is not.
    EXPECT_EQ(target->ref(), "-5");
    EXPECT_EQ(target->incompletePath(), "Textures:Woods/Oak1.png");
    EXPECT_FLOAT_EQ(target->g(), 0.3f);
    EXPECT_FLOAT_EQ(target->rotation(), 90);
    EXPECT_FLOAT_EQ(target->material()->values().opacity, 0.5f);
    EXPECT_EQ(target->categories(), QStringList{"Floors"});
    // Many properties were written, and a redraw for each would show the scene in half-copied
    // states.
    EXPECT_EQ(services.calls.filter("sceneRedraw").size(), 1) << "one refresh for the whole copy";
}

// Goes through the sources of use one by one: the document's defaults, items, and the 3D count.
TEST_F(MConfigTest, UseTests)
{
    MConfig* c = addConfig("Wall", kNoMConfigIncompletePath);
    const QString id = c->configID();
    EXPECT_FALSE(c->inUse());
    document->defaults = {id};
    EXPECT_TRUE(c->inUse());
    // Being a default counts as one use; only the item added next makes it multiple.
    EXPECT_FALSE(c->inMultipleUse(nullptr));
    document->itemUses[id] = 1;
    EXPECT_TRUE(c->inMultipleUse(nullptr));
    document->defaults.clear();
    // The item use recorded above still stands, and inUse() is false all the same: it goes by the
    // defaults and the 3D count, not by the items.
    EXPECT_FALSE(c->inUse());
    c->retainIn3DUse();
    EXPECT_TRUE(c->inUse());
    c->releaseIn3DUse();
}

// Each edit begun records one undo step with the key and the title, also for hasColor, which has
// no inspector field.
TEST_F(MConfigTest, EditBeginRecordsUndoWithTitle)
{
    MConfig* c = addConfig("Wall", kNoMConfigIncompletePath);
    c->editDidBeginForKey("scale", nullptr);
    c->editDidBeginForKey("hasColor", nullptr);
    ASSERT_EQ(services.calls.size(), 2);
    EXPECT_TRUE(services.calls[0].startsWith("undoChange " + c->configID() + " scale "));
    EXPECT_TRUE(services.calls[0].endsWith(" 4"));
    const std::vector<MConfig::PropertiesDesc> descs = c->undoPropertiesDescsForKey("scale", nullptr);
    ASSERT_EQ(descs.size(), 1u);
    // The description holds the value from before the edit, here the scale of 1 the configuration
    // was made with; undoing puts it back.
    EXPECT_FLOAT_EQ(descs[0].value.toFloat(), 1.0f);
}

// Four threads make 500 balanced pairs each while this thread takes one use and keeps it. The
// count can touch zero at first, so binding and unbinding race as well as the counting.
TEST_F(MConfigTest, RetainsAndReleasesFromManyThreadsBalance)
{
    MConfig* c = addConfig("Wall", "Textures:Bricks/Brick1.png");
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([c] {
            for (int i = 0; i < 500; ++i) {
                c->retainIn3DUse();
                c->releaseIn3DUse();
            }
        });
    c->retainIn3DUse();
    for (std::thread& t : threads)
        t.join();
    // Read only after all threads have joined: 2000 pairs cancel out and the one use taken here
    // remains.
    EXPECT_EQ(c->useCount3D(), 1);
    ASSERT_EQ(cache()->prototypes().size(), 1u);
    EXPECT_EQ(cache()->prototypes()[0].counter, 1);
    // A count alone would not show a late unbinding, where a release that reached zero clears the
    // path after another thread has already bound it again.
    EXPECT_FALSE(c->material()->values().textureIncompletePath.isEmpty());
    c->releaseIn3DUse();
    EXPECT_TRUE(cache()->prototypes().empty());
}

// The configuration owns its material and the material refers back to it. If that back reference
// held the configuration, the two would keep each other alive and neither pointer below would
// expire.
TEST_F(MConfigTest, ConfigurationAndMaterialAreFreedWithTheirLastHolder)
{
    // Nobody disconnects them here, as when a removed configuration dies with its undo step.
    fw::WeakRef<MConfig> config;
    fw::WeakRef<MConfigMaterial> material;
    {
        auto c = fw::make<MConfig>();
        c->initWithConfigID("78", QString(), "Oak", false, kNoMConfigIncompletePath, 1, 1, 1, false, 1, 0, fw::Point(),
                            0, 0, 1, 0, {"Walls"}, 0, document.get());
        // Weak references do not count as holders, so the end of the block drops the last one.
        config = fw::WeakRef<MConfig>(c.get());
        material = fw::WeakRef<MConfigMaterial>(c->material());
        // The back reference has to work while the configuration lives, or the test would pass
        // with no link at all.
        EXPECT_EQ(c->material()->configRef().get(), c.get());
    }
    EXPECT_TRUE(config.expired());
    EXPECT_TRUE(material.expired());
}

// Template objects take their properties, limits and inspector fields from their template,
// keep their proportions, archive without the template's limits and keep a key after
// "properties." one dictionary key.
#include "GapFixture.h"

#include "Classes/Base/DevSwitches.h"
#include "Classes/Model/MaterialEditableUtils.h"
#include "Classes/Model/Stair.h"

#include "Platform/Archive/KeyedArchiver.h"
#include "Platform/Archive/KeyedUnarchiver.h"

using namespace gaps_test;
using XMLSelectableTest = GapFixture;

// Checks the properties, limits and inspector fields that template objects get, by building doors
// and windows through the fixture and reading their dictionaries back. A template attribute lands
// in properties() under its own name with its limits beside it, while userInterfaceProperties()
// and the two sort orders describe the inspector. The peer forwards to two underscore-named
// methods, so that a test can feed one attribute record or look at the archive's view directly.
// The later tests run material mappings through MaterialEditableUtils and read the same
// dictionaries.
struct XMLSelectableTestPeer {
    static void addAttribute(XMLSelectable* item, fw::Dictionary* attribute, bool doChangeProperties,
                             bool doChangeUIProperties, AccessorServices* accessor)
    {
        item->_addAttribute(attribute, doChangeProperties, doChangeUIProperties, accessor);
    }
    static fw::Ref<fw::Dictionary> propertiesFilteredForEncoding(const XMLSelectable* item)
    {
        return item->_propertiesFilteredForEncoding();
    }
};

TEST_F(XMLSelectableTest, TemplateAttributesBecomePropertiesWithLimitsAndFieldsInTemplateOrder)
{
    // The capture has to exist before the door is made, because the refusal of "bad.name" is
    // logged while the template is being read.
    fw::LogCapture log;
    Door* d = door(nullptr, {100, 100});
    ASSERT_TRUE(d);
    fw::Dictionary* p = d->properties();
    struct Case {
        const char* key;
        float value, min, max;
    };
    // Limits sit in the same dictionary as the values, under the key with "min" or "max" put
    // directly in front: for "width" the loop reads "width" as 90, "minwidth" as 60 and "maxwidth"
    // as 200.
    const Case cases[] = {{"width", 90, 60, 200},      {"depth", 24, 1, 100},       {"height", 210, 100, 300},
                          {"door_style", 3, 0, 5},     {"flap_maxangle", 90, 0, 180}, {"frame_thickness", 5, 1, 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_FLOAT_EQ(p->objectForKey(c.key).toFloat(), c.value);
        EXPECT_FLOAT_EQ(p->objectForKey(QString("min") + c.key).toFloat(), c.min);
        EXPECT_FLOAT_EQ(p->objectForKey(QString("max") + c.key).toFloat(), c.max);
    }
    // The box follows the template's width and depth; the proportions are kept.
    EXPECT_EQ(d->size(), fw::Size(90, 24));
    EXPECT_FLOAT_EQ(p->objectForKey("original_width").toFloat(), 90);
    EXPECT_FLOAT_EQ(p->objectForKey("original_depth").toFloat(), 24);
    // A name that would be walked as a key path is refused, with a line.
    EXPECT_FALSE(p->containsKey("bad.name"));
    EXPECT_TRUE(log.contains("attribute name refused"));
    // Width, depth and height are placed by the prefix; the rest keep the template's order.
    EXPECT_EQ(d->attributeSortOrder(), (QStringList{"door_style", "flap_maxangle", "door_double", "frame_thickness"}));
    // The prefix and the last entry are pinned down, not the whole list, so fields may be added in
    // between without breaking this test.
    const QStringList order = d->uiPropertiesSortOrder();
    EXPECT_EQ(order.mid(0, 3), (QStringList{"catalogTopic", "name", "geometryTopic"}));
    EXPECT_EQ(order.last(), "compositeString");
    fw::Dictionary* ui = d->userInterfaceProperties();
    EXPECT_TRUE(ui->containsKey("virtualWidthForWidthSlider"));
    EXPECT_TRUE(ui->containsKey("virtualHeightForHeightSlider"));
    // Width has no field under its own key; the inspector edits it through the virtual slider
    // entry checked above.
    EXPECT_FALSE(ui->containsKey("width"));
    EXPECT_EQ(ui->objectForKey("door_style").toDictionary()->objectForKey("enumGroup").toString(), "door_styles");
    EXPECT_FALSE(ui->containsKey("frame_thickness"));  // no editor named
    // Seven readable attributes: the attributes topic is shown.
    EXPECT_TRUE(ui->containsKey("attributesTopic"));
    EXPECT_TRUE(d->xmlSelectableRefs()->templateEmitsDaylight);  // "Yes", any case
    EXPECT_TRUE(d->isPartOfRoomStructure());
}

TEST_F(XMLSelectableTest, AnAttributeWithoutDefaultReadsZeroAndStillGetsItsLimits)
{
    fw::LogCapture log;
    Door* d = door(nullptr, {0, 0});
    ASSERT_TRUE(d);
    // The record leaves out "defaultvalue" on purpose. The value then falls back to 0, although
    // that lies below the minimum of 1: the limits are stored but not applied to the fallback.
    auto record = fw::Dictionary::create({{"name", "knob"}, {"min", 1.0f}, {"max", 4.0f}});
    // With doChangeProperties false a missing property is still written. The flag protects a value
    // that is already there; it does not stop the attribute from being added.
    XMLSelectableTestPeer::addAttribute(d, record.get(), false, false, services());
    EXPECT_FLOAT_EQ(d->properties()->objectForKey("knob").toFloat(), 0);
    EXPECT_FLOAT_EQ(d->properties()->objectForKey("minknob").toFloat(), 1);
    EXPECT_FLOAT_EQ(d->properties()->objectForKey("maxknob").toFloat(), 4);
    EXPECT_TRUE(log.contains("rufElemDefaultvalue"));
    // An existing value survives when properties are not reset.
    d->properties()->setObject(3.0f, "knob");
    // The second record does have a default, 2, so the three possible results differ: 3 means the
    // stored value was kept, 2 that the default overwrote it, 0 that the fallback was used again.
    XMLSelectableTestPeer::addAttribute(
        d, fw::Dictionary::create({{"name", "knob"}, {"min", 1.0f}, {"max", 4.0f}, {"defaultvalue", 2.0f}}).get(), false,
        false, services());
    EXPECT_FLOAT_EQ(d->properties()->objectForKey("knob").toFloat(), 3);
}

// A key counts as a limit when the rest of its name, after "min" or "max", is itself a property.
// "minwidth" is dropped because "width" exists, and "minorphan" stays because there is no
// "orphan".
TEST_F(XMLSelectableTest, TheArchivedPropertiesLeaveOutTheLimitsTheTemplateGivesAgain)
{
    Door* d = door(nullptr, {0, 0});
    ASSERT_TRUE(d);
    d->properties()->setObject(5.0f, "minorphan");  // limits of a key without a value stay
    d->properties()->setObject(9.0f, "maxorphan");
    // Nothing is left of this key once "min" is taken off, so it names no property and has to be
    // archived like an ordinary value.
    d->properties()->setObject(7.0f, "min");
    const fw::Ref<fw::Dictionary> filtered = XMLSelectableTestPeer::propertiesFilteredForEncoding(d);
    EXPECT_TRUE(filtered->containsKey("width"));
    EXPECT_FALSE(filtered->containsKey("minwidth"));
    EXPECT_FALSE(filtered->containsKey("maxwidth"));
    EXPECT_TRUE(filtered->containsKey("minorphan"));
    EXPECT_TRUE(filtered->containsKey("maxorphan"));
    EXPECT_TRUE(filtered->containsKey("min"));
    // Filtering must work on a copy. If it removed keys from the live dictionary, saving an object
    // would strip it of its limits.
    EXPECT_TRUE(d->properties()->containsKey("minwidth"));  // the object keeps them
}

// The flags are a bit set of the tied axes, and a mask is proportional when it shares a bit with
// them. Mode 3 ties bits 1 and 4, giving 5: mask 2 shares nothing with 5 and is false, masks 1 and
// 4 are true.
TEST_F(XMLSelectableTest, ProportionalModesTieTheirAxes)
{
    Door* d = door(nullptr, {0, 0});
    ASSERT_TRUE(d);
    struct Case {
        float mode;
        int mask;
        bool proportional;
        int flags;
    };
    const Case cases[] = {{0, 1, false, 0}, {1, 1, true, 3}, {1, 4, false, 3}, {2, 4, true, 7},
                          {3, 2, false, 5}, {3, 1, true, 5}, {3, 4, true, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " mask " << c.mask);
        d->properties()->setObject(c.mode, "$proportionalMode");
        EXPECT_EQ(d->doGetWantsToBeProportional(c.mask), c.proportional);
        const SBRatio r = d->doGetDesiredRatio(c.mask);
        EXPECT_EQ(r.flags, c.flags);
        // The clip mark is expected in every row, including mode 0, where no axis is tied.
        ASSERT_TRUE(r.clip);
    }
    d->properties()->setObject(1.0f, "$proportionalMode");
    // Mode 1 ties two axes, so the ratio carries the template's width and height, while depth gets
    // the neutral value 1 and not the template's 24. A mask of 0 still yields the full ratio.
    const SBRatio r = d->doGetDesiredRatio(0);
    EXPECT_FLOAT_EQ(r.width, 90);
    EXPECT_FLOAT_EQ(r.height, 210);
    EXPECT_FLOAT_EQ(r.depth, 1);
    fw::LogCapture log;
    // An unknown mode behaves like mode 0, with no tied axes even for the full mask 7, but leaves
    // a line in the log.
    d->properties()->setObject(7.0f, "$proportionalMode");
    EXPECT_FALSE(d->doGetWantsToBeProportional(7));
    EXPECT_EQ(d->doGetDesiredRatio(1).flags, 0);
    EXPECT_TRUE(log.contains("unhandled case : 7"));
}

// The order of the writes matters. The marker is not emptied between them, so the checks that
// nothing is queued must come before the width write, which queues both commands.
TEST_F(XMLSelectableTest, KeyPathWritesMoveReloadOrRemapAsTheirKeysSay)
{
    Door* d = door(nullptr, {0, 0});
    ASSERT_TRUE(d);
    commit();
    SFMarker* m = marker();
    // The same size marks nothing.
    d->setValueForKeyPath(fw::Value(fw::Size(90, 24)), "properties.size");
    EXPECT_FALSE(m->isQueued(SFMarker::cmdsChange3DTransform, d));
    EXPECT_FALSE(m->isQueued(SFMarker::cmdsReloadXMLModels, d));
    // A width updates the size, moves and reloads.
    d->setValueForKeyPath(fw::Value(100.0f), "properties.width");
    // The second number of the size is the depth of 24, not the height of 210; writing the width
    // leaves it alone.
    EXPECT_EQ(d->size(), fw::Size(100, 24));
    EXPECT_TRUE(m->isQueued(SFMarker::cmdsChange3DTransform, d));
    EXPECT_TRUE(m->isQueued(SFMarker::cmdsReloadXMLModels, d));
    // A material of a visible node changes the mapping; of an internal node only the property.
    d->setValueForKeyPath(fw::Value(QString("42")), "properties.mconfig_id_frame");
    EXPECT_EQ(d->mconfigIDMapping()->objectForKey("frame").toString(), "42");
    // The part after "properties." contains a dot itself. It must be taken as one dictionary key
    // for both writing and reading, not walked as a further path step.
    d->setValueForKeyPath(fw::Value(QString("43")), "properties.mconfig_id_.$texture");
    EXPECT_EQ(d->properties()->objectForKey("mconfig_id_.$texture").toString(), "43");
    EXPECT_EQ(d->valueForKeyPath("properties.mconfig_id_.$texture").toString(), "43");
    EXPECT_FALSE(d->mconfigIDMapping()->containsKey(".$texture"));
    // Any other key with a "." or "@" after "properties." is refused, with a line.
    fw::LogCapture log;
    d->setValueForKeyPath(fw::Value(1.0f), "properties.a.b");
    // The material prefix alone does not make a dotted key acceptable: ".$texture" passes above,
    // while "x.y" is refused and reaches neither the properties nor the mapping.
    d->setValueForKeyPath(fw::Value(1.0f), "properties.mconfig_id_x.y");
    EXPECT_FALSE(d->properties()->containsKey("a.b"));
    EXPECT_FALSE(d->properties()->containsKey("mconfig_id_x.y"));
    EXPECT_FALSE(d->mconfigIDMapping()->containsKey("x.y"));
    EXPECT_TRUE(log.contains("refused key path"));
    // Which writes change the model and which only its place.
    EXPECT_FALSE(d->keyPathHasEffectOnModel3D("properties.origin"));
    EXPECT_TRUE(d->keyPathHasEffectOnTransform3D("properties.origin"));
    EXPECT_FALSE(d->keyPathHasEffectOnTransform3D("properties.independentOrigin"));
    EXPECT_TRUE(d->keyPathHasEffectOnModel3D("properties.door_style"));
}

// The level is a base plus ten times the height when the base height is 0: 900000 + 1000 = 901000.
// Selection raises the base by 10000, giving 911000, so a selected window sorts above an equal
// unselected one.
TEST_F(XMLSelectableTest, SortLevelAndBaseHeightOfTemplateObjects)
{
    Window* w = window(nullptr, {0, 0});
    ASSERT_TRUE(w);
    w->properties()->setObject(100.0f, "height");
    w->properties()->setObject(0.0f, "$baseheight");
    w->calculateSortLevel(services());
    EXPECT_FLOAT_EQ(w->sortLevel(), 900000 + 10 * 100);
    w->markAsSelected();
    // The level is a stored number, so it is calculated again after the selection changes and
    // before it is read.
    w->calculateSortLevel(services());
    EXPECT_FLOAT_EQ(w->sortLevel(), 910000 + 10 * 100);
    // A window stands on its base-height offset; a negative one is raised to 0.
    w->properties()->setObject(-5.0f, "$baseheightoffset");
    EXPECT_FLOAT_EQ(w->doGetNewBaseHeight(services()), 0);
    w->properties()->setObject(12.0f, "$baseheightoffset");
    EXPECT_FLOAT_EQ(w->doGetNewBaseHeight(services()), 12);
}

TEST_F(XMLSelectableTest, MaterialNodesBecomePropertiesAndVisibleOnesInspectorFields)
{
    struct Case {
        const char* node;
        const char* id;
        bool field;  // ordinary nodes get a material editor, internal ones only the property
    };
    const Case cases[] = {{"frame", "9", true}, {".$texture", "7", false}, {"*innerframe_back_sides", "3", false}};
    // Titled by the plain node names here (their lookup is the next test's).
    DevSwitches::localizeInspectorMaterialAttributes = false;
    // A destructor puts the switch back because a failing ASSERT returns from the test at once.
    // The switch is static, and left at false it would change the titles seen by later tests.
    struct Restore {
        ~Restore() { DevSwitches::localizeInspectorMaterialAttributes = true; }
    } restore;
    for (bool reset : {true, false}) {
        SCOPED_TRACE(reset ? "reset" : "kept");
        // Both passes start with a fresh door, so properties and sort entries added by the first
        // cannot satisfy the checks of the second.
        Door* d = door(nullptr, {0, 0});
        ASSERT_TRUE(d);
        auto mapping = fw::make<fw::Dictionary>();
        for (const Case& c : cases) {
            mapping->setObject(QString(c.id), c.node);
            // Mapping and property hold different values for the same node, which shows the
            // winner: with reset "frame" ends as "9" from the mapping, without it as "stored".
            d->properties()->setObject(QString("stored"), QString("mconfig_id_") + c.node);
        }
        // New entries are appended to the order, so cutting off as many as there were before
        // leaves just those added by the call.
        const QStringList before = d->attributeSortOrder();
        fw::LogCapture log;
        mapping->setObject(QString("1"), "bad.node");
        MaterialEditableUtils::initMaterialPropertiesInMaterialEditable(d, mapping.get(), reset);
        EXPECT_TRUE(log.contains("material node name refused"));
        EXPECT_FALSE(d->properties()->containsKey("mconfig_id_bad.node"));
        fw::Dictionary* ui = d->userInterfaceProperties();
        EXPECT_EQ(ui->objectForKey("materialTopic").toDictionary()->objectForKey("editorClass").toString(), "Topic");
        const QStringList added = d->attributeSortOrder().mid(before.size());
        ASSERT_FALSE(added.isEmpty());
        EXPECT_EQ(added.first(), "materialTopic");
        for (const Case& c : cases) {
            SCOPED_TRACE(c.node);
            const QString key = QString("mconfig_id_") + c.node;
            EXPECT_EQ(d->properties()->objectForKey(key).toString(), reset ? c.id : "stored");
            EXPECT_TRUE(added.contains(key));  // internal nodes keep their place in the order too
            // This has to be an ASSERT, since the block below dereferences the field's dictionary.
            ASSERT_EQ(ui->containsKey(key), c.field);
            if (c.field) {
                fw::Dictionary* f = ui->objectForKey(key).toDictionary();
                EXPECT_EQ(f->objectForKey("editorClass").toString(), "MConfigEditor");
                EXPECT_EQ(f->objectForKey("editorTitle").toString(), c.node);
                EXPECT_EQ(f->objectForKey("materialNodeKey").toString(), key);
            }
        }
    }
}

TEST_F(XMLSelectableTest, MaterialFieldTitlesAndTheStairPanelsEditor)
{
    struct Restore {
        ~Restore() { DevSwitches::localizeInspectorMaterialAttributes = true; }
    } restore;
    struct Case {
        bool localize;
        bool imported;
        const char* node;
        const char* title;
    };
    // Localizing applies to library objects: a name without a table entry is wrapped in a visible
    // marker. An imported model shows its names as they are, except that for "blinn3SG#blinn3" the
    // part after "#" is the title.
    const Case cases[] = {
        {true, false, "Frame", "Frame"},                        // in the shipped table
        {true, false, "stairs_top", "NOT LOCALIZED >> stairs_top <<"},
        {true, true, "stairs_top", "stairs_top"},               // an imported model's own names
        {true, true, "blinn3SG#blinn3", "blinn3"},              // a Collada binding shows its material
        {false, false, "stairs_top", "stairs_top"},             // the developer switch is off
    };
    for (const Case& c : cases) {
        DevSwitches::localizeInspectorMaterialAttributes = c.localize;
        // An imported model placed as furniture, else a door of the library.
        XMLSelectable* d = c.imported ? static_cast<XMLSelectable*>(FloorItemFactory::createFurnitureWithIncompletePath(
                                            "Models:TestDoor.xml", nullptr, "Imported", {0, 0}, nullptr, true, false,
                                            nullptr, nullptr, *accessor))
                                      : door(nullptr, {0, 0});
        ASSERT_TRUE(d);
        // Both kinds of object may come from similar templates, so the row's premise is checked
        // first; the title depends on this flag.
        ASSERT_EQ(d->isImported(), c.imported);
        EXPECT_EQ(MaterialEditableUtils::materialFieldTitle(d, c.node), c.title) << c.node;
        auto mapping = fw::make<fw::Dictionary>();
        mapping->setObject(QString("5"), c.node);
        MaterialEditableUtils::initMaterialPropertiesInMaterialEditable(d, mapping.get(), true);
        // The title is checked twice, once from the function itself and here as it arrives in the
        // inspector field.
        fw::Dictionary* f = d->userInterfaceProperties()->objectForKey(QString("mconfig_id_") + c.node).toDictionary();
        ASSERT_TRUE(f);
        EXPECT_EQ(f->objectForKey("editorTitle").toString(), c.title);
    }

    // A stair's free panel material gets the stair's editor with the panel's mode key.
    Door* d = door(nullptr, {0, 0});
    // The last row above left the localize switch off. That does not matter here, as no title is
    // checked.
    auto mapping = fw::make<fw::Dictionary>();
    mapping->setObject(QString("-3246"), "stairPanelMaterialCustomMat+101");
    MaterialEditableUtils::initMaterialPropertiesInMaterialEditable(d, mapping.get(), true);
    const QString key = "mconfig_id_stairPanelMaterialCustomMat+101";
    fw::Dictionary* f = d->userInterfaceProperties()->objectForKey(key).toDictionary();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->objectForKey("editorClass").toString(), "StairPanelMConfigEditor");
    // The mode key is built from the node name: "CustomMat" gives way to "Mode" and the suffix
    // "+101" is carried over, which ties the editor to the mode of the same panel.
    EXPECT_EQ(f->objectForKey("keyForMode").toString(), "stairPanelMaterialMode+101");
    EXPECT_EQ(f->objectForKey("materialNodeKey").toString(), key);
    EXPECT_EQ(d->properties()->objectForKey(key).toString(), "-3246");
    EXPECT_TRUE(d->attributeSortOrder().contains(key));
}

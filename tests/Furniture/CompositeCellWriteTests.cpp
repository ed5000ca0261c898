// A composite cupboard in a document with undo: a cell's writes end in the furniture's
// composite string, and the inspector's writes of one or several cells undo and redo.

#include "../Transactions/CopyPasteFixture.h"

#include "Classes/Base/Metrics.h"
#include "Classes/Base/ObjectExt.h"
#include "Classes/Model/Composite.h"

#include "Platform/Core/Bundle.h"
#include "Platform/Core/Format.h"

namespace {
// Writes to the cells of a composite cupboard and checks that the cell's properties, the
// furniture's composite string and the undo stack agree. SetUp() builds the cells from this
// string, and the tests then write through key paths, through the undoable setter or through an
// inspector edit with a begin and an end. cell() asks the furniture's composite again at each
// call, so a read after an undo sees the current cells. The last tests cover the fields that an
// inspector shows for a cell, including those read from a template.
const QString kWrittenFront =
    "type=front * unique=1+splitMode=1+pos={0, 0}+size={1, 1} # unique=2+pos={0, 0}+size={0.25, 1}"
    " # unique=3+splitMode=2+pos={0.25, 0}+size={0.75, 1} # unique=4+depth_mm=0.5+pos={0.25, 0}+size={0.75, 0.5}"
    " # unique=5+depth_mm=0.5+pos={0.25, 0.5}+size={0.75, 0.5} *  * 1#2,3;3#4,5";

struct CompositeCellWrites : CopyPasteFixture {
    void SetUp() override
    {
        // The base comes first, since it prepares the document and the ground floor that act()
        // works on.
        CopyPasteFixture::SetUp();
        act(ground, [&](AccessorFloor& a) {
            furniture = cupboard(a, fw::Point(0, 0));
            // The tail 1#2,3;3#4,5 is the tree: cell 1 is split into 2 and 3, and 3 into 4 and 5.
            // That leaves 2, 4 and 5 as leaves. The string has to be set before the next call,
            // which reads the cells from it.
            furniture->properties()->setObject(fw::Value(kWrittenFront), "compositeString");
            furniture->ensureCompositePropertiesExist();
        });
        ASSERT_TRUE(furniture->getComposite());
        // Cells 4 and 5 get a title for their depth, because an undoable write takes the name of
        // its undo step from there. Cell 2 stays without, which a later test relies on.
        for (const char* u : {"4", "5"})
            cell(u)->userInterfaceProperties()->setObject(
                fw::Value(fw::Dictionary::create({{"editorTitle", QString("Depth")}})), "depth_mm");
    }
    // Finds leaves, so 2, 4 and 5 are the uniques to ask for; 1 and 3 are split cells.
    MutableCompositeElement* cell(const char* unique) { return furniture->getComposite()->leafByUnique(unique); }
    float depthOf(const char* unique) { return cell(unique)->properties()->objectForKey("depth_mm").toFloat(); }
    QString compositeString() { return furniture->stringForPropertyKey("compositeString"); }

    Furniture* furniture = nullptr;
    fw::LogCapture log;
};
}  // namespace

TEST_F(CompositeCellWrites, CellWritesEndInTheCompositeString)
{
    act(ground, [&](AccessorFloor&) {
        cell("2")->setValueForKeyPath(fw::Value(QString("Models:Door+Glass.xml")), "properties.incompletePath");
        cell("2")->setValueForKeyPath(fw::Value(QString("12")), "properties.mconfig_id_front");
        cell("2")->setValueForKeyPath(fw::Value(QString("13")), "properties.mconfig_id_.$texture");
    });
    const QString written = compositeString();
    // A plus sign separates the fields of a cell in the string, so the one inside the value has to
    // be written as %2B. Unescaped, Door+Glass.xml would be cut in two when read back.
    EXPECT_TRUE(written.contains("incompletePath=Models:Door%2BGlass.xml")) << written.toStdString();
    EXPECT_TRUE(written.contains("mconfig_id_front=12"));
    EXPECT_TRUE(furniture->compositeMConfigMappingWasInitialized());
    // The mapping's key is what follows mconfig_id_ in the property name, so mconfig_id_front is
    // found under front.
    EXPECT_EQ(cell("2")->mconfigIDMapping()->objectForKey("front").toString(), "12");
    EXPECT_FALSE(cell("2")->mconfigIDMapping()->containsKey(".$texture"));  // internal names are not mapped
    // A name with "." is one key of the cell, not a path into another object.
    EXPECT_EQ(cell("2")->properties()->objectForKey("mconfig_id_.$texture").toString(), "13");
    EXPECT_EQ(cell("2")->valueForKeyPath("properties.mconfig_id_.$texture").toString(), "13");

    // The group alone leaves the string as it was.
    act(ground, [&](AccessorFloor&) { cell("2")->setValueForKeyPath(fw::Value(QString("doors")), "properties.group"); });
    // Comparing the whole string shows that the group is kept in the cell without being written
    // out.
    EXPECT_EQ(compositeString(), written);
    EXPECT_EQ(cell("2")->group(), "doors");
    // The furniture's composite is read again from the string, and keeps its cells.
    MutableCompositeElement* before = cell("2");
    furniture->ensureCompositePropertiesExist();
    // Pointer equality: reading the string again keeps the cell objects, so a pointer to a cell
    // stays usable across the call.
    EXPECT_EQ(cell("2"), before);
    EXPECT_EQ(cell("2")->incompletePath(), "Models:Door+Glass.xml");
}

TEST_F(CompositeCellWrites, AnUndoableWriteOfOneCellUndoesAndRedoes)
{
    act(ground, [&](AccessorFloor& a) { cell("4")->gboUndoSupportSetPropertyValue(fw::Value(0.75f), "depth_mm", a.services.get(), false); });
    EXPECT_FLOAT_EQ(depthOf("4"), 0.75f);
    // A written number has six decimals, so 0.75 appears as 0.750000, unlike the short 0.5 of the
    // starting string.
    EXPECT_TRUE(compositeString().contains("depth_mm=0.750000"));
    EXPECT_EQ(undo->undoActionName(), fw::format(fw::Bundle::mainBundle().localizedString("STR_UNDO_CHANGE_PROPERTY", ""), QString("Depth")));
    undo->undo();
    // Undo has to restore the property and the string alike; if one of them lagged, the next read
    // of the composite would bring the wrong depth back.
    EXPECT_FLOAT_EQ(depthOf("4"), 0.5f);
    EXPECT_FALSE(compositeString().contains("depth_mm=0.750000"));
    undo->redo();
    EXPECT_FLOAT_EQ(depthOf("4"), 0.75f);
    EXPECT_TRUE(compositeString().contains("depth_mm=0.750000"));
}

TEST_F(CompositeCellWrites, AnInspectorEditCoversEverySelectedCell)
{
    furniture->getComposite()->setSelectedElementUniques({"4", "5"});
    act(ground, [&](AccessorFloor& a) {
        // The edit is opened on cell 4 but covers the selection. It has to begin before the
        // writes, while both cells still hold 0.5, for the undo to bring cell 5 back too.
        cell("4")->editDidBeginForKey("depth_mm", a.services.get());
        for (const char* u : {"4", "5"})
            ObjectExt::bcPutValue(cell(u), fw::Value(0.25f), "properties.depth_mm");
        cell("4")->editDidEndForKey("depth_mm", a.services.get());
    });
    EXPECT_FLOAT_EQ(depthOf("5"), 0.25f);
    // A single undo restores both cells, so the two writes form one step.
    undo->undo();
    EXPECT_FLOAT_EQ(depthOf("4"), 0.5f);
    EXPECT_FLOAT_EQ(depthOf("5"), 0.5f);
    // Both depths appear in the long form, which shows that the undo wrote the string anew for the
    // two cells.
    EXPECT_EQ(compositeString().count("depth_mm=0.500000"), 2);
}

TEST_F(CompositeCellWrites, WritesWithoutATitleOrKeyAndTheMaterialKey)
{
    // No editor title: logged three times and written without an undo step.
    act(ground, [&](AccessorFloor& a) { cell("2")->gboUndoSupportSetPropertyValue(fw::Value(3.0f), "shelves", a.services.get(), false); });
    EXPECT_TRUE(log.contains("no editor title found"));
    EXPECT_TRUE(log.contains("userInterfaceProperties"));
    EXPECT_FLOAT_EQ(cell("2")->properties()->objectForKey("shelves").toFloat(), 3);
    EXPECT_FALSE(undo->canUndo());
    // Cleared so that the next check cannot be met by a line logged earlier.
    log.clear();
    // An empty key is logged and takes no services, so null can be passed here.
    cell("2")->gboUndoSupportSetPropertyValue(fw::Value(1.0f), "", nullptr, false);
    EXPECT_TRUE(log.contains("pKey == NULL"));

    // The furniture names the material key; an equal id writes nothing.
    struct Case {
        fw::Value key;
        const char* log;
    };
    // A missing key and an empty one are told apart and logged with different texts.
    for (const Case& k : {Case{fw::Value(), "not defined in properties!"}, Case{fw::Value(QString("")), "has zero length!"}}) {
        log.clear();
        furniture->properties()->setObject(k.key, "mconfigEditorKey");
        cell("4")->applyConfigIDUsingDefaultMConfigEditorKey("77", nullptr);
        EXPECT_TRUE(log.contains(k.log)) << k.log;
    }
    // The furniture's mconfigEditorKey names the cell property that receives the id, so the call
    // below writes 77 to mconfig_id_front of cell 4. The title set next is needed for its undo
    // step.
    furniture->properties()->setObject(fw::Value(QString("mconfig_id_front")), "mconfigEditorKey");
    cell("4")->userInterfaceProperties()->setObject(
        fw::Value(fw::Dictionary::create({{"editorTitle", QString("Front")}})), "mconfig_id_front");
    act(ground, [&](AccessorFloor& a) { cell("4")->applyConfigIDUsingDefaultMConfigEditorKey("77", a.services.get()); });
    EXPECT_EQ(cell("4")->properties()->objectForKey("mconfig_id_front").toString(), "77");
    ASSERT_TRUE(undo->canUndo());
    undo->undo();
    // The property had no value before, and the undo brings back that state rather than an empty
    // text.
    EXPECT_TRUE(cell("4")->properties()->objectForKey("mconfig_id_front").isNull());
}

TEST_F(CompositeCellWrites, CellFieldsAndSize)
{
    furniture->properties()->setObject(fw::Value(80.0f), "width");
    furniture->properties()->setObject(fw::Value(200.0f), "height");
    // Cell 2 takes a quarter of the width and the full height: 0.25 of 80 is 20, and 1 of 200 is
    // 200.
    const QString size = cell("2")->editorDesc();
    EXPECT_EQ(size, fw::format("%@ x %@", Metrics::shared()->lineStringFromValue(20), Metrics::shared()->lineStringFromValue(200)));

    fw::Ref<fw::Dictionary> path = cell("2")->uiPropertiesForKey("incompletePath");
    EXPECT_EQ(path->objectForKey("editorClass").toString(), "CEPathPopup");
    log.clear();
    // An unknown key gives an empty dictionary and a log line, not null, so the result can be used
    // without a check.
    EXPECT_EQ(cell("2")->uiPropertiesForKey("noSuchKey")->count(), 0);
    EXPECT_TRUE(log.contains("no ui properties defined for key"));
    cell("2")->setUIPropertiesForKey("incompletePath");
    EXPECT_TRUE(cell("2")->userInterfaceProperties()->containsKey("incompletePath"));
    cell("2")->removeUIPropertiesForKey("incompletePath");
    log.clear();
    // The entry is already gone, so this second removal just logs.
    cell("2")->removeUIPropertiesForKey("incompletePath");
    EXPECT_TRUE(log.contains("doesn't contain"));

    // Value 2 with the range 1 to 6; the limits are stored beside the value under the key with min
    // and max put in front.
    cell("2")->setFloatPropertyForKey("shelves", 2, 1, 6);
    EXPECT_FLOAT_EQ(cell("2")->properties()->objectForKey("minshelves").toFloat(), 1);
    EXPECT_FLOAT_EQ(cell("2")->properties()->objectForKey("maxshelves").toFloat(), 6);
    // The cell answers with the floor of its furniture.
    EXPECT_EQ(cell("2")->floorUnique(), furniture->floorUnique());
    EXPECT_EQ(cell("2")->floor(), ground);
}

TEST_F(CompositeCellWrites, ACellsFieldsComeFromItsTemplate)
{
    library.write("Drawer.xml", R"(<model>
  <attributes>
    <attribute name="width" defaultvalue="60" min="20" max="120" editor="SliderFloat"/>
    <attribute name="shelves" defaultvalue="2" min="1" max="6" editor="SliderInt"/>
    <attribute name="handle" defaultvalue="1" min="0" max="3" editor="EnumSegments" enumgroup="handles"/>
  </attributes>
</model>)");
    library.write("Plain.xml", R"(<model><attributes><attribute name="hidden_value" defaultvalue="4"/></attributes></model>)");
    MutableCompositeElement* c = cell("4");
    c->properties()->setObject(fw::Value(QString("Models:Drawer.xml")), "incompletePath");
    // The template's default for shelves is 2, but the cell's own 5 has to survive the reset. The
    // handle has no value yet and takes its default of 1.
    c->properties()->setObject(fw::Value(5.0f), "shelves");  // a value of its own stays
    ASSERT_TRUE(c->resetUIProperties());
    // The path comes first, then the template's attributes in their order. The width is left out
    // although it names an editor.
    EXPECT_EQ(c->uiPropertiesSortOrder(), QStringList({"incompletePath", "shelves", "handle"}));
    fw::Dictionary* ui = c->userInterfaceProperties();
    EXPECT_EQ(ui->objectForKey("incompletePath").toDictionary()->objectForKey("editorClass").toString(), "CEPathPopup");
    EXPECT_EQ(ui->objectForKey("handle").toDictionary()->objectForKey("enumGroup").toString(), "handles");
    EXPECT_FALSE(ui->containsKey("width"));
    EXPECT_FLOAT_EQ(c->properties()->objectForKey("shelves").toFloat(), 5);
    EXPECT_FLOAT_EQ(c->properties()->objectForKey("handle").toFloat(), 1);
    EXPECT_FLOAT_EQ(c->properties()->objectForKey("maxshelves").toFloat(), 6);
    EXPECT_FALSE(c->resetUIProperties());  // the same fields again: nothing to do
    c->properties()->setObject(fw::Value(QString("Models:NoSuch.xml")), "incompletePath");
    // A template that cannot be found gives false, as an unchanged set of fields does, so the
    // result alone does not tell the two apart.
    EXPECT_FALSE(c->resetUIProperties());
    // An attribute without an editor is listed but gets no field.
    c->properties()->setObject(fw::Value(QString("Models:Plain.xml")), "incompletePath");
    EXPECT_TRUE(c->resetUIProperties());
    EXPECT_FALSE(c->userInterfaceProperties()->containsKey("hidden_value"));
    // The fields of the earlier template are removed when the new one does not name them.
    EXPECT_FALSE(c->userInterfaceProperties()->containsKey("shelves"));
    EXPECT_TRUE(log.contains("uip == NULL"));
    // The template gives 4, but a default is filled in along with a field, so the key stays unset
    // and reads as 0.
    EXPECT_FLOAT_EQ(c->properties()->objectForKey("hidden_value").toFloat(), 0);  // no field, no default
}

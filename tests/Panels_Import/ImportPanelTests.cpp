// The import panel on a document's window: the chosen model in its own 3D preview with its
// name, sizes, turns, mirrors and readouts; typed sizes and the scale modes; OK imports with one
// undo step in the document's history, Cancel leaves neither files nor materials nor a step.

#include "Classes/3D/Resources/OpenGL.h"
#include "Classes/Application/BundleAccess.h"
#include "Classes/Application/ImportPanelSupport.h"
#include "Classes/Application/MainWindowController.h"
#include "Classes/Application/MyDocument.h"
#include "Classes/Base/Metrics.h"
#include "Classes/Building/Building.h"
#include "Classes/FloorPlan/LibDragAndDropManager.h"
#include "Classes/Model/Furniture.h"
#include "Classes/Transactions/AccessorFloor.h"
#include "Classes/Inspector/VKMaterialGalleryWindow.h"
#include "Classes/Materials/Gallery/MaterialGalleryController.h"
#include "Classes/Materials/LibData.h"
#include "Classes/Materials/TextureMenu.h"
#include "Classes/Materials/MConfig.h"
#include "Classes/Materials/MaterialConfig.h"
#include "Classes/Panels/Import/ImportController.h"
#include "Classes/Panels/Import/ImportScaleField.h"
#include "Classes/Transactions/UndoFacade.h"
#include "Platform/Core/Bundle.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/RunLoop.h"
#include "Platform/Core/UserDefaults.h"
#include "Platform/GL/GLContext.h"
#include "Platform/UI/Formatter.h"
#include "Platform/UI/UndoManager.h"
#include "tests/3D/ThreeDS/ThreeDSFixture.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtGui/QImage>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

#include <functional>

namespace {

// One triangle under the material "m" (named "Tile finish") whose diffuse is the texture named.
void writeTile(const QString& path, const char* texture)
{
    // Writes the model alone. Whether the texture exists beside it is up to the caller, and the
    // missing-texture test relies on its absence.
    QFile model(path);
    ASSERT_TRUE(model.open(QIODevice::WriteOnly));
    // The corners make a right triangle one unit wide and high, flat along z. The asset names no
    // unit, so Collada's default of one metre holds. The decimal comma test replaces the text "0 0
    // 0 1 0 0 0 1 0", so a change to the corners has to be made there as well.
    model.write(QByteArray("<?xml version=\"1.0\"?><COLLADA version=\"1.4.1\"><asset/>"
                "<library_images><image id=\"img\"><init_from>") + texture + "</init_from></image></library_images>"
                "<library_materials><material id=\"m\" name=\"Tile finish\"><instance_effect url=\"#e\"/></material></library_materials>"
                "<library_effects><effect id=\"e\"><profile_COMMON>"
                "<newparam sid=\"surf\"><surface type=\"2D\"><init_from>img</init_from></surface></newparam>"
                "<newparam sid=\"samp\"><sampler2D><source>surf</source></sampler2D></newparam>"
                "<technique><phong><diffuse><texture texture=\"samp\" texcoord=\"uv\"/></diffuse></phong></technique>"
                "</profile_COMMON></effect></library_effects>"
                "<library_geometries><geometry id=\"g\"><mesh><source id=\"pos\"><float_array id=\"pa\" count=\"9\">"
                "0 0 0 1 0 0 0 1 0</float_array><technique_common><accessor source=\"#pa\" count=\"3\" stride=\"3\">"
                "<param name=\"X\" type=\"float\"/><param name=\"Y\" type=\"float\"/><param name=\"Z\" type=\"float\"/>"
                "</accessor></technique_common></source><vertices id=\"v\"><input semantic=\"POSITION\" source=\"#pos\"/>"
                "</vertices><triangles count=\"1\" material=\"sym\"><input semantic=\"VERTEX\" source=\"#v\" offset=\"0\"/>"
                "<p>0 1 2</p></triangles></mesh></geometry></library_geometries>"
                "<library_visual_scenes><visual_scene id=\"s\"><node id=\"n\"><instance_geometry url=\"#g\"><bind_material>"
                "<technique_common><instance_material symbol=\"sym\" target=\"#m\"/></technique_common></bind_material>"
                "</instance_geometry></node></visual_scene></library_visual_scenes>"
                "<scene><instance_visual_scene url=\"#s\"/></scene></COLLADA>");
}

// Gives each test a document with its window, as the panel is a sheet on that window, and a small
// 3DS model with its texture in a temporary folder.
class ImportPanelTest : public testing::Test {
protected:
    QTemporaryDir dir;
    fw::Ref<MyDocument> doc;

    void SetUp() override
    {
        // The mutexes are set up before a context is made current, and the context is current
        // before the document makes its windows.
        OpenGL::InitializeMutexes();
        OpenGL::InitializeStateCacheMutex();
        fw::GLContext* global = fw::GLContext::globalGLContext();
        ASSERT_NE(global, nullptr);
        OpenGL::MakeCurrentContext(global);
        // The scale mode is a user setting and outlives a test. 0 is the length mode, so a test
        // does not start in the percent mode an earlier one left behind.
        fw::UserDefaults::standardUserDefaults().setInteger(0, QStringLiteral("importDialogScaleModeIndex"));
        doc = fw::make<MyDocument>();
        doc->init();
        doc->makeWindowControllers();
        doc->documentDidLoad();
        using namespace threeds_test;
        // A unit cube under a textured material beside its texture, and a second plain cube.
        QFile model(dir.filePath("Crate.3DS"));
        ASSERT_TRUE(model.open(QIODevice::WriteOnly));
        // One cube with its 12 faces under "Oak", which the panel reports as 12 polygons. The
        // texture is named "OAK.PNG" but saved as "oak.png", so the imports here also depend on
        // matching names in any case.
        model.write(file({material("Oak", {Chunk(0xA200, {Chunk(0xA300, cstr("OAK.PNG"))})}),
                          cubeObject("C", {group("Oak", allCubeFaces())})}));
        // Closed at once so that the bytes are on disk before a panel reads the file.
        model.close();
        QImage texture(4, 4, QImage::Format_RGB32);
        texture.fill(qRgb(150, 100, 50));
        ASSERT_TRUE(texture.save(dir.filePath("oak.png")));
    }
    void TearDown() override
    {
        // The test that closes its document itself sets doc to null, and there is nothing left to
        // do then.
        if (!doc)
            return;
        // A test may end with its sheet open. The sheet is cancelled first and the run loop gets a
        // moment to take it down; then the document closes.
        if (ImportController* panel = ImportPanels::importPanelOf(doc.get()))
            panel->doEndSheetCancel(nullptr);
        fw::RunLoop::main().runFor(0.05);
        doc->close();
        doc = nullptr;
        fw::RunLoop::main().runFor(0.01);
    }
    // Opens the panel through the same call the program uses and then looks it up by document. The
    // result may be null, so the tests assert it before use.
    ImportController* open()
    {
        ImportPanels::showImportPanelWithContext(doc.get(), {dir.filePath("Crate.3DS"), dir.path()});
        return ImportPanels::importPanelOf(doc.get());
    }
    // Looks the panel up on each call and uses it unchecked, so it may be called only while the
    // panel is open.
    QString field(int axis) { return ImportPanels::importPanelOf(doc.get())->sizeField(axis)->stringValue(); }
    // A size in centimetres as the fields show it in the length unit.
    static QString inUnit(double centimetres) { return QString::number(centimetres / Metrics::shared()->textFieldScale(), 'f', 2); }
    fw::UndoManager* history() { return doc->undoFacadeObject()->currentUndoManager(); }
    // Runs f with each length unit in turn, then puts the unit and the scale mode in length back.
    static void eachLengthUnit(const std::function<void(qint64 unit)>& f)
    {
        fw::UserDefaults& defaults = fw::UserDefaults::standardUserDefaults();
        // Remembers the user's unit, since the loop overwrites the stored setting.
        const qint64 before = defaults.integerForKey(Metrics::MetricsIndexKey);
        for (qint64 unit = 0; unit < Metrics::UnitCount; ++unit) {
            defaults.setInteger(unit, Metrics::MetricsIndexKey);
            f(unit);
        }
        // The scale mode is reset as well because f may change it. An ASSERT that fails inside f
        // leaves f alone, so these two lines still run and later tests find the settings as
        // expected.
        defaults.setInteger(ImportScaleInUnit, QStringLiteral("importDialogScaleModeIndex"));
        defaults.setInteger(before, Metrics::MetricsIndexKey);
    }
    QString importModels() const { return BundleAccess::importModelsPathFromBundlePath(doc->currentBundlePath()); }
};

TEST_F(ImportPanelTest, PanelShowsTheModelAndFollowsTurnsMirrorsAndTypedSizes)
{
    ImportController* panel = open();
    ASSERT_TRUE(panel);
    EXPECT_TRUE(panel->hasModel());
    EXPECT_EQ(panel->nameFieldText(), QStringLiteral("Crate"));
    // The panel must hang on its own document's window as a sheet, not stand as a window by
    // itself.
    EXPECT_EQ(doc->mainWindowController()->window()->attachedSheet(), panel->window());
    // The space belongs to the check: "120" would also start with "12".
    EXPECT_TRUE(panel->polyCountString().startsWith(QStringLiteral("12 ")));
    // The cube is one unit along each axis: 100 cm.
    for (int axis = 1; axis <= 3; ++axis)
        EXPECT_EQ(field(axis), inUnit(100)) << axis;
    EXPECT_TRUE(panel->warningTexts().isEmpty());
    // Pictures are taken only when the variable names a folder. The second on the run loop gives
    // the preview time to draw.
    if (qEnvironmentVariableIsSet("DOMOVIA_SHOTS")) {
        fw::RunLoop::main().runFor(1.0);
        panel->window()->grabContents().save(qEnvironmentVariable("DOMOVIA_SHOTS") + "/import-panel.png");
    }

    // Four quarter turns must end at exactly 0 again, and a turn of -90 from there is kept as 270.
    for (int i = 0; i < 4; ++i)
        panel->rotate(3, 90);
    EXPECT_EQ(panel->options().rotZ, 0.0f);
    panel->rotate(1, -90);
    EXPECT_EQ(panel->options().rotX, 270.0f);
    // Three toggles leave the mirror on; an even number would look the same as a toggle that does
    // nothing.
    panel->toggleMirror(2);
    panel->toggleMirror(2);
    panel->toggleMirror(2);
    EXPECT_TRUE(panel->options().mirrorY);

    // Typing a width in proportion doubles every size; per axis only the width's.
    const double unit = Metrics::shared()->textFieldScale();
    // Typed numbers are in the displayed unit, so centimetres are divided by the unit's length
    // first. The panel starts in proportion, so the height follows the width from 100 to 200 cm.
    panel->typedSize(1, 200 / unit);
    EXPECT_EQ(field(1), inUnit(200));
    EXPECT_EQ(field(2), inUnit(200));
    panel->toggleScaleProportional();
    // With proportion off, the width goes to 50 cm and the depth keeps the 200 cm of the step
    // before.
    panel->typedSize(1, 50 / unit);
    EXPECT_EQ(field(1), inUnit(50));
    EXPECT_EQ(field(3), inUnit(200));
    // Percentages refer to the model's own 100 cm, so widths of 50 cm and heights of 200 cm read
    // as 50 and 200.
    panel->setScaleMode(ImportScaleInPercent);
    EXPECT_EQ(field(1), QStringLiteral("50.00"));
    EXPECT_EQ(field(2), QStringLiteral("200.00"));
    // A factor of 50000 makes the cube 5000000 cm high, far beyond the 50000 cm where the critical
    // level begins. typedSize() takes the number directly, so the limit of the size field does not
    // stop it.
    panel->typedSize(2, 5000000);
    EXPECT_EQ(panel->warningTexts().size(), 1);
    EXPECT_FALSE(panel->currentCriticalWarning().isEmpty());
    panel->setScaleMode(ImportScaleInUnit);
}

TEST_F(ImportPanelTest, CancelLeavesNoFilesMaterialsOrUndoStep)
{
    // Taken before the panel opens, because opening it already enters temporary configurations.
    const int configs = doc->materialConfig()->count();
    ImportController* panel = open();
    ASSERT_TRUE(panel);
    panel->doEndSheetCancel(nullptr);
    // The sheet is taken down on the run loop, not within the call. The wait ends as soon as
    // panel, sheet and temporaries are all gone, or after 5 s. The checks after it repeat the
    // conditions one by one, so a failure shows which of them was not met.
    EXPECT_TRUE(fw::RunLoop::main().runFor(5, [&] {
        return !ImportPanels::importPanelOf(doc.get()) && !doc->mainWindowController()->window()->attachedSheet() &&
               !doc->materialConfig()->containsTemporaryConfigs();
    })) << "the cancelled import sheet was not taken down in 5 s";
    EXPECT_FALSE(ImportPanels::importPanelOf(doc.get()));
    EXPECT_EQ(doc->mainWindowController()->window()->attachedSheet(), nullptr);
    EXPECT_FALSE(doc->materialConfig()->containsTemporaryConfigs());
    EXPECT_EQ(doc->materialConfig()->count(), configs);
    EXPECT_EQ(history()->undoCount(), 0);
    // The model's folder must not have been made while the sheet was open.
    EXPECT_TRUE(QDir(importModels()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
}

TEST_F(ImportPanelTest, OKImportsWithOneUndoStepInTheDocumentsHistory)
{
    ImportController* panel = open();
    ASSERT_TRUE(panel);
    panel->importConfirm();
    // Gives the run loop the time to close the sheet before its absence is checked.
    fw::RunLoop::main().runFor(0.05);
    EXPECT_FALSE(ImportPanels::importPanelOf(doc.get()));
    const QStringList folders = QDir(importModels()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    ASSERT_EQ(folders.size(), 1);
    EXPECT_TRUE(folders.front().startsWith(QStringLiteral("Crate[")));
    // Folder and template share one name, which is read from disk because its bracketed part is
    // not known beforehand.
    const QString path = QStringLiteral("DocImportModels:%1/%1.xml").arg(folders.front());
    EXPECT_TRUE(doc->libDataFactory()->libDataForIncompletePath(path));
    EXPECT_TRUE(QFileInfo::exists(importModels() + "/" + folders.front() + "/oak.png"));
    // Level 0 means that no undo group was left open. An open one would swallow the user's next
    // change into the import's step.
    EXPECT_EQ(doc->undoFacadeObject()->undoLevel(), 0);
    ASSERT_EQ(history()->undoCount(), 1);
    // One undo must take the entry away and one redo must bring it back under the same path.
    history()->undo();
    EXPECT_FALSE(doc->libDataFactory()->libDataForIncompletePath(path));
    history()->redo();
    EXPECT_TRUE(doc->libDataFactory()->libDataForIncompletePath(path));
    // The library model is placed on the plan like any other, at the size it was imported with.
    LibData* model = doc->libDataFactory()->libDataForIncompletePath(path);
    ASSERT_TRUE(model);
    EXPECT_DOUBLE_EQ(model->sizeInEditor().width, 100);
    fw::Object* placed = nullptr;
    {
        // The accessor covers the placing alone and ends with the block, before the result is
        // examined.
        AccessorFloor a(doc->building()->selectedFloor(), AccessorReason::PerformDrop, true);
        placed = LibDragAndDropManager::createFromLibData(model, doc.get(), fw::Point(200, 200), a);
    }
    ASSERT_TRUE(placed);
    EXPECT_TRUE(placed->isKindOfClass(Furniture::staticClass()));
    if (qEnvironmentVariableIsSet("DOMOVIA_SHOTS")) {
        fw::RunLoop::main().runFor(2.0);
        doc->mainWindowController()->window()->grabContents().save(qEnvironmentVariable("DOMOVIA_SHOTS") + "/placed.png");
    }
}

// After an import the open material gallery shows the "Import" category and the imported-texture
// menu, already made, lists the model's texture.
TEST_F(ImportPanelTest, AnImportShowsItsMaterialsInTheGalleryAndItsTextureInTheMenu)
{
    VKPanelFacade* facade = VKPanelFacade::forDocument(doc.get());
    {
        // The accessor is needed to open the gallery and is closed before the import starts, which
        // opens its own.
        AccessorDoc a(doc.get(), AccessorReason::MouseDown, true);
        facade->ensureMaterialGalleryIsOpen(a);
    }
    MaterialGalleryController* gallery = facade->materialGalleryController();
    ASSERT_TRUE(gallery);
    // Moves the gallery away from "Import" first, so that finding it there later must be the work
    // of the import.
    gallery->selectCategoryWithName(QStringLiteral("Wood"), false);
    ASSERT_NE(gallery->selectedCategory(), QStringLiteral("Import"));
    // Asking for the menus makes them now. The import then has to refresh a menu that exists; one
    // made afterwards would list the texture anyway.
    ASSERT_TRUE(TextureMenus::rootTextureMenu(doc.get()));
    TexRep* imports = TextureMenus::importTextureMenu(doc.get());
    ASSERT_TRUE(imports);
    const size_t before = imports->childs().size();

    // One triangle under a material whose diffuse is the texture oak.png beside the file.
    writeTile(dir.filePath("Tile.dae"), "oak.png");
    ImportPanels::showImportPanelWithContext(doc.get(), {dir.filePath("Tile.dae"), dir.path()});
    ImportController* panel = ImportPanels::importPanelOf(doc.get());
    ASSERT_TRUE(panel);
    ASSERT_TRUE(panel->hasModel());
    // Nothing touches the gallery or the menus after this call, so both changes below come from
    // the import.
    panel->importConfirm();
    fw::RunLoop::main().runFor(0.05);
    EXPECT_EQ(gallery->selectedCategory(), QStringLiteral("Import"));
    // Fetched again and not read through imports, as a rebuild may have put another object in its
    // place.
    EXPECT_GT(TextureMenus::importTextureMenu(doc.get())->childs().size(), before) << "the texture menu was not rebuilt";
    // The gallery belongs to the test, which closes it before the fixture closes the document.
    facade->ensureMaterialGalleryIsClosed();
}

// Two models whose materials share one name: each library model shows its own configuration and
// its own texture, named as the file names the material; the texture name matches in any case.
TEST_F(ImportPanelTest, EachImportKeepsItsOwnMaterialsWhateverNamesEarlierImportsUsed)
{
    // The second row writes the texture in capitals but stores it in lower case, so its
    // configuration must carry the name from disk.
    struct Import {
        const char* folder;
        const char* named;  // as the model writes it
        const char* file;   // as it lies on disk
        QRgb colour;
    };
    const Import imports[] = {{"first", "red.png", "red.png", qRgb(255, 0, 0)}, {"second", "BLUE.PNG", "blue.png", qRgb(0, 0, 255)}};
    MaterialConfig* table = doc->materialConfig();
    // Collects the configuration IDs of earlier rounds. Both models call their material "Tile
    // finish", so the ID is what tells them apart.
    QStringList seen;
    for (const Import& i : imports) {
        SCOPED_TRACE(i.folder);
        // Each model gets a folder of its own, which lets both files be called "Tile.dae" and
        // keeps the textures apart.
        ASSERT_TRUE(QDir(dir.path()).mkpath(i.folder));
        const QString folder = dir.filePath(i.folder);
        writeTile(folder + "/Tile.dae", i.named);
        QImage texture(4, 4, QImage::Format_RGB32);
        texture.fill(i.colour);
        ASSERT_TRUE(texture.save(folder + "/" + i.file));
        // The folders before and after are compared, and the one left over is the new import; both
        // models are called "Tile", so the name alone would not tell which it is.
        const QStringList before = QDir(importModels()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        ImportPanels::showImportPanelWithContext(doc.get(), {folder + "/Tile.dae", folder});
        ImportController* panel = ImportPanels::importPanelOf(doc.get());
        ASSERT_TRUE(panel);
        ASSERT_TRUE(panel->hasModel());
        panel->importConfirm();
        fw::RunLoop::main().runFor(0.05);
        QStringList added = QDir(importModels()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        for (const QString& f : before)
            added.removeAll(f);
        ASSERT_EQ(added.size(), 1);
        LibData* model = doc->libDataFactory()->libDataForIncompletePath(QStringLiteral("DocImportModels:%1/%1.xml").arg(added.front()));
        ASSERT_TRUE(model);
        const QStringList ids = model->allConfigIDs();
        ASSERT_EQ(ids.size(), 1);
        // The second import must make its own configuration. Taking the one already there under
        // the same name would show the first model's red texture on it.
        EXPECT_FALSE(seen.contains(ids.front())) << "the model took an earlier import's material";
        seen << ids.front();
        MConfig* config = table->configForID(ids.front());
        ASSERT_TRUE(config);
        EXPECT_EQ(config->name().toStdString(), "Tile finish");
        // The path goes to this model's own folder, and the file in it must exist, so that the
        // configuration and the copy agree.
        EXPECT_EQ(config->incompletePath().toStdString(), QStringLiteral("DocImportModels:%1/%2").arg(added.front(), i.file).toStdString());
        EXPECT_TRUE(QFileInfo::exists(importModels() + "/" + added.front() + "/" + i.file));
    }
}

TEST_F(ImportPanelTest, ACriticalWarningAsksFirstAndItsDefaultDoesNotImport)
{
    struct Case {
        const char* what;
        bool pressReturn;  // else the Import button is clicked
        bool imported;
    };
    // The order of the rows matters. They share one document and the checks count all folders and
    // undo steps in it, so the row that imports nothing has to come first.
    for (const Case& c : {Case{"Return: the default, not to import", true, false},
                          Case{"the Import button imports", false, true}}) {
        SCOPED_TRACE(c.what);
        ImportController* panel = open();
        ASSERT_TRUE(panel);
        // 50 km high: a critical size.
        panel->typedSize(2, 5000000 / Metrics::shared()->textFieldScale());
        ASSERT_FALSE(panel->currentCriticalWarning().isEmpty());
        QString asked;
        // Set before importConfirm(), which puts up a modal question and does not return until it
        // is answered. The timer fires while the question is up. If none is there, asked stays
        // empty and the check below reports it.
        QTimer::singleShot(200, [&] {
            QWidget* alert = QApplication::activeModalWidget();
            if (!alert)
                return;
            asked = alert->findChildren<QLabel*>().isEmpty() ? QString() : alert->findChildren<QLabel*>().front()->text();
            if (!c.pressReturn) {
                // The button is found by its localized text, so the test does not depend on the
                // language or on the order of the buttons.
                const QString import = fw::Bundle::mainBundle().localizedString(QStringLiteral("STR_IMPORT_IMPORT"));
                for (QPushButton* b : alert->findChildren<QPushButton*>())
                    if (b->text() == import) {
                        b->click();
                        // The click has answered the question, so Return must not be sent as well.
                        // If no button has the text, Return is pressed after all, nothing is
                        // imported and the folder count fails the row.
                        return;
                    }
            }
            QTest::keyClick(alert, Qt::Key_Return);
        });
        panel->importConfirm();
        fw::RunLoop::main().runFor(0.05);
        EXPECT_FALSE(asked.isEmpty()) << "no question came up";
        // The sheet is gone after either answer; turning the import down does not lead back to it.
        EXPECT_FALSE(ImportPanels::importPanelOf(doc.get()));
        const int folders = QDir(importModels()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size();
        EXPECT_EQ(folders, c.imported ? 1 : 0);
        EXPECT_EQ(history()->undoCount(), c.imported ? 1 : 0);
    }
}

TEST_F(ImportPanelTest, ALengthUnitChangedElsewhereShowsAtOnce)
{
    ImportController* panel = open();
    ASSERT_TRUE(panel);
    // The panel stays open while the unit changes under it, and no run loop turn lies between the
    // change and the check: the field has to follow within the setting's own notification.
    eachLengthUnit([&](qint64 unit) { EXPECT_EQ(field(1), inUnit(100)) << unit; });
    fw::UserDefaults& defaults = fw::UserDefaults::standardUserDefaults();
    // Written to the settings and not through the panel's setScaleMode(), as a change from
    // elsewhere would be. At its own size the model shows 100 percent.
    defaults.setInteger(ImportScaleInPercent, QStringLiteral("importDialogScaleModeIndex"));
    EXPECT_EQ(field(1), QStringLiteral("100.00"));
    defaults.setInteger(ImportScaleInUnit, QStringLiteral("importDialogScaleModeIndex"));
}

TEST_F(ImportPanelTest, ClosingTheDocumentClosesItsImportPanel)
{
    ImportController* panel = open();
    ASSERT_TRUE(panel);
    EXPECT_EQ(doc->mainWindowController()->window()->attachedSheet(), panel->window());
    // The document closes with the sheet still on its window; no one cancels the panel beforehand.
    // Its removal may take a few turns of the run loop, so the test waits up to 5 s.
    doc->close();
    EXPECT_TRUE(fw::RunLoop::main().runFor(5, [&] { return !ImportPanels::importPanelOf(doc.get()); }))
        << "the import sheet was still open 5 s after its document closed";
    // Tells TearDown() that the document is already closed.
    doc = nullptr;
}

TEST_F(ImportPanelTest, AFileThatDoesNotReadShowsWhyAndCannotBeConfirmed)
{
    QFile broken(dir.filePath("Broken.3ds"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a model");
    // Closed before the panel opens, so that the text is on disk when it is read.
    broken.close();
    ImportPanels::showImportPanelWithContext(doc.get(), {dir.filePath("Broken.3ds"), dir.path()});
    ImportController* panel = ImportPanels::importPanelOf(doc.get());
    ASSERT_TRUE(panel);
    // The panel opens without a model, and its default button is disabled.
    EXPECT_FALSE(panel->hasModel());
    EXPECT_FALSE(panel->defaultButton()->isEnabled());
    // Called directly, past the disabled button: the method itself must refuse, leaving no undo
    // step and no folder. The sheet stays open and TearDown() cancels it.
    panel->importConfirm();
    fw::RunLoop::main().runFor(0.05);
    EXPECT_EQ(history()->undoCount(), 0);
    EXPECT_TRUE(QDir(importModels()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
}

// A model that cannot be imported opens the sheet all the same, which says why, with OK disabled;
// OK (or Return) leaves it open, and nothing is imported.
TEST_F(ImportPanelTest, TheSheetSaysWhyAModelCannotBeImported)
{
    // Gives the full path of the file it wrote, for use in the table below. EXPECT stands here
    // because a function that returns a value cannot use ASSERT. The file is closed when the
    // lambda returns.
    auto write = [&](const char* name, const QByteArray& text) {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        return f.fileName();
    };
    // A well-formed Collada scene with one empty node, so the file reads but brings no mesh.
    const QByteArray cameraOnly = "<COLLADA version=\"1.4.1\"><library_cameras><camera id=\"c\"/></library_cameras>"
                                  "<library_visual_scenes><visual_scene id=\"s\"><node id=\"n\"/></visual_scene>"
                                  "</library_visual_scenes><scene><instance_visual_scene url=\"#s\"/></scene></COLLADA>";
    // The first three rows fail because of what the files contain. The last uses the same
    // Crate.3DS that other tests import: there offered = false alone makes the panel refuse it.
    struct Case {
        const char* what;
        QString path;
        bool offered;
        QString reason;  // the text the sheet shows, in part
    } cases[] = {
        {"no geometry", write("Cameras.dae", cameraOnly), true, "no mesh in its scene"},
        {"not XML", write("Text.dae", "just some words"), true, "not a Collada file"},
        {"a reader error", write("Root.dae", "<?xml version=\"1.0\"?><scene/>"), true, "could not be read: "},
        {"3DS from the open panel", dir.filePath("Crate.3DS"), false, "Only Collada models (.dae)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ImportPanelContext context{c.path, dir.path()};
        // The panel's context is set up anew for each row, and offered is the one field that
        // varies besides the path.
        context.offered = c.offered;
        ImportPanels::showImportPanelWithContext(doc.get(), context);
        ImportController* panel = ImportPanels::importPanelOf(doc.get());
        ASSERT_TRUE(panel);
        EXPECT_FALSE(panel->hasModel());
        EXPECT_FALSE(panel->defaultButton()->isEnabled());
        EXPECT_TRUE(panel->unimportableReason().contains(c.reason)) << panel->unimportableReason().toStdString();
        // A key without a translation would appear as its bare "STR_" name, so this catches a
        // reason that lacks its text.
        EXPECT_FALSE(panel->unimportableReason().contains(QStringLiteral("STR_")));
        panel->importConfirm();
        fw::RunLoop::main().runFor(0.05);
        // Comparing the pointer shows that the same sheet is still up, not a new one opened in its
        // place.
        EXPECT_EQ(ImportPanels::importPanelOf(doc.get()), panel) << "the sheet closed without a word";
        // The refused import leaves the sheet open, so it has to be cancelled before the next row
        // opens its own on the same window.
        panel->doEndSheetCancel(nullptr);
        fw::RunLoop::main().runFor(0.05);
        EXPECT_EQ(history()->undoCount(), 0);
        EXPECT_TRUE(QDir(importModels()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
    }
}

// A model naming a texture that is not beside it imports untextured: its configuration names no
// copy that was never made.
TEST_F(ImportPanelTest, AMissingTextureLeavesTheConfigurationWithoutOne)
{
    // Just the model is written; no picture of that name exists in the folder.
    writeTile(dir.filePath("Lost.dae"), "missing.png");
    ImportPanels::showImportPanelWithContext(doc.get(), {dir.filePath("Lost.dae"), dir.path()});
    ImportController* panel = ImportPanels::importPanelOf(doc.get());
    ASSERT_TRUE(panel);
    ASSERT_TRUE(panel->hasModel());
    panel->importConfirm();
    fw::RunLoop::main().runFor(0.05);
    const QStringList folders = QDir(importModels()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // The import goes through without the texture: the model still gets its folder and its library
    // entry.
    ASSERT_EQ(folders.size(), 1);
    LibData* model = doc->libDataFactory()->libDataForIncompletePath(QStringLiteral("DocImportModels:%1/%1.xml").arg(folders.front()));
    ASSERT_TRUE(model);
    ASSERT_EQ(model->allConfigIDs().size(), 1);
    MConfig* config = doc->materialConfig()->configForID(model->allConfigIDs().front());
    ASSERT_TRUE(config);
    // The configuration must carry the constant that stands for no path. A path into the package
    // would name a file that was not copied.
    EXPECT_EQ(config->incompletePath().toStdString(), kNoMConfigIncompletePath.toStdString());
}

// A file with a decimal comma reads, and the sheet says how it was read.
TEST_F(ImportPanelTest, DecimalCommasAreReadAsPointsAndNoted)
{
    // The texture is missing here too, which does not stop the model from being read.
    writeTile(dir.filePath("Comma.dae"), "none.png");
    QFile f(dir.filePath("Comma.dae"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray text = f.readAll();
    f.close();
    // Changes two coordinates, the width and the height of the triangle, from 1 to 1,5. These are
    // the 2 numbers the note reports. The text has to match writeTile() exactly, or nothing is
    // replaced.
    text.replace("0 0 0 1 0 0 0 1 0", "0 0 0 1,5 0 0 0 1,5 0");
    // Opened again with Truncate, so that the new text replaces the whole file and no rest of the
    // old one remains.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
    f.close();
    ImportPanels::showImportPanelWithContext(doc.get(), {dir.filePath("Comma.dae"), dir.path()});
    ImportController* panel = ImportPanels::importPanelOf(doc.get());
    ASSERT_TRUE(panel);
    ASSERT_TRUE(panel->hasModel());
    EXPECT_TRUE(panel->warningTexts().join("|").contains(QStringLiteral("2 numbers were written with a decimal comma")))
        << panel->warningTexts().join("|").toStdString();
    // 1,5 read as 1.5 m gives 150 cm; a reader that stopped at the comma would give 100.
    EXPECT_EQ(field(1), inUnit(150));
}

}  // namespace

// The size fields take 1 cm to 100000 cm in the length unit, 0.01 % to 100000 % in percent, and
// follow a change of either at once; a number outside is refused.
TEST_F(ImportPanelTest, SizeFieldsAreBoundedByTheScaleModeAndUnit)
{
    ImportController* panel = open();
    ASSERT_TRUE(panel);
    eachLengthUnit([&](qint64 unit) {
        // Read inside the callback, because each round has another unit. At 2.54 cm to the unit
        // the range runs from about 0.39 to 39370.08.
        const double scale = Metrics::shared()->textFieldScale();
        struct Case {
            qint64 mode;
            double minimum, maximum;
        } cases[] = {{ImportScaleInUnit, 1 / scale, 100000 / scale}, {ImportScaleInPercent, 0.01, 100000}};
        // The percent range is the same in every unit, so the second row does not use scale.
        for (const Case& c : cases) {
            // The mode is changed through the settings with the panel open, and the limits must be
            // right at once, without a turn of the run loop.
            fw::UserDefaults::standardUserDefaults().setInteger(c.mode, QStringLiteral("importDialogScaleModeIndex"));
            for (int axis = 1; axis <= 3; ++axis) {
                // Asked from the field after each change of mode or unit, so the check holds
                // whether the field adjusts its formatter or takes a new one.
                auto* formatter = dynamic_cast<fw::NumberFormatter*>(panel->sizeField(axis)->formatter());
                ASSERT_TRUE(formatter) << unit << " " << c.mode << " " << axis;
                EXPECT_DOUBLE_EQ(formatter->minimum().toDouble(), c.minimum) << unit << " " << c.mode << " " << axis;
                EXPECT_DOUBLE_EQ(formatter->maximum().toDouble(), c.maximum) << unit << " " << c.mode << " " << axis;
                fw::Value value;
                QString error;
                // Half the minimum and twice the maximum must be refused, and half the maximum
                // accepted. The texts are made by the formatter itself, so they are written the
                // way it expects to read them.
                EXPECT_FALSE(formatter->getObjectValue(value, formatter->stringFromNumber(c.minimum / 2), &error));
                EXPECT_FALSE(formatter->getObjectValue(value, formatter->stringFromNumber(c.maximum * 2), &error));
                EXPECT_TRUE(formatter->getObjectValue(value, formatter->stringFromNumber(c.maximum / 2), &error))
                    << error.toStdString();
            }
        }
    });
}

TEST(ImportScaleField, AnUnknownScaleModeHasNoRangeAndIsLogged)
{
    fw::LogCapture log;
    // 7 is neither the length mode nor the percent mode. The answer is the range 0 to 0 and an
    // entry in the log.
    const AlertTextFieldImportScale::Range unknown = AlertTextFieldImportScale::RangeFor(7, 100);
    EXPECT_EQ(unknown.minimum, 0);
    EXPECT_EQ(unknown.maximum, 0);
    // Exactly one entry for the one unknown mode, counted before the calls with known modes.
    EXPECT_EQ(log.count(QStringLiteral("no value found; importDialogScaleModeIndex")), 1);
    // Mode 0 divides the 1 cm minimum by the unit, 1 / 2.54. Mode 1 is percent and ignores the
    // unit, so its maximum stays at 100000.
    EXPECT_DOUBLE_EQ(AlertTextFieldImportScale::RangeFor(0, 2.54).minimum, 1 / 2.54);
    EXPECT_DOUBLE_EQ(AlertTextFieldImportScale::RangeFor(1, 2.54).maximum, 100000);
}

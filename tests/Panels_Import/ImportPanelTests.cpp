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
#include "Classes/Materials/LibData.h"
#include "Classes/Materials/MaterialConfig.h"
#include "Classes/Panels/Import/ImportController.h"
#include "Classes/Transactions/UndoFacade.h"
#include "Platform/Core/Bundle.h"
#include "Platform/Core/RunLoop.h"
#include "Platform/Core/UserDefaults.h"
#include "Platform/GL/GLContext.h"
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

namespace {

class ImportPanelTest : public testing::Test {
protected:
    QTemporaryDir dir;
    fw::Ref<MyDocument> doc;

    void SetUp() override
    {
        OpenGL::InitializeMutexes();
        OpenGL::InitializeStateCacheMutex();
        fw::GLContext* global = fw::GLContext::globalGLContext();
        ASSERT_NE(global, nullptr);
        OpenGL::MakeCurrentContext(global);
        fw::UserDefaults::standardUserDefaults().setInteger(0, QStringLiteral("importDialogScaleModeIndex"));
        doc = fw::make<MyDocument>();
        doc->init();
        doc->makeWindowControllers();
        doc->documentDidLoad();
        using namespace threeds_test;
        // A unit cube under a textured material beside its texture, and a second plain cube.
        QFile model(dir.filePath("Crate.3DS"));
        ASSERT_TRUE(model.open(QIODevice::WriteOnly));
        model.write(file({material("Oak", {Chunk(0xA200, {Chunk(0xA300, cstr("OAK.PNG"))})}),
                          cubeObject("C", {group("Oak", allCubeFaces())})}));
        model.close();
        QImage texture(4, 4, QImage::Format_RGB32);
        texture.fill(qRgb(150, 100, 50));
        ASSERT_TRUE(texture.save(dir.filePath("oak.png")));
    }
    void TearDown() override
    {
        if (!doc)
            return;
        if (ImportController* panel = ImportPanels::importPanelOf(doc.get()))
            panel->doEndSheetCancel(nullptr);
        fw::RunLoop::main().runFor(0.05);
        doc->close();
        doc = nullptr;
        fw::RunLoop::main().runFor(0.01);
    }
    ImportController* open()
    {
        ImportPanels::showImportPanelWithContext(doc.get(), {dir.filePath("Crate.3DS"), dir.path()});
        return ImportPanels::importPanelOf(doc.get());
    }
    QString field(int axis) { return ImportPanels::importPanelOf(doc.get())->sizeField(axis)->stringValue(); }
    // A size in centimetres as the fields show it in the length unit.
    static QString inUnit(double centimetres) { return QString::number(centimetres / Metrics::shared()->textFieldScale(), 'f', 2); }
    fw::UndoManager* history() { return doc->undoFacadeObject()->currentUndoManager(); }
    QString importModels() const { return BundleAccess::importModelsPathFromBundlePath(doc->currentBundlePath()); }
};

TEST_F(ImportPanelTest, PanelShowsTheModelAndFollowsTurnsMirrorsAndTypedSizes)
{
    ImportController* panel = open();
    ASSERT_TRUE(panel);
    EXPECT_TRUE(panel->hasModel());
    EXPECT_EQ(panel->nameFieldText(), QStringLiteral("Crate"));
    EXPECT_EQ(doc->mainWindowController()->window()->attachedSheet(), panel->window());
    EXPECT_TRUE(panel->polyCountString().startsWith(QStringLiteral("12 ")));
    // The cube is one unit along each axis: 100 cm.
    for (int axis = 1; axis <= 3; ++axis)
        EXPECT_EQ(field(axis), inUnit(100)) << axis;
    EXPECT_TRUE(panel->warningTexts().isEmpty());
    if (qEnvironmentVariableIsSet("DOMOVIA_SHOTS")) {
        fw::RunLoop::main().runFor(1.0);
        panel->window()->grabContents().save(qEnvironmentVariable("DOMOVIA_SHOTS") + "/import-panel.png");
    }

    for (int i = 0; i < 4; ++i)
        panel->rotate(3, 90);
    EXPECT_EQ(panel->options().rotZ, 0.0f);
    panel->rotate(1, -90);
    EXPECT_EQ(panel->options().rotX, 270.0f);
    panel->toggleMirror(2);
    panel->toggleMirror(2);
    panel->toggleMirror(2);
    EXPECT_TRUE(panel->options().mirrorY);

    // Typing a width in proportion doubles every size; per axis only the width's.
    const double unit = Metrics::shared()->textFieldScale();
    panel->typedSize(1, 200 / unit);
    EXPECT_EQ(field(1), inUnit(200));
    EXPECT_EQ(field(2), inUnit(200));
    panel->toggleScaleProportional();
    panel->typedSize(1, 50 / unit);
    EXPECT_EQ(field(1), inUnit(50));
    EXPECT_EQ(field(3), inUnit(200));
    panel->setScaleMode(ImportScaleInPercent);
    EXPECT_EQ(field(1), QStringLiteral("50.00"));
    EXPECT_EQ(field(2), QStringLiteral("200.00"));
    panel->typedSize(2, 5000000);
    EXPECT_EQ(panel->warningTexts().size(), 1);
    EXPECT_FALSE(panel->currentCriticalWarning().isEmpty());
    panel->setScaleMode(ImportScaleInUnit);
}

TEST_F(ImportPanelTest, CancelLeavesNoFilesMaterialsOrUndoStep)
{
    const int configs = doc->materialConfig()->count();
    ImportController* panel = open();
    ASSERT_TRUE(panel);
    panel->doEndSheetCancel(nullptr);
    fw::RunLoop::main().runFor(0.05);
    EXPECT_FALSE(ImportPanels::importPanelOf(doc.get()));
    EXPECT_EQ(doc->mainWindowController()->window()->attachedSheet(), nullptr);
    EXPECT_FALSE(doc->materialConfig()->containsTemporaryConfigs());
    EXPECT_EQ(doc->materialConfig()->count(), configs);
    EXPECT_EQ(history()->undoCount(), 0);
    EXPECT_TRUE(QDir(importModels()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
}

TEST_F(ImportPanelTest, OKImportsWithOneUndoStepInTheDocumentsHistory)
{
    ImportController* panel = open();
    ASSERT_TRUE(panel);
    panel->importConfirm();
    fw::RunLoop::main().runFor(0.05);
    EXPECT_FALSE(ImportPanels::importPanelOf(doc.get()));
    const QStringList folders = QDir(importModels()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    ASSERT_EQ(folders.size(), 1);
    EXPECT_TRUE(folders.front().startsWith(QStringLiteral("Crate[")));
    const QString path = QStringLiteral("DocImportModels:%1/%1.xml").arg(folders.front());
    EXPECT_TRUE(doc->libDataFactory()->libDataForIncompletePath(path));
    EXPECT_TRUE(QFileInfo::exists(importModels() + "/" + folders.front() + "/oak.png"));
    EXPECT_EQ(doc->undoFacadeObject()->undoLevel(), 0);
    ASSERT_EQ(history()->undoCount(), 1);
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

TEST_F(ImportPanelTest, ACriticalWarningAsksFirstAndItsDefaultDoesNotImport)
{
    struct Case {
        const char* what;
        bool pressReturn;  // else the Import button is clicked
        bool imported;
    };
    for (const Case& c : {Case{"Return: the default, not to import", true, false},
                          Case{"the Import button imports", false, true}}) {
        SCOPED_TRACE(c.what);
        ImportController* panel = open();
        ASSERT_TRUE(panel);
        // 50 km high: a critical size.
        panel->typedSize(2, 5000000 / Metrics::shared()->textFieldScale());
        ASSERT_FALSE(panel->currentCriticalWarning().isEmpty());
        QString asked;
        QTimer::singleShot(200, [&] {
            QWidget* alert = QApplication::activeModalWidget();
            if (!alert)
                return;
            asked = alert->findChildren<QLabel*>().isEmpty() ? QString() : alert->findChildren<QLabel*>().front()->text();
            if (!c.pressReturn) {
                const QString import = fw::Bundle::mainBundle().localizedString(QStringLiteral("STR_IMPORT_IMPORT"));
                for (QPushButton* b : alert->findChildren<QPushButton*>())
                    if (b->text() == import) {
                        b->click();
                        return;
                    }
            }
            QTest::keyClick(alert, Qt::Key_Return);
        });
        panel->importConfirm();
        fw::RunLoop::main().runFor(0.05);
        EXPECT_FALSE(asked.isEmpty()) << "no question came up";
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
    fw::UserDefaults& defaults = fw::UserDefaults::standardUserDefaults();
    const qint64 before = defaults.integerForKey(Metrics::MetricsIndexKey);
    for (qint64 unit = 0; unit < Metrics::UnitCount; ++unit) {
        defaults.setInteger(unit, Metrics::MetricsIndexKey);
        EXPECT_EQ(field(1), inUnit(100)) << unit;
    }
    defaults.setInteger(ImportScaleInPercent, QStringLiteral("importDialogScaleModeIndex"));
    EXPECT_EQ(field(1), QStringLiteral("100.00"));
    defaults.setInteger(ImportScaleInUnit, QStringLiteral("importDialogScaleModeIndex"));
    defaults.setInteger(before, Metrics::MetricsIndexKey);
}

TEST_F(ImportPanelTest, ClosingTheDocumentClosesItsImportPanel)
{
    ImportController* panel = open();
    ASSERT_TRUE(panel);
    EXPECT_EQ(doc->mainWindowController()->window()->attachedSheet(), panel->window());
    doc->close();
    fw::RunLoop::main().runFor(0.05);
    EXPECT_FALSE(ImportPanels::importPanelOf(doc.get()));
    doc = nullptr;
}

TEST_F(ImportPanelTest, AFileThatDoesNotReadShowsWhyAndCannotBeConfirmed)
{
    QFile broken(dir.filePath("Broken.3ds"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a model");
    broken.close();
    ImportPanels::showImportPanelWithContext(doc.get(), {dir.filePath("Broken.3ds"), dir.path()});
    ImportController* panel = ImportPanels::importPanelOf(doc.get());
    ASSERT_TRUE(panel);
    EXPECT_FALSE(panel->hasModel());
    EXPECT_FALSE(panel->defaultButton()->isEnabled());
    panel->importConfirm();
    fw::RunLoop::main().runFor(0.05);
    EXPECT_EQ(history()->undoCount(), 0);
    EXPECT_TRUE(QDir(importModels()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
}

}  // namespace

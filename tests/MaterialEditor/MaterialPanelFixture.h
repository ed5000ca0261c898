/*
 * Opens a plan document with its window and gives the material tests their access to the panels,
 * field editors, menus and undo levels over it. The panel in use is looked up through
 * MaterialEditorSupport on each call and never stored here, so the helpers follow it as it opens
 * and closes. Fields are found by key and menu entries by the object they represent, with null as
 * the answer when nothing fits. Step counts and the table's description serve as before and after
 * values for what a panel did to the document.
 */
#pragma once
// A planned document in its window with the material panels opened over it the way the menus and
// the gallery open them, and the user's hand on their field editors.

#include "../Application/PlanWindowFixture.h"

#include "Classes/Application/MaterialEditorSupport.h"
#include "Classes/Building/Building.h"
#include "Classes/Inspector/FiePopups.h"
#include "Classes/Inspector/GraphicsInspectorView.h"
#include "Classes/Materials/MConfigWriter.h"
#include "Classes/Materials/MaterialConfig.h"
#include "Classes/Panels/MaterialEditor/BuildingPropertiesController.h"
#include "Classes/Panels/MaterialEditor/MatEditorController.h"
#include "Classes/Transactions/UndoFacade.h"

#include "Platform/UI/Menu.h"
#include "Platform/UI/UndoManager.h"

#include <QtCore/QFile>
#include <QtWidgets/QWidget>

struct MaterialPanelTest : PlanWindowTest {
    // A test that stops at a failed assertion leaves its panel open. It is cancelled here first,
    // while the document and the window it is attached to still exist.
    void TearDown() override
    {
        if (ExtPanelController* open = MaterialEditorSupport::openPanel(doc.get()))
            open->doEndSheetCancel(nullptr);
        PlanWindowTest::TearDown();
    }
    MaterialConfig* table() { return doc->materialConfig(); }
    // The material table as the package's file describes it.
    QByteArray tableDescription() { return MConfigWriter::XMLDataForMaterialConfig(table(), QString()); }
    UndoFacade* facade() { return doc->undoFacade(); }
    // Closes the open event group before counting, so edits still being gathered are in the
    // number. The call therefore also separates what came before it from what follows.
    int documentSteps()
    {
        doc->undoManager()->endEventGroup();
        return doc->undoManager()->undoCount();
    }

    BuildingPropertiesController* buildingPanel()
    {
        return dynamic_cast<BuildingPropertiesController*>(MaterialEditorSupport::openPanel(doc.get()));
    }
    // Null both when no panel is open and when the open one is of another kind, so it also tells
    // whether the sheet has closed.
    MatEditorController* materialEditor()
    {
        return dynamic_cast<MatEditorController*>(MaterialEditorSupport::openPanel(doc.get()));
    }
    static FieBase* editorIn(GraphicsInspectorView* view, const QString& key)
    {
        // A null view is treated as one without fields. The range-for keeps the temporary vector
        // alive until the loop ends.
        for (const auto& e : view ? view->fieldEditors() : std::vector<fw::Ref<FieBase>>())
            if (e->key() == key)
                return e.get();
        return nullptr;
    }
    static QStringList keysIn(GraphicsInspectorView* view)
    {
        QStringList keys;
        for (const auto& e : view ? view->fieldEditors() : std::vector<fw::Ref<FieBase>>())
            keys << e->key();
        return keys;
    }
    // The entry of a menu (its submenus searched too) whose represented object passes the test.
    template <class Test>
    static fw::MenuItem* findItem(fw::Menu* menu, Test test)
    {
        // An entry is tested before its submenu, so a folder is found ahead of anything inside it.
        // A null menu counts as empty, which ends the descent at entries without a submenu.
        for (const auto& item : menu ? menu->itemArray() : std::vector<fw::Ref<fw::MenuItem>>()) {
            if (test(item.get()))
                return item.get();
            if (fw::MenuItem* hit = findItem(item->submenu(), test))
                return hit;
        }
        return nullptr;
    }
    static fw::MenuItem* textureItem(fw::Menu* menu, const QString& path)
    {
        return findItem(menu, [&](fw::MenuItem* i) {
            // Separators and other entries that stand for no TexRep give null here and are passed
            // over.
            auto* t = i->representedObject().as<TexRep>();
            return t && t->incompletePath() == path;
        });
    }
    static fw::MenuItem* configItem(fw::Menu* menu, MConfig* config)
    {
        return findItem(menu, [&](fw::MenuItem* i) { return i->representedObject().as<MConfig>() == config; });
    }
    // The marked entries of a menu, as "title=state" with + for on and ~ for mixed.
    static QStringList marks(fw::Menu* menu)
    {
        QStringList out;
        for (const auto& item : menu ? menu->itemArray() : std::vector<fw::Ref<fw::MenuItem>>()) {
            if (item->state() != fw::OffState)
                out << item->title() + (item->state() == fw::OnState ? "+" : "~");
            // The marks of a submenu follow directly after its own entry, so a marked path reads
            // from the outermost folder inwards.
            out << marks(item->submenu());
        }
        return out;
    }
    // A configuration of the table with one category and a library texture.
    MConfig* someConfig(const QString& except = QString())
    {
        // The category "." is left out along with configurations in several categories. Passing
        // the ID of one result as except gives a different configuration the next time.
        for (const auto& c : table()->configs())
            if (c->categories().size() == 1 && c->incompletePath().startsWith("Textures:") && c->configID() != except &&
                !c->categories().contains("."))
                return c.get();
        return nullptr;
    }
    static void writePicture(const QString& path, const fw::Color& colour)
    {
        // QFile does not create missing folders, so they are made before the file is opened.
        QDir().mkpath(QFileInfo(path).path());
        fw::Ref<fw::Image> image = fw::Image::imageWithPixelSize(16, 16, fw::Size(16, 16));
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                image->setColorAtPixel(colour, x, y);
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write(image->PNGRepresentation());
    }
    void saveShot(fw::Window* w, const char* name)
    {
        const QByteArray dir = qgetenv("DOMOVIA_PANEL_SHOTS");
        if (dir.isEmpty() || !w || !w->widget())
            return;
        QDir().mkpath(QString::fromUtf8(dir));
        w->widget()->grab().toImage().save(QString::fromUtf8(dir) + "/" + name + ".png");
    }
};

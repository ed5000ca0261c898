#pragma once
// A document window with its 3D view open, for the benches of model reading: a model imported the
// way File ▸ Import takes it (the import sheet's load, the confirmed import and its undo step), or
// loaded for the document as a library model is, with the event loop turned between runs so that
// the window draws and settles what each run changed. Made after the process (GLBenchApp).

#include "Classes/3D/Resources/ModelResource.h"
#include "Classes/3D/Resources/UpdateSceneObjectParams.h"
#include "Classes/3D/Scene/ObjectNode.h"
#include "Classes/3D/View/MainGLView.h"
#include "Classes/Application/MyDocument.h"
#include "Classes/Materials/LibData.h"
#include "Classes/Panels/Import/ImportOperation.h"
#include "Classes/Panels/Import/ImportSelection.h"
#include "Classes/Transactions/AccessorDoc.h"
#include "Classes/Transactions/UndoFacade.h"
#include "Platform/Core/RunLoop.h"
#include "Platform/UI/UndoManager.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>

#include <benchmark/benchmark.h>

namespace bench {

class ImportWindow {
public:
    ImportWindow()
    {
        doc = fw::make<MyDocument>();
        doc->init();
        doc->makeWindowControllers();
        doc->documentDidLoad();
        fw::RunLoop::main().runFor(0.5);  // the window and its 3D view come up
    }
    ~ImportWindow() { doc->close(); }
    ImportWindow(const ImportWindow&) = delete;
    ImportWindow& operator=(const ImportWindow&) = delete;

    bool hasView() const { return doc->glController() && doc->glController()->glView(); }

    // What the window owes: events, timers and the frames they ask for.
    static void turn()
    {
        QCoreApplication::processEvents();
        fw::RunLoop::main().runDue();
    }

    // The import sheet's load (the model read for the document, its preview measured and shown),
    // the confirmed import into the package and the library, with its undo step, and the sheet's
    // preview let go of as the sheet closes; null when nothing was imported. The preview holds
    // the model's temporary configurations in 3D use, as the sheet does: the import copies the
    // textures they show, and their table lets go of them with the preview.
    LibData* import(const QString& path)
    {
        std::unique_ptr<ImportSelection> selection = ImportSelection::Load(path, doc.get());
        if (!selection->root() || selection->measures.polygonCount == 0) {
            selection->Close(doc.get());
            return nullptr;
        }
        const UpdateSceneObjectParams shown(1, doc->templateDocument(), true, nullptr);
        ObjectNode* preview = selection->resource()->UpdateSceneObject(&shown);
        ImportOptions options;
        QStringList added;
        AccessorDoc accessor(doc.get(), 22, true);
        LibData* made = ImportOperation::importPath(path, QFileInfo(path).absolutePath(), QFileInfo(path).completeBaseName(),
                                                    selection, &options, doc.get(), &accessor, &added);
        if (preview)
            preview->Delete();
        if (made) {
            ImportOperation::prepareUndo(made, added, doc.get());
            importedFolder = QFileInfo(made->makeCompletePath()).absolutePath();
        }
        return made;
    }
    // The last import taken back, as Edit ▸ Undo does, and its files let go of, as closing the
    // document does: so that every run meets the same document and package (a package holding
    // every earlier run's model would make each run slower than the last).
    void undoImport()
    {
        if (fw::UndoManager* undo = doc->undoFacadeObject()->currentUndoManager(); undo && undo->canUndo())
            undo->undo();
        if (!importedFolder.isEmpty())
            QDir(importedFolder).removeRecursively();
        importedFolder.clear();
    }

    // The model loaded for the document as a library model is (read, its resources made), then let go.
    bool load(const QString& path)
    {
        std::unique_ptr<ImportSelection> selection = ImportSelection::Load(path, doc.get());
        const bool read = selection->root() != nullptr;
        selection->Close(doc.get());
        return read;
    }

private:
    fw::Ref<MyDocument> doc;
    QString importedFolder;  // the package's folder of the last import
};

// The window of the run, made at its first use.
inline ImportWindow& importWindow()
{
    static ImportWindow* window = new ImportWindow;  // lives for the run
    return *window;
}

// A bench of the model loaded for the window's document, the loop turned after each run (untimed).
inline void benchWindowLoad(benchmark::State& state, const QString& path)
{
    ImportWindow& window = importWindow();
    if (!window.hasView()) {
        state.SkipWithError("no 3D view");
        return;
    }
    for (auto _ : state) {
        if (!window.load(path)) {
            state.SkipWithError("the model does not read");
            return;
        }
        state.PauseTiming();
        ImportWindow::turn();
        state.ResumeTiming();
    }
}

}  // namespace bench

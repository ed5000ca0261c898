#pragma once
// A document window with its 3D view open, for the benches of model reading: a model imported the
// way File ▸ Import takes it (the import sheet's load, the confirmed import and its undo step), or
// loaded for the document as a library model is, with the event loop turned between runs so that
// the window draws and settles what each run changed. Made after the process (GLBenchApp).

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

    // The import sheet's load (the model read for the document, its preview measured) and the
    // confirmed import into the package and the library, with its undo step; null when nothing
    // was imported.
    LibData* import(const QString& path)
    {
        std::unique_ptr<ImportSelection> selection = ImportSelection::Load(path, doc.get());
        if (!selection->root() || selection->measures.polygonCount == 0) {
            selection->Close(doc.get());
            return nullptr;
        }
        ImportOptions options;
        QStringList added;
        AccessorDoc accessor(doc.get(), 22, true);
        LibData* made = ImportOperation::importPath(path, QFileInfo(path).absolutePath(), QFileInfo(path).completeBaseName(),
                                                    selection, &options, doc.get(), &accessor, &added);
        if (made)
            ImportOperation::prepareUndo(made, added, doc.get());
        return made;
    }
    // The last import taken back, as Edit ▸ Undo does, so that every run meets the same document.
    void undoImport()
    {
        if (fw::UndoManager* undo = doc->undoFacadeObject()->currentUndoManager(); undo && undo->canUndo())
            undo->undo();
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

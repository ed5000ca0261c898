/*
 * Installs the materials layer's providers in the seams through which the rest of the program asks
 * for them, then loads the developer switches. Seams are handed plain addresses, so the providers
 * defined here are function statics that outlive the call.
 */
#include "Classes/Materials/ConnectMaterials.h"

#include "Classes/Base/DocumentHandle.h"
#include "Classes/Materials/CompositeTemplateMaterials.h"
#include "Classes/Materials/DevConfigReader.h"
#include "Classes/Materials/DocumentMaterialTable.h"
#include "Classes/Materials/LibData.h"
#include "Classes/Materials/LibraryThumbnailCache.h"
#include "Classes/Materials/MaterialDocument.h"
#include "Classes/Materials/MaterialUndoSupport.h"
#include "Classes/Materials/PathFactory.h"
#include "Classes/Materials/SideViewRenderer.h"
#include "Classes/Model/StairShapes.h"
#include "Platform/Core/Seam.h"

namespace {
// The stair shapes are a file of the library's model folder.
struct LibraryStairShapes : IStairShapesSource {
    QString stairShapesPath() override { return PathFactory::shared().fieStairShapesPath(); }
};

DocumentMaterialTable& documentMaterialTable()
{
    // Built on the first call; the function passed in is how the table gets from an opaque handle
    // to the document's material side.
    static DocumentMaterialTable table(materialDocumentOf);
    return table;
}
}  // namespace

void connectMaterialsServices()
{
    fw::Seam<IMaterialTable>::install(&documentMaterialTable());
    fw::Seam<IUndoMaterials>::install(&materialsUndoSupport());
    fw::Seam<ICompositeTemplateMaterials>::install(&libraryCompositeTemplateMaterials());
    static LibraryStairShapes stairShapes;
    fw::Seam<IStairShapesSource>::install(&stairShapes);
    fw::Seam<ILibraryModels>::install(&libraryModelsOfMaterials());
    fw::Seam<ILibraryThumbnails>::install(&libraryThumbnailsOfCaches());
    fw::Seam<IPlanSymbols>::install(&planSymbolsOfRenderers());
    // The developer switches are read once, before any document exists.
    DevConfigReader::setup();
}

IMaterialDocument* materialDocumentOf(DocumentHandle* document)
{
    // The handle and the material side are separate bases of one document, so only a runtime cast
    // leads from one to the other; a handle without a material side gives null.
    return dynamic_cast<IMaterialDocument*>(document);
}

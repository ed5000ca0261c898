/*
 * Wires the program together at start-up: an interface that one layer asks for through a seam gets
 * the object that implements it. connectServices runs the connect functions of the separate layers
 * and ends with connectApplicationServices, which installs providers that live in the application
 * layer or need two layers at once. An installation passes an address, so the provider has to stay
 * alive for as long as the seam may be asked; the providers built in this code are static for that
 * reason.
 */
#include "Classes/Application/Services.h"
#include "Classes/Application/MaterialEditorSupport.h"
#include "Classes/Application/ForwardingWindow.h"
#include "Classes/FrameworkServices.h"

#include "Classes/3D/Connect3D.h"
#include "Classes/3D/Importers/Collada/ColladaMaterials.h"
#include "Classes/3D/Importers/Collada/ConnectCollada.h"
#include "Classes/3D/Containers/ConnectContainers.h"
#include "Classes/3D/Importers/3DS/Connect3DS.h"
#include "Classes/3D/Containers/SceneInterfaces.h"
#include "Classes/3D/Resources/ResourceSeams.h"
#include "Classes/3D/View/CameraServices.h"
#include "Classes/Application/AssemblyMaterialsSupport.h"
#include "Classes/Application/ColladaMaterialsSupport.h"
#include "Classes/Application/BackgroundEditorSupport.h"
#include "Classes/Application/CopyPasteSupport.h"
#include "Classes/Application/DocumentServices.h"
#include "Classes/Application/EditUndoSupport.h"
#include "Classes/Application/HeightEditorPanel.h"
#include "Classes/Application/ImportPanelSupport.h"
#include "Classes/Application/LibraryPanelSupport.h"
#include "Classes/Application/MaterialGLSupport.h"
#include "Classes/Application/MaterialGallerySupport.h"
#include "Classes/Application/MenuController.h"
#include "Classes/Application/MyDocument.h"
#include "Classes/Application/NavVisDocumentSupport.h"
#include "Classes/Application/NodeEditingSupport.h"
#include "Classes/Application/PlanMaterialHitsSupport.h"
#include "Classes/Application/PlanSceneSelectionSupport.h"
#include "Classes/Application/PrintController.h"
#include "Classes/Application/TemplateMaterialsSupport.h"
#include "Classes/Application/UndoEditorSupport.h"
#include "Classes/Building/ConnectBuilding.h"
#include "Classes/FloorPlan/ConnectFloorPlan.h"
#include "Classes/FloorPlan/LibDragAndDropManager.h"
#include "Classes/FloorPlan/PerspectiveTiling.h"
#include "Classes/FloorPlan/PlanEditUndo.h"
#include "Classes/GUIUtilities/ConnectGUIUtilities.h"
#include "Classes/Inspector/InspectorSeams.h"
#include "Classes/Materials/ConnectMaterials.h"
#include "Classes/Materials/Gallery/MaterialGalleryController.h"
#include "Classes/Materials/MaterialSeams.h"
#include "Classes/GUIUtilities/MatPanelFrameStorage.h"
#include "Classes/Materials/PlanMaterialTiles.h"
#include "Classes/Panels/Background/BackgroundEditorController.h"
#include "Classes/Panels/Background/BackgroundServices.h"
#include "Classes/Panels/Floor/FloorPropertiesController.h"
#include "Classes/Application/FloorPropertiesPanelSupport.h"
#include "Classes/Panels/Import/ImportController.h"
#include "Classes/Transactions/ConnectTransactions.h"

#include "Platform/Core/Seam.h"

namespace {
// Library models dropped onto the 3D view are created as the plan creates them.
struct PlanLibraryDrop : ILibraryDrop {
    // Packs the two coordinates into one Point and passes the rest on as it comes, the caller's
    // accessor included, so the new object is made under the access the caller already holds. A
    // rule for what a library item becomes belongs in LibDragAndDropManager, where plan and 3D
    // view both get it.
    fw::Object* createFromLibData(fw::Object* libData, DocumentHandle* document, double x, double y, AccessorFloor& accessor) override
    {
        return LibDragAndDropManager::createFromLibData(libData, document, fw::Point(x, y), accessor);
    }
};

// The application layer's own providers, and those joining two layers that do not know each other.
void connectApplicationServices()
{
    fw::Seam<IUndoEditorModel>::install(&applicationUndoEditorModel());
    fw::Seam<ICPBuilding>::install(&applicationCPBuilding());
    fw::Seam<IMaterialGL>::install(&applicationMaterialGL());
    // Installs a group of seams of its own, like connectMaterialEditorSupport further down; a
    // document seam that is not in this list is to be looked for there.
    connectDocumentServices();
    // The shared menu controller is the provider itself, with no adapter between, so it is asked
    // for during start-up already.
    fw::Seam<IFieldEditorBlock>::install(&MenuController::shared());
    // One provider serves the whole interface. The printing commands are handed to the background
    // commands, and only the combined object is installed; installing the two one after the other
    // would not join them.
    fw::Seam<IWindowCommands>::install(&backgroundWindowCommands(printingWindowCommands()));
    fw::Seam<IBgEditorHost>::install(&applicationBgEditorHost());
    fw::Seam<IMakerFramework>::install(&orvaneKitFramework());
    fw::Seam<ITemplateMaterials>::install(&applicationTemplateMaterials());
    fw::Seam<IAssemblyMaterials>::install(&applicationAssemblyMaterials());
    fw::Seam<ILibraryPanelWindow>::install(&applicationLibraryPanelWindow());
    // Static because the seam is given its address and uses it after this function has returned.
    // The object has no state, so one is enough for every document.
    static PlanLibraryDrop planLibraryDrop;
    fw::Seam<ILibraryDrop>::install(&planLibraryDrop);
    fw::Seam<IPlanSceneSelection>::install(&applicationPlanSceneSelection());
    fw::Seam<IPlanMaterialHits>::install(&applicationPlanMaterialHits());
    fw::Seam<INavVisDocuments>::install(&applicationNavVisDocuments());
    fw::Seam<IPlanEditUndo>::install(&applicationPlanEditUndo());
    fw::Seam<IGLPanelWindows>::install(&glPanelForwardingWindows());
    fw::Seam<IFloorPanelFields>::install(&applicationFloorPanelFields());
    fw::Seam<IFurnitureEditing>::install(&applicationFurnitureEditing());
    fw::Seam<IGapEditing>::install(&applicationGapEditing());
    fw::Seam<INodeEditing>::install(&applicationNodeEditing());
    fw::Seam<ISCEditorOpening>::install(&applicationSCEditorOpening());
    connectMaterialEditorSupport();
    // Built from the pattern cache's tiles the first time this line runs and kept for the rest of
    // the program. A second call of the function installs the same object again.
    static PlanMaterialTilesOf<PlanMaterialTiles> planMaterialTiles(planMaterialTilesOfPatternCache());
    fw::Seam<IPlanMaterialTiles>::install(&planMaterialTiles);
    fw::Seam<IColladaMaterialConfigs>::install(&applicationColladaMaterialConfigs());
    // Importing and showing the result are two seams, both answered by ImportPanels, so the import
    // code can use either without knowing the panels.
    fw::Seam<ILibraryImport>::install(&ImportPanels::libraryImport());
    fw::Seam<IImportResultDisplay>::install(&ImportPanels::resultDisplay());
    fw::Seam<IMaterialDocumentServices>::install(&applicationMaterialDocumentServices());
    fw::Seam<IMaterialGalleryDocument>::install(&applicationMaterialGalleryDocument());
    fw::Seam<IMaterialEditorPanel>::install(&applicationMaterialEditorPanel());
    fw::Seam<IMaterialGalleryWindowSource>::install(&applicationMaterialGalleryWindowSource());
}
}  // namespace

// Each layer connects the providers it holds, lowest layer first; a test executable that links
// only some layers calls their functions in the same order (tests/support/TestMain.cpp).
// The seams still open, and the subsystem each waits for, are listed in docs/ARCHITECTURE.md.
void connectServices()
{
    connect3DServices();
    connectColladaServices();
    connect3DSServices();
    connectTransactionsServices();
    connectBuildingServices();
    connectContainersServices();
    connectFloorPlanServices();
    connectGUIUtilitiesServices();
    connectMaterialsServices();
    connectCameraServices();
    connectInspectorServices();
    connectBackgroundServices();
    // Comes last because its providers reach into the layers above, for example the plan's drop
    // manager and pattern cache, which are connected by then.
    connectApplicationServices();
}

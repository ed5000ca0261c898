#include "Classes/Application/Services.h"
#include "Classes/Application/ForwardingWindow.h"
#include "Classes/FrameworkServices.h"

#include "Classes/3D/Containers/CeilingScene.h"
#include "Classes/3D/Containers/AssemblyContainer.h"
#include "Classes/3D/Containers/StairScene.h"
#include "Classes/3D/Containers/StandardLightScene.h"
#include "Classes/3D/Containers/TemplateObjectScene.h"
#include "Classes/3D/Containers/WallScene.h"
#include "Classes/3D/Containers/SceneInterfaces.h"
#include "Classes/3D/Resources/AcceptedRoomSet.h"
#include "Classes/3D/Resources/ResourceSeams.h"
#include "Classes/3D/Scene/Octrees/MeshRayTests.h"
#include "Classes/3D/Scene/SceneNodeKinds.h"
#include "Classes/3D/Scene/TemplateSceneNodes.h"
#include "Classes/3D/Templates/TemplateFiles.h"
#include "Classes/Application/CopyPasteSupport.h"
#include "Classes/3D/View/CameraServices.h"
#include "Classes/3D/View/GLPanelController.h"
#include "Classes/3D/View/NavigationPanel.h"
#include "Classes/Application/DocumentServices.h"
#include "Classes/Application/PrefFramework.h"
#include "Classes/Application/EditUndoSupport.h"
#include "Classes/Application/LibraryPanelSupport.h"
#include "Classes/Application/NodeEditingSupport.h"
#include "Classes/Application/MaterialGLSupport.h"
#include "Classes/Application/MenuController.h"
#include "Classes/Application/MyDocument.h"
#include "Classes/Application/NavVisDocumentSupport.h"
#include "Classes/Application/PrintController.h"
#include "Classes/Application/PlanSceneSelectionSupport.h"
#include "Classes/Application/PlanMaterialHitsSupport.h"
#include "Classes/Application/AssemblyMaterialsSupport.h"
#include "Classes/Application/TemplateMaterialsSupport.h"
#include "Classes/Application/UndoBuildingSupport.h"
#include "Classes/Application/UndoEditorSupport.h"
#include "Classes/Building/BuildingServices.h"
#include "Classes/Building/RenderSceneBuilding.h"
#include "Classes/Building/XMLTemplatesProvider.h"
#include "Classes/Building/GraphRoomUpdaters.h"
#include "Classes/Building/ItemToCGIDMap_Building.h"
#include "Classes/Building/ModelUpdaters.h"
#include "Classes/FloorPlan/FloorViewUpdaters.h"
#include "Classes/Building/LibraryModels.h"
#include "Classes/FloorPlan/FloorPlanSeams.h"
#include "Classes/FloorPlan/GapTools.h"
#include "Classes/FloorPlan/MultiSelectionRep.h"
#include "Classes/FloorPlan/PlanEditUndo.h"
#include "Classes/FloorPlan/PlanRendering.h"
#include "Classes/FloorPlan/PerspectiveTiling.h"
#include "Classes/FloorPlan/PlanDragSnapping.h"
#include "Classes/FloorPlan/SplitManager.h"
#include "Classes/FloorPlan/HighlightManagers.h"
#include "Classes/FloorPlan/MatDragAndDropManager.h"
#include "Classes/FloorPlan/LibDragAndDropManager.h"
#include "Classes/FloorPlan/MessageManager.h"
#include "Classes/GUIUtilities/ACContainer.h"
#include "Classes/Materials/CompositeTemplateMaterials.h"
#include "Classes/Materials/DevConfigReader.h"
#include "Classes/Materials/PathFactory.h"
#include "Classes/Materials/DocumentMaterialTable.h"
#include "Classes/Materials/LibData.h"
#include "Classes/Materials/LibraryController.h"
#include "Classes/Materials/LibraryThumbnailCache.h"
#include "Classes/Materials/MaterialSeams.h"
#include "Classes/Materials/MaterialUndoSupport.h"
#include "Classes/Materials/PlanMaterialTiles.h"
#include "Classes/Materials/SideViewRenderer.h"
#include "Classes/Model/PlanSymbolSeams.h"
#include "Classes/Model/AccessorServices.h"
#include "Classes/Model/FurnitureSeams.h"
#include "Classes/Model/StairShapes.h"
#include "Classes/Model/ModelSeams.h"
#include "Classes/Model/NodeSurroundingsSeams.h"
#include "Classes/Model/WNCFloorSeams.h"
#include "Classes/Transactions/TransactionFloors.h"
#include "Classes/Model/ViewInstructionSeams.h"
#include "Classes/Model/WallSceneSeams.h"
#include "Classes/Transactions/AccessorServicesBridge.h"
#include "Classes/Transactions/CPDesc.h"
#include "Classes/Transactions/CopyPasteManagerSeams.h"
#include "Classes/Panels/Background/BackgroundServices.h"
#include "Classes/Transactions/PropertiesDesc.h"
#include "Classes/Transactions/UndoEditorSeams.h"
#include "Classes/Transactions/UndoFacade.h"
#include "Classes/Transactions/UndoSeams.h"
#include "Classes/Transactions/UpdateGraphSeams.h"

namespace {
// The plan's instruction messages are drawn by the overlay layer.
struct PlanInstructionDrawing : IPlanInstructionDrawing {
    void drawInstructionsInRect(fw::View* view, const fw::Rect& rect) override { ViewACAnimate::drawACInstructionsInRect(view, rect); }
};

// The rubber band's size labels are the plan's labelled tags, with dark grey text.
struct PlanLabelBoxes : ILabelBoxRenderer {
    void renderRotatedRoundedRect(const QString& text, const fw::Color& border, const fw::Color& from,
                                  const fw::Color& to, float zoomFactor, float angle, const fw::Rect& rect) override
    {
        RenderRotatedRoundedRect(text, border, from, to, 0, zoomFactor, angle, rect);
    }
};

// Library models dropped onto the 3D view are created as the plan creates them.
struct PlanLibraryDrop : ILibraryDrop {
    fw::Object* createFromLibData(fw::Object* libData, MyDocument* document, double x, double y, AccessorFloor& accessor) override
    {
        return LibDragAndDropManager::createFromLibData(libData, document, fw::Point(x, y), accessor);
    }
};

// The stair shapes are a file of the library's model folder.
struct LibraryStairShapes : IStairShapesSource {
    QString stairShapesPath() override { return PathFactory::shared().fieStairShapesPath(); }
};
}  // namespace

// The seams still open, and the subsystem each waits for, are listed in docs/ARCHITECTURE.md.
void connectServices()
{
    fw::Seam<IAccessorRegistry>::install(&transactionsAccessorRegistry());
    fw::Seam<IPlanFloors>::install(&buildingPlanFloors());
    fw::Seam<INodeSurroundings>::install(&buildingNodeSurroundings());
    fw::Seam<IWNCFloors>::install(&buildingWNCFloors());
    fw::Seam<ITransactionFloors>::install(&buildingTransactionFloors());
    fw::Seam<IRenderSceneBuilding>::install(&buildingRenderScene());
    fw::Seam<IRoomUpdaters>::install(&buildingRoomUpdaters());
    fw::Seam<IModelUpdaters>::install(&buildingModelUpdaters());
    fw::Seam<IViewUpdaters>::install(&floorViewUpdaters());
    fw::Seam<ITemplateFiles>::install(&templateFiles());
    static PlanInstructionDrawing planInstructionDrawing;
    fw::Seam<IPlanInstructionDrawing>::install(&planInstructionDrawing);
    static PlanLabelBoxes planLabelBoxes;
    fw::Seam<ILabelBoxRenderer>::install(&planLabelBoxes);
    fw::Seam<IViewInstructionContainers>::install(&viewInstructionContainers());
    fw::Seam<IMeshRayTests>::install(&octreeMeshRayTests());
    fw::Seam<IPropertyUndoRecords>::install(&transactionsPropertyUndoRecords());
    fw::Seam<IUndoCommands>::install(&transactionsUndoCommands());
    fw::Seam<IUndoBuilding>::install(&applicationUndoBuilding());
    fw::Seam<IUndoEditorModel>::install(&applicationUndoEditorModel());
    fw::Seam<ICPUndoDelete>::install(&transactionsCPUndoDelete());
    fw::Seam<ICPDescFactory>::install(&transactionsCPDescFactory());
    fw::Seam<ICPBuilding>::install(&applicationCPBuilding());
    fw::Seam<IUndoMaterials>::install(&materialsUndoSupport());
    fw::Seam<IMaterialGL>::install(&applicationMaterialGL());
    connectDocumentServices();
    connectBackgroundServices();
    connectCameraServices();
    fw::Seam<IFieldEditorBlock>::install(&MenuController::shared());
    fw::Seam<IWindowCommands>::install(&printingWindowCommands());
    fw::Seam<IMakerFramework>::install(&orvaneKitFramework());
    fw::Seam<ISceneNodeKinds>::install(&SceneNodeKinds::Shared());
    fw::Seam<ISkyboxBlending>::install(&SceneNodeKinds::Shared());
    fw::Seam<ITemplateSceneNodes>::install(&ContainerTemplateSceneNodes::Shared());
    fw::Seam<IXMLTemplates>::install(&buildingXMLTemplates());
    fw::Seam<ITemplateObjectFloors>::install(&buildingTemplateObjectFloors());
    fw::Seam<IFurnitureFloors>::install(&buildingFurnitureFloors());
    fw::Seam<ICompositeTemplateMaterials>::install(&libraryCompositeTemplateMaterials());
    static LibraryStairShapes stairShapes;
    fw::Seam<IStairShapesSource>::install(&stairShapes);
    fw::Seam<ITemplateMaterials>::install(&applicationTemplateMaterials());
    fw::Seam<ILibraryModels>::install(&libraryModelsOfMaterials());
    fw::Seam<IWallScene>::install(&buildingWallScene());
    fw::Seam<ICeilingScene>::install(&buildingCeilingScene());
    fw::Seam<ITemplateObjectScene>::install(&buildingTemplateObjectScene());
    fw::Seam<IStandardLightScene>::install(&buildingStandardLightScene());
    fw::Seam<IStairScene>::install(&buildingStairScene());
    fw::Seam<IAssemblyMaterials>::install(&applicationAssemblyMaterials());
    fw::Seam<IStairRoomMaps>::install(&buildingStairRoomMaps());
    fw::Seam<IFurnitureSnapping>::install(&planFurnitureSnapping());
    fw::Seam<IGapSnapping>::install(&planGapSnapping());
    fw::Seam<ISelectionDragSnapping>::install(&planSelectionDragSnapping());
    fw::Seam<IPlanItemDragging>::install(&planItemDragging());
    fw::Seam<IMultiSelectionReps>::install(&planMultiSelectionReps());
    fw::Seam<IGapToolDefaults>::install(&gapToolDefaults());
    fw::Seam<IMultiSelectionRep>::install(&planMultiSelectionRepFollowing());
    fw::Seam<ILibraryThumbnails>::install(&libraryThumbnailsOfCaches());
    fw::Seam<IPlanSymbols>::install(&planSymbolsOfRenderers());
    fw::Seam<ILibraryPanelWindow>::install(&applicationLibraryPanelWindow());
    fw::Seam<IWallMessagesUpdater>::install(&planWallMessagesUpdater());
    fw::Seam<IWallMessageRects>::install(&planWallMessageRects());
    static PlanLibraryDrop planLibraryDrop;
    fw::Seam<ILibraryDrop>::install(&planLibraryDrop);
    fw::Seam<IPlanSceneSelection>::install(&applicationPlanSceneSelection());
    fw::Seam<IPlanMaterialHits>::install(&applicationPlanMaterialHits());
    fw::Seam<INavVisDocuments>::install(&applicationNavVisDocuments());
    fw::Seam<IPlanEditUndo>::install(&applicationPlanEditUndo());
    fw::Seam<IWallToolSplitting>::install(&SplitManager::wallToolSplitting());
    fw::Seam<IGLPanelWindows>::install(&glPanelForwardingWindows());
    fw::Seam<IFurnitureEditing>::install(&applicationFurnitureEditing());
    fw::Seam<IGapEditing>::install(&applicationGapEditing());
    static DocumentMaterialTable materialTable([](MyDocument* d) -> IMaterialDocument* { return d; });
    fw::Seam<IMaterialTable>::install(&materialTable);
    fw::Seam<INodeEditing>::install(&applicationNodeEditing());
    static PlanMaterialTilesOf<PlanMaterialTiles> planMaterialTiles(planMaterialTilesOfPatternCache());
    fw::Seam<IPlanMaterialTiles>::install(&planMaterialTiles);
    // The developer switches are read once, before any document exists.
    DevConfigReader::setup();
}

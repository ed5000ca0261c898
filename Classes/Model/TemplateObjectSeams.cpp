/*
 * Provides the stand-by implementations of the six seams that template objects and gaps call, so
 * that model code runs without the building, the plan editor or the scene. Each method logs the
 * name of the operation it lacks and returns a neutral answer: null, zero, an empty string or
 * nothing. Two answers differ: the zoom is 1, and a dragged gap is still moved. The objects hold
 * no state, and each absent() hands out one shared instance, so callers never own or delete it.
 */
#include "Classes/Model/TemplateObjectSeams.h"

#include "Classes/Model/Gap.h"

namespace {
// Null pointers from here mean that there is no room map, layer, floor, building or document, so
// callers have to test them before use.
struct AbsentTemplateObjectFloors final : ITemplateObjectFloors {
    fw::Object* roomMap(Floor*, RoomMap) override { fw::logMissing("-[Floor floorRefs] room maps"); return nullptr; }
    // 1 leaves lengths scaled by the zoom unchanged and keeps a division by it finite, which 0
    // would not.
    float documentZoomFactor(Floor*) override { fw::logMissing("-[Document zoomFactor]"); return 1; }
    QString nextGapUnique(Floor*) override { fw::logMissing("-[Document nextGapUnique]"); return {}; }
    // With 0 the floor starts at height 0: VirtualWall::calculateAABB then spans from 0 to its
    // higher node, for example 0 to 250 for node heights 250 and 240.
    float stackHeightStart(Floor*) override { fw::logMissing("-[Floor stackHeightStart]"); return 0; }
    float baseHeightAtPoint(fw::Point, const fw::Dictionary*, Floor*, AccessorServices*) override
    {
        fw::logMissing("BaseHeightAtPoint_Relative");
        return 0;
    }
    float floorPlaneHeightAtPoint(fw::Point, Floor*, AccessorServices*) override
    {
        fw::logMissing("HeightOnFloorPlaneForPoint_Relative");
        return 0;
    }
    GraphicsLayer* buildingLayer(Building*) override { fw::logMissing("-[Building graphicsLayer]"); return nullptr; }
    // Nothing is written under the key, which matches decodeFloor answering null.
    void encodeFloor(fw::KeyedArchiver&, Floor*, const QString&) override { fw::logMissing("-[Floor encodeWithCoder:]"); }
    Floor* decodeFloor(fw::KeyedUnarchiver&, const QString&) override { fw::logMissing("-[Floor initWithCoder:]"); return nullptr; }
    Building* buildingWhileDecoding(fw::KeyedUnarchiver&, Floor*) override
    {
        fw::logMissing("-[MyDocumentUnarchiver building]");
        return nullptr;
    }
    DocumentHandle* documentWhileDecoding(fw::KeyedUnarchiver&, Floor*) override
    {
        fw::logMissing("-[MyDocumentUnarchiver document]");
        return nullptr;
    }
};

struct AbsentXMLTemplates final : IXMLTemplates {
    // The description is left as the caller passed it. A fresh XMLTemplateDesc already holds its
    // own dictionaries, but the result has to be tested to tell a missing template from one
    // without attributes.
    bool templateForPath(const QString&, DocumentHandle*, XMLTemplateDesc&) override
    {
        fw::logMissing("ModelManager::GetTemplateRootNode");
        return false;
    }
    // An empty list is also the answer for a model without flaps, so callers need no separate
    // case.
    std::vector<FlapNodeProperties> flapsForPath(const QString&, const fw::Dictionary&, DocumentHandle*) override
    {
        fw::logMissing("+[FlapLoader loadFlapProperties:]");
        return {};
    }
};

struct AbsentTemplateMaterials final : ITemplateMaterials {
    QString configIDForRef(DocumentHandle*, const QString&) override
    {
        fw::logMissing("-[MaterialConfig configForRef:]");
        return {};
    }
    // Nothing is not the same as false: false would state that the material is opaque, while
    // nullopt says that the table has no such id.
    std::optional<bool> isTransparent(DocumentHandle*, const QString&) override
    {
        fw::logMissing("-[MaterialConfig configForID:]");
        return std::nullopt;
    }
    QString brickConfigID(DocumentHandle*) override { fw::logMissing("-[Building brickConfigID]"); return {}; }
};

struct AbsentGapSnapping final : IGapSnapping {
    void tryMoveGap(Gap* gap, fw::Point to, AccessorServices*) override
    {
        // Without the snap manager no rule answers: the gap goes where it was dragged.
        fw::logMissing("-[GapSnapManager tryMoveGap:to:accessor:]");
        // A null gap is logged like the others and then ignored.
        if (gap)
            gap->setOrigin(to);
    }
    void beginDragOrigin(fw::Point, Gap*, AccessorServices*) override { fw::logMissing("-[GapSnapManager beginDragOrigin:sender:accessor:]"); }
    void endDragOrigin(fw::Point, Gap*, AccessorServices*) override { fw::logMissing("-[GapSnapManager endDragOrigin:sender:]"); }
};

// With this default no warning is shown and no undo is registered; the gap itself is not touched,
// so an edit goes through without them.
struct AbsentGapEditing final : IGapEditing {
    void addUndockedWarning(Gap*, AccessorServices*) override { fw::logMissing("-[MessageManager addGapMsg:]"); }
    void removeUndockedWarning(Gap*, AccessorServices*) override { fw::logMissing("-[MessageManager removeGapMsg:]"); }
    // Nothing means that the gap has no warning, so there is no rectangle to redraw.
    std::optional<fw::Rect> undockedWarningRect(Gap*, AccessorServices*) override
    {
        fw::logMissing("-[MessageManager invalRectForGap:]");
        return std::nullopt;
    }
    void invalidateModelBounds(fw::Rect, AccessorServices*) override { fw::logMissing("-[FloorView invalidateModelBounds:]"); }
    void keepWallAtBeginMoveGap(Gap*, AccessorServices*) override { fw::logMissing("+[UndoMoveUtils storeWallUniqueAtBeginMoveGap:]"); }
    void prepareUndoMoveGap(Gap*, AccessorServices*) override { fw::logMissing("-[UndoFacade prepareUndoMoveGap:accessor:]"); }
    void prepareUndoResize(XMLSelectable*, AccessorServices*) override
    {
        fw::logMissing("-[UndoFacade prepareUndoResizeXMLSelectable:accessor:]");
    }
};

// Containers and lights are opaque handles, and both makers return null here. updateRoomId is not
// overridden because the interface gives it an empty body, so that call stays silent.
struct AbsentTemplateObjectScene final : ITemplateObjectScene {
    void* updateContainer(void*, XMLSelectable*, AccessorServices*) override
    {
        fw::logMissing("+[Gap(SF) updateGapContainer:withGap:sceneNode:accessor:]");
        return nullptr;
    }
    void deleteContainer(void*, AccessorServices*) override { fw::logMissing("-[Scene onObjectDeleted:]"); }
    void setTransform(void*, const float[16], AccessorServices*) override { fw::logMissing("SceneNode::SetNodeTransform"); }
    void insertUnderRoot(void*, AccessorServices*) override { fw::logMissing("SceneNode::InsertSubNode"); }
    void insertAsStencil(void*, void*, AccessorServices*) override { fw::logMissing("SceneNode::InsertStencilSubNode"); }
    void setIntProperty(void*, const QString&, int, AccessorServices*) override { fw::logMissing("SceneNode::SetProperty"); }
    void setMaterial(void*, const QString&, const QString&, AccessorServices*) override
    {
        fw::logMissing("SceneNode::SetMaterial_Recursive");
    }
    void invalidateMeshOctrees(AccessorServices*) override { fw::logMissing("SceneNode::InvalidateMeshOctrees"); }
    void invalidateAllLighting(AccessorServices*) override { fw::logMissing("SceneNode::InvalidateAllLighting"); }
    void* makeWindowLight(int, float, float, AccessorServices*) override
    {
        fw::logMissing("WindowLightSourceNode::Create");
        return nullptr;
    }
    // Logs the same name as insertUnderRoot, so the log text alone does not tell which of the two
    // was called.
    void insertWindowLight(void*, AccessorServices*) override { fw::logMissing("SceneNode::InsertSubNode"); }
    void applyWindowLightConfig(void*, fw::Object*, bool, AccessorServices*) override
    {
        fw::logMissing("StandardLightDescInCeilingGroup::ApplyToObjectNode");
    }
    void deleteWindowLight(void*, bool, AccessorServices*) override { fw::logMissing("SceneNode::DeleteNode"); }
    int sunlightIntensityMode(AccessorServices*) override { fw::logMissing("-[Document sunlightIntensityMode]"); return 0; }
};
}  // namespace

ITemplateObjectFloors& ITemplateObjectFloors::absent()
{
    // The local static is built on the first call, so it does not depend on the order in which
    // other files' statics are initialised. The returned reference stays valid until the program
    // ends.
    static AbsentTemplateObjectFloors a;
    return a;
}
FW_SEAM_NAME(ITemplateObjectFloors);

IXMLTemplates& IXMLTemplates::absent()
{
    static AbsentXMLTemplates a;
    return a;
}
FW_SEAM_NAME(IXMLTemplates);

ITemplateMaterials& ITemplateMaterials::absent()
{
    static AbsentTemplateMaterials a;
    return a;
}
FW_SEAM_NAME(ITemplateMaterials);

IGapSnapping& IGapSnapping::absent()
{
    static AbsentGapSnapping a;
    return a;
}
FW_SEAM_NAME(IGapSnapping);

IGapEditing& IGapEditing::absent()
{
    static AbsentGapEditing a;
    return a;
}
FW_SEAM_NAME(IGapEditing);

ITemplateObjectScene& ITemplateObjectScene::absent()
{
    static AbsentTemplateObjectScene a;
    return a;
}
FW_SEAM_NAME(ITemplateObjectScene);

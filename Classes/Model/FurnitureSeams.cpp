#include "Classes/Model/FurnitureSeams.h"

#include "Platform/Core/Log.h"

namespace {
// Answers as if there were no document and no building: no number, no levels, no selected floor.
// Both heights come back as 0, so a caller must not divide by them unchecked.
struct AbsentFurnitureFloors final : IFurnitureFloors {
    QString nextFurnitureUnique(Floor*) override { fw::logMissing("-[Document nextFurnitureUnique]"); return {}; }
    std::vector<Floor*> buildingLevels(Floor*) override { fw::logMissing("-[Building floors]"); return {}; }
    QString floorUnique(Floor*) override { fw::logMissing("-[Floor unique]"); return {}; }
    float stackHeightSize(Floor*) override { fw::logMissing("-[Floor stackHeightSize]"); return 0; }
    float defaultWallHeight(Floor*) override { fw::logMissing("-[Floor defaultWallHeight]"); return 0; }
    Floor* selectedFloor(Floor*) override { fw::logMissing("-[Building selectedFloor]"); return nullptr; }
    bool roomMaterialsAtPoint(Floor*, fw::Point, AccessorServices*, QString&, QString&) override
    {
        // The two output strings are left as the caller passed them; only the false result tells
        // that they hold no materials.
        fw::logMissing("CeilingForPoint");
        return false;
    }
};

struct AbsentFurnitureSnapping final : IFurnitureSnapping {
    float snapRotation(float degrees, AccessorServices*) override
    {
        // The angle passes through unsnapped: 37 degrees in gives 37 degrees out, so turning by
        // the handle still works.
        fw::logMissing("-[FurnitureRotateManager snapRotation:]");
        return degrees;
    }
    // Answers without a log entry, unlike its neighbours. False is consistent here, since
    // beginRotate starts nothing.
    bool isRotating(Furniture*, AccessorServices*) override { return false; }
    void beginRotate(Furniture*, AccessorServices*) override { fw::logMissing("-[FurnitureRotateManager beginRotateFurniture:selectedItems:]"); }
    void endRotate(Furniture*, AccessorServices*) override { fw::logMissing("-[FurnitureRotateManager endRotateFurniture:]"); }
    void beginDragOrigin(fw::Point, Furniture*, AccessorServices*) override
    {
        fw::logMissing("-[FurnitureSnapManager beginDragOrigin:sender:accessor:]");
    }
    void endDragOrigin(fw::Point, Furniture*, AccessorServices*) override
    {
        fw::logMissing("-[FurnitureSnapManager endDragOrigin:sender:]");
    }
    bool snapOrigin(Furniture*, fw::Point, AccessorServices*) override
    {
        // False means that the furniture was not placed here, so placing it stays with the caller.
        fw::logMissing("-[FurnitureSnapManager snapOrigin:accessor:]");
        return false;
    }
};

// The prepare calls record nothing and do not stop the caller: an edit that follows them goes
// ahead without an undo step.
struct AbsentFurnitureEditing final : IFurnitureEditing {
    void prepareUndoMove(Furniture*, fw::Point, float, AccessorServices*) override
    {
        fw::logMissing("-[UndoFacade prepareUndoMoveFurniture:accessor:]");
    }
    void prepareUndoResize(XMLSelectable*, AccessorServices*) override
    {
        fw::logMissing("-[UndoFacade prepareUndoResizeXMLSelectable:accessor:]");
    }
    void prepareUndoRotate(XMLSelectable*, AccessorServices*) override
    {
        fw::logMissing("-[UndoFacade prepareUndoRotateSelectable:accessor:]");
    }
    void prepareUndoChangeProperty(Selectable*, const QString&, const QString&, int, AccessorServices*) override
    {
        fw::logMissing("-[UndoFacade prepareUndoChangeProperty:key:editorTitle:mode:desiredACClass:accessor:]");
    }
    void prepareUndoChangeCompositeCells(const std::vector<CompositeElement*>&, const QString&, const QString&, int,
                                         AccessorServices*) override
    {
        fw::logMissing("-[UndoFacade prepareUndoChangeProperties:key:editorTitle:mode:desiredACClass:accessor:]");
    }
    fw::Ref<fw::Array> compositeCellUndoDescs(CompositeElement*, const QString&) override
    {
        // A fresh empty array instead of null, so the result can be walked or extended without a
        // check and without touching another caller's array.
        fw::logMissing("-[CompositePropertiesDesc initWithCompositeElement:key:]");
        return fw::make<fw::Array>();
    }
};
struct AbsentCompositeTemplateMaterials : ICompositeTemplateMaterials {
    fw::Ref<fw::Dictionary> mconfigIDMappingForIncompletePath(const QString&, DocumentHandle*) override
    {
        // An empty mapping is also the seam's regular answer when no model instance can be made,
        // so callers need no special case.
        fw::logMissing("+[LibData mconfigIDMappingForObjectNode:]");
        return fw::make<fw::Dictionary>();
    }
};
}  // namespace

ICompositeTemplateMaterials& ICompositeTemplateMaterials::absent()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid for callers that hold it.
    static AbsentCompositeTemplateMaterials a;
    return a;
}

IFurnitureFloors& IFurnitureFloors::absent()
{
    static AbsentFurnitureFloors a;
    return a;
}

IFurnitureSnapping& IFurnitureSnapping::absent()
{
    static AbsentFurnitureSnapping a;
    return a;
}

IFurnitureEditing& IFurnitureEditing::absent()
{
    static AbsentFurnitureEditing a;
    return a;
}

FW_SEAM_NAME(ICompositeTemplateMaterials);
FW_SEAM_NAME(IFurnitureFloors);
FW_SEAM_NAME(IFurnitureSnapping);
FW_SEAM_NAME(IFurnitureEditing);

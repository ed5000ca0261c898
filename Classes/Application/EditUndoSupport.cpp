/*
 * Turns edits made in the plan into undo steps by finding the transaction behind an accessor and
 * the UndoFacade behind its document, then handing the item to that facade. Three stateless
 * providers share this lookup: one for the selection and new items, one for furniture and
 * composites, one for gaps. Where no facade is found, no step is registered and the edit itself is
 * not stopped. Moves also use begin-of-drag values kept in the item's properties, which must be
 * there before the facade is called and are removed afterwards.
 */
#include "Classes/Application/EditUndoSupport.h"

#include "Classes/FloorPlan/MessageManager.h"
#include "Classes/FloorPlan/PlanEditUndo.h"
#include "Classes/Model/Composite.h"
#include "Classes/Model/Furniture.h"
#include "Classes/Model/FurnitureSeams.h"
#include "Classes/Model/Gap.h"
#include "Classes/Model/GraphicsView.h"
#include "Classes/Model/TemplateObjectSeams.h"
#include "Classes/Transactions/AccessorDoc.h"
#include "Classes/Model/IModelDocument.h"
#include "Classes/Transactions/PropertiesDesc.h"
#include "Classes/Transactions/UndoCommandBase.h"
#include "Classes/Transactions/UndoFacade.h"
#include "Classes/Transactions/UndoGapUtils.h"
#include "Classes/Transactions/UndoMoveUtils.h"

namespace {
// The document hands out its facade under another type, so the cast is checked: a missing facade
// and one of a different class both give null.
UndoFacade* facadeOf(AccessorDoc& accessor)
{
    return accessor.document ? dynamic_cast<UndoFacade*>(accessor.document->undoFacade()) : nullptr;
}

// The transaction and the document's facade behind a plan object's accessor; false (nothing to
// register) for a view without a transaction or a document without undo, as while reading.
bool undoTarget(AccessorServices* services, AccessorDoc*& accessor, UndoFacade*& facade)
{
    accessor = services ? services->transaction() : nullptr;
    facade = accessor ? facadeOf(*accessor) : nullptr;
    return facade != nullptr;
}

// Furniture, stairs, doors and windows resize alike.
void registerResize(XMLSelectable* item, AccessorServices* services)
{
    AccessorDoc* accessor = nullptr;
    UndoFacade* facade = nullptr;
    if (undoTarget(services, accessor, facade))
        facade->prepareUndoResizeXMLSelectable(item, *accessor);
}

struct PlanEditUndo final : IPlanEditUndo {
    fw::Ref<fw::Dictionary> influencedGapPositions(const fw::Array& items, AccessorDoc&) override
    {
        return UndoGapUtils::unkeptInfluencedGapPositionsForNSelectables(items);
    }
    // The gap positions come in from the caller, who can get them from influencedGapPositions;
    // they are passed on unchanged and not worked out again here.
    void prepareUndoMoveSelectedItems(const fw::Array& items, fw::Object* firstItem, fw::Point firstItemOriginAtBegin,
                                      const fw::Ref<fw::Dictionary>& influencedGapPositions,
                                      const fw::Dictionary* keptRoomPlaneDescs, AccessorDoc& accessor) override
    {
        if (UndoFacade* facade = facadeOf(accessor))
            facade->prepareUndoMoveSelectedItems(items, firstItem, firstItemOriginAtBegin, influencedGapPositions,
                                                 keptRoomPlaneDescs, accessor);
    }
    void prepareUndoCreateXMLSelectable(fw::Object* item, AccessorDoc& accessor) override
    {
        if (UndoFacade* facade = facadeOf(accessor))
            facade->prepareUndoCreateXMLSelectable(item, accessor);
    }
};

struct FurnitureEditing final : IFurnitureEditing {
    // The furniture keeps where its drag began itself; the move command reads it from the
    // begin-of-drag keys, which live only while the command is made.
    void prepareUndoMove(Furniture* furniture, fw::Point origin, float rotation, AccessorServices* services) override
    {
        AccessorDoc* accessor = nullptr;
        UndoFacade* facade = nullptr;
        // Leaving here, before a key is stored, means there is nothing to clean up on this path.
        if (!furniture || !undoTarget(services, accessor, facade))
            return;
        // Origin and rotation must both be in the properties before the facade makes the command,
        // which reads them from there. Removing them afterwards keeps a later move from finding
        // this drag's start.
        UndoMoveUtils::storeOriginAtBeginMoveObject(furniture, origin);
        furniture->properties()->setObject(fw::Value(rotation), "rotationAtBeginMoveObject");
        facade->prepareUndoMoveFurniture(furniture, *accessor);
        UndoMoveUtils::removeOriginAtBeginMoveObject(furniture);
        UndoMoveUtils::removeRotationAtBeginMoveObject(furniture);
    }
    void prepareUndoResize(XMLSelectable* item, AccessorServices* services) override { registerResize(item, services); }
    void prepareUndoRotate(XMLSelectable* item, AccessorServices* services) override
    {
        AccessorDoc* accessor = nullptr;
        UndoFacade* facade = nullptr;
        if (undoTarget(services, accessor, facade))
            facade->prepareUndoRotateSelectable(item, *accessor);
    }
    void prepareUndoChangeProperty(Selectable* item, const QString& key, const QString& editorTitle, int mode,
                                   AccessorServices* services) override
    {
        AccessorDoc* accessor = nullptr;
        UndoFacade* facade = nullptr;
        // The lookup serves as a test here: the facade takes the accessor services themselves, so
        // the transaction found is not passed on.
        if (item && undoTarget(services, accessor, facade))
            facade->prepareUndoChangeProperty(item, key, editorTitle, mode, 0, services);
    }
    // Gathers the descriptions of all the cells into one array and registers them in a single
    // call, so that a change to several cells becomes one request to the facade. Three cells of
    // which one is null give two descriptions. An empty list still reaches the facade, with an
    // empty array.
    void prepareUndoChangeCompositeCells(const std::vector<CompositeElement*>& cells, const QString& key,
                                         const QString& editorTitle, int mode, AccessorServices* services) override
    {
        AccessorDoc* accessor = nullptr;
        UndoFacade* facade = nullptr;
        if (!undoTarget(services, accessor, facade))
            return;
        auto descs = fw::make<fw::Array>();
        for (CompositeElement* cell : cells)
            descs->addObjectsFromArray(*compositeCellUndoDescs(cell, key));
        facade->prepareUndoChangeProperties(descs, true, editorTitle, mode, 0, services);
    }
    // Answers an array and not a single description, so that a null cell can be an empty result
    // which the caller above adds without a test.
    fw::Ref<fw::Array> compositeCellUndoDescs(CompositeElement* cell, const QString& key) override
    {
        auto descs = fw::make<fw::Array>();
        if (cell) {
            auto desc = fw::make<CompositePropertiesDesc>();
            desc->initWithCompositeElement(cell, key);
            // The description is first turned into a reference to its base object, the form in
            // which it is wrapped as a Value.
            descs->addObject(fw::Value(fw::Ref<fw::Object>(desc)));
        }
        return descs;
    }
};

struct GapEditing final : IGapEditing {
    void addUndockedWarning(Gap* gap, AccessorServices*) override { planAddUndockedWarning(gap); }
    void removeUndockedWarning(Gap* gap, AccessorServices*) override { planRemoveUndockedWarning(gap); }
    std::optional<fw::Rect> undockedWarningRect(Gap* gap, AccessorServices*) override
    {
        return planUndockedWarningRect(gap);
    }
    // The transaction's own floor view comes first and the document's view is the fallback.
    // Without a transaction neither is looked up. A view that is null or not a GraphicsView is
    // left alone, as the cast then gives null.
    void invalidateModelBounds(fw::Rect bounds, AccessorServices* services) override
    {
        AccessorDoc* accessor = services ? services->transaction() : nullptr;
        fw::Object* view = accessor ? accessor->floorView : nullptr;
        if (!view && accessor && accessor->document)
            view = accessor->document->floorView();
        if (auto* graphicsView = dynamic_cast<GraphicsView*>(view))
            graphicsView->invalidateModelBounds(bounds);
    }
    // Call this at the start of a gap's drag, before its wall can change; prepareUndoMoveGap ends
    // the drag and clears what is stored here.
    void keepWallAtBeginMoveGap(Gap* gap, AccessorServices*) override
    {
        if (gap)
            UndoMoveUtils::storeWallUniqueAtBeginMoveGap(gap);
    }
    void prepareUndoMoveGap(Gap* gap, AccessorServices* services) override
    {
        if (!gap)
            return;
        AccessorDoc* accessor = nullptr;
        UndoFacade* facade = nullptr;
        if (undoTarget(services, accessor, facade))
            facade->prepareUndoMoveGap(gap, *accessor);
        // Stands outside the undo test on purpose of order: the wall is removed after the facade
        // had its chance to read it, and also when no step could be registered, so it does not
        // linger until the next drag. The key is missing when keepWallAtBeginMoveGap was not
        // called first.
        if (gap->properties()->containsKey("wallUniqueAtBeginMoveObject"))
            UndoMoveUtils::removeWallUniqueAtBeginMoveGap(gap);
    }
    void prepareUndoResize(XMLSelectable* item, AccessorServices* services) override { registerResize(item, services); }
};
}  // namespace

// The accessors from here on each return one shared provider, made at the first call; as the
// providers have no fields, sharing them between documents mixes nothing up.
IPlanEditUndo& applicationPlanEditUndo()
{
    static PlanEditUndo provider;
    return provider;
}

IFurnitureEditing& applicationFurnitureEditing()
{
    static FurnitureEditing provider;
    return provider;
}

IGapEditing& applicationGapEditing()
{
    static GapEditing provider;
    return provider;
}

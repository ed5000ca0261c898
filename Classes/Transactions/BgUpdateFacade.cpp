// The six updaters a background accessor's graph keeps: they commit the staged images and
// selection of the layer, sort its images, and bring the editor's canvas and inspector along.
#include "Classes/Transactions/UpdateGraphUpdaters.h"

#include "Classes/Model/Furniture.h"
#include "Classes/Transactions/AccessorBG.h"
#include "Classes/Transactions/IACBehaviour.h"
#include "Classes/Transactions/QueueContext.h"
#include "Classes/Transactions/UpdateGraphSeams.h"

#include "Platform/Core/Log.h"
#include "Platform/Core/Seam.h"

namespace {
// Null when AssertIsAccessorBG refuses the accessor or the cast fails, so callers must test the
// result. The two updaters that write to the data model come through here; the preview, cursor and
// fields updaters cast directly and do nothing for another kind of accessor.
AccessorBG* backgroundAccessor(AccessorDoc& accessor)
{
    return AssertIsAccessorBG(&accessor) ? dynamic_cast<AccessorBG*>(&accessor) : nullptr;
}

// Only logs; the calling updater carries on with its work afterwards. It fires for a selection of
// exactly one item that is Furniture: two selected pieces, an empty selection or a null
// newSelection stay silent.
void warnOfSingleFurniture(AccessorDoc& accessor, const char* function)
{
    if (accessor.newSelection && accessor.newSelection->count() == 1 &&
        dynamic_cast<Furniture*>(accessor.newSelection->firstObject().toObject()))
        fw::logf("%s - %@", function, "attempt to select furniture");
}

// Full runs only; a minor run does nothing.
class BgFullOnlyUpdater : public IMapUpdater {
public:
    void minorChange(AccessorDoc&, QueueContext*) override {}
};

class BgApplyItemsUpdater final : public BgFullOnlyUpdater {
public:
    QString trackingKey() const override { return QStringLiteral("apply bg items"); }
    bool wantsTracking() const override { return true; }
    void fullChange(AccessorDoc& accessor, QueueContext*) override
    {
        if (AccessorBG* bg = backgroundAccessor(accessor))
            ApplyItemsToDataModel_BG(*bg);
    }
};

class BgApplySelectionUpdater final : public BgFullOnlyUpdater {
public:
    QString trackingKey() const override { return QStringLiteral("apply bg selection"); }
    bool wantsTracking() const override { return true; }
    void fullChange(AccessorDoc& accessor, QueueContext*) override
    {
        static const char* const function = "-[BgApplySelectionUpdater fullChange:queueContext:]";
        warnOfSingleFurniture(accessor, function);
        AccessorBG* bg = backgroundAccessor(accessor);
        // The editor is touched only if ApplySelectionToDataModel_BG returns true; otherwise the
        // field editors and the remove state are left as they are.
        if (!bg || !ApplySelectionToDataModel_BG(*bg))
            return;
        // A missing container ends in the same logged exit as a container without a controller. By
        // then the selection has already been applied.
        IBgEditorController* controller = bg->bgContainer ? bg->bgContainer->bgEditorController() : nullptr;
        if (!controller) {
            fw::logf("%s - %@ == NULL", function, "backgroundEditorController");
            return;
        }
        bg->RebuildFieldEditors();
        controller->canRemoveSelectedItemsDidChange();
    }
};

class BgSortLevelUpdater final : public BgFullOnlyUpdater {
public:
    QString trackingKey() const override { return QStringLiteral("sort bg items"); }
    bool wantsTracking() const override { return true; }
    void fullChange(AccessorDoc& accessor, QueueContext*) override
    {
        // Works through the behaviour, so no cast to AccessorBG is needed; an accessor without a
        // behaviour is skipped.
        if (accessor.behaviour)
            accessor.behaviour->ResortItemsInFloor();
    }
};

// Derives from IMapUpdater directly instead of BgFullOnlyUpdater, because a minor run has to do
// the same work as a full one here.
class BgOptimalFloorViewSizeUpdater final : public IMapUpdater {
public:
    QString trackingKey() const override { return QStringLiteral("bg set optimal preview size"); }
    bool wantsTracking() const override { return true; }
    void fullChange(AccessorDoc& accessor, QueueContext*) override
    {
        auto* bg = dynamic_cast<AccessorBG*>(&accessor);
        if (bg && bg->preview)
            bg->preview->optimalRectDidChange(accessor);
    }
    // A drag step resizes the canvas too.
    void minorChange(AccessorDoc& accessor, QueueContext* queueContext) override { fullChange(accessor, queueContext); }
};

class BgCursorUpdater final : public BgFullOnlyUpdater {
public:
    QString trackingKey() const override { return QStringLiteral("update bg cursor"); }
    // The one updater of the six that declines tracking.
    bool wantsTracking() const override { return false; }
    void fullChange(AccessorDoc& accessor, QueueContext*) override
    {
        auto* bg = dynamic_cast<AccessorBG*>(&accessor);
        if (bg && bg->preview)
            bg->preview->updateBgCursor(accessor);
    }
};

class BgFieldsViewUpdater final : public BgFullOnlyUpdater {
public:
    QString trackingKey() const override { return QStringLiteral("update bg fields views"); }
    bool wantsTracking() const override { return true; }
    void fullChange(AccessorDoc& accessor, QueueContext* queueContext) override
    {
        warnOfSingleFurniture(accessor, "-[BgFieldsViewUpdater fullChange:queueContext:]");
        auto* bg = dynamic_cast<AccessorBG*>(&accessor);
        IBgEditorController* controller = bg && bg->bgContainer ? bg->bgContainer->bgEditorController() : nullptr;
        // A null queue context counts as a request to rebuild; with a context, its
        // rebuildFieldEditors flag decides. So a null context updates the view, a context with the
        // flag false does not, and without a controller nothing happens in either case.
        if (controller && (!queueContext || queueContext->rebuildFieldEditors))
            controller->updateBgFieldsView(accessor);
    }
};
}  // namespace

// Process-wide and never released, like the document's updaters.
IMapUpdater* BgUpdateFacade::applyItemsUpdater()
{
    // Created on the first call and handed out again on each later one, so callers share one
    // instance and must not delete it. Sharing it between accessors works because the updater
    // classes here add no fields: what they need arrives as arguments.
    static IMapUpdater* u = new BgApplyItemsUpdater;
    return u;
}

IMapUpdater* BgUpdateFacade::applySelectionUpdater()
{
    static IMapUpdater* u = new BgApplySelectionUpdater;
    return u;
}

IMapUpdater* BgUpdateFacade::sortLevelUpdater()
{
    static IMapUpdater* u = new BgSortLevelUpdater;
    return u;
}

IMapUpdater* BgUpdateFacade::optimalFloorViewSizeUpdater()
{
    static IMapUpdater* u = new BgOptimalFloorViewSizeUpdater;
    return u;
}

IMapUpdater* BgUpdateFacade::fieldsViewUpdater()
{
    static IMapUpdater* u = new BgFieldsViewUpdater;
    return u;
}

IMapUpdater* BgUpdateFacade::cursorUpdater()
{
    static IMapUpdater* u = new BgCursorUpdater;
    return u;
}

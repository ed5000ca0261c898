#pragma once
// The updater objects of the graph whose work is done through the updater seams
// (UpdateGraphSeams.h), the background editor's updaters, and the conversion of a document
// map into a background one.

#include "Classes/Transactions/IMapUpdater.h"
#include "Classes/Transactions/UpdateMap.h"

class GraphUpdater : public IMapUpdater {
public:
    // Does the update; answers whether a minor run did all there was to do.
    using Work = bool (*)(AccessorDoc& accessor, QueueContext* queueContext, bool full);

    // A minor run calls the work only when `minorWorks`; when it did not do everything, the
    // pending flag (if any) has the next full run of any accessor catch up.
    GraphUpdater(const char* key, Work work, bool minorWorks = false, bool PendingMinorChanges::*pending = nullptr)
        : key_(QString::fromLatin1(key)), work_(work), minorWorks_(minorWorks), pending_(pending) {}

    QString trackingKey() const override { return key_; }
    bool wantsTracking() const override { return true; }
    void fullChange(AccessorDoc& accessor, QueueContext* queueContext) override { work_(accessor, queueContext, true); }
    void minorChange(AccessorDoc& accessor, QueueContext* queueContext) override;

private:
    QString key_;
    Work work_;
    bool minorWorks_;
    bool PendingMinorChanges::*pending_;
};

// The one instance of every background-editor updater, made on first use.
class BgUpdateFacade {
public:
    static IMapUpdater* applyItemsUpdater();
    static IMapUpdater* applySelectionUpdater();
    static IMapUpdater* sortLevelUpdater();
    static IMapUpdater* optimalFloorViewSizeUpdater();
    static IMapUpdater* fieldsViewUpdater();
    static IMapUpdater* cursorUpdater();
};

// Replaces every node's document updater by its background counterpart, or by none for the
// model updaters; triggers, edges, modes and the run order stay.
void ConvertUpdaterBG(UpdateMap& map);

#pragma once
// The updaters that carry an action's staged items, selection and drawing order into the model
// and the views at the end of the update graph.

#include "Classes/Transactions/IMapUpdater.h"

class ApplyItemsUpdater : public IMapUpdater {
public:
    QString trackingKey() const override { return QStringLiteral("apply items"); }
    bool wantsTracking() const override { return true; }
    void fullChange(AccessorDoc& accessor, QueueContext* queueContext) override;
    void minorChange(AccessorDoc&, QueueContext*) override {}
};

class ApplySelectionUpdater : public IMapUpdater {
public:
    QString trackingKey() const override { return QStringLiteral("apply selection"); }
    bool wantsTracking() const override { return true; }
    void fullChange(AccessorDoc& accessor, QueueContext* queueContext) override;
    void minorChange(AccessorDoc&, QueueContext*) override {}
};

class SortLevelUpdater : public IMapUpdater {
public:
    QString trackingKey() const override { return QStringLiteral("resort fv items"); }
    bool wantsTracking() const override { return true; }
    void fullChange(AccessorDoc& accessor, QueueContext* queueContext) override;
    void minorChange(AccessorDoc& accessor, QueueContext* queueContext) override;
};

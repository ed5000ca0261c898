#pragma once
// The protocol of every updater of the update graph.

#include <QtCore/QString>

class AccessorDoc;
struct QueueContext;

class IMapUpdater {
public:
    virtual ~IMapUpdater() = default;
    virtual QString trackingKey() const = 0;
    virtual bool wantsTracking() const = 0;
    virtual void fullChange(AccessorDoc& accessor, QueueContext* queueContext) = 0;
    virtual void minorChange(AccessorDoc& accessor, QueueContext* queueContext) = 0;
};

#pragma once
// Nodes of the update graph: updater nodes and named triggers.

#include <QtCore/QString>
#include <vector>

class AccessorDoc;
class IMapUpdater;
struct QueueContext;

class Update {
public:
    enum State : int { Clean = 0, Invalidated = 1, Executed = 2 };

    Update(const QString& nodeName, IMapUpdater* updater, bool minorCapable)
        : nodeName(nodeName), updater(updater), minorCapable(minorCapable) {}
    virtual ~Update() = default;
    Update(const Update&) = delete;
    Update& operator=(const Update&) = delete;

    virtual QString GetKey() const;

    void Invalidate() { state = Invalidated; }
    bool IsInvalidated() const { return state == Invalidated; }
    // Marks this node and, recursively, everything it invalidates.
    void Propagate();
    void Execute(AccessorDoc& accessor, QueueContext* queueContext, bool full);

    QString nodeName;  // the node's name in the graph (used when it has no updater)
    int state = Clean;
    IMapUpdater* updater;  // not owned: updaters are process-wide single instances
    bool minorCapable;
    std::vector<Update*> dependents;
};

class Trigger : public Update {
public:
    explicit Trigger(const QString& name) : Update(name, nullptr, false), name(name) {}
    QString GetKey() const override { return name; }
    QString name;
};

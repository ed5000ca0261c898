#pragma once

// The owner of an undo level (a sheet with its own steps), told on the main thread whenever the
// level gains, undoes or redoes a step.
class IUndoLevelOwner {
public:
    virtual ~IUndoLevelOwner() = default;
    virtual void undoCommandCountChanged() = 0;
};

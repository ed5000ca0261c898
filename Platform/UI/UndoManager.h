#pragma once
// Undo and redo stacks of grouped actions. Registrations made while undoing land on the
// redo stack, those made while redoing on the undo stack; registrations made while one
// event is handled form one step (grouping by event), and explicit groups nest.

#include "Platform/Core/Object.h"
#include "Platform/Core/Value.h"

#include <QtCore/QString>
#include <functional>
#include <memory>
#include <vector>

namespace fw {

extern const QString UndoManagerCheckpointNotification;
extern const QString UndoManagerWillUndoChangeNotification;
extern const QString UndoManagerWillRedoChangeNotification;
extern const QString UndoManagerDidUndoChangeNotification;
extern const QString UndoManagerDidRedoChangeNotification;
extern const QString UndoManagerDidOpenUndoGroupNotification;
extern const QString UndoManagerWillCloseUndoGroupNotification;
extern const QString UndoManagerDidCloseUndoGroupNotification;
// In the did-close notification's user info: true when the group held no action and was dropped
// (a top-level group then became no step).
extern const QString UndoManagerGroupWasEmptyKey;

class UndoManager : public Object {
    FW_OBJECT(UndoManager, Object)
public:
    using Block = std::function<void()>;

    UndoManager();
    ~UndoManager() override;
    static Ref<UndoManager> undoManager() { return make<UndoManager>(); }

    // The target is not retained (an action whose target died is skipped and logged);
    // the object is retained until the manager drops the action.
    void registerUndoWithTarget(Object* target, Selector selector, const Value& object);
    // A closure action; the target only keys removeAllActionsWithTarget.
    void registerUndoWithTarget(const void* target, Block block);

    void beginUndoGrouping();
    void endUndoGrouping();
    int groupingLevel() const { return int(open_.size()); }
    bool groupsByEvent() const { return groupsByEvent_; }
    void setGroupsByEvent(bool on) { groupsByEvent_ = on; }
    // Closes the group opened for the current event; the application calls this at the end
    // of every event.
    void endEventGroup();

    // Oldest steps are dropped beyond this many; 0 means no limit.
    qint64 levelsOfUndo() const { return levels_; }
    void setLevelsOfUndo(qint64 levels);

    void disableUndoRegistration() { ++disabled_; }
    void enableUndoRegistration();
    bool isUndoRegistrationEnabled() const { return disabled_ == 0; }

    bool canUndo() const;
    bool canRedo() const;
    bool isUndoing() const { return state_ == State::Undoing; }
    bool isRedoing() const { return state_ == State::Redoing; }
    // Closes the event's group first when it is the only one open.
    void undo();
    void redo();
    void undoNestedGroup();

    // Names the step being built (while undoing: the redo step being built).
    void setActionName(const QString& name);
    QString undoActionName() const;
    QString redoActionName() const;
    QString undoMenuItemTitle() const { return undoMenuTitleForUndoActionName(undoActionName()); }
    QString redoMenuItemTitle() const { return redoMenuTitleForUndoActionName(redoActionName()); }
    virtual QString undoMenuTitleForUndoActionName(const QString& name) const;
    virtual QString redoMenuTitleForUndoActionName(const QString& name) const;

    void removeAllActions();
    void removeAllActionsWithTarget(const void* target);

    // Steps on each stack (an open group with actions counts as a step to undo).
    int undoCount() const;
    int redoCount() const { return int(redo_.size()); }

    struct Group;

private:
    enum class State { Normal, Undoing, Redoing };
    struct Action;
    void _register(Action&& action);
    bool _ensureOpenGroup(const char* caller);
    void _pushClosed(std::unique_ptr<Group> g);
    void _perform(Group& g);
    void _undoOrRedo(bool undo);
    void _trim(std::vector<std::unique_ptr<Group>>& stack);
    void _post(const QString& name);

    std::vector<std::unique_ptr<Group>> undo_;
    std::vector<std::unique_ptr<Group>> redo_;
    std::vector<std::unique_ptr<Group>> open_;  // innermost last
    State state_ = State::Normal;
    bool groupsByEvent_ = true;
    bool eventGroupOpen_ = false;
    int disabled_ = 0;
    qint64 levels_ = 0;
};

}  // namespace fw

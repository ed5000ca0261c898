/*
 * Records undo actions in nested groups and plays them back in reverse, moving whole steps between
 * an undo and a redo stack. A registration goes into the innermost open group, which is opened on
 * demand when grouping by event is on. Closing the outermost group pushes it as one step, and
 * state_ decides which stack receives it. Undo and redo share one routine that pops a step, opens
 * a new group, runs the step's actions and closes the group, so whatever those actions register
 * becomes the opposite step.
 */
#include "Platform/UI/UndoManager.h"

#include "Platform/Core/Bundle.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/NotificationCenter.h"
#include "Platform/UI/Application.h"

namespace fw {

const QString UndoManagerCheckpointNotification = QStringLiteral("UndoManagerCheckpointNotification");
const QString UndoManagerWillUndoChangeNotification = QStringLiteral("UndoManagerWillUndoChangeNotification");
const QString UndoManagerWillRedoChangeNotification = QStringLiteral("UndoManagerWillRedoChangeNotification");
const QString UndoManagerDidUndoChangeNotification = QStringLiteral("UndoManagerDidUndoChangeNotification");
const QString UndoManagerDidRedoChangeNotification = QStringLiteral("UndoManagerDidRedoChangeNotification");
const QString UndoManagerDidOpenUndoGroupNotification = QStringLiteral("UndoManagerDidOpenUndoGroupNotification");
const QString UndoManagerWillCloseUndoGroupNotification = QStringLiteral("UndoManagerWillCloseUndoGroupNotification");
const QString UndoManagerDidCloseUndoGroupNotification = QStringLiteral("UndoManagerDidCloseUndoGroupNotification");
const QString UndoManagerGroupWasEmptyKey = QStringLiteral("UndoManagerGroupWasEmptyKey");

// Holds a nested group, a closure or a selector call, tested in that order by _perform. targetKey
// is the bare address of the target, used just for comparison in removeTarget and not
// dereferenced, so it may outlive the object.
struct UndoManager::Action {
    WeakRef<Object> target;
    const void* targetKey = nullptr;
    Selector selector;
    Value object;
    Block block;
    std::unique_ptr<Group> group;  // a nested group instead of an action
};

struct UndoManager::Group {
    std::vector<Action> items;
    QString actionName;
    // Set even when the given name is an empty string, so that an action which names the opposite
    // step this way is not overruled by the old step's name.
    bool named = false;
    // Looks through nested groups: a group whose items are all empty groups is empty itself and
    // never becomes a step.
    bool isEmpty() const
    {
        for (const auto& a : items)
            if (!a.group || !a.group->isEmpty())
                return false;
        return true;
    }
    void removeTarget(const void* key)
    {
        // Nested groups are pruned first and then dropped if nothing is left in them, so no hollow
        // items stay behind.
        std::erase_if(items, [&](Action& a) {
            if (a.group) {
                a.group->removeTarget(key);
                return a.group->isEmpty();
            }
            return a.targetKey == key;
        });
    }
};

FW_DEFINE_CLASS(UndoManager, Object, fw::NotArchivable)

UndoManager::UndoManager() = default;
// Defaulted here, where Group is a complete type, because the unique_ptr members need its full
// definition to delete it.
UndoManager::~UndoManager() = default;

void UndoManager::_post(const QString& name)
{
    NotificationCenter::defaultCenter().postNotification(name, this);
}

// Returns true when open_ has a group to register into. With grouping by event it opens one
// itself; otherwise the caller must have called beginUndoGrouping, and the registration is logged
// and dropped.
bool UndoManager::_ensureOpenGroup(const char* caller)
{
    if (!open_.empty())
        return true;
    if (!groupsByEvent_) {
        logf("%s - %@", caller, QStringLiteral("no open undo group"));
        return false;
    }
    beginUndoGrouping();
    eventGroupOpen_ = true;
    // The callback runs later, when the manager may already be gone, so it holds a weak reference
    // and does nothing if the lock fails.
    WeakRef<UndoManager> weak(this);
    Application::performAtEndOfEvent(this, [weak] {
        if (auto um = weak.lock())
            um->endEventGroup();
    });
    return true;
}

void UndoManager::_register(Action&& action)
{
    if (!isUndoRegistrationEnabled())
        return;
    // Comes before the redo stack is cleared, so a registration that is refused leaves the redo
    // steps in place.
    if (!_ensureOpenGroup("-[UndoManager registerUndoWithTarget]"))
        return;
    // A new user action makes the undone steps unreachable.
    if (state_ == State::Normal)
        redo_.clear();
    open_.back()->items.push_back(std::move(action));
}

void UndoManager::registerUndoWithTarget(Object* target, Selector selector, const Value& object)
{
    if (!target) {
        logf("%s - %@ == NULL", "-[UndoManager registerUndoWithTarget:selector:object:]", QStringLiteral("target"));
        return;
    }
    Action a;
    a.target = WeakRef<Object>(target);
    a.targetKey = target;
    a.selector = selector;
    a.object = object;
    _register(std::move(a));
}

void UndoManager::registerUndoWithTarget(const void* target, Block block)
{
    if (!block)
        return;
    Action a;
    a.targetKey = target;
    a.block = std::move(block);
    _register(std::move(a));
}

void UndoManager::beginUndoGrouping()
{
    // The checkpoint is posted for an outermost group before it is opened, so observers still see
    // a grouping level of 0.
    if (open_.empty())
        _post(UndoManagerCheckpointNotification);
    open_.push_back(std::make_unique<Group>());
    _post(UndoManagerDidOpenUndoGroupNotification);
}

void UndoManager::endUndoGrouping()
{
    if (open_.empty()) {
        logf("%s - %@", "-[UndoManager endUndoGrouping]", QStringLiteral("no open undo group"));
        return;
    }
    _post(UndoManagerWillCloseUndoGroupNotification);
    std::unique_ptr<Group> g = std::move(open_.back());
    open_.pop_back();
    // Taken before the group is moved away, because the notification at the end still needs the
    // answer.
    const bool empty = g->isEmpty();
    if (open_.empty()) {
        // Cleared whenever the outermost group closes, by whichever caller, so a later
        // endEventGroup for the same event finds nothing to do.
        eventGroupOpen_ = false;
        _pushClosed(std::move(g));
    } else if (!g->isEmpty()) {
        Action nested;
        nested.group = std::move(g);
        open_.back()->items.push_back(std::move(nested));
    }
    NotificationCenter::defaultCenter().postNotification(
        UndoManagerDidCloseUndoGroupNotification, this, Dictionary::create({{UndoManagerGroupWasEmptyKey, Value(empty)}}));
}

void UndoManager::endEventGroup()
{
    if (!eventGroupOpen_)
        return;
    // Explicit groups are still open inside the event's group. Closing one here would end the
    // wrong group, so the event's group also stays open; with three groups open the log reports 2.
    if (open_.size() > 1) {
        logf("%s - %@ : %i", "-[UndoManager endEventGroup]", QStringLiteral("undo groups left open at the end of the event"),
             int(open_.size()) - 1);
        return;
    }
    endUndoGrouping();
}

void UndoManager::_pushClosed(std::unique_ptr<Group> g)
{
    if (g->isEmpty())
        return;
    // Reads state_, so a group must be closed before the state returns to Normal. Steps closed in
    // the Normal and Redoing states both go to the undo stack.
    auto& stack = state_ == State::Undoing ? redo_ : undo_;
    stack.push_back(std::move(g));
    _trim(stack);
}

void UndoManager::_trim(std::vector<std::unique_ptr<Group>>& stack)
{
    // The oldest steps are at the front. With a limit of 3 and 5 steps on the stack, the first 2
    // are erased.
    if (levels_ > 0 && qint64(stack.size()) > levels_)
        stack.erase(stack.begin(), stack.begin() + (qint64(stack.size()) - levels_));
}

void UndoManager::setLevelsOfUndo(qint64 levels)
{
    // A negative limit becomes 0, which means no limit. Both stacks are cut at once, so lowering
    // the limit discards steps immediately.
    levels_ = std::max<qint64>(0, levels);
    _trim(undo_);
    _trim(redo_);
}

void UndoManager::enableUndoRegistration()
{
    // Disable and enable calls nest through a counter; an extra enable is logged and must not take
    // the counter below 0.
    if (disabled_ == 0) {
        logf("%s - %@", "-[UndoManager enableUndoRegistration]", QStringLiteral("registration is not disabled"));
        return;
    }
    --disabled_;
}

bool UndoManager::canUndo() const
{
    if (!undo_.empty())
        return true;
    return open_.size() == 1 && !open_.front()->isEmpty();
}

bool UndoManager::canRedo() const
{
    return !redo_.empty() && state_ == State::Normal;
}

int UndoManager::undoCount() const
{
    int n = int(undo_.size());
    // The open groups count as one step however deeply they nest: 2 closed steps and an open
    // outermost group with actions give 3.
    if (!open_.empty() && !open_.front()->isEmpty())
        ++n;
    return n;
}

// New registrations made by the actions go to open_, not to g, so the list is not changed while it
// is walked.
void UndoManager::_perform(Group& g)
{
    // Newest first, so that a step is taken back in the reverse order it was made.
    for (auto it = g.items.rbegin(); it != g.items.rend(); ++it) {
        if (it->group) {
            _perform(*it->group);
        } else if (it->block) {
            it->block();
        } else if (auto target = it->target.lock()) {
            target->performSelector(it->selector, it->object);
        } else {
            logf("%s - %@ : %@", "-[UndoManager undo]", QStringLiteral("target of the action is gone"), it->selector.name());
        }
    }
}

void UndoManager::_undoOrRedo(bool undo)
{
    const char* caller = undo ? "-[UndoManager undo]" : "-[UndoManager redo]";
    // An action that calls undo or redo while a step is running is refused, since the running step
    // still relies on state_ and on the open group.
    if (state_ != State::Normal) {
        logf("%s - %@", caller, QStringLiteral("called while undoing or redoing"));
        return;
    }
    if (!open_.empty()) {
        if (open_.size() > 1 || !eventGroupOpen_) {
            logf("%s - %@ : %i", caller, QStringLiteral("undo groups are open"), int(open_.size()));
            return;
        }
        // Just the event's group is open here. Closing it turns the changes made so far in this
        // event into the newest step, which is then the one undone.
        endUndoGrouping();
    }
    auto& from = undo ? undo_ : redo_;
    if (from.empty())
        return;
    // The step stays alive while it runs: its actions may release their own targets' owners.
    std::unique_ptr<Group> step = std::move(from.back());
    from.pop_back();
    _post(undo ? UndoManagerWillUndoChangeNotification : UndoManagerWillRedoChangeNotification);
    // Must be set before any action runs: _register keeps the redo stack only outside the Normal
    // state, and _pushClosed picks the stack from it.
    state_ = undo ? State::Undoing : State::Redoing;
    beginUndoGrouping();
    _perform(*step);
    // An action may have called removeAllActions, which closes all groups, so there may be no
    // opposite step left to name.
    if (!open_.empty()) {
        // The opposite step keeps the name unless an action named it while it ran.
        Group& opposite = *open_.front();
        if (!opposite.named) {
            opposite.actionName = step->actionName;
            opposite.named = step->named;
        }
        // Closing while undoing lands on the redo stack, while redoing on the undo stack.
        while (!open_.empty())
            endUndoGrouping();
    }
    state_ = State::Normal;
    step.reset();
    _post(undo ? UndoManagerDidUndoChangeNotification : UndoManagerDidRedoChangeNotification);
}

void UndoManager::undo()
{
    _undoOrRedo(true);
}

void UndoManager::redo()
{
    _undoOrRedo(false);
}

void UndoManager::undoNestedGroup()
{
    // With no group open, or just the event's own, this is a plain undo. With an explicit group
    // open it only logs.
    if (open_.empty() || (open_.size() == 1 && eventGroupOpen_)) {
        undo();
        return;
    }
    logf("%s - %@ : %i", "-[UndoManager undoNestedGroup]", QStringLiteral("undo groups are open"), int(open_.size()));
}

void UndoManager::setActionName(const QString& name)
{
    if (!isUndoRegistrationEnabled())
        return;
    Group* g = nullptr;
    // The name goes to the outermost group, because that is the one that becomes a step. Without
    // an open group or grouping by event, the newest closed undo step is renamed instead.
    if (!open_.empty()) {
        g = open_.front().get();
    } else if (state_ == State::Normal && groupsByEvent_) {
        // Named before its first registration: the event's group is opened for it.
        _ensureOpenGroup("-[UndoManager setActionName:]");
        g = open_.front().get();
    } else if (!undo_.empty()) {
        g = undo_.back().get();
    }
    if (!g)
        return;
    g->actionName = name;
    g->named = true;
}

QString UndoManager::undoActionName() const
{
    // The open group is the next step to undo once it has actions; an empty one is passed over in
    // favour of the last closed step.
    if (open_.size() == 1 && state_ == State::Normal && !open_.front()->isEmpty())
        return open_.front()->actionName;
    return undo_.empty() ? QString() : undo_.back()->actionName;
}

QString UndoManager::redoActionName() const
{
    return redo_.empty() ? QString() : redo_.back()->actionName;
}

QString UndoManager::undoMenuTitleForUndoActionName(const QString& name) const
{
    const QString undo = Bundle::mainBundle().localizedString(QStringLiteral("Undo"), QStringLiteral("Undo"));
    // With the localized word "Undo", the name "Typing" gives "Undo Typing" and an empty name
    // gives just "Undo".
    return name.isEmpty() ? undo : undo + QLatin1Char(' ') + name;
}

QString UndoManager::redoMenuTitleForUndoActionName(const QString& name) const
{
    const QString redo = Bundle::mainBundle().localizedString(QStringLiteral("Redo"), QStringLiteral("Redo"));
    return name.isEmpty() ? redo : redo + QLatin1Char(' ') + name;
}

void UndoManager::removeAllActions()
{
    undo_.clear();
    redo_.clear();
    open_.clear();
    eventGroupOpen_ = false;
}

void UndoManager::removeAllActionsWithTarget(const void* target)
{
    for (auto* stack : {&undo_, &redo_}) {
        for (auto& g : *stack)
            g->removeTarget(target);
        std::erase_if(*stack, [](const std::unique_ptr<Group>& g) { return g->isEmpty(); });
    }
    // Open groups stay open even if this empties them, since each still awaits its closing call;
    // closing then drops the empty ones.
    for (auto& g : open_)
        g->removeTarget(target);
}

}  // namespace fw

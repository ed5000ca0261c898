/*
 * Records undoable steps and decides which undo manager receives them. Commands go through
 * _registerRetainedCommand to the manager on top of the level stack, or to the document's manager
 * while the stack is empty. Property changes take a longer way: the IUndoCommands seam makes the
 * command, and its recorded values wait in _pending until the manager's outermost group closes,
 * when a command that changed nothing is removed again. incrementUndoLevel and decrementUndoLevel
 * must be paired, since steps registered between them stay in that level's own manager.
 */
#include "Classes/Transactions/UndoFacade.h"

#include "Classes/Transactions/AccessorDoc.h"
#include "Classes/Transactions/UndoBgCommands.h"
#include "Classes/Transactions/PropertiesDesc.h"
#include "Classes/Transactions/UndoChangeProperties.h"
#include "Classes/Transactions/UndoFloorCommands.h"
#include "Classes/Transactions/UndoMaterialCommands.h"
#include "Classes/Transactions/UndoAutoCorrectCommands.h"
#include "Classes/Transactions/UndoPasteCommands.h"
#include "Classes/Transactions/UndoSCCommands.h"
#include "Classes/Transactions/UndoSeams.h"

#include "Classes/Model/AccessorServices.h"
#include "Classes/Model/Selectable.h"
#include "Classes/Model/SelectableProtocols.h"
#include "Platform/Core/Bundle.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/NotificationCenter.h"
#include "Platform/UI/UndoManager.h"

FW_DEFINE_CLASS(UndoManagerStackElement, fw::Object, fw::NotArchivable)

namespace {
// The accessor's own transaction comes first, and the current accessor is the fallback for a null
// accessor or one without a transaction. The result can still be null, so callers have to check
// it.
AccessorDoc* transactionOf(AccessorServices* accessor)
{
    AccessorDoc* a = accessor ? accessor->transaction() : nullptr;
    return a ? a : GetCurrentAccessor();
}
AccessorDoc* transactionOfWrapped(const fw::Value& wrapped) { return transactionOf(AccessorServices::unwrap(wrapped)); }
}  // namespace

// The building, floors and walls register their steps by these names.
static void setupUndoFacade(fw::Class& c)
{
    // The indexes used with a.at follow the parts of the name: 0 is the changed object, 1 the key,
    // 2 the title, 3 the mode, 4 the class, 5 the wrapped accessor. A part inserted in the middle
    // would shift those after it.
    c.addMethod("prepareUndoChangeProperty:key:editorTitle:mode:desiredACClass:accessor:",
                [](fw::Object* o, const fw::Arguments& a) {
                    auto* facade = static_cast<UndoFacade*>(o);
                    AccessorDoc* accessor = transactionOfWrapped(a.at(5));
                    fw::Object* target = a.at(0).toObject();
                    if (!accessor || !target)
                        return fw::Value();
                    // An object that is not IUndoChangeable yields an empty array, and
                    // prepareUndoChangeProperties registers nothing for that.
                    auto* undoable = dynamic_cast<IUndoChangeable*>(target);
                    const fw::Ref<fw::Array> descs =
                        undoable ? undoable->undoPropertiesDescsForKey(a.at(1).toString(), accessor->services.get())
                                 : fw::make<fw::Array>();
                    facade->prepareUndoChangeProperties(descs, true, a.at(2).toString(), int(a.at(3).toInt()),
                                                        int(a.at(4).toInt()), accessor->services.get());
                    return fw::Value();
                });
    // Only the accessor is checked here, because the method takes it by reference. A null floor is
    // left to prepareUndoCreateFloor, which logs it and returns.
    c.addMethod("prepareUndoCreateFloor:accessor:", [](fw::Object* o, const fw::Arguments& a) {
        if (AccessorDoc* accessor = transactionOfWrapped(a.at(1)))
            static_cast<UndoFacade*>(o)->prepareUndoCreateFloor(a.at(0).toObject(), *accessor);
        return fw::Value();
    });
    c.addMethod("prepareUndoDeleteFloor:accessor:", [](fw::Object* o, const fw::Arguments& a) {
        if (AccessorDoc* accessor = transactionOfWrapped(a.at(1)))
            static_cast<UndoFacade*>(o)->prepareUndoDeleteFloor(a.at(0).toObject(), *accessor);
        return fw::Value();
    });
}
FW_DEFINE_CLASS_WITH(UndoFacade, fw::Object, fw::NotArchivable, setupUndoFacade)

namespace {
// Stands in while no real factory is installed in the seam. It returns an empty reference, which
// makes prepareUndoChangeProperties_actionName leave without registering a step.
struct AbsentUndoCommands final : IUndoCommands {
    // (the property-change command of this layer is installed at start-up)
    fw::Ref<fw::Object> makeChangePropertiesCommand(UndoFacade*, const QString&, AccessorServices*,
                                                    const fw::Ref<fw::Array>&, bool, int, int) override
    {
        fw::logMissing("-[UndoChangeProperties initWithName:accessor:descs:updateCopies:mode:desiredACClass:]");
        return {};
    }
};
}  // namespace

IUndoCommands& IUndoCommands::absent()
{
    static AbsentUndoCommands a;
    return a;
}
FW_SEAM_NAME(IUndoCommands);

// ---------------------------------------------------------------------------

UndoManagerStackElement* UndoManagerStackElement::init()
{
    // Plain init only logs and sets neither a target nor a manager. An element is made usable by
    // initWithUndoTarget.
    fw::logf("%s - invalid initializer! ('%@')", "-[UndoManagerStackElement init]", className());
    return this;
}

// Gives the level a new undo manager of its own, which keeps its steps apart from those of the
// document and of the levels below. A target that is not an IUndoLevelOwner is accepted; its owner
// stays null and nobody is told about changes.
UndoManagerStackElement* UndoManagerStackElement::initWithUndoTarget(fw::Object* target)
{
    _undoTarget = target;
    _levelOwner = dynamic_cast<IUndoLevelOwner*>(target);
    _undoManager = fw::make<fw::UndoManager>();
    return this;
}

// Undo and redo run inside the manager without passing through the facade, so the owner learns of
// them from these notifications. New steps are reported separately, by _registerRetainedCommand.
void UndoManagerStackElement::setupStackElement()
{
    fw::Object* target = _undoTarget;
    IUndoLevelOwner* owner = _levelOwner;
    if (!target || !owner)
        return;
    // The closure keeps a bare pointer to the owner, so shutdownStackElement has to run before the
    // target is destroyed.
    auto tell = [owner](const fw::Notification&) { owner->undoCommandCountChanged(); };
    auto& center = fw::NotificationCenter::defaultCenter();
    center.addObserver(target, fw::UndoManagerDidUndoChangeNotification, _undoManager.get(), tell);
    center.addObserver(target, fw::UndoManagerDidRedoChangeNotification, _undoManager.get(), tell);
}

void UndoManagerStackElement::shutdownStackElement()
{
    // Only the two observations made above: the target may observe other things.
    if (!_undoTarget)
        return;
    auto& center = fw::NotificationCenter::defaultCenter();
    center.removeObserver(_undoTarget, fw::UndoManagerDidUndoChangeNotification, _undoManager.get());
    center.removeObserver(_undoTarget, fw::UndoManagerDidRedoChangeNotification, _undoManager.get());
}

// ---------------------------------------------------------------------------

UndoFacade* UndoFacade::init()
{
    fw::logf("%s - invalid initializer! ('%@')", "-[UndoFacade init]", className());
    return this;
}

// The closure made in _observeGroupClose captures this facade. If it stayed registered, a group
// closing later would call into a destroyed object.
UndoFacade::~UndoFacade() { fw::NotificationCenter::defaultCenter().removeObserver(this); }

// A null manager is accepted: nothing is observed then, and steps are dropped until a level is
// pushed. The reserve only sets aside memory for two levels, it does not limit the depth.
UndoFacade* UndoFacade::initWithUndoManager(fw::UndoManager* documentUndoManager)
{
    _documentUndoManager = fw::Ref<fw::UndoManager>(documentUndoManager);
    _undoManagerStack.reserve(2);
    _observeGroupClose(documentUndoManager);
    return this;
}

// Called once for the document's manager and once for each pushed level, so that unchanged steps
// are weeded out in whichever manager holds them.
void UndoFacade::_observeGroupClose(fw::UndoManager* undoManager)
{
    if (!undoManager)
        return;
    fw::NotificationCenter::defaultCenter().addObserver(
        this, fw::UndoManagerWillCloseUndoGroupNotification, undoManager, [this](const fw::Notification& n) {
            // If the sender is not an UndoManager the cast gives null, which _undoGroupWillClose
            // ignores.
            _undoGroupWillClose(dynamic_cast<fw::UndoManager*>(n.object));
        });
}

// Remembers which values a command was recorded with, so they can be compared once the edit is
// over. The manager is noted through currentUndoManager, so no level may be pushed or popped
// between registering the command and calling this. All references are weak: watching keeps
// neither the command nor the edited objects alive.
void UndoFacade::_watchForChange(const fw::Ref<fw::Object>& command, const fw::Ref<fw::Array>& descs,
                                 AccessorDoc& accessor)
{
    PendingChange pending;
    pending.undoManager = fw::WeakRef<fw::UndoManager>(currentUndoManager());
    pending.command = fw::WeakRef<fw::Object>(command.get());
    for (const fw::Value& v : *descs) {
        auto* desc = v.as<ValuePropertiesDesc>();
        fw::Object* object = desc ? desc->undoChangeable(accessor) : nullptr;
        // Leaving here discards the entry as a whole. One description without a reachable object
        // is enough to leave the command unwatched, even if the others could be compared.
        if (!object)
            return;  // what cannot be compared stays
        // Stores the value held by the description, not the object's live value. The live one is
        // read under the same key path when the group closes.
        pending.values.emplace_back(fw::WeakRef<fw::Object>(object), desc->keyPath(), desc->value());
    }
    _pending.push_back(std::move(pending));
}

// Judges the watched commands of one manager at the end of an edit and removes those that had no
// effect.
void UndoFacade::_undoGroupWillClose(fw::UndoManager* undoManager)
{
    // The notification comes before the group closes, so the level still counts that group. An
    // inner group closing at level 2 is passed over, as more changes may follow; the outermost one
    // closes at level 1 and starts the comparison.
    if (!undoManager || undoManager->groupingLevel() != 1)
        return;
    std::vector<PendingChange> still;
    for (PendingChange& p : _pending) {
        const fw::Ref<fw::UndoManager> um = p.undoManager.lock();
        // Entries of another living manager are kept for its own closing group. Entries whose
        // manager no longer exists, such as that of a popped level, are dropped here.
        if (um.get() != undoManager) {
            if (um)
                still.push_back(std::move(p));
            continue;
        }
        bool changed = false;
        for (const auto& [object, keyPath, value] : p.values) {
            const fw::Ref<fw::Object> o = object.lock();
            // One difference settles it. If "delta" was recorded as 5 and now reads 5, the next
            // value is checked; if it reads 7, the command stays. An object that no longer exists
            // counts as changed, because nothing proves the opposite.
            if (!o || !(o->valueForKeyPath(keyPath) == value)) {
                changed = true;
                break;
            }
        }
        // Each command was registered as its own target, so removing by target takes away just
        // this step. The user is then not offered an undo that would do nothing. Changed or not,
        // the entry is finished and does not return to the list.
        if (!changed)
            if (const fw::Ref<fw::Object> command = p.command.lock())
                undoManager->removeAllActionsWithTarget(command.get());
    }
    _pending = std::move(still);
}

// Top of the stack first, then the document's manager, which may be null. The pointer is not owned
// by the caller and for a level is good only until that level is popped.
fw::UndoManager* UndoFacade::currentUndoManager() const
{
    if (!_undoManagerStack.empty())
        return _undoManagerStack.back()->undoManager();
    return _documentUndoManager.get();
}

// Opens a nested level, for which the target may act as owner. Until the matching
// decrementUndoLevel, new steps and the menu titles refer to this level's manager.
void UndoFacade::incrementUndoLevel(fw::Object* target)
{
    auto element = fw::make<UndoManagerStackElement>();
    element->initWithUndoTarget(target);
    element->setupStackElement();
    _observeGroupClose(element->undoManager());
    _undoManagerStack.push_back(element);
}

void UndoFacade::decrementUndoLevel()
{
    // A call without a matching increment is logged and leaves the document's manager untouched.
    if (_undoManagerStack.empty()) {
        fw::logf("%s - %@ == NULL", "-[UndoFacade _popFromUMStack]", "stackElement");
        return;
    }
    // Both kinds of observer have to go before the pop, because the element gives access to the
    // manager they are attached to and the pop releases it.
    _undoManagerStack.back()->shutdownStackElement();
    // The name and the manager restrict the removal to this level, so the facade keeps observing
    // the document's manager and the levels below.
    fw::NotificationCenter::defaultCenter().removeObserver(this, fw::UndoManagerWillCloseUndoGroupNotification,
                                                           _undoManagerStack.back()->undoManager());
    _undoManagerStack.pop_back();
}

// The one place where steps enter a manager. A null command, or the lack of any manager, means
// that no step is recorded, and no message is written.
void UndoFacade::_registerRetainedCommand(const fw::Ref<fw::Object>& command)
{
    fw::UndoManager* um = currentUndoManager();
    if (!um || !command)
        return;
    // The manager keeps its object: passing the command as the object holds it as long as the action.
    um->registerUndoWithTarget(command.get(), "execute:", fw::Value(command));
    // Only a pushed level has an owner to inform; for the document's manager nobody is called
    // here.
    if (!_undoManagerStack.empty())
        if (IUndoLevelOwner* owner = _undoManagerStack.back()->levelOwner())
            owner->undoCommandCountChanged();
}

// A null item is allowed: the loop in prepareUndoChangeProperties skips it, no descriptions are
// found and no step is made.
void UndoFacade::prepareUndoChangeProperty(Selectable* item, const QString& key, const QString& editorTitle, int mode,
                                           int desiredACClass, AccessorServices* accessor)
{
    prepareUndoChangeProperties(std::vector<fw::Ref<Selectable>>{fw::Ref<Selectable>(item)}, key, editorTitle, mode,
                                desiredACClass, accessor);
}

void UndoFacade::prepareUndoChangeProperties(const std::vector<fw::Ref<Selectable>>& items, const QString& key,
                                             const QString& editorTitle, int mode, int desiredACClass,
                                             AccessorServices* accessor)
{
    const char* name = "-[UndoFacade prepareUndoChangeProperties:key:editorTitle:mode:desiredACClass:accessor:]";
    // These three checks only log and do not stop the method. An empty item list still ends
    // without a step, since it produces no descriptions.
    if (key.isNull())
        fw::logf("%s - %@ == NULL", name, "pKey");
    if (editorTitle.isNull())
        fw::logf("%s - %@ == NULL", name, "pEditorTitle");
    if (items.empty())
        fw::logf("%s - %@", name, "[pItems count] == 0");
    // The descriptions of all items are gathered in one array and so become one command. Changing
    // a property of five items is taken back by one undo.
    auto descs = fw::make<fw::Array>();
    for (const auto& item : items)
        if (item)
            descs->addObjectsFromArray(*item->undoPropertiesDescsForKey(key, accessor));
    prepareUndoChangeProperties(descs, true, editorTitle, mode, desiredACClass, accessor);
}

// Puts the editor's title into the general name for a property change. A caller that already has a
// complete action name uses prepareUndoChangeProperties_actionName instead.
void UndoFacade::prepareUndoChangeProperties(const fw::Ref<fw::Array>& descs, bool updateCopies,
                                             const QString& editorTitle, int mode, int desiredACClass,
                                             AccessorServices* accessor)
{
    prepareUndoChangeProperties_actionName(descs, updateCopies, localizedActionName("STR_UNDO_CHANGE_PROPERTY", editorTitle),
                                           mode, desiredACClass, accessor);
}

void UndoFacade::prepareUndoChangeProperties_actionName(const fw::Ref<fw::Array>& descs, bool updateCopies,
                                                        const QString& actionName, int mode, int desiredACClass,
                                                        AccessorServices* accessor)
{
    if (!descs || descs->isEmpty())
        return;
    // The command comes from the seam, so this class does not depend on how it is built. An empty
    // result means there is nothing to undo and is not treated as an error.
    auto command = fw::Seam<IUndoCommands>::get().makeChangePropertiesCommand(this, actionName, accessor, descs,
                                                                              updateCopies, mode, desiredACClass);
    if (!command)
        return;
    // From here on the undo manager keeps the command alive. _watchForChange holds it only weakly
    // and takes note of the manager that has just received it.
    _registerRetainedCommand(command);
    if (AccessorDoc* a = transactionOf(accessor))
        _watchForChange(command, descs, *a);
}

// ---------------------------------------------------------------------------
// Action names and menu titles

QString UndoFacade::localizedActionName(const char* key, const QString& argument)
{
    // The localized text itself serves as the format for the argument, so a translation has to
    // keep the placeholder.
    const QString format = fw::Bundle::mainBundle().localizedString(QString::fromLatin1(key), QString());
    return fw::format(format, argument);
}

QString UndoFacade::localizedActionName(const char* key)
{
    return fw::format(fw::Bundle::mainBundle().localizedString(QString::fromLatin1(key), QString()));
}

// Without a name the plain title is returned, because the format text would leave a gap where the
// name belongs.
QString UndoFacade::undoMenuTitleForActionName(const QString& name)
{
    return name.isEmpty() ? localizedActionName("STR_UNDO_CMD") : localizedActionName("STR_UNDO_CMD_FORMAT", name);
}

QString UndoFacade::redoMenuTitleForActionName(const QString& name)
{
    return name.isEmpty() ? localizedActionName("STR_REDO_CMD") : localizedActionName("STR_REDO_CMD_FORMAT", name);
}

QString UndoFacade::undoMenuItemTitle() const
{
    fw::UndoManager* um = currentUndoManager();
    // The manager is asked for a name only if it can undo; otherwise the empty name leads to the
    // plain title. As the current manager is used, the title follows the level that is open.
    return undoMenuTitleForActionName(um && um->canUndo() ? um->undoActionName() : QString());
}

QString UndoFacade::redoMenuItemTitle() const
{
    fw::UndoManager* um = currentUndoManager();
    return redoMenuTitleForActionName(um && um->canRedo() ? um->redoActionName() : QString());
}

// ---------------------------------------------------------------------------
// Registrations

void UndoFacade::prepareUndoFlipWallOrientation(Selectable* wall, AccessorServices* accessor)
{
    // The title passed here is inserted into the general property-change name, so the menu shows
    // both texts combined.
    prepareUndoChangeProperty(wall, "delta", localizedActionName("STR_FLIP_WALL_ORIENTATION"), 0, 0, accessor);
}

// The entry must already be in the material table, since its display name is read from there. Call
// this after the creation. The command receives the id, not the entry itself.
void UndoFacade::prepareUndoCreateMConfigId(const QString& configID, AccessorDoc& accessor)
{
    auto& materials = fw::Seam<IUndoMaterials>::get();
    fw::Object* config = materials.containsConfigID(accessor.document, configID)
                             ? materials.configForID(accessor.document, configID)
                             : nullptr;
    if (!config) {
        fw::logf("%s - %@ : %@", "-[UndoFacade prepareUndoCreateMConfigId:accessor:]", "no config for id", configID);
        return;
    }
    auto c = fw::make<UndoCreateMConfig>();
    c->initWithActionName(localizedActionName("STR_UNDO_CREATE_MCONFIG", materials.displayNameOf(config)), accessor,
                          configID);
    _registerRetainedCommand(c);
}

// Must run before the entry is deleted, as the display name is still read from the table. An
// unknown id or one in use ends quietly, whereas the creation step logs an unknown id.
void UndoFacade::prepareUndoDeleteMConfigId(const QString& configID, AccessorDoc& accessor)
{
    auto& materials = fw::Seam<IUndoMaterials>::get();
    // No step for a deletion the table will refuse.
    if (!materials.containsConfigID(accessor.document, configID) || materials.configInUse(accessor.document, configID))
        return;
    fw::Object* config = materials.configForID(accessor.document, configID);
    auto c = fw::make<UndoDeleteMConfig>();
    c->initWithActionName(localizedActionName("STR_UNDO_DELETE_MCONFIG", materials.displayNameOf(config)), accessor,
                          configID);
    _registerRetainedCommand(c);
}

// Makes the command of the class, initialised with the arguments.
template <class Command, class... Args>
static fw::Ref<Command> undoCommand(const QString& name, AccessorDoc& accessor, const Args&... args)
{
    // Fits only commands that take the name, then the accessor, then the rest. Those with the
    // accessor at the end, such as UndoPaste, are built by hand in their own methods.
    auto c = fw::make<Command>();
    c->initWithActionName(name, accessor, args...);
    return c;
}

// The localized name appears only in the title. The command works with the path and the list of
// config ids, and the deletion below takes the same arguments for its own command.
void UndoFacade::prepareUndoCreateImport3DS(const QString& incompletePath, const QString& localizedName,
                                            const QStringList& allConfigIDs, AccessorDoc& accessor)
{
    _registerRetainedCommand(undoCommand<UndoCreateImport3DS>(
        localizedActionName("STR_UNDO_CREATE_IMPORT_3DS", localizedName), accessor, incompletePath, allConfigIDs));
}

void UndoFacade::prepareUndoDeleteImport3DS(const QString& incompletePath, const QString& localizedName,
                                            const QStringList& allConfigIDs, AccessorDoc& accessor)
{
    _registerRetainedCommand(undoCommand<UndoDeleteImport3DS>(
        localizedActionName("STR_UNDO_DELETE_IMPORT_3DS", localizedName), accessor, incompletePath, allConfigIDs));
}

void UndoFacade::prepareUndoCreateFloor(fw::Object* floor, AccessorDoc& accessor)
{
    auto& building = fw::Seam<IUndoBuilding>::get();
    if (!floor) {
        fw::logf("%s - %@ == NULL", "-[UndoFacade prepareUndoCreateFloor:accessor:]", "pFloor");
        return;
    }
    auto c = fw::make<UndoCreateFloor>();
    // For a new floor its unique is enough, because the command can look the floor up later. The
    // deletion step has to hand over a full description instead.
    c->initWithActionName(localizedActionName("STR_UNDO_CREATE_FLOOR", building.levelDescriptionAndName(floor)),
                          accessor, building.uniqueOfFloor(floor));
    _registerRetainedCommand(c);
}

// Has to be called while the floor is still part of the building: the title, the description and
// the list of floor uniques are all read here, before anything is removed.
void UndoFacade::prepareUndoDeleteFloor(fw::Object* floor, AccessorDoc& accessor)
{
    auto& building = fw::Seam<IUndoBuilding>::get();
    if (!floor) {
        fw::logf("%s - %@ == NULL", "-[UndoFacade prepareUndoDeleteFloor:accessor:]", "pFloor");
        return;
    }
    auto c = fw::make<UndoDeleteFloor>();
    c->initWithActionName(localizedActionName("STR_UNDO_DELETE_FLOOR", building.levelDescriptionAndName(floor)),
                          accessor, FCPDesc::fcpdescWithFloor(floor, building.floorUniques(accessor), accessor));
    _registerRetainedCommand(c);
}

// The caller supplies the finished action name, which is used without being localized or extended
// here.
void UndoFacade::prepareUndoPaste(const fw::Array& items, const QString& actionName, AccessorDoc& accessor)
{
    if (items.isEmpty()) {
        fw::logf("%s - %@", "-[UndoFacade prepareUndoPaste:actionName:accessor:]", "[pItems count] == 0");
        return;
    }
    auto c = fw::make<UndoPaste>();
    c->initWithActionName(actionName, items, accessor);
    _registerRetainedCommand(c);
}

void UndoFacade::prepareAutoCorrectIntersection(const fw::Array& cpdescsToRestore, const fw::Array& newWalls,
                                                const QString& floorUnique, AccessorDoc& accessor)
{
    auto c = fw::make<UndoAutoCorrectIntersection>();
    // Shares its title with prepareUndoMerge1Node, so the user sees the same text for both. The
    // new walls are passed as identifiers rather than as objects, while the descriptions to
    // restore go in unchanged.
    c->initWithActionName(localizedActionName("STR_UNDO_MERGE_1NODE"), cpdescsToRestore,
                          *SelectableIdentifier::selectableIdentifiers(newWalls), floorUnique, accessor);
    _registerRetainedCommand(c);
}

void UndoFacade::prepareUndoFPConfirmInScene(const fw::Ref<fw::Array>& fcpdescs, const fw::Ref<fw::Array>& fpdescs,
                                             AccessorDoc& accessor)
{
    // fcpdescs alone decides whether there is a step; fpdescs is handed on without a check.
    if (!fcpdescs || fcpdescs->isEmpty())
        return;
    auto c = fw::make<UndoFPConfirmInScene>();
    c->initWithActionName(localizedActionName("STR_UNDO_CHANGE_FLOOR_PROPERTIES"), accessor, fcpdescs, fpdescs);
    _registerRetainedCommand(c);
}

void UndoFacade::prepareUndoCreateFPStub(const QString& stubUnique, const QString& stubName,
                                         IFloorPropertiesController* controller, AccessorDoc& accessor)
{
    // The title uses the same key as the creation of a real floor, so the two read alike in the
    // menu.
    _registerRetainedCommand(undoCommand<UndoCreateFPStub>(localizedActionName("STR_UNDO_CREATE_FLOOR", stubName),
                                                           accessor, stubUnique, controller));
}

void UndoFacade::prepareUndoDeleteFPStub(const QString& stubUnique, const QString& stubName,
                                         IFloorPropertiesController* controller, AccessorDoc& accessor)
{
    // The step is named as the one that creates a floor, as the floor panel always named it.
    _registerRetainedCommand(undoCommand<UndoDeleteFPStub>(localizedActionName("STR_UNDO_CREATE_FLOOR", stubName),
                                                           accessor, stubUnique, controller));
}

void UndoFacade::prepareUndoSwapFPStubs(const QString& unique1, const QString& unique2,
                                        IFloorPropertiesController* controller, AccessorDoc& accessor)
{
    auto c = fw::make<UndoSwapFPStubs>();
    c->initWithActionName(localizedActionName("STR_UNDO_RESORT_FLOORS"), accessor, unique1, unique2, controller);
    _registerRetainedCommand(c);
}

void UndoFacade::prepareUndoSCConfirmInScene(const fw::Ref<fw::Array>& propertiesDescs, AccessorDoc& accessor)
{
    // Nothing described means nothing to take back, so confirming without changes adds no entry to
    // the undo menu.
    if (!propertiesDescs || propertiesDescs->isEmpty())
        return;
    auto c = fw::make<UndoSCConfirmInScene>();
    c->initWithActionName(localizedActionName("STR_UNDO_CHANGE_ROOF"), accessor, propertiesDescs, false);
    _registerRetainedCommand(c);
}

void UndoFacade::prepareUndoSCKeyModeChange(int keyMode, AccessorDoc& accessor)
{
    auto c = fw::make<UndoSCKeyModeChange>();
    c->initWithActionName(localizedActionName("STR_UNDO_SC_KEY_MODE_CHANGE"), accessor, keyMode);
    _registerRetainedCommand(c);
}

// Chooses by count alone: 1 gives the background image text, and 0 or 2 give the general word for
// objects. Unlike itemsName it never looks at the items.
QString UndoFacade::bgItemsName(qint64 count)
{
    return localizedActionName(count == 1 ? "STR_CLASSNAME_BACKGROUND_IMAGE" : "STR_CLASSNAME_OBJECTS");
}

namespace {
// Checks and logs in one call, so the background methods can use it directly as their condition.
// The function name and message are passed in, which lets the log name the real caller.
bool hasBgItems(const fw::Array& items, const char* function, const char* message)
{
    if (!items.isEmpty())
        return true;
    fw::logf("%s - %@", function, message);
    return false;
}
}  // namespace

// The four methods for several background items work alike: the accessor is asserted first, an
// empty list is logged and registers nothing, and the layer travels with the items to the command.
void UndoFacade::prepareUndoCreateBgItems(const fw::Array& bgItems, fw::Object* bgLayer, AccessorDoc& accessor)
{
    AssertIsAccessorBG(&accessor);
    if (hasBgItems(bgItems, "-[UndoFacade prepareUndoCreateBgItems:bgLayer:accessor:]", "bg item count is zero!"))
        _registerRetainedCommand(undoCommand<UndoCreateBgItems>(
            localizedActionName("STR_UNDO_CREATE", bgItemsName(bgItems.count())), accessor, bgItems, bgLayer));
}

void UndoFacade::prepareUndoDeleteBgItems(const fw::Array& bgItems, fw::Object* bgLayer, AccessorDoc& accessor)
{
    AssertIsAccessorBG(&accessor);
    if (hasBgItems(bgItems, "-[UndoFacade prepareUndoDeleteBgItems:bgLayer:accessor:]", "bg item count is zero!"))
        _registerRetainedCommand(undoCommand<UndoDeleteBgItems>(
            localizedActionName("STR_UNDO_DELETE", bgItemsName(bgItems.count())), accessor, bgItems, bgLayer));
}

void UndoFacade::prepareUndoCutBgItems(const fw::Array& bgItems, fw::Object* bgLayer, AccessorDoc& accessor)
{
    AssertIsAccessorBG(&accessor);
    // A cut registers the same command as a deletion. Only the key of the title differs.
    if (hasBgItems(bgItems, "-[UndoFacade prepareUndoCutBgItems:bgLayer:accessor:]", "bg item count is zero!"))
        _registerRetainedCommand(undoCommand<UndoDeleteBgItems>(
            localizedActionName("STR_UNDO_CUT", bgItemsName(bgItems.count())), accessor, bgItems, bgLayer));
}

void UndoFacade::prepareUndoMoveBgItems(const fw::Array& bgItems, fw::Object* bgLayer, fw::Object* firstItem,
                                        fw::Point firstItemOriginAtBegin, AccessorDoc& accessor)
{
    AssertIsAccessorBG(&accessor);
    if (!hasBgItems(bgItems, "-[UndoFacade prepareUndoMoveBgItems:bgLayer:firstItem:firstItemOriginAtBegin:accessor:]",
                    "[pBgItems count] == 0"))
        return;
    // Read after the drag, so this is the new origin. A start at (10, 20) and a current origin of
    // (15, 12) give a way back of (-5, 8), which is applied to the items as one common vector.
    const fw::Point now = fw::Seam<IUndoBackground>::get().originOf(firstItem);
    const fw::Point back(firstItemOriginAtBegin.x - now.x, firstItemOriginAtBegin.y - now.y);
    _registerRetainedCommand(undoCommand<UndoMoveBgItems>(
        localizedActionName("STR_UNDO_MOVE", bgItemsName(bgItems.count())), accessor, bgItems, bgLayer, back));
}

void UndoFacade::prepareUndoResizeBgItem(fw::Object* bgItem, fw::Object* bgLayer, AccessorDoc& accessor)
{
    AssertIsAccessorBG(&accessor);
    // The layer goes before the item here, the reverse of this method's parameters and of the
    // commands for several items. Both are plain object pointers, so a swap would compile. The
    // same holds for the rotation below.
    _registerRetainedCommand(
        undoCommand<UndoResizeBgItem>(localizedActionName("STR_UNDO_RESIZE", bgItemsName(1)), accessor, bgLayer, bgItem));
}

void UndoFacade::prepareUndoRotateBgItem(fw::Object* bgItem, fw::Object* bgLayer, AccessorDoc& accessor)
{
    AssertIsAccessorBG(&accessor);
    _registerRetainedCommand(
        undoCommand<UndoRotateBgItem>(localizedActionName("STR_UNDO_ROTATE", bgItemsName(1)), accessor, bgLayer, bgItem));
}

void UndoFacade::prepareUndoEditingStubSelectionChange(ISCEditorController* controller, AccessorDoc& accessor)
{
    // The name comes from the stub that is selected at the moment of the call. Without a
    // controller or a selected stub the name is empty, and an empty name gives the plain menu
    // title.
    ISCEditingStub* stub = controller ? controller->selectedEditingStub() : nullptr;
    auto c = fw::make<UndoSelectSCEditingStub>();
    c->initWithActionName(stub ? stub->nameForUndoSelectSCEditingStubCmd(accessor) : QString(), controller, accessor);
    _registerRetainedCommand(c);
}

void UndoFacade::prepareUndoSCModifyTriangleSelection(ISCSelection* selection, ISCEditorController* controller,
                                                      AccessorDoc& accessor)
{
    // Only triangle selections have a command. A null selection is refused by the same check, and
    // the log text tells the two cases apart.
    if (!selection || !selection->isTriangleSelection()) {
        fw::logf("%s - %@ : %@", "-[UndoFacade prepareUndoSCModifyTriangleSelection:scEditorController:accessor:]",
                 "unsupported", selection ? "selection" : "(null)");
        return;
    }
    ISCEditingStub* stub = selection->editingStub();
    _registerRetainedCommand(undoCommand<UndoSCModifyTriangleSelection>(
        stub ? stub->nameForUndoModifyTriangleSelectionCmd(accessor) : QString(), accessor, controller, selection));
}

void UndoFacade::prepareUndoSCModifyPlane(ISCPlaneHandle* handle, AccessorDoc& accessor)
{
    if (!handle)
        return;
    ISCEditingStub* stub = handle->editingStub();
    // The plane description is fetched at the moment of registration, so the time of the call
    // decides which state of the plane the command receives.
    _registerRetainedCommand(undoCommand<UndoSCModifyPlane>(stub ? stub->nameForUndoChangeHeightCmd(accessor) : QString(),
                                                            accessor, handle, handle->copyOfPlaneDesc()));
}

// The string parameter has no name and is not used; the title is asked from the handle's editing
// stub.
void UndoFacade::prepareUndoChangeSCHeight(ISCHeightHandle* handle, const QString&, AccessorDoc& accessor)
{
    if (!handle)
        return;
    // Heights dragged together must return together, so they share one command. The list starts
    // with the grabbed handle and takes each further one once: if the shared drag reports the
    // grabbed handle, a second one, a null and the second one again, two handles remain.
    std::vector<ISCHeightHandle*> handles{handle};
    for (ISCHeightHandle* shared : handle->cinfosForSharedDrag())
        if (shared && std::find(handles.begin(), handles.end(), shared) == handles.end())
            handles.push_back(shared);
    ISCEditingStub* stub = handle->editingStub();
    _registerRetainedCommand(undoCommand<UndoSCHeightChange>(stub ? stub->nameForUndoChangeHeightCmd(accessor) : QString(),
                                                             accessor, handle->scEditorController(), handles));
}

// ---------------------------------------------------------------------------
// The property-change command of this layer, for the facade's seam.

namespace {
// The working counterpart of AbsentUndoCommands. It makes the command but does not register it;
// that is left to the facade.
struct TransactionsUndoCommands final : IUndoCommands {
    fw::Ref<fw::Object> makeChangePropertiesCommand(UndoFacade*, const QString& name, AccessorServices* accessor,
                                                    const fw::Ref<fw::Array>& descs, bool updateCopies, int mode,
                                                    int desiredACClass) override
    {
        // The command needs a document accessor, found by the same rule the facade uses afterwards
        // for watching the change. Without one the request is logged and refused.
        AccessorDoc* a = transactionOf(accessor);
        if (!a) {
            fw::logf("%s - %@ == NULL", "-[UndoChangeProperties initWithActionName:accessor:]", "accessor");
            return {};
        }
        auto c = fw::make<UndoChangeProperties>();
        c->initWithActionName(name, *a, descs, updateCopies, mode, desiredACClass);
        // Tests what the command kept after its initialisation, not what was passed in. With no
        // descriptions left, the empty reference tells the facade to record nothing.
        if (c->propertiesDescs()->isEmpty())
            return {};
        return c;
    }
};
}  // namespace

// One instance without state, created on first use and valid until the program ends, so it can be
// installed in the seam by reference.
IUndoCommands& transactionsUndoCommands()
{
    static TransactionsUndoCommands commands;
    return commands;
}

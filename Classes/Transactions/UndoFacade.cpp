#include "Classes/Transactions/UndoFacade.h"

#include "Classes/Model/Selectable.h"
#include "Platform/Core/Bundle.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/NotificationCenter.h"
#include "Platform/UI/UndoManager.h"

FW_DEFINE_CLASS(UndoManagerStackElement, fw::Object, fw::NotArchivable)
FW_DEFINE_CLASS(UndoFacade, fw::Object, fw::NotArchivable)

namespace {
struct AbsentUndoCommands final : IUndoCommands {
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
    fw::logf("%s - invalid initializer! ('%@')", "-[UndoManagerStackElement init]", className());
    return this;
}

UndoManagerStackElement* UndoManagerStackElement::initWithUndoTarget(fw::Object* target)
{
    _undoTarget = target;
    _undoManager = fw::make<fw::UndoManager>();
    return this;
}

void UndoManagerStackElement::setupStackElement()
{
    fw::Object* target = _undoTarget;
    if (!target)
        return;
    auto tell = [target](const fw::Notification& n) {
        target->performSelector("undoCommandCountChanged:", fw::Value(n.object));
    };
    auto& center = fw::NotificationCenter::defaultCenter();
    center.addObserver(target, fw::UndoManagerDidUndoChangeNotification, _undoManager.get(), tell);
    center.addObserver(target, fw::UndoManagerDidRedoChangeNotification, _undoManager.get(), tell);
}

void UndoManagerStackElement::shutdownStackElement()
{
    if (_undoTarget)
        fw::NotificationCenter::defaultCenter().removeObserver(_undoTarget);
}

// ---------------------------------------------------------------------------

UndoFacade* UndoFacade::init()
{
    fw::logf("%s - invalid initializer! ('%@')", "-[UndoFacade init]", className());
    return this;
}

UndoFacade* UndoFacade::initWithDocument(MyDocument* document, fw::UndoManager* documentUndoManager)
{
    _document = document;
    _documentUndoManager = fw::Ref<fw::UndoManager>(documentUndoManager);
    _undoManagerStack.reserve(2);
    return this;
}

fw::UndoManager* UndoFacade::currentUndoManager() const
{
    if (!_undoManagerStack.empty())
        return _undoManagerStack.back()->undoManager();
    return _documentUndoManager.get();
}

void UndoFacade::incrementUndoLevel(fw::Object* target)
{
    auto element = fw::make<UndoManagerStackElement>();
    element->initWithUndoTarget(target);
    element->setupStackElement();
    _undoManagerStack.push_back(element);
}

void UndoFacade::decrementUndoLevel()
{
    if (_undoManagerStack.empty()) {
        fw::logf("%s - %@ == NULL", "-[UndoFacade _popFromUMStack]", "stackElement");
        return;
    }
    _undoManagerStack.back()->shutdownStackElement();
    _undoManagerStack.pop_back();
}

void UndoFacade::_registerRetainedCommand(const fw::Ref<fw::Object>& command)
{
    fw::UndoManager* um = currentUndoManager();
    if (!um || !command)
        return;
    // The manager keeps its object: passing the command as the object holds it as long as the action.
    um->registerUndoWithTarget(command.get(), "execute:", fw::Value(command));
    if (!_undoManagerStack.empty())
        if (fw::Object* target = _undoManagerStack.back()->undoTarget())
            target->performSelector("undoCommandCountChanged:", fw::Value());
}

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
    if (key.isNull())
        fw::logf("%s - %@ == NULL", name, "pKey");
    if (editorTitle.isNull())
        fw::logf("%s - %@ == NULL", name, "pEditorTitle");
    if (items.empty())
        fw::logf("%s - %@", name, "[pItems count] == 0");
    auto descs = fw::make<fw::Array>();
    for (const auto& item : items)
        if (item)
            descs->addObjectsFromArray(*item->undoPropertiesDescsForKey(key, accessor));
    prepareUndoChangeProperties(descs, true, editorTitle, mode, desiredACClass, accessor);
}

void UndoFacade::prepareUndoChangeProperties(const fw::Ref<fw::Array>& descs, bool updateCopies,
                                             const QString& editorTitle, int mode, int desiredACClass,
                                             AccessorServices* accessor)
{
    const QString format = fw::Bundle::mainBundle().localizedString("STR_UNDO_CHANGE_PROPERTY", QString());
    prepareUndoChangeProperties_actionName(descs, updateCopies, fw::format(format, editorTitle), mode, desiredACClass,
                                           accessor);
}

void UndoFacade::prepareUndoChangeProperties_actionName(const fw::Ref<fw::Array>& descs, bool updateCopies,
                                                        const QString& actionName, int mode, int desiredACClass,
                                                        AccessorServices* accessor)
{
    if (!descs || descs->isEmpty())
        return;
    auto command = fw::Seam<IUndoCommands>::get().makeChangePropertiesCommand(this, actionName, accessor, descs,
                                                                              updateCopies, mode, desiredACClass);
    if (command)
        _registerRetainedCommand(command);
}

#pragma once
// The single door through which the document's edits become undoable: each prepareUndo…
// operation builds the action name, creates the command that restores the state of before
// the action, and registers it on the current undo manager. Levels nest undo managers for
// sheet panels.
//
// Only the property-change registrations are here so far. The commands themselves and the
// rollback records belong to the undo commands; until those are installed (IUndoCommands,
// IPropertyUndoRecords) a registration logs once and registers nothing.

#include "Platform/Core/Array.h"
#include "Platform/Core/Object.h"
#include "Platform/Core/Seam.h"

#include <QtCore/QString>
#include <functional>
#include <vector>

class MyDocument;
class Selectable;
class AccessorServices;
namespace fw {
class UndoManager;
}


class UndoManagerStackElement : public fw::Object {
    FW_OBJECT(UndoManagerStackElement, fw::Object)
public:
    UndoManagerStackElement* init();  // not to be used
    UndoManagerStackElement* initWithUndoTarget(fw::Object* target);
    void setupStackElement();
    void shutdownStackElement();
    fw::UndoManager* undoManager() const { return _undoManager.get(); }
    fw::Object* undoTarget() const { return _undoTarget; }

private:
    fw::Ref<fw::UndoManager> _undoManager;
    fw::Object* _undoTarget = nullptr;  // not retained
};

class UndoFacade : public fw::Object {
    FW_OBJECT(UndoFacade, fw::Object)
public:
    UndoFacade* init();  // not to be used
    UndoFacade* initWithDocument(MyDocument* document, fw::UndoManager* documentUndoManager);

    fw::UndoManager* currentUndoManager() const;
    void incrementUndoLevel(fw::Object* target);
    void decrementUndoLevel();
    int undoLevel() const { return int(_undoManagerStack.size()); }

    void prepareUndoChangeProperty(Selectable* item, const QString& key, const QString& editorTitle, int mode,
                                   int desiredACClass, AccessorServices* accessor);
    void prepareUndoChangeProperties(const std::vector<fw::Ref<Selectable>>& items, const QString& key,
                                     const QString& editorTitle, int mode, int desiredACClass, AccessorServices* accessor);
    void prepareUndoChangeProperties(const fw::Ref<fw::Array>& descs, bool updateCopies, const QString& editorTitle,
                                     int mode, int desiredACClass, AccessorServices* accessor);
    void prepareUndoChangeProperties_actionName(const fw::Ref<fw::Array>& descs, bool updateCopies,
                                                const QString& actionName, int mode, int desiredACClass,
                                                AccessorServices* accessor);

    void _registerRetainedCommand(const fw::Ref<fw::Object>& command);

private:
    MyDocument* _document = nullptr;  // not retained: the document owns the facade
    fw::Ref<fw::UndoManager> _documentUndoManager;
    std::vector<fw::Ref<UndoManagerStackElement>> _undoManagerStack;
};

// The undo commands (provided by the undo subsystem): the property-change command (name,
// accessor, descriptions, update-copies, mode, class), which answers "execute:" and sets its
// action name on the current undo manager.
struct IUndoCommands {
    virtual ~IUndoCommands() = default;
    virtual fw::Ref<fw::Object> makeChangePropertiesCommand(UndoFacade* facade, const QString& name,
                                                            AccessorServices* accessor, const fw::Ref<fw::Array>& descs,
                                                            bool updateCopies, int mode, int desiredACClass) = 0;
    static IUndoCommands& absent();
};

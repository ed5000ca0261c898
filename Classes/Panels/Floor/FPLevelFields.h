#pragma once
// What the floor sheet's open row shows of a level in the inspector's list: its fields, their
// editors and titles, in their order; and what an edit there passes to undo.

#include "Platform/Core/Array.h"
#include "Platform/Core/Dictionary.h"

#include <QtCore/QStringList>

class AccessorDoc;
class AccessorServices;
class EditingFloorStub;
class UndoFacade;

namespace FPLevelFields {
// The fields the level installs (the topic is the inspector's own heading).
QStringList installedKeys();
QStringList sortOrder();
// The editor and title of a field; empty (logged) for a key that has none.
fw::Ref<fw::Dictionary> describe(const QString& key);
}  // namespace FPLevelFields

// A level's edits as the document's undo sees them: the sheet's own undo level records them
// against the level's properties, and a move as a swap of two levels.
class FPLevelUndo {
public:
    explicit FPLevelUndo(EditingFloorStub* level) : _level(level) {}
    // The record of the level's property under the key.
    fw::Ref<fw::Array> propertiesDescsForKey(const QString& key) const;
    // An edit of the field under the key begins: its value before, under the field's title.
    void prepareChange(const QString& key, const QString& title, AccessorServices* accessor) const;
    // The level changes places with another.
    void prepareSwap(const QString& mine, const QString& theirs, AccessorDoc& accessor) const;

private:
    UndoFacade* _facade() const;
    EditingFloorStub* _level;
};

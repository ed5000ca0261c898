#pragma once
// The base of the floor-plan editor's undo commands: they run under the accessor in effect
// (else a document accessor for undo and redo), switch to their floor when they name exactly
// one, and share the grouping of items by floor and the deletion of items floor by floor, each
// floor in its own floor accessor.

#include "Classes/Transactions/UndoCommandBase.h"

#include <utility>
#include <vector>

class Floor;

// The items (or descriptions) of one floor, in source order.
struct FloorItems {
    Floor* floor = nullptr;
    fw::Ref<fw::Array> items;
};

class UndoEditorCmd : public UndoCommandBase {
    FW_OBJECT(UndoEditorCmd, UndoCommandBase)
public:
    bool doGetWantsChangeOfCurrentFloor() override { return true; }
    int doGetDesiredACClass() override { return ACFloor; }

    // The document building's floor of that unique; logged when there is none.
    Floor* floorForUnique(const QString& unique);

    static fw::Ref<fw::Array> floorUniquesForSelectableIdentifiers(const fw::Array& identifiers);
    static fw::Ref<fw::Array> floorUniquesForCPDescs(const fw::Array& cpdescs);
    // Re-creates the described items floor by floor, with their uniques, connected to what exists.
    static fw::Ref<fw::Array> pasteCPDescs(const fw::Array& cpdescs, AccessorDoc& accessor);
    // Floors in the order of their first item, each floor's items in source order.
    static std::vector<FloorItems> fetchFloorsAndItems(const fw::Array& items);
    static void deleteItems(const fw::Array& items);
    static void deleteIdentifiers(const fw::Array& identifiers, AccessorDoc& accessor);

protected:
    static fw::Ref<fw::Array> arrayWith(std::initializer_list<fw::Object*> items);
};

// The localized kind name of a class, an object or its description, for the undo menu.
class ClassNames {
public:
    static QString classnameForClass(const fw::Class* cls);
    static QString classnameForObject(const fw::Object* object);
};

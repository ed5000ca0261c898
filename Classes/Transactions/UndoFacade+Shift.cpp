// The facade's steps for moving items between storeys and for flipping the walls of a room.
#include "Classes/Transactions/UndoFacade.h"

#include "Classes/Transactions/AccessorDoc.h"
#include "Classes/Transactions/AccessorServicesBridge.h"
#include "Classes/Transactions/UndoSeams.h"
#include "Classes/Transactions/UndoShiftCommands.h"

#include "Classes/Model/Selectable.h"

#include "Platform/Core/Log.h"

void UndoFacade::prepareUndoShiftItemsWithDescToDelete(const fw::Ref<USIDesc>& toDelete,
                                                       const fw::Ref<USIDesc>& toRestore, AccessorDoc& accessor)
{
    static const char* const op = "-[UndoFacade prepareUndoShiftItemsWithDescToDelete:toRestore:accessor:]";
    // Both descriptions are needed. When both are null, the log names only pToDelete.
    if (!toDelete || !toRestore) {
        fw::logf("%s - %@ == NULL", op, !toDelete ? "pToDelete" : "pToRestore");
        return;
    }
    auto c = fw::make<UndoShiftItems>();
    c->initWithActionName(localizedActionName("STR_UNDO_MOVE_ITEMS_BETWEEN_FLOORS"), toDelete, toRestore, accessor);
    _registerRetainedCommand(c);
}

void UndoFacade::prepareUndoFlipCeilingOrientation(fw::Object* ceiling, AccessorDoc& accessor)
{
    const fw::Ref<fw::Array> walls = fw::Seam<IUndoBuilding>::get().wallsOfCeilingRoom(ceiling);
    // Entries that are not Selectable are left out, so the check below catches a missing array, an
    // empty one and one without usable walls.
    std::vector<fw::Ref<Selectable>> items;
    if (walls)
        for (const fw::Value& v : *walls)
            if (auto* wall = v.as<Selectable>())
                items.push_back(fw::Ref<Selectable>(wall));
    if (items.empty()) {
        fw::logf("%s - %@", "-[UndoFacade prepareUndoFlipCeilingOrientation:accessor:]", "[walls count] == 0");
        return;
    }
    // A flip needs no command class of its own: it is a change of the "delta" property, as in
    // prepareUndoFlipWallOrientation. The walls go into one command, so a single undo turns the
    // whole room back.
    prepareUndoChangeProperties(items, "delta", localizedActionName("STR_FLIP_WALL_ORIENTATION"), 0, 0,
                                accessor.services.get());
}

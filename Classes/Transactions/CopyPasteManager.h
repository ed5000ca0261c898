#pragma once
// Cut, copy, paste, duplicate and delete of the plan's selection through the document's own
// clipboard, and the one place where items are made again from copy descriptions: by a paste
// (fresh uniques, links only among the pasted items) and by undo, redo, merge and split (the
// recorded uniques, links to the items that still exist).

#include "Classes/Model/ICharacteristicCache.h"
#include "Classes/Transactions/CPPasteboard.h"

#include "Platform/Core/Array.h"
#include "Platform/Core/Dictionary.h"
#include "Platform/Core/Object.h"

#include <QtCore/QString>

class AccessorDoc;
class AccessorFloor;
class CPDesc;
class IModelDocument;
class Node;

class CopyPasteManager : public fw::Object {
    FW_OBJECT(CopyPasteManager, fw::Object)
public:
    CopyPasteManager* init();  // not to be used
    CopyPasteManager* initWithDocument(IModelDocument* document);

    CPPasteboard* pasteboard() const { return _pasteboard.get(); }
    ICharacteristicCache* characteristicCache() const { return _characteristicCache.get(); }

    bool canCopy(AccessorDoc& accessor);
    bool canPaste(AccessorDoc& accessor);
    bool canDelete(AccessorDoc& accessor);
    bool canCut(AccessorDoc& accessor);
    bool canDuplicate(AccessorDoc& accessor);

    void copySelection(AccessorDoc& accessor);
    void cutSelection(AccessorDoc& accessor);
    void pasteSelection(AccessorDoc& accessor);
    void pasteSelection(AccessorDoc& accessor, const QString& undoActionName);
    void duplicateSelection(AccessorDoc& accessor);
    void deleteSelection(AccessorDoc& accessor);

    // Re-creation. The result holds the new nodes, then walls, then gaps, then furniture, each
    // group in description order. With connect set, an item whose unique exists on the floor is
    // not made again and links resolve to the existing items.
    static fw::Ref<fw::Array> pasteItems(const fw::Array* descs, bool identicalID, bool connectToExisting,
                                         fw::Ref<fw::Dictionary>* outUniqueToNodeMapping,
                                         ICharacteristicCache* characteristicCache, AccessorFloor& accessor);
    static fw::Ref<fw::Array> pasteItems(const fw::Array* descs, bool identicalID, bool connectToExisting,
                                         ICharacteristicCache* characteristicCache, AccessorFloor& accessor);
    // The one item the description makes, or null (logged).
    static fw::Object* pasteItem(CPDesc* desc, bool identicalID, bool connectToExisting,
                                 ICharacteristicCache* characteristicCache, AccessorFloor& accessor);
    // A wall between the given nodes: rewrites the description's node uniques and unique in place
    // (pass a copy, cpdescWithTemplate, to keep it).
    static fw::Object* pasteSingleWall(CPDesc* desc, Node* originNode, Node* destinationNode, bool identicalID,
                                       bool connectToExisting, ICharacteristicCache* characteristicCache,
                                       AccessorFloor& accessor);

    // The display name of a description's class ("STR_CLASSNAME_…"), empty when it has none.
    static QString classnameForCPDesc(const CPDesc* desc);

private:
    QString _actionNameForPasteboard(const char* key) const;
    static void _createNodesFromPasteboard(const fw::Array& descs, fw::Array& newObjects, fw::Dictionary& uniqueToNode,
                                           bool identicalID, bool connectToExisting, AccessorFloor& accessor);
    static void _createWallsFromPasteboard(const fw::Array& descs, fw::Array& newObjects,
                                           const fw::Dictionary& uniqueToNode, fw::Dictionary& uniqueToWall,
                                           bool identicalID, bool connectToExisting, AccessorFloor& accessor);
    static void _createGapsFromPasteboard(const fw::Array& descs, fw::Array& newObjects,
                                          const fw::Dictionary& uniqueToWall, bool identicalID, bool connectToExisting,
                                          AccessorFloor& accessor);
    static void _createFurnituresFromPasteboard(const fw::Array& descs, fw::Array& newObjects, bool identicalID,
                                                bool connectToExisting, AccessorFloor& accessor);

    fw::Ref<CPPasteboard> _pasteboard;
    fw::Ref<ICharacteristicCache> _characteristicCache;
};

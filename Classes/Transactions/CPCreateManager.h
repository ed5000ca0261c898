#pragma once
// Makes one plan item from one copy description through the item factory: with identical id the
// item takes the described unique (undo and redo), else a fresh one.

class AccessorFloor;
class CPDesc;
class Node;
class Wall;
namespace fw {
class Object;
}

class CPCreateManager {
public:
    static fw::Object* pasteNode(const CPDesc* desc, bool identicalID, AccessorFloor& accessor);
    // A wall's unique follows from its nodes' uniques, so identicalID has no effect here.
    static fw::Object* pasteWall(const CPDesc* desc, Node* originNode, Node* destinationNode, bool identicalID,
                                 AccessorFloor& accessor);
    static fw::Object* pasteGap(const CPDesc* desc, Wall* wall, bool identicalID, AccessorFloor& accessor);
    static fw::Object* pasteFurniture(const CPDesc* desc, bool identicalID, AccessorFloor& accessor);
};

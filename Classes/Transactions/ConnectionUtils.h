#pragma once
// Connection tests between nodes and walls for the editor's merge manager, wall tool and node
// connectors.

class Node;
class Wall;

class ConnectionUtils {
public:
    // One of a's walls has b at its other end.
    static bool directConnectionExistsBetweenNode1(const Node* a, const Node* b);
    // A node m and two different walls, one from a to m and one from m to b.
    static bool level2ConnectionExistsBetweenNode1(const Node* a, const Node* b);
    // n is one of w's ends, or w is among n's walls.
    static bool directConnectionExistsBetweenNode(const Node* n, const Wall* w);
    // For some wall of n, w is among the walls of that wall's other end.
    static bool level2ConnectionExistsBetweenNode(const Node* n, const Wall* w);
};

#pragma once
// Depth-first walk of a pugixml subtree without recursion (documents may nest deeply).
// The visitor sees every node below the root in document order and answers whether to go
// into the node's children.

#include <pugixml.hpp>

namespace fw::XMLTreeWalk {

template <class Visit>
void forEachBelow(const pugi::xml_node& root, Visit visit)
{
    pugi::xml_node n = root.first_child();
    while (n) {
        if (visit(n) && n.first_child()) {
            n = n.first_child();
            continue;
        }
        while (n && n != root && !n.next_sibling())
            n = n.parent();
        if (!n || n == root)
            break;
        n = n.next_sibling();
    }
}

}  // namespace fw::XMLTreeWalk

/*
 * Keeps node pointers in a realloc'd array, which RemoveAll frees after deleting the nodes.
 */
#include "Classes/Base/pilFormulaNodePool.h"

#include "Classes/Base/pilFormulaNode.h"

#include <cstdlib>
#include <utility>

bool pilFormulaNodePool::Register(pilFormulaNode* node)
{
    if (IsFull())
        return false;
    // A failed realloc leaves the old block intact, so nodes changes only after the check.
    auto** grown = static_cast<pilFormulaNode**>(std::realloc(nodes, sizeof(pilFormulaNode*) * size_t(count + 1)));
    if (!grown)
        return false;
    nodes = grown;
    nodes[count++] = node;
    return true;
}

void pilFormulaNodePool::RemoveAll()
{
    for (short i = 0; i < count; ++i)
        delete nodes[i];
    std::free(nodes);
    // With null, a later Register allocates afresh.
    nodes = nullptr;
    count = 0;
}

void pilFormulaNodePool::swap(pilFormulaNodePool& o) noexcept
{
    std::swap(nodes, o.nodes);
    std::swap(count, o.count);
}

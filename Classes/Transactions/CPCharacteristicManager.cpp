/*
 * Finds the rooms whose nodes were all copied and records, for ceilings and ceiling groups, which
 * key the pasted counterpart will get. The pasted descriptions yield the set of source nodes, that
 * set picks out the matching surfaces, and each pick is paired with a key computed from the new
 * nodes. The nodes must therefore be pasted and mapped before translateCharacteristics is called,
 * while the pasted rooms need not exist yet.
 */
#include "Classes/Transactions/CPCharacteristicManager.h"

#include "Classes/Model/ICharacteristicCache.h"
#include "Classes/Transactions/AccessorDoc.h"
#include "Classes/Transactions/CPDesc.h"
#include "Classes/Transactions/CopyPasteManagerSeams.h"
#include "Classes/Transactions/IACBehaviour.h"

#include "Classes/Model/Node.h"

#include "Platform/Core/Log.h"

#include <algorithm>

namespace {
QString cpchUnique(fw::Object* surface)
{
    auto* s = dynamic_cast<Selectable*>(surface);
    return s ? s->unique() : QString();
}
}  // namespace

QSet<QString> CPCharacteristicManager::_collectSrcNodeUniques(const fw::Array& descs)
{
    QSet<QString> out;
    for (const fw::Value& v : descs)
        if (const CPDesc* d = v.as<CPDesc>(); d && d->srcIsKindOf<Node>())
            out.insert(d->unique());
    return out;
}

fw::Ref<fw::Array> CPCharacteristicManager::_collectCSelectablesBySrcNodes(const QSet<QString>& nodeUniques,
                                                                          const fw::Array& sourceCSelectables)
{
    ICPBuilding& building = fw::Seam<ICPBuilding>::get();
    auto out = fw::make<fw::Array>();
    for (const fw::Value& v : sourceCSelectables) {
        const std::vector<Node*> nodes = building.roomNodes(v.toObject());
        // std::all_of is true for an empty range, so without this test a surface with no nodes
        // would count as copied.
        if (nodes.empty())
            continue;
        // One node outside the set rules the room out: with nodes A, B, C and D, of which only A,
        // B and C were copied, it is skipped.
        const bool copied = std::all_of(nodes.begin(), nodes.end(),
                                        [&nodeUniques](Node* n) { return nodeUniques.contains(n->unique()); });
        if (copied)
            out->addObject(v);
    }
    return out;
}

// Swaps each source node for its pasted one and asks for the room key of those: nodes n1, n2, n3
// mapped to p1, p2, p3 give the key for p1, p2, p3.
QString CPCharacteristicManager::_forecastedKeyForCSelectable(fw::Object* surface,
                                                              const fw::Dictionary& uniqueToNodeMapping)
{
    ICPBuilding& building = fw::Seam<ICPBuilding>::get();
    QStringList uniques;
    for (Node* n : building.roomNodes(surface)) {
        auto* pasted = uniqueToNodeMapping.objectForKey(n->unique()).as<Node>();
        if (!pasted) {
            fw::logf("%s - %@ == NULL",
                     "+[CPCharacteristicManager(Privates) _forecastedKeyForCSelectable:uniqueToNodeMapping:]", "fcNode");
            continue;
        }
        uniques << pasted->unique();
    }
    return building.roomUniqueWithNodeUniques(uniques);
}

void CPCharacteristicManager::translateCharacteristics(const fw::Array& descs, const fw::Dictionary& uniqueToNodeMapping,
                                                       ICharacteristicCache* characteristicCache, AccessorDoc& accessor)
{
    if (!characteristicCache || !accessor.behaviour)
        return;
    const QSet<QString> sources = _collectSrcNodeUniques(descs);
    // Without a described node no complete room can have been copied, so the surfaces are not even
    // fetched.
    if (sources.isEmpty())
        return;
    const fw::Ref<fw::Array> ceilings =
        _collectCSelectablesBySrcNodes(sources, *accessor.behaviour->CeilingsInBuilding()->allObjects());
    for (const fw::Value& v : *ceilings)
        characteristicCache->mapSourceCeilingKey(cpchUnique(v.toObject()),
                                                 _forecastedKeyForCSelectable(v.toObject(), uniqueToNodeMapping));
    // Groups go through the same selection and forecast as the ceilings but are recorded through
    // their own cache call.
    const fw::Ref<fw::Array> groups =
        _collectCSelectablesBySrcNodes(sources, *accessor.behaviour->CeilingGroupsInBuilding()->allObjects());
    for (const fw::Value& v : *groups)
        characteristicCache->mapSourceCeilingGroupKey(cpchUnique(v.toObject()),
                                                      _forecastedKeyForCSelectable(v.toObject(), uniqueToNodeMapping));
}

/*
 * Passes a node's editing requests on to UndoGapUtils, the document's UndoFacade and MergeManager.
 * The requests tolerate a null node, and the provider itself holds no state. The gap positions
 * kept for a node are fetched again when the undo step of its move is prepared, so they must not
 * be dropped before that.
 */
#include "Classes/Application/NodeEditingSupport.h"

#include "Classes/FloorPlan/MergeManager.h"
#include "Classes/Model/ModelSeams.h"
#include "Classes/Model/Node.h"
#include "Classes/Transactions/AccessorDoc.h"
#include "Classes/Transactions/AccessorFloor.h"
#include "Classes/Transactions/AccessorServicesBridge.h"
#include "Classes/Model/IModelDocument.h"
#include "Classes/Transactions/UndoFacade.h"
#include "Classes/Transactions/UndoGapUtils.h"

namespace {
struct NodeEditing final : INodeEditing {
    void keepInfluencedGapPositions(Node* node) override
    {
        if (node)
            UndoGapUtils::keepInfluencedGapPositions(node);
    }
    // Only what was kept: a drag that never began (several items selected) kept nothing.
    void unkeepInfluencedGapPositions(Node* node) override
    {
        if (node && node->properties()->containsKey("influencedGapPositions"))
            UndoGapUtils::unkeepInfluencedGapPositions(node);
    }
    void prepareUndoMoveNodeAndDontConnect(Node* node, fw::Point vector, AccessorServices* services) override
    {
        AccessorDoc* accessor = services ? services->transaction() : nullptr;
        // Missing services, no transaction, no document or an undo facade of another type all end
        // in null here, and then no undo step is prepared.
        auto* facade = accessor && accessor->document ? dynamic_cast<UndoFacade*>(accessor->document->undoFacade()) : nullptr;
        if (node && facade)
            facade->prepareUndoMoveNodeAndDontConnect(node, vector, UndoGapUtils::keptInfluencedGapPositions(node),
                                                      *accessor);
    }
    // From the node's context menu: under the live floor accessor, else one of its own.
    void mergeNode(Node* node) override
    {
        Floor* floor = node ? node->floor() : nullptr;
        if (!floor)
            return;
        // A live accessor for another floor doesn't count; the merge then opens its own below.
        if (AccessorFloor* live = GetCurrentAccessorFloor(); live && live->floor == floor) {
            MergeManager::performMergeNode(node, *live);
            return;
        }
        // The accessor lives until the end of the method, so the whole merge runs under it.
        AccessorFloor accessor(floor, AccessorReason::AdHocChange, true);
        MergeManager::performMergeNode(node, accessor);
    }
};
}  // namespace

INodeEditing& applicationNodeEditing()
{
    static NodeEditing provider;
    return provider;
}

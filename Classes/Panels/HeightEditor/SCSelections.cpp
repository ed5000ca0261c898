/*
 * Keeps track of what is selected in the height editor, either up to three nodes of a ceiling
 * triangle or the two ends of a free wall, and gives the nodes their colours. An edit of the
 * triangle prepares undo, changes the node list, brings the colours up to date and then reports to
 * the selection set. The set passes the report on to its listeners, for a plain change only if the
 * selection or its handle identifiers differ from the last ones it saw. Restoring undo data takes
 * the same way without preparing undo again. A third node is meant to be checked beforehand, so
 * that the three do not lie on one line.
 */
#include "Classes/Panels/HeightEditor/SCSelections.h"

#include "Classes/Panels/HeightEditor/SCEditingStubs.h"
#include "Classes/Panels/HeightEditor/SCEditorController.h"
#include "Classes/Transactions/AccessorDoc.h"
#include "Classes/Transactions/UndoFacade.h"

#include "Platform/Core/Log.h"
#include "Platform/Core/RunLoop.h"

#include <algorithm>
#include <cmath>

// ---------------------------------------------------------------------------
// Colours

SCColorSet::SCColorSet()
{
    const int rgb[3][3] = {{225, 227, 49}, {194, 150, 64}, {85, 174, 199}};  // yellow, ochre, light blue
    for (int i = 0; i < 3; ++i)
        for (int k = 0; k < 3; ++k)
            _rgb[i][k] = float(rgb[i][k]) / 255.0f;
}

void SCColorSet::getRGB(float rgb[3], int index) const
{
    // An index outside 0 to 2, such as the -1 from _findNextColorIndex, leaves rgb as it was. A
    // caller that needs a defined colour then has to fill it beforehand.
    if (index < 0 || index > 2) {
        fw::logf("%s - %@ : %i", "-[SCColorSet getRGB:atIndex:]", "unhandled", index);
        return;
    }
    for (int k = 0; k < 3; ++k)
        rgb[k] = _rgb[index][k];
}

int SCColorSet::rgbIndexForNodeUnique(const QString& nodeUnique) const
{
    const auto it = _colorIndexMapping.find(nodeUnique);
    if (it == _colorIndexMapping.end()) {
        // An unmapped node is logged and gets index 0, so it shows in yellow.
        fw::logf("%s - %@ == NULL ( %@ )", "-[SCColorSet rgbIndexForNodeUnique:]", "wrap", nodeUnique);
        return 0;
    }
    return it->second;
}

int SCColorSet::_findNextColorIndex() const
{
    // Takes the lowest index that no node holds, or -1 when all three are in use.
    for (int i = 0; i < 3; ++i)
        if (std::none_of(_colorIndexMapping.begin(), _colorIndexMapping.end(), [i](const auto& e) { return e.second == i; }))
            return i;
    return -1;
}

void SCColorSet::rebuildRGBIndexMapping(const QStringList& nodeUniques)
{
    // Nodes that left are dropped first, so their colours are free for the new ones, and nodes
    // that stay keep theirs. With A = 0, B = 1, C = 2 and the new list B, C, D, only A is erased
    // and D takes 0.
    std::erase_if(_colorIndexMapping, [&](const auto& e) { return !nodeUniques.contains(e.first); });
    // In the assignment the right side is evaluated first (a rule since C++17), so the search runs
    // before operator[] inserts the node. Splitting it so that the entry exists earlier would add
    // a 0 that makes the first colour look taken.
    for (const QString& u : nodeUniques)
        if (!_colorIndexMapping.count(u))
            _colorIndexMapping[u] = _findNextColorIndex();
}

SCEditorController* SCSelection::scEditorController() const
{
    // Goes through the virtual scEditingStub, so the lookup serves both kinds of selection. The
    // result is null without a stub, and callers check for that.
    SCEditingStub* stub = scEditingStub();
    return stub ? stub->scEditorController() : nullptr;
}

// ---------------------------------------------------------------------------
// Triangle selection

void SCTriangleSelection::initWithCeilingStub(EditingCeilingStub* stub)
{
    // The stub is kept as a plain pointer, and the starting nodes come from it. No listener is
    // told here, so the selection becomes known to the set only with a later update. Without a
    // stub there is no colour set and getRGB answers white.
    _ceilingStub = stub;
    SCEditorController* controller = stub ? stub->scEditorController() : nullptr;
    _selectionSet = controller ? controller->selectionSet() : nullptr;
    if (stub) {
        _colorSet = fw::make<SCColorSet>();
        _nodeUniques = stub->nodeUniquesForSCTriangle();
        _colorSet->rebuildRGBIndexMapping(_nodeUniques);
    }
}

SCEditingStub* SCTriangleSelection::scEditingStub() const { return _ceilingStub; }
ISCEditingStub* SCTriangleSelection::editingStub() const { return _ceilingStub; }

void SCTriangleSelection::_prepareUndo(AccessorDoc& accessor)
{
    // getUndoData returns the node list as it stands at that moment, so this has to run before the
    // list is touched. Without a controller or facade the edit still goes ahead, only without an
    // undo step.
    SCEditorController* controller = scEditorController();
    if (UndoFacade* facade = controller ? controller->undoFacade() : nullptr)
        facade->prepareUndoSCModifyTriangleSelection(this, controller, accessor);
}

void SCTriangleSelection::addNodeUniqueToSelection(const QString& nodeUnique, AccessorDoc& accessor)
{
    // A fourth node is ignored silently, a duplicate with a log entry, and neither prepares undo.
    // Whether the three nodes form a usable triangle is not tested here:
    // isValidToAddNodeUniqueToSelection answers that beforehand.
    if (_nodeUniques.size() >= 3)
        return;
    if (_nodeUniques.contains(nodeUnique)) {
        fw::logf("%s - %@", "-[SCTriangleSelection addNodeUniqueToSelection:accessor:]", "node unique already contained");
        return;
    }
    _prepareUndo(accessor);
    _nodeUniques.append(nodeUnique);
    invokeStandardUpdate(accessor);
}

void SCTriangleSelection::removeNodeUniqueFromSelection(const QString& nodeUnique, AccessorDoc& accessor)
{
    // Returning before _prepareUndo keeps an empty selection from leaving an undo step that
    // changes nothing.
    if (_nodeUniques.isEmpty())
        return;
    _prepareUndo(accessor);
    _nodeUniques.removeAll(nodeUnique);
    invokeStandardUpdate(accessor);
}

void SCTriangleSelection::replaceNodeUnique(const QString& oldUnique, const QString& newUnique, AccessorDoc& accessor)
{
    if (!_nodeUniques.contains(oldUnique)) {
        fw::logf("%s - %@", "-[SCTriangleSelection replaceNodeUnique:withNodeUnique:accessor:]", "node unique not contained");
        return;
    }
    _prepareUndo(accessor);
    // The new node goes to the end and not to the old one's position: replacing A with D in A, B,
    // C gives B, C, D. In a full triangle D still gets A's colour, as that is the only one free.
    _nodeUniques.removeAll(oldUnique);
    _nodeUniques.append(newUnique);
    // Colours are updated directly and not through invokeStandardUpdate, because listeners get the
    // replacement message here instead of a general change. It has to come first so that getRGB
    // already knows the new node when they ask.
    if (_colorSet)
        _colorSet->rebuildRGBIndexMapping(_nodeUniques);
    if (_selectionSet)
        _selectionSet->selectedNodeUniqueWasReplaced(oldUnique, newUnique, this, accessor);
}

void SCTriangleSelection::setNodeUniquesAndDontSetupUndo(const QStringList& nodeUniques, AccessorDoc& accessor)
{
    // The way back for undo data. Preparing undo here would record the restoring itself as a new
    // edit.
    _nodeUniques = nodeUniques;
    invokeStandardUpdate(accessor);
}

bool SCTriangleSelection::isValidToAddNodeUniqueToSelection(const QString& nodeUnique) const
{
    if (_nodeUniques.size() >= 3 || _nodeUniques.contains(nodeUnique))
        return false;
    // One or two nodes can't form a bad triangle, so the geometry is tested only when the third
    // would be added.
    if (_nodeUniques.size() == 2)
        return SCPolyValidation::isValidToUse3NodeUniques({_nodeUniques[0], _nodeUniques[1], nodeUnique}, _ceilingStub);
    return true;
}

bool SCTriangleSelection::isValidToReplaceOldNodeUniqueInSelection(const QString& oldUnique, const QString& newUnique) const
{
    // This also refuses replacing a node by itself, since the new unique is then already selected.
    if (_nodeUniques.contains(newUnique))
        return false;
    // With fewer than three nodes the replacement leaves no complete triangle to test.
    if (_nodeUniques.size() < 3)
        return true;
    QStringList list = _nodeUniques;
    list.removeAll(oldUnique);
    list.append(newUnique);
    return SCPolyValidation::isValidToUse3NodeUniques(list, _ceilingStub);
}

void SCTriangleSelection::invokeStandardUpdate(AccessorDoc& accessor)
{
    // Colours come before the message, so a listener that asks for a new node's colour finds it
    // mapped.
    if (_colorSet)
        _colorSet->rebuildRGBIndexMapping(_nodeUniques);
    if (_selectionSet)
        _selectionSet->selectionDidChange(this, accessor);
}

std::vector<ConnectInfo*> SCTriangleSelection::cinfos()
{
    std::vector<ConnectInfo*> list;
    if (!_ceilingStub)
        return list;
    // Handles are looked up afresh on each call, for the stub's current key. A node without one is
    // logged and left out, so the list can be shorter than the selection and its positions need
    // not match those in _nodeUniques.
    for (const QString& u : _nodeUniques) {
        if (NCInfo* n = _ceilingStub->ncinfoForCurrentKeyAndNodeUnique(u))
            list.push_back(n);
        else
            fw::logf("%s - %@ == NULL", "-[SCTriangleSelection cinfos]", "ncinfo");
    }
    return list;
}

std::set<QString> SCTriangleSelection::ncidentifiers()
{
    std::set<QString> ids;
    // An identifier joins key and node, so key "k" and node "n" give "k+n". The same nodes under
    // another key therefore count as a change in SCSelectionSet.
    for (ConnectInfo* c : cinfos())
        if (auto* n = dynamic_cast<NCInfo*>(c))
            ids.insert(n->key() + "+" + n->nodeUnique());
    return ids;
}

void SCTriangleSelection::getRGB(float rgb[3], const QString& nodeUnique) const
{
    // The membership test comes first so that unselected nodes get white, without the log entry
    // that the colour lookup would write.
    if (_colorSet && _nodeUniques.contains(nodeUnique)) {
        _colorSet->getRGB(rgb, _colorSet->rgbIndexForNodeUnique(nodeUnique));
        return;
    }
    rgb[0] = rgb[1] = rgb[2] = 1;
}

fw::Ref<fw::Object> SCTriangleSelection::getUndoData()
{
    // Only the node uniques are stored, in selection order. Colours are not: they are assigned
    // again on restoring, so a node that comes back gets the lowest free one, which may differ
    // from its earlier colour.
    auto list = fw::make<fw::Array>();
    for (const QString& u : _nodeUniques)
        list->addObject(fw::Value(u));
    return list;
}

void SCTriangleSelection::setUndoData(fw::Object* data, AccessorDoc& accessor)
{
    QStringList list;
    // Null or data of another type leaves the list empty, which clears the selection.
    if (auto* array = dynamic_cast<fw::Array*>(data))
        for (const fw::Value& v : *array)
            list.append(v.toString());
    setNodeUniquesAndDontSetupUndo(list, accessor);
}

// ---------------------------------------------------------------------------
// Free-wall selection

void SCFreeWallStubSelection::initWithFreeWallStub(EditingFreeWallStub* stub)
{
    _freeWallStub = stub;
    SCEditorController* controller = stub ? stub->scEditorController() : nullptr;
    _selectionSet = controller ? controller->selectionSet() : nullptr;
    if (stub) {
        // The two ends have fixed colours, yellow for the origin and ochre for the destination.
        // They never pass through rebuildRGBIndexMapping, so this is the one place that maps them.
        _colorSet = fw::make<SCColorSet>();
        _colorSet->mapNodeUnique(stub->originNodeUnique(), 0);
        _colorSet->mapNodeUnique(stub->destinationNodeUnique(), 1);
    }
}

SCEditingStub* SCFreeWallStubSelection::scEditingStub() const { return _freeWallStub; }
ISCEditingStub* SCFreeWallStubSelection::editingStub() const { return _freeWallStub; }

void SCFreeWallStubSelection::invokeStandardUpdate(AccessorDoc& accessor)
{
    // No colours to refresh here, as both ends are mapped once at initialisation.
    if (_selectionSet)
        _selectionSet->selectionDidChange(this, accessor);
}

std::vector<ConnectInfo*> SCFreeWallStubSelection::cinfos()
{
    return _freeWallStub ? _freeWallStub->cinfosForCurrentKey() : std::vector<ConnectInfo*>();
}

void SCFreeWallStubSelection::getRGB(float rgb[3], const QString& nodeUnique) const
{
    // Unlike the triangle, an unknown node is logged and gets the origin's colour. Without a
    // colour set rgb stays untouched.
    if (_colorSet)
        _colorSet->getRGB(rgb, _colorSet->rgbIndexForNodeUnique(nodeUnique));
}

fw::Ref<fw::Object> SCFreeWallStubSelection::getUndoData()
{
    fw::logf("%s - unimplemented! ('%@')", "-[SCFreeWallStubSelection getUndoData]", className());
    return nullptr;
}

void SCFreeWallStubSelection::setUndoData(fw::Object*, AccessorDoc&)
{
    fw::logf("%s - unimplemented! ('%@')", "-[SCFreeWallStubSelection setUndoData:accessor:]", className());
}

// ---------------------------------------------------------------------------
// Selection set

SCSelectionSet::~SCSelectionSet()
{
    // Listeners are plain pointers that the set neither owns nor deletes, so each has to
    // unregister while both still exist. Any left over at this point are only logged, one entry
    // each.
    for (size_t i = 0; i < _listeners.size(); ++i)
        fw::logf("%s - %@ : %@", "-[SCSelectionSet dealloc]", "listener should have beend unregistered", className());
}

void SCSelectionSet::registerListener(ISCSelectionListener* listener)
{
    // Each listener is held once, so it hears of a change once and a single unregisterListener
    // removes it.
    if (std::find(_listeners.begin(), _listeners.end(), listener) != _listeners.end()) {
        fw::logf("%s - %@ : %@", "-[SCSelectionSet registerListener:]", "listener already registered", className());
        return;
    }
    _listeners.push_back(listener);
}

void SCSelectionSet::unregisterListener(ISCSelectionListener* listener)
{
    const auto it = std::find(_listeners.begin(), _listeners.end(), listener);
    if (it == _listeners.end()) {
        fw::logf("%s - %@ : %@", "-[SCSelectionSet unregisterListener:]", "listener not registered", className());
        return;
    }
    _listeners.erase(it);
}

void SCSelectionSet::selectionDidChange(SCSelection* selection, AccessorDoc& accessor)
{
    // A null selection is allowed and means that nothing is selected; it compares with an empty
    // identifier set.
    const std::set<QString> ids = selection ? selection->ncidentifiers() : std::set<QString>();
    // Both have to match for the message to be dropped. The same triangle growing from "k+a" to
    // "k+a" and "k+b" is still reported, because its identifiers differ.
    if (selection == _currentSCSelection && ids == _currentNCInfos)
        return;
    // The round runs over a copy, so a listener may register or unregister from inside its
    // callback without upsetting the loop. One added meanwhile waits for the next change. One
    // removed meanwhile may still be called, so it has to live until the round ends.
    const std::vector<ISCSelectionListener*> snapshot = _listeners;
    for (ISCSelectionListener* l : snapshot)
        l->selectionDidChange(selection, accessor);
    // Stored after the round, so during the callbacks the set still holds the previous selection
    // and identifiers.
    _currentSCSelection = selection;
    _currentNCInfos = ids;
}

void SCSelectionSet::selectedNodeUniqueWasReplaced(const QString& oldUnique, const QString& newUnique,
                                                   SCSelection* selection, AccessorDoc& accessor)
{
    // A replacement makes sense only within a selection the set already knows; otherwise it is
    // logged and no listener hears of it.
    if (!_currentSCSelection) {
        fw::logf("%s - %@ == NULL", "-[SCSelectionSet selectedNodeUnique:wasReplacedBy:scSelection:accessor:]",
                 "_currentSCSelection");
        return;
    }
    const std::vector<ISCSelectionListener*> snapshot = _listeners;
    for (ISCSelectionListener* l : snapshot)
        l->selectedNodeUniqueWasReplaced(oldUnique, newUnique, selection, accessor);
    // Refreshes the identifiers after the swap. With the old ones kept, the next update of the
    // unchanged selection would look like a change and be sent out again.
    _currentNCInfos = _currentSCSelection->ncidentifiers();
}

// ---------------------------------------------------------------------------

bool SCPolyValidation::isValidToUse3NodeUniques(const QStringList& nodeUniques, EditingCeilingStub* stub)
{
    if (nodeUniques.size() != 3) {
        fw::logf("%s - %@ : %i", "+[SCPolyValidation isValidToUse3NodeUniques:ceilingStub:]", "unsupported unique count",
                 int(nodeUniques.size()));
        return true;
    }
    // Without a stub there are no points to test, so the three nodes are refused.
    if (!stub)
        return false;
    const fw::Point a = stub->innerPointOriginForNodeUnique(nodeUniques[0]);
    const fw::Point b = stub->innerPointOriginForNodeUnique(nodeUniques[1]);
    const fw::Point c = stub->innerPointOriginForNodeUnique(nodeUniques[2]);
    // The distance of c from the line through a and b.
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double length = std::hypot(dx, dy);
    // The cross product divided by the length of a-b gives c's distance from the line. With a =
    // (0, 0) and b = (4, 0), c = (2, 1) gives 4 / 4 = 1 and is accepted, while c = (2, 0.005)
    // gives 0.005 and is refused as lying on the line. If a and b coincide there is no line and
    // the division would fail, so the distance from a to c is used.
    const double distance = length > 0 ? std::abs(dx * (c.y - a.y) - dy * (c.x - a.x)) / length : std::hypot(c.x - a.x, c.y - a.y);
    return distance >= 0.01;
}

FW_DEFINE_CLASS(SCColorSet, fw::Object, fw::NotArchivable)
FW_DEFINE_CLASS(SCSelection, fw::Object, fw::Abstract)
FW_DEFINE_CLASS(SCTriangleSelection, SCSelection, fw::NotArchivable)
FW_DEFINE_CLASS(SCFreeWallStubSelection, SCSelection, fw::NotArchivable)
FW_DEFINE_CLASS(SCSelectionSet, fw::Object, fw::NotArchivable)

/*
 * Reads, limits and writes the heights behind the height editor's handles, where an FCInfo stands
 * for one wall end at a node and an HCInfo for the middle between two such ends. ConnectInfo holds
 * the shared course of an edit: glideHeightTo hands over to the animator, which comes back through
 * setHeight, and that calls the subclass's _setValue, then refreshes the text fields. FCInfo reads
 * and writes through its free wall stub, while HCInfo works only through its two FCInfos. An edit
 * is opened with editDidBeginForKey before the first write and closed with editDidEndForKey after
 * the last.
 */
#include "Classes/Panels/HeightEditor/SCConnectInfos.h"

#include "Classes/Building/Floor.h"
#include "Classes/Building/ModelQuery.h"
#include "Classes/Model/Node.h"
#include "Classes/Panels/HeightEditor/SCAnimator.h"
#include "Classes/Panels/HeightEditor/SCEditingStubs.h"
#include "Classes/Panels/HeightEditor/SCEditorController.h"
#include "Classes/Panels/HeightEditor/SCLevel.h"
#include "Classes/Transactions/AccessorDoc.h"
#include "Classes/Transactions/UndoFacade.h"

#include "Platform/Core/Bundle.h"
#include "Platform/Core/Log.h"

#include <algorithm>
#include <cmath>

const QString ConnectInfo::HeightKey = QStringLiteral("height");
const QString ConnectInfo::OffsetToFloorKey = QStringLiteral("offsetToFloor");

// Height and floor offset are each other's counterpart. Any other key is logged and gives a null
// string, which callers pass on as a key.
QString ConnectInfo::counterPartKey(const QString& key)
{
    if (key == HeightKey)
        return OffsetToFloorKey;
    if (key == OffsetToFloorKey)
        return HeightKey;
    fw::logf("%s - %@ : %@", "+[ConnectInfo counterPartKey:]", "unhandled key", key);
    return QString();
}

QString ConnectInfo::counterPartKeyPath(const QString& keyPath)
{
    if (keyPath == "properties.height")
        return QStringLiteral("properties.offsetToFloor");
    if (keyPath == "properties.offsetToFloor")
        return QStringLiteral("properties.height");
    fw::logf("%s - %@ : %@", "+[ConnectInfo counterPartKeyPath:]", "unhandled key path", keyPath);
    return QString();
}

void ConnectInfo::initWithKey(const QString& key, SCLevel* level, SCEditorController* controller)
{
    _key = key;
    _keyPath = QStringLiteral("properties.") + key;
    _level = level;
    // A missing controller is logged but accepted; the methods below test for it and then skip
    // screen updates, text field blocking and undo.
    _scEditorController = controller;
    if (!controller)
        fw::logf("%s - %@ == NULL", "-[ConnectInfo initWithKey:level:scEditorController:]", "_scEditorController");
}

// Base versions of the overridable methods log the class name and return a neutral value, so a
// subclass that lacks an override shows up in the log instead of failing to compile.
void ConnectInfo::_mustBeOverwritten(const char* operation) const
{
    fw::logf("%s - has to be overwritten by subclasses! ('%@')", operation, className());
}

SCEditingStub* ConnectInfo::scEditingStub() const
{
    _mustBeOverwritten("-[ConnectInfo editingStub]");
    return nullptr;
}

std::vector<Node*> ConnectInfo::representedNodes(AccessorDoc&)
{
    _mustBeOverwritten("-[ConnectInfo representedNodes:]");
    return {};
}

fw::Point ConnectInfo::origin(AccessorDoc&)
{
    _mustBeOverwritten("-[ConnectInfo origin:]");
    return fw::Point();
}

float ConnectInfo::_height(AccessorDoc&)
{
    _mustBeOverwritten("-[ConnectInfo height:]");
    return 0;
}

float ConnectInfo::heightOfCounterPart(AccessorDoc&)
{
    _mustBeOverwritten("-[ConnectInfo heightOfCounterPart:]");
    return 0;
}

QString ConnectInfo::_unique() const
{
    _mustBeOverwritten("-[ConnectInfo unique]");
    return QString("");
}

void ConnectInfo::_setValue(float, AccessorDoc&) { _mustBeOverwritten("-[ConnectInfo _setValue:forKeyPath:accessor:]"); }

void ConnectInfo::getTriSliderRGB(float[3]) const
{
    fw::logf("%s - unimplemented! ('%@')", "-[ConnectInfo getTriSliderRGB:]", className());
}

// The start height of the level this handle belongs to, or 0 with a log entry if it has none.
float ConnectInfo::ciBaseHeight() const
{
    if (!_level) {
        fw::logf("%s - %@ == NULL", "-[ConnectInfo ciBaseHeight]", "_level");
        return 0;
    }
    return _level->stackHeightStart();
}

ISCEditingStub* ConnectInfo::editingStub() const { return scEditingStub(); }
QString ConnectInfo::floorUnique() const { return _level ? _level->unique() : QString(); }
ISCEditorController* ConnectInfo::scEditorController() const { return _scEditorController; }

// ---------------------------------------------------------------------------
// Ranges

std::optional<float> ConnectInfo::_valueInLevel(SCLevel* level, bool ceiling, AccessorDoc& accessor)
{
    // Empty when there is no such level or it yields no value at the handle's origin; each limit
    // below then falls back to its own default.
    if (!level)
        return std::nullopt;
    const fw::Point at = origin(accessor);
    std::optional<float> v = ceiling ? level->heightAtPt(at) : level->offsetToFloorAtPt(at);
    // Neighbouring levels measure heights from their own base, so a value from another level is
    // converted into this one's before it is compared.
    if (v && level != _level && _level)
        v = _level->convertHeight(*v, level);
    return v;
}

// Stays 10 below the ceiling of the level above, and within 1600. A ceiling there at 250 gives
// 240, one at 2000 gives 1590, and no level above gives 1600.
float ConnectInfo::_maxHeight(AccessorDoc& accessor)
{
    const std::optional<float> h = _valueInLevel(_level ? _level->overlyingLevel() : nullptr, true, accessor);
    if (!h)
        return 1600;
    return *h > 1600 ? 1590 : *h - 10;
}

// Stays 10 above the ceiling of the level below, and not under this level's own floor. With that
// ceiling at 100 the limit is 110, but an own floor at 130 raises it to 130. A ceiling below 0
// counts as 0 and gives 10; a missing one gives 0.
float ConnectInfo::_minHeight(AccessorDoc& accessor)
{
    const std::optional<float> h = _valueInLevel(_level ? _level->underlyingLevel() : nullptr, true, accessor);
    float m = !h ? 0 : (*h < 0 ? 10 : *h + 10);
    if (const std::optional<float> f = _valueInLevel(_level, false, accessor); f && *f > m)
        m = *f;
    return m;
}

// Stays 10 below the floor of the level above, and not over this level's own ceiling. A floor
// above at 300 gives 290, which an own ceiling at 250 lowers to 250.
float ConnectInfo::_maxOffsetToFloor(AccessorDoc& accessor)
{
    const std::optional<float> f = _valueInLevel(_level ? _level->overlyingLevel() : nullptr, false, accessor);
    float m = !f ? 1600 : (*f > 1600 ? 1590 : *f - 10);
    if (const std::optional<float> h = _valueInLevel(_level, true, accessor); h && *h < m)
        m = *h;
    return m;
}

// Stays 10 above the floor of the level below, which counts as at least -200: a floor at 40 gives
// 50, one at -250 gives -190, and no level below gives -200.
float ConnectInfo::_minOffsetToFloor(AccessorDoc& accessor)
{
    const std::optional<float> f = _valueInLevel(_level ? _level->underlyingLevel() : nullptr, false, accessor);
    if (!f)
        return -200;
    return *f < -200 ? -190 : *f + 10;
}

float ConnectInfo::minHeightForCurrentKey(AccessorDoc& accessor)
{
    if (_key == HeightKey)
        return _minHeight(accessor);
    if (_key == OffsetToFloorKey)
        return _minOffsetToFloor(accessor);
    fw::logf("%s - unhandled case : %@", "-[ConnectInfo minHeightForCurrentKey:]", _key);
    return 0;
}

float ConnectInfo::maxHeightForCurrentKey(AccessorDoc& accessor)
{
    if (_key == HeightKey)
        return _maxHeight(accessor);
    if (_key == OffsetToFloorKey)
        return _maxOffsetToFloor(accessor);
    fw::logf("%s - unhandled case : %@", "-[ConnectInfo maxHeightForCurrentKey:]", _key);
    return 0;
}

// ---------------------------------------------------------------------------
// Writing

void ConnectInfo::setHeight(float value, AccessorDoc& accessor)
{
    // An unchanged value returns early, with no redraw and no observer calls. The comparison is
    // exact, so even a tiny difference counts as a change.
    if (_height(accessor) == value)
        return;
    if (_scEditorController)
        _scEditorController->beginUpdateScreen(GLPanelController::UpdateVertices);
    _setValue(value, accessor);
    if (_scEditorController)
        _scEditorController->endUpdateScreen(accessor, false);
    // Comes after the write, so that observers and dependent infos read the new height.
    triggerTextFieldUpdate_IncludingDependencies(accessor);
}

// Despite its name this sets the height in one go, as a complete edit: undo prepared, value
// written, edit closed. The order matters, because the undo step has to be prepared while the old
// height is still there.
void ConnectInfo::animateHeightTo(float value, AccessorDoc& accessor)
{
    if (_height(accessor) == value)
        return;
    editDidBeginForKey(_key, accessor);
    setHeight(value, accessor);
    editDidEndForKey(_key, accessor);
}

void ConnectInfo::glideHeightTo(float value, AccessorDoc& accessor)
{
    CInfoAnimator* animator = _scEditorController ? _scEditorController->cinfoAnimator() : nullptr;
    // Without a controller or animator the height is set at once, still as an edit of its own.
    if (!animator) {
        animateHeightTo(value, accessor);
        return;
    }
    const float now = _height(accessor);
    // Checked before the animator is called, so an unchanged value opens no edit and leaves no
    // undo step.
    if (now == value)
        return;
    animator->startAnimation(this, now, value, accessor);
}

void ConnectInfo::moveHeightAboutDelta(float delta, AccessorDoc& accessor)
{
    setHeight(_height(accessor) + delta, accessor);
}

void ConnectInfo::animateDependantCInfosToHeight(AccessorDoc& accessor)
{
    // Read once before the loop, because moving a dependent can change this info's own height. For
    // an HCInfo over ends at 100 and 200 the value is 150; once the first end is at 150 the mean
    // would read 175, yet the second end must also go to 150.
    const float h = _height(accessor);
    if (_scEditorController)
        _scEditorController->beginUpdateScreen(GLPanelController::UpdateVertices);
    for (ConnectInfo* c : dependentCInfos())
        c->glideHeightTo(h, accessor);
    if (_scEditorController)
        _scEditorController->endUpdateScreen(accessor, false);
}

// Adding an observer twice has no effect. Only the bare pointer is kept, so an observer has to
// remove itself before it is destroyed.
void ConnectInfo::addObserver(ICInfoObserver* observer)
{
    if (std::find(_observers.begin(), _observers.end(), observer) == _observers.end())
        _observers.push_back(observer);
}

void ConnectInfo::removeObserver(ICInfoObserver* observer) { std::erase(_observers, observer); }

void ConnectInfo::triggerTextFieldUpdate(AccessorDoc& accessor)
{
    // An observer may release this info or add and remove observers while being called; the extra
    // reference and the copied list keep the loop valid.
    fw::Ref<ConnectInfo> keep(this);
    const std::vector<ICInfoObserver*> observers = _observers;
    for (ICInfoObserver* o : observers)
        o->cinfoValueDidChange(this);
    _didTriggerTextFieldUpdate(accessor);
}

void ConnectInfo::triggerTextFieldUpdate_IncludingDependencies(AccessorDoc& accessor)
{
    triggerTextFieldUpdate(accessor);
    // Goes one step only. An FCInfo names an HCInfo as dependent and an HCInfo names its FCInfos,
    // so calling the including-dependencies version here could go round without end.
    for (ConnectInfo* c : dependentCInfos())
        c->triggerTextFieldUpdate(accessor);
}

// Also serves as the title of the undo step; an empty result makes editDidBeginForKey stop before
// it prepares one.
QString ConnectInfo::editorTitle() const
{
    if (_key == HeightKey)
        return fw::Bundle::mainBundle().localizedString("STR_NODE_HEIGHT", QString(""), QString());
    if (_key == OffsetToFloorKey)
        return fw::Bundle::mainBundle().localizedString("STR_OFFSET_TO_FLOOR", QString(""), QString());
    return QString();
}

void ConnectInfo::editDidBeginForKey(const QString& key, AccessorDoc& accessor)
{
    // Comes before the checks, so the text field is blocked even when the method returns early;
    // editDidEndForKey lifts the block without looking at its key.
    if (_scEditorController)
        _scEditorController->beginBlockTextField();
    if (key != _key) {
        fw::logf("%s - %@ : %@", "-[ConnectInfo editDidBeginForKey:accessor:]", "unhandled key", key);
        return;
    }
    const QString title = editorTitle();
    if (title.isEmpty()) {
        fw::logf("%s - %@ : %@, %@", "-[ConnectInfo editDidBeginForKey:accessor:]", "no editor title found! key", key,
                 className());
        return;
    }
    // Has to run before the first write of the edit, as startAnimation and animateHeightTo do.
    // Without a controller or facade the edit goes on without an undo step.
    if (UndoFacade* facade = _scEditorController ? _scEditorController->undoFacade() : nullptr)
        facade->prepareUndoChangeSCHeight(this, title, accessor);
}

void ConnectInfo::editDidEndForKey(const QString&, AccessorDoc& accessor)
{
    if (_scEditorController)
        _scEditorController->endBlockTextField();
    // Refreshes the fields only after the block is lifted, so they show the final height.
    triggerTextFieldUpdate(accessor);
}

// ---------------------------------------------------------------------------
// FCInfo

void FCInfo::initWithKey(const QString& key, SCLevel* level, EditingFreeWallStub* stub, Node* node)
{
    ConnectInfo::initWithKey(key, level, stub ? stub->scEditorController() : nullptr);
    _freeWallStub = stub;
    // The node is remembered by its unique, not by pointer, and looked up again through the
    // accessor whenever it is needed.
    _nodeUnique = node ? node->unique() : QString();
}

// Class and key are part of the unique, so the height and the floor offset of the same node stay
// distinct.
QString FCInfo::_unique() const { return fw::format("%@+%@+%@", className(), key(), _nodeUnique); }
SCEditingStub* FCInfo::scEditingStub() const { return _freeWallStub; }

Node* FCInfo::node(AccessorDoc& accessor) const
{
    // The search is given the level's represented floor, or null without a level. A node that
    // isn't found is logged and returned as null; representedNodes and origin then answer with an
    // empty list and a default point.
    auto* n = dynamic_cast<Node*>(NodeForUnique(_nodeUnique, accessor, level() ? level()->representedFloor() : nullptr));
    if (!n)
        fw::logf("%s - %@ == NULL", "-[FCInfo node:]", "result");
    return n;
}

std::vector<Node*> FCInfo::representedNodes(AccessorDoc& accessor)
{
    if (Node* n = node(accessor))
        return {n};
    return {};
}

fw::Point FCInfo::origin(AccessorDoc& accessor)
{
    Node* n = node(accessor);
    return n ? n->origin() : fw::Point();
}

// Heights come from the stub's values rather than from the node, so no accessor is needed; without
// a stub the height is 0.
float FCInfo::_height(AccessorDoc&) { return _freeWallStub ? _freeWallStub->hvalForNodeUnique(_nodeUnique, key()) : 0; }

float FCInfo::heightOfCounterPart(AccessorDoc&)
{
    return _freeWallStub ? _freeWallStub->hvalForNodeUnique(_nodeUnique, counterPartKey(key())) : 0;
}

void FCInfo::_setValue(float value, AccessorDoc&)
{
    if (_freeWallStub)
        _freeWallStub->setHVal(value, _nodeUnique, key());
}

void FCInfo::getTriSliderRGB(float rgb[3]) const
{
    // Without a stub or a selection rgb is left as it was, so the caller should fill it
    // beforehand.
    if (_freeWallStub && _freeWallStub->selection())
        _freeWallStub->selection()->getRGB(rgb, _nodeUnique);
}

std::vector<ConnectInfo*> FCInfo::dependentCInfos()
{
    // The dependent is the HCInfo for the stub's current key, whose mean changes along with this
    // end.
    if (HCInfo* h = _freeWallStub ? _freeWallStub->hcinfoForCurrentKey() : nullptr)
        return {h};
    return {};
}

FCInfo* FCInfo::counterFCInfo() const
{
    if (!_freeWallStub)
        return nullptr;
    // The other end of the wall: the destination if this is the origin, otherwise the origin. The
    // match must also have the same key, so a height is paired with a height and an offset with an
    // offset.
    const QString other = _nodeUnique == _freeWallStub->originNodeUnique() ? _freeWallStub->destinationNodeUnique()
                                                                           : _freeWallStub->originNodeUnique();
    FCInfo* result = nullptr;
    for (FCInfo* f : _freeWallStub->fcinfos())
        if (f->key() == key() && f->nodeUnique() == other)
            result = f;
    if (!result)
        fw::logf("%s - %@ == NULL", "-[FCInfo counterFCInfo]", "result");
    return result;
}

void FCInfo::_didTriggerTextFieldUpdate(AccessorDoc& accessor)
{
    // Each refresh of this end's text field also updates the messages about the edit and shows the
    // warnings, so they follow a glide as it moves.
    if (SCMsgManager* m = controller() ? controller()->msgManager() : nullptr) {
        m->updateForFCInfoEditing(this, accessor);
        controller()->showWarnings();
    }
}

// ---------------------------------------------------------------------------
// HCInfo

void HCInfo::initWithKey(const QString& key, SCLevel* level, FCInfo* fcinfo1, FCInfo* fcinfo2)
{
    // The controller is taken from the first end, so without fcinfo1 this info has none.
    ConnectInfo::initWithKey(key, level, fcinfo1 ? fcinfo1->controller() : nullptr);
    _fcinfo1 = fcinfo1;
    _fcinfo2 = fcinfo2;
}

QString HCInfo::_unique() const
{
    // The order of the ends counts: swapping the two FCInfos gives a different unique.
    return fw::format("%@+%@+%@->%@", className(), key(), _fcinfo1 ? _fcinfo1->unique() : QString(),
                      _fcinfo2 ? _fcinfo2->unique() : QString());
}

SCEditingStub* HCInfo::scEditingStub() const { return _fcinfo1 ? _fcinfo1->scEditingStub() : nullptr; }

std::vector<Node*> HCInfo::representedNodes(AccessorDoc& accessor)
{
    std::vector<Node*> nodes;
    for (FCInfo* f : {_fcinfo1, _fcinfo2})
        if (f)
            for (Node* n : f->representedNodes(accessor))
                nodes.push_back(n);
    return nodes;
}

fw::Point HCInfo::origin(AccessorDoc& accessor)
{
    if (!_fcinfo1 || !_fcinfo2)
        return fw::Point();
    const fw::Point a = _fcinfo1->origin(accessor), b = _fcinfo2->origin(accessor);
    // The middle between the two ends in plan: (100, 0) and (300, 200) give (200, 100). The limits
    // are therefore taken at the wall's centre.
    return fw::Point((a.x + b.x) * 0.5, (a.y + b.y) * 0.5);
}

float HCInfo::_height(AccessorDoc& accessor)
{
    if (!_fcinfo1 || !_fcinfo2)
        return 0;
    // The mean of both ends, so two different pairs of ends can have the same height here; with
    // either end missing it is 0.
    return (_fcinfo1->height(accessor) + _fcinfo2->height(accessor)) * 0.5f;
}

void HCInfo::_setValue(float value, AccessorDoc& accessor)
{
    // Both ends move by the same amount: the wall keeps its slope.
    const float delta = value - _height(accessor);
    // The difference is worked out before the loop because the mean shifts as soon as one end has
    // moved. With ends at 100 and 200, setting 180 gives a difference of 30 and new ends at 130
    // and 230. Each end goes through its own setHeight and so refreshes its own fields.
    for (FCInfo* f : {_fcinfo1, _fcinfo2})
        if (f)
            f->moveHeightAboutDelta(delta, accessor);
}

void HCInfo::getTriSliderRGB(float rgb[3]) const { rgb[0] = rgb[1] = rgb[2] = 0.85f; }

std::vector<ConnectInfo*> HCInfo::dependentCInfos()
{
    std::vector<ConnectInfo*> list;
    for (FCInfo* f : {_fcinfo1, _fcinfo2})
        if (f)
            list.push_back(f);
    return list;
}

FW_DEFINE_CLASS(ConnectInfo, fw::Object, fw::Abstract)
FW_DEFINE_CLASS(FCInfo, ConnectInfo, fw::NotArchivable)
FW_DEFINE_CLASS(HCInfo, ConnectInfo, fw::NotArchivable)

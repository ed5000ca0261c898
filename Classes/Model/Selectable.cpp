/*
 * Gives plan items their shared behaviour: references to floor, building and document, redrawing
 * in the plan view, inspector fields, edits with undo, and scene boxes. An item starts with an
 * empty references record, and resetSelectableRefsWithDocument fills it. Until then floor(),
 * building() and document() answer null, and the services reached through the seams are handed
 * that null. An inspector edit runs as a bracket: editDidBeginForKey opens services and prepares
 * undo, the value is written, and editDidEndForKey closes the same services. Hooks that a kind has
 * to supply log a message here and answer with an empty or zero value, so a missing override shows
 * in the log.
 */
#include "Classes/Model/Selectable.h"

#include "Classes/Base/ObjectExt.h"
#include "Classes/Base/SelectorWrap.h"
#include "Classes/Model/AccessorServices.h"
#include "Classes/Model/GraphicsLayer.h"
#include "Classes/Model/GraphicsView.h"
#include "Classes/Model/ModelSeams.h"
#include "Classes/Model/PlanItemUndo.h"
#include "Platform/Core/Bundle.h"
#include "Platform/Core/Log.h"

#include <algorithm>
#include <atomic>

// The operations the building and the transactions send by name.
static void setupSelectable(fw::Class& c)
{
    using A = fw::Arguments;
    // The cast checks nothing, so the entries below rely on being sent to a Selectable. The hooks
    // among them are virtual, so one registration here also reaches the override of each kind.
    auto self = [](fw::Object* o) { return static_cast<Selectable*>(o); };
    // A send with too few arguments gives the method an empty Value instead of reading past the
    // end of the list.
    auto arg = [](const A& a, size_t i) { return i < a.size() ? a[i] : fw::Value(); };
    c.addMethod("prepareDelete", [=](fw::Object* o, const A&) { self(o)->prepareDelete(); return fw::Value(); });
    c.addMethod("removeFromDocument:", [=](fw::Object* o, const A& a) {
        self(o)->removeFromDocument(AccessorServices::unwrap(arg(a, 0)));
        return fw::Value();
    });
    c.addMethod("documentDidLoadFirstTime:", [=](fw::Object* o, const A& a) {
        self(o)->documentDidLoadFirstTime(AccessorServices::unwrap(arg(a, 0)));
        return fw::Value();
    });
    c.addMethod("documentDidLoadFromDisk:", [=](fw::Object* o, const A& a) {
        self(o)->documentDidLoadFromDisk(AccessorServices::unwrap(arg(a, 0)));
        return fw::Value();
    });
    // The context menus' camera items (target-action).
    c.addMethod("focusIn3DView", [=](fw::Object* o, const A&) { self(o)->focusIn3DView(); return fw::Value(); });
    c.addMethod("cameraFlyAround", [=](fw::Object* o, const A&) { self(o)->cameraFlyAround(); return fw::Value(); });
    c.addMethod("unregisterItemKVO", [=](fw::Object* o, const A&) { self(o)->unregisterItemKVO(); return fw::Value(); });
    c.addMethod("registerItemKVO", [=](fw::Object* o, const A&) { self(o)->registerItemKVO(); return fw::Value(); });
    c.addMethod("triggerWNCChange", [=](fw::Object* o, const A&) { self(o)->triggerWNCChange(); return fw::Value(); });
    c.addMethod("invalidateWNCInvalRect", [=](fw::Object* o, const A&) { self(o)->invalidateWNCInvalRect(); return fw::Value(); });
    // The one entry here that hands back a result; the others answer an empty Value.
    c.addMethod("floorUnique", [=](fw::Object* o, const A&) { return fw::Value(self(o)->floorUnique()); });
    c.addMethod("setHostGraphicsLayer:", [=](fw::Object* o, const A& a) {
        self(o)->setHostGraphicsLayer(arg(a, 0).as<GraphicsLayer>());
        return fw::Value();
    });
}
FW_DEFINE_CLASS_WITH(Selectable, GraphicsBaseObject, fw::Abstract, setupSelectable)

SelectableRefs::SelectableRefs(DocumentHandle* d, Building* b, Floor* f) : floor(f), building(b), document(d)
{
    // Room for one saved answer up front, so the usual single push needs no allocation.
    hasObjects3DStack.reserve(1);
    // A missing building or document is reported but accepted, and the record is built all the
    // same. A missing floor is not reported.
    if (!building)
        fw::logf("%s - %@ == NULL", "SelectableRefs", "this->building");
    if (!document)
        fw::logf("%s - %@ == NULL", "SelectableRefs", "this->document");
}

// Refills the record in place, so a pointer obtained from selectableRefs() stays valid across the
// call. The old sort level is lost here, which is why the caller counts the reset beforehand.
void SelectableRefs::Reset(DocumentHandle* d, Building* b, Floor* f)
{
    floor = f;
    building = b;
    document = d;
    sortLevel = 0;
    // Answers saved by pushHasObjects3D do not survive a reset; a popHasObjects3D after it finds
    // the stack empty and answers true.
    hasObjects3DStack.clear();
    if (!building)
        fw::logf("%s - %@ == NULL", "Reset", "this->building");
    if (!document)
        fw::logf("%s - %@ == NULL", "Reset", "this->document");
}

Selectable::Selectable() = default;
Selectable::~Selectable() = default;

namespace {
// The empty record of a new or decoded object; the kinds reset it with their references.
std::unique_ptr<SelectableRefs> emptyRefs()
{
    // The default constructor skips the null checks of the other one, so a new or decoded item
    // does not log its missing building and document.
    return std::make_unique<SelectableRefs>();
}

QString localized(const char* key)
{
    return fw::Bundle::mainBundle().localizedString(QString::fromUtf8(key), QString());
}
}  // namespace

namespace {
// One counter for all items. Relaxed order is enough because the number stands alone: no other
// data is published through it.
std::atomic<quint64> levelResets{0};
}  // namespace

// Two unequal readings tell that some item was reset in between, but not which one.
quint64 Selectable::sortLevelResets() { return levelResets.load(std::memory_order_relaxed); }

// Looks at the old level and selection, so it has to run before either is overwritten. An item at
// level 0 that is not selected has nothing to lose and adds nothing; one at level 3 that is also
// selected adds one, not two.
void Selectable::countLevelReset() const
{
    if ((_selectableRefs && _selectableRefs->sortLevel != 0) || isSelected())
        levelResets.fetch_add(1, std::memory_order_relaxed);
}

Selectable* Selectable::initWithGraphicsLayer(GraphicsLayer* layer)
{
    // A null layer is only logged; the initialisation goes on with it.
    if (!layer)
        fw::logf("%s - %@ == NULL", "-[Selectable initWithGraphicsLayer:]", "pHostGraphicsLayer");
    // Counted first, because the fresh record assigned below starts again at level 0. This matters
    // when an item that already has a level is initialised again.
    countLevelReset();
    GraphicsBaseObject::initWithGraphicsLayer(layer);
    _selectableRefs = emptyRefs();
    return this;
}

bool Selectable::initWithCoder(fw::KeyedUnarchiver& coder)
{
    // When the base fails to decode, no record is made, and the reference getters answer null for
    // want of one.
    if (!GraphicsBaseObject::initWithCoder(coder))
        return false;
    // Floor, building and document are not decoded here. They stay null until
    // resetSelectableRefsWithDocument is called for the item.
    _selectableRefs = emptyRefs();
    return true;
}

// Ties the item to its document, building, floor and layer, and works both for a new item and for
// one that moves. Afterwards its invalidation calls can find the view through the layer.
void Selectable::resetSelectableRefsWithDocument(DocumentHandle* document, Building* building, Floor* floor,
                                                 GraphicsLayer* layer)
{
    if (!document)
        fw::logf("%s - %@ == NULL", "-[Selectable resetSelectableRefsWithDocument:building:floor:graphicsLayer:]",
                 "pDocument");
    // Has to precede both overwrites below: the first replaces the record that isSelected() reads,
    // the second clears the sort level.
    countLevelReset();
    if (!_gboRefs)
        _gboRefs = std::make_unique<GraphicsBaseObjectRefs>();
    *_gboRefs = GraphicsBaseObjectRefs{layer, true, false, false};
    // An existing record is reused rather than replaced, which keeps pointers to it valid.
    if (_selectableRefs)
        _selectableRefs->Reset(document, building, floor);
    else
        _selectableRefs = std::make_unique<SelectableRefs>(document, building, floor);
}

QString Selectable::floorUnique()
{
    // An unconnected seam gets the call even with a null floor, and its answer is passed on. A
    // connected one is asked only about a real floor; without one the result is a null string.
    auto& floors = fw::Seam<IPlanFloors>::get();
    if (!fw::Seam<IPlanFloors>::connected())
        return floors.floorUnique(floor());
    return floor() ? floors.floorUnique(floor()) : QString();
}

FloorRefs* Selectable::floorRefs() const
{
    // Follows the same rule as floorUnique: the null floor is held back only from a connected
    // seam.
    auto& floors = fw::Seam<IPlanFloors>::get();
    if (!fw::Seam<IPlanFloors>::connected())
        return floors.floorRefs(floor());
    return floor() ? floors.floorRefs(floor()) : nullptr;
}

std::vector<Floor*> Selectable::relevantFloors() const
{
    // The list has exactly one entry, and that entry is null when the item has no floor, so
    // callers have to test the element and not the size.
    return {floor()};
}

QString Selectable::unique()
{
    _logHasToBeOverwritten("-[Selectable unique]");
    return QString("");
}

QString uniqueOf(fw::Object* object)
{
    // A dynamic_cast of null yields null, so a null object and an object of another class take the
    // same path.
    auto* item = dynamic_cast<Selectable*>(object);
    return item ? item->unique() : QString();
}

Floor* floorOf(fw::Object* object)
{
    auto* item = dynamic_cast<Selectable*>(object);
    return item ? item->floor() : nullptr;
}

void Selectable::setUnique(const QString&, AccessorServices*)
{
    _logHasToBeOverwritten("-[Selectable setUnique:accessor:]");
}

bool Selectable::isWNCSelectable()
{
    _logHasToBeOverwritten("-[Selectable isWNCSelectable]");
    return false;
}

// ---------------------------------------------------------------------------
// Bounds and invalidation

fw::Rect Selectable::closeBounds()
{
    _logHasToBeOverwritten("-[Selectable closeBounds]");
    return fw::Rect();
}

fw::Rect Selectable::highlightBounds(float)
{
    _logHasToBeOverwritten("-[Selectable highlightBounds:]");
    return fw::Rect();
}

ViewRegion Selectable::boundsForViewFrameCheck(float)
{
    // The zoom factor plays no part here. closeBounds() is virtual, so a kind that overrides it
    // gets a fitting region without overriding this method too.
    return ViewRegion{false, closeBounds()};
}

// Finds the view to redraw, or null when there is nothing to do. An item outside a layer and a
// member without a layer are logged under the name of the calling operation, while a layer without
// a view passes silently. Callers just return on null.
static GraphicsView* viewForInvalidation(const GraphicsBaseObject* o, const char* operation)
{
    GraphicsBaseObjectRefs* refs = o->gboRefs();
    if (!refs || !refs->isMemberOfGraphicsLayer) {
        fw::logf("%s - %@ : %@", operation, "!_gboRefs->isMemberOfGraphicsLayer", o->className());
        return nullptr;
    }
    if (!refs->hostGraphicsLayer) {
        fw::logf("%s - %@ == NULL", operation, "_gboRefs->hostGraphicsLayer");
        return nullptr;
    }
    // A layer has no view while its document is read, before its window exists, and after the
    // window is gone: nothing is on screen to redraw then, so that is no fault to report.
    return refs->hostGraphicsLayer->graphicsView();
}

void Selectable::invalidateBounds()
{
    GraphicsView* view = viewForInvalidation(this, "-[Selectable invalidateBounds]");
    if (!view)
        return;
    // The bounds depend on the zoom, so they are taken at the view's present factor.
    const fw::Rect b = bounds(view->zoomFactor());
    // Adds a margin of 24 on each side, hence 48 on each dimension. Bounds at (100, 200) of size
    // 50 x 30 become (76, 176) of size 98 x 78.
    view->invalidateModelBounds(fw::Rect(b.origin.x - 24, b.origin.y - 24, b.size.width + 48, b.size.height + 48));
}

void Selectable::invalidateHighlightBounds()
{
    GraphicsView* view = viewForInvalidation(this, "-[Selectable invalidateHighlightBounds]");
    if (!view)
        return;
    // Unlike invalidateBounds this adds no margin, so highlightBounds has to cover all that the
    // highlight draws.
    view->invalidateModelBounds(highlightBounds(view->zoomFactor()));
}

fw::Rect Selectable::wncInvalRect_ExcludingNeighbours()
{
    _logHasToBeOverwritten("-[Selectable wncInvalRect_ExcludingNeighbours]");
    return fw::Rect();
}

fw::Rect Selectable::wncInvalRect_IncludingNeighbours()
{
    _logHasToBeOverwritten("-[Selectable wncInvalRect_IncludingNeighbours]");
    return fw::Rect();
}

// ---------------------------------------------------------------------------
// Hooks

void Selectable::documentDidLoadFirstTime(AccessorServices*) { _logHasToBeOverwritten("-[Selectable documentDidLoadFirstTime:]"); }
// An override takes over the whole job. Calling this base version from it would only write the
// message to the log.
void Selectable::documentDidLoadFromDisk(AccessorServices*) { _logHasToBeOverwritten("-[Selectable documentDidLoadFromDisk:]"); }
void Selectable::removeFromDocument(AccessorServices*) { _logHasToBeOverwritten("-[Selectable removeFromDocument:]"); }

void Selectable::afterDecodingSetDocumentAndBuildingFromDocument(AccessorServices*)
{
    _logHasToBeOverwritten("-[Selectable afterDecodingSetDocumentAndBuildingFromDocument:]");
}

void Selectable::afterDecodingAddToScene(IDocumentScene*, AccessorServices*)
{
    _logHasToBeOverwritten("-[Selectable afterDecodingAddToScene:accessor:]");
}

void* Selectable::firstObject3D()
{
    _logHasToBeOverwritten("-[Selectable firstObject3D]");
    return nullptr;
}

void Selectable::constructObjects3D(IDocumentScene*, AccessorServices*) { _logHasToBeOverwritten("-[Selectable constructObjects3D:accessor:]"); }
void Selectable::deconstructObjects3D(IDocumentScene*, AccessorServices*) { _logHasToBeOverwritten("-[Selectable deconstructObjects3D:accessor:]"); }
void Selectable::prepareDelete() { _logHasToBeOverwritten("-[Selectable prepareDelete]"); }

fw::UndoManager* Selectable::undoManagerOfUndoable()
{
    // Without a references record the document is null, and the service is asked with that null.
    return fw::Seam<IDocumentServices>::get().undoManager(document());
}
void Selectable::calculateSortLevel(AccessorServices*) { _logHasToBeOverwritten("-[Selectable calculateSortLevel:]"); }

int Selectable::configIDUseCount(const QString&)
{
    _logHasToBeOverwritten("-[Selectable configIDUseCount:]");
    return 0;
}

bool Selectable::selectableHasMeshes()
{
    _logHasToBeOverwritten("-[Selectable selectableHasMeshes]");
    return false;
}

bool Selectable::hasObjects3D()
{
    _logHasToBeOverwritten("-[Selectable hasObjects3D]");
    return false;
}

std::vector<void*> Selectable::allObjects3D()
{
    _logHasToBeOverwritten("-[Selectable allObjects3D]");
    return {};
}

void Selectable::objectNodeWillBeDeleted(void*) { _logHasToBeOverwritten("-[Selectable objectNodeWillBeDeleted:]"); }

// The floor is passed along as it is, so it can be null for an item not yet placed.
fw::Ref<fw::Object> Selectable::cpdesc() { return fw::Seam<ICPDescFactory>::get().cpdescWithSelectable(this, floor()); }

// The accessor is not used. The call goes through the virtual cpdesc(), so a kind that overrides
// that one changes both.
fw::Ref<fw::Object> Selectable::cpdesc(AccessorServices*) { return cpdesc(); }

void Selectable::showSCEditorPanel() { _logHasToBeOverwritten("-[Selectable showSCEditorPanel]"); }

int Selectable::compare(const Selectable* other) const
{
    // Orders by sort level alone, so 0 means equal levels and not the same item. Level 2 against
    // level 5 gives -1. A null other counts as level 0, as does an item without a references
    // record.
    const float mine = sortLevel();
    const float theirs = other ? other->sortLevel() : 0;
    if (mine < theirs)
        return -1;
    if (mine > theirs)
        return 1;
    return 0;
}

bool Selectable::containsObject3D(void* node)
{
    // The list is returned by value, so it is kept in a variable: begin() and end() taken from two
    // separate calls would belong to different vectors.
    const auto all = allObjects3D();
    return std::find(all.begin(), all.end(), node) != all.end();
}

bool Selectable::pushHasObjects3D()
{
    // Saves the present answer so that it can be compared after the 3D objects have changed.
    // Pushes and pops nest: pushing true and then false pops false first, then true. Without a
    // record the answer is returned but not saved.
    const bool has = hasObjects3D();
    if (_selectableRefs)
        _selectableRefs->hasObjects3DStack.push_back(has);
    return has;
}

bool Selectable::popHasObjects3D()
{
    // A pop without a matching push answers true, as if the item had had 3D objects.
    if (!_selectableRefs || _selectableRefs->hasObjects3DStack.empty())
        return true;
    const bool has = _selectableRefs->hasObjects3DStack.back();
    _selectableRefs->hasObjects3DStack.pop_back();
    return has;
}

// ---------------------------------------------------------------------------
// Commands

void Selectable::_remove(AccessorServices* accessor)
{
    // The service is given the document and not this item, so what is deleted is the document's
    // selection. The item itself goes only as a part of it.
    fw::Seam<IDocumentServices>::get().deleteSelection(document(), accessor);
}

void Selectable::remove()
{
    // An accessor already in use on this thread of work is preferred, and a temporary one is made
    // only when there is none.
    if (AccessorServices* a = AccessorServices::GetCurrentAccessorFloor()) {
        _remove(a);
        return;
    }
    // The temporary accessor lives to the end of this statement and so outlasts the deletion. If
    // none can be made, nothing is removed and nothing is logged.
    if (auto temp = AccessorServices::makeFloorAccessor(floor(), 37, true))
        _remove(temp.get());
}

void Selectable::editInInspector()
{
    fw::Seam<IDocumentServices>::get().showInspectorContainer(document(), this);
}

// Runs the work at most once and before it returns, so callers may capture their locals by
// reference. If there is no current accessor and none can be made, the work is skipped silently.
static void withCurrentOrTemporaryAccessor(DocumentHandle* document, const std::function<void(AccessorServices*)>& work)
{
    if (AccessorServices* a = AccessorServices::GetCurrentAccessor()) {
        work(a);
        return;
    }
    if (auto temp = AccessorServices::makeDocumentAccessor(document, 37, false))
        work(temp.get());
}

void Selectable::focusIn3DView()
{
    // An unconnected seam is called directly with a null accessor, which spares making a temporary
    // one for a camera that is not there.
    if (!fw::Seam<ICameraActions>::connected()) {
        fw::Seam<ICameraActions>::get().focusSelectable(this, nullptr);
        return;
    }
    withCurrentOrTemporaryAccessor(document(), [&](AccessorServices* a) { fw::Seam<ICameraActions>::get().focusSelectable(this, a); });
}

void Selectable::cameraFlyAround()
{
    // Takes the same route as focusIn3DView, including the null accessor for an unconnected seam.
    if (!fw::Seam<ICameraActions>::connected()) {
        fw::Seam<ICameraActions>::get().flyAroundSelectable(this, nullptr);
        return;
    }
    withCurrentOrTemporaryAccessor(document(), [&](AccessorServices* a) { fw::Seam<ICameraActions>::get().flyAroundSelectable(this, a); });
}

// ---------------------------------------------------------------------------
// Inspector

fw::Ref<fw::Dictionary> Selectable::uiPropertiesForKey(const QString& key)
{
    // Topics carry their text under "title" and fields under "editorTitle". The title lookups read
    // only "editorTitle", so asking them for a topic's key logs and answers a null string.
    auto topic = [](const char* title) {
        return fw::Dictionary::create({{"editorClass", QString("Topic")}, {"title", localized(title)}});
    };
    auto editor = [](const char* editorClass, const QString& title) {
        return fw::Dictionary::create({{"editorClass", QString(editorClass)}, {"editorTitle", title}});
    };
    // Texts are looked up when the description is built, and a stored description keeps the
    // wording of that moment. A key that matches none of these tests gives a null reference, which
    // setUIPropertiesForKey reports.
    if (key == "geometryTopic") return topic("STR_GEOMETRY_TOPIC");
    if (key == "baseHeightTopic") return topic("STR_BASE_HEIGHT_TOPIC");
    if (key == "catalogTopic") return topic("STR_CATALOG_TOPIC");
    if (key == "attributesTopic") return topic("STR_ATTRIBUTES_TOPIC");
    if (key == "propertiesTopic") return topic("STR_PROPERTIES_TOPIC");
    if (key == "className") return editor("ClassName", QString(""));
    if (key == "name") return editor("TextField", localized("STR_ITEM_NAME"));
    if (key == "virtualWidthForWidthSlider") return editor("ExactSlider", localized("STR_ITEM_WIDTH"));
    if (key == "virtualHeightForHeightSlider") return editor("ExactSlider", localized("STR_ITEM_DEPTH"));
    if (key == "height") return editor("ExactSlider", QString("HEIGHT"));
    if (key == "rotation") {
        // Each call builds a new dictionary, so the two extra entries do not reach the
        // descriptions of other items.
        auto d = editor("GeometryField", localized("STR_ITEM_ROTATION"));
        d->setObject(true, "circular");
        d->setObject(QString("proportional_modes"), "enumGroup");
        return d;
    }
    if (key == "showSCEditorPanel") {
        // setupSelectable does not register this name, so the selector has to be registered
        // elsewhere in the item's class chain, for instance in the setup of its kind. Otherwise
        // the key yields no field.
        if (!respondsToSelector("showSCEditorPanel")) {
            fw::logf("%s - %@ : %@", "-[Selectable uiPropertiesForKey:]", "doesn't respond to selector",
                     "showSCEditorPanel");
            return {};
        }
        // The button field performs the selector on the target.
        auto wrap = SelectorWrap::wrapWithSelector("showSCEditorPanel", this);
        return fw::Dictionary::create({{"editorClass", QString("WNCHeight")}, {"selectorWrap", fw::Value(fw::Ref<fw::Object>(wrap))}});
    }
    return {};
}

void Selectable::setUIPropertiesForKey(const QString& key)
{
    fw::Ref<fw::Dictionary> d = uiPropertiesForKey(key);
    // An unknown key leaves an entry already stored under it untouched.
    if (!d) {
        fw::logf("%s - %@ : %@", "-[Selectable setUIPropertiesForKey:]", "no ui properties defined for key", key);
        return;
    }
    // The new description replaces the old one whole, including the "order" that
    // resortUIProperties had written. A resort is needed afterwards to give the field its place
    // again.
    _userInterfaceProperties->setObject(fw::Value(d), key);
}

void Selectable::removeUIPropertiesForKey(const QString& key)
{
    _userInterfaceProperties->removeObjectForKey(key);
}

QStringList Selectable::uiPropertiesSortOrder()
{
    // The base knows no order, so it logs the keys that an override would have to arrange. The
    // empty answer makes resortUIProperties write nothing.
    _logHasToBeOverwritten("-[Selectable uiPropertiesSortOrder]");
    fw::logf("%s - %@ : %@", "-[Selectable uiPropertiesSortOrder]", "userInterfaceProperties",
             _userInterfaceProperties->allKeys().join(", "));
    fw::log(" ");
    return {};
}

void Selectable::resortUIProperties(Selectable* s)
{
    if (!s)
        return;
    static const QString orderKey = QStringLiteral("order");
    // Each field gets its index in this list as its "order". A listed key without a description is
    // skipped but still uses up its index: with three keys and the second one absent, the others
    // get 0 and 2. Fields that are not listed keep the order they had.
    const QStringList order = s->uiPropertiesSortOrder();
    fw::Dictionary* ui = s->userInterfaceProperties();
    for (int i = 0; i < order.size(); ++i)
        if (fw::Dictionary* d = ui->objectForKey(order[i]).toDictionary()) {
            // Walls resort on every change of their sides' rooms; most entries already hold their place.
            const fw::Value held = d->objectForKey(orderKey);
            // The type is tested as well as the number, so that what is stored ends up as a signed
            // integer. At index 2 a signed 2 is left alone, while an unsigned 2 is written again.
            if (held.type() != fw::Value::Type::Integer || held.isUnsigned() || held.toInt() != i)
                d->setObject(i, orderKey);
        }
}

QString Selectable::getEditorTitleForKey(const QString& key)
{
    fw::Dictionary* d = _userInterfaceProperties->objectForKey(key).toDictionary();
    const fw::Value title = d ? d->objectForKey("editorTitle") : fw::Value();
    // A missing description, a missing title and a title that is no string all end here. The null
    // string is the sign that the edit brackets test with isNull().
    if (!title.isString()) {
        fw::logf("%s - %@ == NULL ( %@ )", "-[Selectable getEditorTitleForKey:]", "editorTitle", key);
        return QString();
    }
    return title.toString();
}

QString Selectable::_editorTitleForKeys(const QStringList& keys)
{
    if (keys.isEmpty()) {
        fw::logf("%s - %@", "-[Selectable(BEServices) _editorTitleForKeys:]", "key count == 0");
        return QString();
    }
    // Only the first key supplies the title of a joint edit, so the order of the keys decides the
    // name of the undo step. The description is read directly, so an override of
    // getEditorTitleForKey has no effect here.
    fw::Dictionary* d = _userInterfaceProperties->objectForKey(keys.first()).toDictionary();
    const fw::Value title = d ? d->objectForKey("editorTitle") : fw::Value();
    if (!title.isString()) {
        fw::logf("%s - %@ == NULL", "-[Selectable(BEServices) _editorTitleForKeys:]", "editorTitle");
        return QString();
    }
    return title.toString();
}

bool Selectable::_keysHaveEffectOnTransform3D(const QStringList& keys)
{
    // One key that moves the item is enough. An empty list gives false, and since the base
    // predicate accepts each path, a kind that does not override it gets true for any list with a
    // key in it.
    return std::any_of(keys.begin(), keys.end(),
                       [this](const QString& k) { return keyPathHasEffectOnTransform3D(propertyKeyPath(k)); });
}

std::vector<fw::Ref<GraphicsBaseObject>> Selectable::_editItems(AccessorServices* accessor)
{
    // An edit covers the accessor's whole new selection and not just this item. Without an
    // accessor the list is empty.
    return accessor ? accessor->newSelection() : std::vector<fw::Ref<GraphicsBaseObject>>{};
}

static IPlanItemUndo* undoFacadeOf(DocumentHandle* document)
{
    return fw::Seam<IDocumentServices>::get().undoFacade(document);
}

static void beginEditServices(DocumentHandle* document)
{
    // Release is held back before the field editors are blocked, and endEditServices undoes the
    // two in reverse order. Each begin needs one matching end.
    fw::Seam<IDocumentServices>::get().beginDelayRelease(document);
    fw::Seam<IFieldEditorBlock>::get().beginBlockFieldEditor();
}

static void endEditServices(DocumentHandle* document)
{
    fw::Seam<IFieldEditorBlock>::get().endBlockFieldEditor();
    fw::Seam<IDocumentServices>::get().endDelayRelease(document);
}

static std::vector<fw::Ref<Selectable>> selectablesOf(const std::vector<fw::Ref<GraphicsBaseObject>>& items)
{
    // Keeps the order of the items and drops those that are no selectables, since the undo
    // services work on Selectable references.
    std::vector<fw::Ref<Selectable>> out;
    for (const auto& i : items)
        if (auto s = fw::ref_cast<Selectable>(i))
            out.push_back(s);
    return out;
}

void Selectable::editDidBeginForKey(const QString& key, AccessorServices* accessor)
{
    const char* name = "-[Selectable editDidBeginForKey:accessor:]";
    const auto items = _editItems(accessor);
    // The services are opened before the title is checked, so they are open even when this method
    // returns early. editDidEndForKey therefore has to follow in every case.
    beginEditServices(document());
    // editDidEndForKey repeats this test to decide whether to close the update. It has to get the
    // same key and an accessor whenever this call got one, or the update stays open.
    if (accessor && keyPathHasEffectOnTransform3D(propertyKeyPath(key)))
        accessor->BeginUpdateItems(items, fw::format("%s", name));
    const QString title = getEditorTitleForKey(key);
    // Without a title no undo is prepared, but the edit itself is not stopped.
    if (title.isNull()) {
        fw::logf("%s - %@ : %@", name, "no editor title found! key", key);
        return;
    }
    if (IPlanItemUndo* facade = undoFacadeOf(document()))
        facade->prepareUndoChangeProperties(selectablesOf(items), key, title, doGetDesiredUndoCmdSelectionMode(),
                                            doGetDesiredACClass(), accessor);
}

void Selectable::editDidBeginForKeys(const QStringList& keys, AccessorServices* accessor)
{
    const char* name = "-[Selectable editDidBeginForKeys:accessor:]";
    const auto items = _editItems(accessor);
    beginEditServices(document());
    // The update covers all keys at once, so it is opened if even one of them affects the
    // transform.
    if (accessor && _keysHaveEffectOnTransform3D(keys))
        accessor->BeginUpdateItems(items, fw::format("%s", name));
    const QString title = _editorTitleForKeys(keys);
    if (title.isNull()) {
        fw::logf("%s - %@ : %@", name, "no editor title found! keys", keys.join(", "));
        return;
    }
    // Holds one record per key and item, grouped by key: two keys on three items give up to six.
    // Combinations for which no record is made are left out.
    auto descs = fw::make<fw::Array>();
    auto& records = fw::Seam<IPropertyUndoRecords>::get();
    if (!fw::Seam<IPropertyUndoRecords>::connected()) {
        // An unconnected seam gets a single call, and its result is not used; the list stays
        // empty.
        records.makeSelectablePropertiesDesc(this, keys.value(0));
    } else {
        for (const QString& k : keys)
            for (const auto& item : selectablesOf(items))
                if (auto d = records.makeSelectablePropertiesDesc(item.get(), k))
                    descs->addObject(fw::Value(d));
    }
    // The undo step is prepared even when the list of records is empty.
    if (IPlanItemUndo* facade = undoFacadeOf(document()))
        facade->prepareUndoChangeProperties(descs, false, title, doGetDesiredUndoCmdSelectionMode(), doGetDesiredACClass(),
                                            accessor);
}

void Selectable::editDidEndForKey(const QString& key, AccessorServices* accessor)
{
    if (accessor && keyPathHasEffectOnTransform3D(propertyKeyPath(key))) {
        // The trigger is invalidated while the update is still open, and its name depends on the
        // kind through the virtual isWNCSelectable().
        accessor->invalidateTrigger(isWNCSelectable() ? "WNC 3D GEOMETRY" : "XML 3D GEOMETRY");
        // The items are asked for afresh, so the selection has to be the one that
        // editDidBeginForKey saw for both ends to name the same items.
        accessor->EndUpdateItems(_editItems(accessor), fw::format("%s", "-[Selectable editDidEndForKey:accessor:]"));
    }
    // Runs with or without an accessor, just as the services were opened.
    endEditServices(document());
}

void Selectable::editDidEndForKeys(const QStringList& keys, AccessorServices* accessor)
{
    // Has to be given the same keys as editDidBeginForKeys, because this test alone decides
    // whether the update opened there is closed.
    if (accessor && _keysHaveEffectOnTransform3D(keys)) {
        accessor->invalidateTrigger(isWNCSelectable() ? "WNC 3D GEOMETRY" : "XML 3D GEOMETRY");
        accessor->EndUpdateItems(_editItems(accessor), fw::format("%s", "-[Selectable editDidEndForKeys:accessor:]"));
    }
    endEditServices(document());
}

QStringList Selectable::undoPropertyKeysForKey(const QString& key)
{
    // Some edits change a second value along with the first. Recording both lets undo restore them
    // together: a change of "rotation" also records "origin". Kinds add their own pairs by
    // overriding this method.
    if (key == "rotation")
        return {"rotation", "origin"};
    if (key == "hasManualStairCount")
        return {"hasManualStairCount", "stairCount"};
    return {key};
}

fw::Ref<fw::Array> Selectable::undoPropertiesDescsForKey(const QString& key, AccessorServices*)
{
    auto descs = fw::make<fw::Array>();
    auto& records = fw::Seam<IPropertyUndoRecords>::get();
    // An unconnected seam is called once with the plain key, and the answer is an empty array, not
    // null.
    if (!fw::Seam<IPropertyUndoRecords>::connected()) {
        records.makeSelectablePropertiesDesc(this, key);
        return descs;
    }
    // Describes this item only, not the selection. Keys without a record are skipped, so the array
    // can be shorter than the list of keys.
    for (const QString& k : undoPropertyKeysForKey(key))
        if (auto d = records.makeSelectablePropertiesDesc(this, k))
            descs->addObject(fw::Value(d));
    return descs;
}

void Selectable::setFloatPropertyForKey(const QString& key, float value, float min, float max)
{
    // The limits sit beside the value under prefixed keys, and the key is not capitalised:
    // "height" gives "minheight" and "maxheight". The value is not clamped to them, and this
    // direct write prepares no undo.
    _properties->setObject(value, key);
    _properties->setObject(min, fw::format("min%@", key));
    _properties->setObject(max, fw::format("max%@", key));
}

void Selectable::setVirtualFloatPropertyForKey(const QString& key, float min, float max)
{
    // Stores the limits only. Nothing is written under the key itself, so its value has to come
    // from elsewhere.
    _properties->setObject(min, fw::format("min%@", key));
    _properties->setObject(max, fw::format("max%@", key));
}

void Selectable::setStringPropertyForKey(const QString& key, const QString& value)
{
    _properties->setObject(value, key);
}

void Selectable::fieAdjustToChangeForKeyPath(const QString&, const fw::Value&, fw::Object*, AccessorServices* accessor)
{
    // Sorting comes first so that the editors rebuilt below find the new order. Which key changed
    // makes no difference.
    resortUIProperties(this);
    if (accessor)
        accessor->RebuildFieldEditors();
}

// ---------------------------------------------------------------------------
// Materials

QStringList Selectable::_oldConfigIDs(const QString& key)
{
    // A wall texture can stand for several ids at once, which are collected and reduced to one of
    // each. Any other key gives a single id, or an empty list when it has no value.
    if (propertyKeyPath(key) == "properties.mconfig_id_wallTexture") {
        QStringList ids = fw::Seam<IWallConfigCollector>::get().collectWallConfigIDs(this);
        ids.removeDuplicates();
        return ids;
    }
    const fw::Value v = valueForKeyPath(propertyKeyPath(key));
    if (v.isNull()) {
        fw::logf("%s - %@ == NULL", "-[Selectable _oldConfigIDs:]", "oldConfigID");
        return {};
    }
    // A value that is no string is turned into its text form, so that it can be compared with an
    // id.
    return {v.isString() ? v.toString() : v.description()};
}

QString Selectable::defaultMConfigEditorKey()
{
    // A key named by the item itself wins over the search through the fields.
    const QString named = stringForPropertyKey("mconfigEditorKey");
    if (!named.isEmpty())
        return named;
    fw::Dictionary* ui = userInterfaceProperties();
    // The fields are tried in display order and the first material editor decides, so a change of
    // the sort order can change the default. A kind without a sort order of its own gets no
    // default.
    for (const QString& k : uiPropertiesSortOrder()) {
        fw::Dictionary* d = ui ? ui->objectForKey(k).toDictionary() : nullptr;
        const QString editor = d ? d->objectForKey("editorClass").toString() : QString();
        if (!editor.endsWith(QLatin1String("MConfigEditor")))
            continue;
        const fw::Value nodeKey = d->objectForKey("materialNodeKey");
        // The field may direct the material to another key through "materialNodeKey"; if that is
        // absent or empty, the field's own key is used.
        return nodeKey.isString() && !nodeKey.toString().isEmpty() ? nodeKey.toString() : k;
    }
    return {};
}

void Selectable::applyConfigIDUsingDefaultMConfigEditorKey(const QString& configID, AccessorServices* accessor)
{
    const QString key = defaultMConfigEditorKey();
    if (key.isEmpty())
        return;
    // Spares an undo step when nothing would change. The lists have to match exactly: a wall with
    // ids A and B differs from a chosen A and is written, while one with A alone is left as it is.
    if (_oldConfigIDs(key) == QStringList{configID})
        return;
    // Forced, because on a wall with mixed ids the key itself may already hold the chosen one, and
    // an unforced write would then be dropped.
    gboUndoSupportSetPropertyValue(configID, key, accessor, true);
}

void Selectable::dropMaterial(const QString& configID, const QString& key, void*, AccessorServices* accessor)
{
    // Not forced, so dropping the material an item already has changes no value. The node that was
    // hit is not used here; a kind that tells its parts apart has to override this.
    gboUndoSupportSetPropertyValue(configID, key, accessor, false);
}

// ---------------------------------------------------------------------------
// Undoable writes

void Selectable::gboUndoSupportSetPropertyValue(const fw::Value& value, const QString& key, const QString& editorTitle,
                                                AccessorServices* accessor, bool)
{
    // The undo is prepared before the write, while the old value is still in place. Without a
    // facade the value is written with no undo.
    if (IPlanItemUndo* facade = undoFacadeOf(document()))
        facade->prepareUndoChangeProperty(this, key, editorTitle, 0, 0, accessor);
    // This overload does not use its force argument: the value is written only if it differs.
    ObjectExt::bcPutValue(this, value, propertyKeyPath(key));
}

void Selectable::gboUndoSupportSetPropertyValue(const fw::Value& value, const QString& key, AccessorServices* accessor,
                                                bool force)
{
    fw::Dictionary* d = _userInterfaceProperties->objectForKey(key).toDictionary();
    const fw::Value title = d ? d->objectForKey("editorTitle") : fw::Value();
    // The title names the undo step, so a field without one gets no undo. The problem is logged
    // and the value is written all the same.
    if (title.isString()) {
        if (IPlanItemUndo* facade = undoFacadeOf(document()))
            facade->prepareUndoChangeProperty(this, key, title.toString(), 0, 0, accessor);
    } else {
        const char* name = "-[Selectable(UndoSupport) gboUndoSupportSetPropertyValue:forKey:accessor:force:]";
        fw::logf("%s - %@ : %@", name, "no editor title found", key);
        fw::logf("%s - %@ : %@", name, "editorProperties", d ? d->description() : QString("(null)"));
    }
    // One write: a forced one is always made (observers hear of an equal value too),
    // the other only when the value changes.
    if (force)
        setValueForKeyPath(value, propertyKeyPath(key));
    else
        ObjectExt::bcPutValue(this, value, propertyKeyPath(key));
}

// ---------------------------------------------------------------------------
// Scene boxes

AABB Selectable::calculateAABB(AccessorServices*)
{
    fw::logf("%s - has to be overwritten by subclasses! ('%@')", "-[Selectable(AABB) calculateAABB:]", className());
    return AABB::Empty();
}

AABB Selectable::uniteAABBs(const std::vector<fw::Ref<GraphicsBaseObject>>& items, AccessorServices* accessor)
{
    if (items.empty()) {
        fw::logf("%s - %@", "+[Selectable(AABB) uniteAABBs:accessor:]", "return empty aabb!");
        return AABB::Empty();
    }
    // Anything that is no selectable, a null entry included, counts as an empty box instead of
    // failing.
    auto boxOf = [&](GraphicsBaseObject* item) {
        auto* s = dynamic_cast<Selectable*>(item);
        return s ? s->calculateAABB(accessor) : AABB::Empty();
    };
    // The first box stands as it is, even empty; the others only add where they have extent.
    AABB u = boxOf(items.front().get());
    // Starts at the second item, as the first box is already in the result. A flat box therefore
    // counts when it comes first but is left out later, so the order of the items can matter.
    for (size_t i = 1; i < items.size(); ++i) {
        const AABB b = boxOf(items[i].get());
        if (!b.IsEmpty())
            u.Merge(b);
    }
    return u;
}

/*
 * Carries an undo or redo command from the undo manager's call to the redrawn view. The manager
 * calls "execute:", execute finds or opens an accessor of the class the command wants, and
 * _execute runs doExecute between paired begin and end calls and applies the selection it returns.
 * Inside doExecute a subclass calls registerOpposite, which hands the twin to the manager under
 * the same "execute:" name and so closes the loop. Identifiers made of class, item unique and
 * floor unique let items be looked up again under a later accessor instead of being held by
 * pointer.
 */
#include "Classes/Transactions/UndoCommandBase.h"
#include "Classes/Model/GraphicsView.h"

#include "Classes/Transactions/AccessorBG.h"
#include "Classes/Transactions/AccessorDoc.h"
#include "Classes/Model/IModelDocument.h"
#include "Classes/Transactions/SFMarker.h"
#include "Classes/Transactions/UndoFacade.h"
#include "Classes/Transactions/UndoSeams.h"

#include "Classes/Model/ModelSeams.h"
#include "Classes/Model/Selectable.h"

#include "Platform/Core/Log.h"
#include "Platform/UI/UndoManager.h"
#include "Platform/UI/View.h"

#include <optional>

// Makes execute callable by name, since registerOpposite gives the manager the string "execute:"
// and not a function. The arguments are ignored: the target is the command itself.
static void setupUndoCommandBase(fw::Class& c)
{
    c.addMethod("execute:", [](fw::Object* o, const fw::Arguments&) {
        static_cast<UndoCommandBase*>(o)->execute();
        return fw::Value();
    });
}
FW_DEFINE_CLASS_WITH(UndoCommandBase, fw::Object, fw::NotArchivable, setupUndoCommandBase)
FW_DEFINE_CLASS(UndoCmdSelection, fw::Object, fw::NotArchivable)

// The plan-item queries read identifiers by these names.
static void setupSelectableIdentifier(fw::Class& c)
{
    c.addMethod("floorUnique", [](fw::Object* o, const fw::Arguments&) {
        return fw::Value(static_cast<SelectableIdentifier*>(o)->floorUnique());
    });
    c.addMethod("itemUnique", [](fw::Object* o, const fw::Arguments&) {
        return fw::Value(static_cast<SelectableIdentifier*>(o)->itemUnique());
    });
}
FW_DEFINE_CLASS_WITH(SelectableIdentifier, fw::Object, fw::NotArchivable, setupSelectableIdentifier)

// ---------------------------------------------------------------------------
// UndoCmdSelection

fw::Ref<UndoCmdSelection> UndoCmdSelection::selectionWithItem(fw::Object* item, int mode)
{
    return selectionWithItems(fw::Array::create({fw::Value(item)}), mode);
}

fw::Ref<UndoCmdSelection> UndoCmdSelection::selectionWithItems(const fw::Ref<fw::Array>& items, int mode)
{
    auto s = fw::make<UndoCmdSelection>();
    s->_initWithItems(items, mode);
    return s;
}

UndoCmdSelection* UndoCmdSelection::_initWithItems(const fw::Ref<fw::Array>& items, int mode)
{
    // A null list becomes an empty one, because _execute dereferences items() without a check.
    _items = items ? items : fw::make<fw::Array>();
    _mode = mode;
    return this;
}

// ---------------------------------------------------------------------------
// UndoCommandBase

UndoCommandBase* UndoCommandBase::init()
{
    // Sets neither document nor action name; initWithActionName does that.
    fw::logf("%s - invalid initializer! ('%@')", "-[UndoCommandBase init]", className());
    return this;
}

UndoCommandBase* UndoCommandBase::initWithActionName(const QString& actionName, AccessorDoc& accessor)
{
    // Stored first, because currentUndoManager below reaches the manager through the document.
    _document = accessor.document;
    // Only a null string counts as missing; a name that is empty but not null passes without a log
    // entry.
    if (actionName.isNull()) {
        fw::logf("%s - %@ == NULL ( %@ )", "-[UndoCommandBase initWithActionName:accessor:]", "pActionName",
                 className());
        _actionName = QStringLiteral("");
    } else {
        _actionName = actionName;
    }
    // Building a command already names the manager's action, so a twin made during a step carries
    // the name over to the opposite direction.
    if (fw::UndoManager* um = currentUndoManager())
        um->setActionName(_actionName);
    return this;
}

// Gives null for a missing document, a missing facade and a facade of another type alike, so
// callers have to check.
UndoFacade* UndoCommandBase::facadeOfDocument(IModelDocument* document)
{
    return document ? dynamic_cast<UndoFacade*>(document->undoFacade()) : nullptr;
}

UndoFacade* UndoCommandBase::undoFacade() const { return facadeOfDocument(_document); }

fw::UndoManager* UndoCommandBase::currentUndoManager() const
{
    UndoFacade* facade = undoFacade();
    return facade ? facade->currentUndoManager() : nullptr;
}

void UndoCommandBase::registerOpposite(const fw::Ref<UndoCommandBase>& opposite)
{
    fw::UndoManager* um = currentUndoManager();
    // Without a manager or a twin the call only logs; the running step goes on, but cannot be
    // reversed afterwards. When both are missing, the log names the manager.
    if (!um || !opposite) {
        fw::logf("%s - %@ == NULL", "-[UndoCommandBase registerOpposite:]", um ? "opposite" : "currentUndoManager");
        return;
    }
    // The twin is passed twice: as the target whose "execute:" will be called, and as the
    // argument, which that method does not read.
    um->registerUndoWithTarget(opposite.get(), "execute:", fw::Value(opposite));
}

// The null result tells _execute that there is no selection to apply.
fw::Ref<UndoCmdSelection> UndoCommandBase::doExecute(AccessorDoc&)
{
    fw::logf("%s - has to be overwritten by subclasses! ('%@')", "-[UndoCommandBase doExecute:]", className());
    return {};
}

// Reached when a subclass wants a floor change without naming floors; null, unlike an empty array,
// makes _execute log as well.
fw::Ref<fw::Array> UndoCommandBase::doGetDesiredFloorUniques()
{
    fw::logf("%s - unimplemented! ('%@')", "-[UndoCommandBase doGetDesiredFloorUniques]", className());
    return {};
}

// A null layer makes execute abandon a background step that found no open background accessor.
fw::Object* UndoCommandBase::doGetBgLayerForAccessorBgConvert()
{
    fw::logf("%s - has to be overwritten by subclasses! ('%@')", "-[UndoCommandBase doGetBgLayerForAccessorBgConvert]",
             className());
    return nullptr;
}

// Prefers an accessor that is already open, so the step joins the work in progress. Otherwise it
// opens one with the UndoRedo reason that lives just as long as this call.
void UndoCommandBase::execute()
{
    // The manager drops this command once it has run: keep it alive for the step.
    const fw::Ref<UndoCommandBase> keep(this);
    const int acClass = doGetDesiredACClass();
    if (acClass == ACBackground) {
        if (AccessorBG* bg = GetCurrentAccessorBG()) {
            _execute(*bg);
            return;
        }
        fw::Object* layer = doGetBgLayerForAccessorBgConvert();
        // Leaving here skips doExecute, so no twin is registered and the chain of undo and redo
        // ends with this step.
        if (!layer) {
            fw::logf("%s - %@ == NULL", "-[UndoCommandBase execute:]", "bgLayer");
            return;
        }
        auto* bgLayer = dynamic_cast<IBgLayer*>(layer);
        // A layer of the background model opens the accessor on it; anything else only on the document.
        std::optional<AccessorBG> accessor;
        // The optional lets either constructor fill the same local, which then outlives both
        // branches and is destroyed after _execute returns.
        if (bgLayer)
            accessor.emplace(bgLayer, AccessorReason::UndoRedo, true);
        else
            accessor.emplace(_document, AccessorReason::UndoRedo, true);
        _execute(*accessor);
        return;
    }
    // Document and floor commands are served alike from here on: both take the current accessor,
    // or else a new one of KindDoc.
    if (acClass != ACDocument && acClass != ACFloor) {
        fw::logf("%s - %@ : %i", "-[UndoCommandBase execute:]", "unhandled ac class", acClass);
        return;
    }
    if (AccessorDoc* current = GetCurrentAccessor()) {
        _execute(*current);
        return;
    }
    // The document is needed only to open an accessor; with a current one the step has already run
    // above.
    if (!_document) {
        fw::logf("%s - %@ == NULL", "-[UndoCommandBase execute:]", "_document");
        return;
    }
    AccessorDoc accessor(_document, AccessorReason::UndoRedo, true, AccessorDoc::KindDoc);
    _execute(accessor);
}

// Sets up the running accessor, the delayed release and the message group, and undoes them in
// reverse order at the end. Nothing here does this automatically, so any exit added in between
// must run the same closing calls.
void UndoCommandBase::_execute(AccessorDoc& accessor)
{
    // The former pointer is put back at the end, so a nested run returns the outer accessor to the
    // outer run. The pointer must not be used after this call, as the accessor may be a local of
    // execute.
    AccessorDoc* const outer = _executing;
    _executing = &accessor;
    DocumentHandle* handle = _document ? _document->myDocument() : nullptr;
    auto& documentServices = fw::Seam<IDocumentServices>::get();
    documentServices.beginDelayRelease(handle);
    SFMarker* marker = accessor.sfMarker;
    // Remembers whether a group was really begun, since only then may it be ended; without a
    // marker it stays false.
    const bool grouped = marker && SceneFeed::BeginGroupMessages(marker);

    // The switch comes before doExecute because the plan selection further down acts on the floor
    // selected at that time.
    if (doGetWantsChangeOfCurrentFloor()) {
        // Only a list of exactly one floor leads to a switch; with none or several the current
        // floor stays.
        const fw::Ref<fw::Array> uniques = doGetDesiredFloorUniques();
        if (!uniques)
            fw::logf("%s - %@ == NULL", "-[UndoCommandBase _execute:]", "affectedFloorUniques");
        else if (uniques->count() == 1)
            fw::Seam<IUndoBuilding>::get().selectFloorWithUnique(accessor, uniques->firstObject().toString());
    }

    // The reference declared in the condition keeps the selection and its items alive for the
    // whole switch; a null one skips it.
    if (const fw::Ref<UndoCmdSelection> selection = doExecute(accessor)) {
        switch (selection->mode()) {
        case UndoCmdSelection::PlanItems:
        case UndoCmdSelection::PlanItemsSpan:
            fw::Seam<IUndoBuilding>::get().selectItemsOnSelectedFloor(accessor, *selection->items());
            break;
        case UndoCmdSelection::BackgroundItems:
            // Background images can be selected only through a background accessor. A property
            // step made with BackgroundItems mode but a document accessor class ends in this log
            // when it runs on a plain document accessor; its values are written back all the same.
            if (!IsAccessorBG(&accessor))
                fw::logf("%s - %@", "-[UndoCommandBase _execute:]", "expected accessor bg");
            else
                accessor.SetSelection(selection->items());
            break;
        // Known modes without a selection to apply, listed so that they do not reach the log
        // below.
        case UndoCmdSelection::PanelEdits:
        case UndoCmdSelection::CompositeEdits:
        case UndoCmdSelection::MaterialEdits:
            break;
        default:
            fw::logf("%s - unhandled case : %i ( %@ )", "-[UndoCommandBase _execute:]", selection->mode(),
                     "selectionMode");
        }
    }

    if (grouped)
        SceneFeed::EndGroupMessages(marker);
    documentServices.endDelayRelease(handle);
    // Done for each step, whether or not it returned a selection.
    accessor.MarkTrigger(UpdateMap::CURSOR);
    if (auto* view = accessor.floorView)
        view->setNeedsDisplay(true);
    _executing = outer;
}

// ---------------------------------------------------------------------------
// SelectableIdentifier

SelectableIdentifier* SelectableIdentifier::initWithSelectable(fw::Object* item)
{
    // The class is taken from the object even if it is no Selectable; the item unique is then
    // null. A null item gives an identifier with a null class and null uniques.
    auto* s = dynamic_cast<Selectable*>(item);
    _itemClass = item ? &item->objectClass() : nullptr;
    _itemUnique = s ? s->unique() : QString();
    _floorUnique = item ? fw::Seam<IUndoBuilding>::get().floorUniqueOfItem(item) : QString();
    return this;
}

// Keeps the three parts as given without any look-up, so the item need not exist at this moment.
SelectableIdentifier* SelectableIdentifier::initWithItemClass(const fw::Class* itemClass, const QString& itemUnique,
                                                              const QString& floorUnique)
{
    _itemClass = itemClass;
    _itemUnique = itemUnique;
    _floorUnique = floorUnique;
    return this;
}

fw::Ref<SelectableIdentifier> SelectableIdentifier::selectableIdentifier(fw::Object* item)
{
    auto i = fw::make<SelectableIdentifier>();
    i->initWithSelectable(item);
    return i;
}

fw::Ref<SelectableIdentifier> SelectableIdentifier::selectableIdentifierWithItemClass(const fw::Class* itemClass,
                                                                                      const QString& itemUnique,
                                                                                      const QString& floorUnique)
{
    auto i = fw::make<SelectableIdentifier>();
    i->initWithItemClass(itemClass, itemUnique, floorUnique);
    return i;
}

// Gives one identifier per entry, in the same order, unlike selectables, which drops what it
// cannot find.
fw::Ref<fw::Array> SelectableIdentifier::selectableIdentifiers(const fw::Array& items)
{
    auto out = fw::make<fw::Array>();
    for (const fw::Value& v : items)
        out->addObject(selectableIdentifier(v.toObject()));
    return out;
}

void SelectableIdentifier::logSelectableIdentifiers(const fw::Array& identifiers, const QString& call)
{
    static const char* const op = "+[SelectableIdentifier logSelectableIdentifiers:call:]";
    fw::logf("%s - %@ : %@, %i", op, call, "identifier count", int(identifiers.count()));
    // Entries of another type are passed over here, though the count above includes them.
    for (const fw::Value& v : identifiers)
        if (auto* i = v.as<SelectableIdentifier>())
            fw::logf("%s - %@ : %@, %@", op, i->_itemClass ? i->_itemClass->name() : QString("(null)"), i->_itemUnique,
                     i->_floorUnique);
}

// Moves the identifier itself along the building's floor list. With floors A, B, C and B stored at
// index 1, step 1 gives C and step -1 gives A. The callers' names hold only if that list runs from
// lowest to highest.
void SelectableIdentifier::_moveFloorUnique(AccessorDoc& accessor, int step)
{
    auto& building = fw::Seam<IUndoBuilding>::get();
    const QStringList uniques = building.floorUniques(accessor);
    const qsizetype i = uniques.indexOf(_floorUnique);
    if (i < 0)
        return;
    const qsizetype next = i + step;
    // There is no wrap-around: from C, step 1 gives index 3, which is out of range, so C stays. A
    // floor that is not in the list is left unchanged too.
    if (next >= 0 && next < uniques.size())
        _floorUnique = uniques.at(next);
}

void SelectableIdentifier::moveFloorUniqueToHigherFloor(AccessorDoc& accessor) { _moveFloorUnique(accessor, 1); }
void SelectableIdentifier::moveFloorUniqueToLowerFloor(AccessorDoc& accessor) { _moveFloorUnique(accessor, -1); }

// Looks the item up anew on each call, so one that was deleted and made again with the same unique
// can be found.
fw::Object* SelectableIdentifier::selectable(AccessorDoc& accessor) const
{
    return fw::Seam<IUndoBuilding>::get().selectableForUnique(_floorUnique, _itemUnique, _itemClass, accessor);
}

// Items that are gone are left out without a log entry, so the result may be shorter and positions
// need not match the input.
fw::Ref<fw::Array> SelectableIdentifier::selectables(const fw::Array& identifiers, AccessorDoc& accessor)
{
    auto out = fw::make<fw::Array>();
    for (const fw::Value& v : identifiers)
        if (auto* i = v.as<SelectableIdentifier>())
            if (fw::Object* item = i->selectable(accessor))
                out->addObject(item);
    return out;
}

// All three parts must agree, with classes compared by address. An identifier moved to another
// floor therefore no longer equals one made before the move.
bool SelectableIdentifier::isEqual(const fw::Object* other) const
{
    auto* o = dynamic_cast<const SelectableIdentifier*>(other);
    return o && o->_itemClass == _itemClass && o->_itemUnique == _itemUnique && o->_floorUnique == _floorUnique;
}

QString SelectableIdentifier::description() const
{
    return fw::format("%@, %@, %@", _itemClass ? _itemClass->name() : QString("(null)"), _itemUnique, _floorUnique);
}

// ---------------------------------------------------------------------------

bool SelectionInfo::itemsContainRoomInfluencingItems(const fw::Array& items)
{
    // Stops at the first hit; entries that are not Selectable are passed over, and an empty array
    // gives false.
    for (const fw::Value& v : items)
        if (auto* s = v.as<Selectable>(); s && s->isWNCSelectable())
            return true;
    return false;
}

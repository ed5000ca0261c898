/*
 * Writes recorded values back when an undo or redo step runs: property descriptions for ordinary
 * edits and for the sloped-ceiling editor, and one user default for that editor's key mode. In
 * each family doExecute first makes the twin through _makeOpposite, lets it record the present
 * state and registers it, and then applies its own record. The Undo and Redo classes differ only
 * in the twin they make, so the two alternate as the user goes back and forth. The property step
 * also answers the floor and layer questions that the base command asks before doExecute runs.
 */
#include "Classes/Transactions/UndoChangeProperties.h"

#include "Classes/Transactions/AccessorDoc.h"
#include "Classes/Transactions/IACBehaviour.h"
#include "Classes/Transactions/SFMarker.h"
#include "Classes/Transactions/UndoBgCommands.h"
#include "Classes/Transactions/PropertiesDesc.h"
#include "Classes/Transactions/UndoFloorCommands.h"
#include "Classes/Transactions/UndoSeams.h"

#include "Platform/Core/Log.h"
#include "Platform/Core/UserDefaults.h"

FW_DEFINE_CLASS(UndoChangePropertiesBase, UndoCommandBase, fw::Abstract)
FW_DEFINE_CLASS(UndoChangeProperties, UndoChangePropertiesBase, fw::NotArchivable)
FW_DEFINE_CLASS(RedoChangeProperties, UndoChangePropertiesBase, fw::NotArchivable)
FW_DEFINE_CLASS(UndoSCConfirmInSceneBase, UndoCommandBase, fw::Abstract)
FW_DEFINE_CLASS(UndoSCConfirmInScene, UndoSCConfirmInSceneBase, fw::NotArchivable)
FW_DEFINE_CLASS(RedoSCConfirmInScene, UndoSCConfirmInSceneBase, fw::NotArchivable)
FW_DEFINE_CLASS(UndoSCKeyModeChangeBase, UndoCommandBase, fw::Abstract)
FW_DEFINE_CLASS(UndoSCKeyModeChange, UndoSCKeyModeChangeBase, fw::NotArchivable)
FW_DEFINE_CLASS(RedoSCKeyModeChange, UndoSCKeyModeChangeBase, fw::NotArchivable)

namespace {
// Chooses the list a command holds: an empty array for a null list, copies refreshed with the
// present values when updateCopies is set, else the caller's own array, shared and not copied. The
// commands dereference the result without a check, which is why null is turned into an empty
// array.
fw::Ref<fw::Array> keptDescs(const fw::Ref<fw::Array>& descs, bool updateCopies, AccessorDoc& accessor,
                             const char* function)
{
    fw::Ref<fw::Array> kept = !descs                ? fw::make<fw::Array>()
                              : updateCopies        ? PropertiesDescFacade::updatedCopiesOfPropertiesDescs(*descs, accessor)
                                                    : descs;
    // An empty list is logged but still accepted; the command then runs with nothing to write
    // back.
    if (kept->isEmpty())
        fw::logf("%s - %@", function, "[_propertiesDescs count] == 0");
    return kept;
}
}  // namespace

// ---------------------------------------------------------------------------
// Property changes

UndoChangePropertiesBase* UndoChangePropertiesBase::initWithActionName(const QString& actionName,
                                                                       AccessorDoc& accessor,
                                                                       const fw::Ref<fw::Array>& propertiesDescs,
                                                                       bool updateCopies, int mode, int desiredACClass)
{
    UndoCommandBase::initWithActionName(actionName, accessor);
    _propertiesDescs = keptDescs(propertiesDescs, updateCopies, accessor,
                                 "-[UndoChangeProperties initWithActionName:accessor:propertiesDescs:updateCopies:mode:"
                                 "desiredACClass:]");
    _mode = mode;
    _desiredACClass = desiredACClass;
    return this;
}

// Returns the touched items for selection in the plan and background modes, and null otherwise.
fw::Ref<UndoCmdSelection> UndoChangePropertiesBase::doExecute(AccessorDoc& accessor)
{
    fw::Ref<UndoChangePropertiesBase> opposite = _makeOpposite();
    // The twin has to take its copies before the rollback below, as updateCopies makes it read
    // what the objects hold now. With 80 recorded and 100 in the model, the twin keeps 100 and the
    // rollback writes 80. Made afterwards, the twin would hold 80 too and redo would change
    // nothing.
    opposite->initWithActionName(actionName(), accessor, _propertiesDescs, true, _mode, _desiredACClass);
    registerOpposite(opposite);

    const bool materials = _mode == UndoCmdSelection::MaterialEdits;
    // The begin and end calls bracket the rollback under the same condition; any new exit between
    // them must still make the end call.
    if (materials)
        fw::Seam<IUndoMaterials>::get().beginSuspendUpdater(document());
    const fw::Ref<fw::Array> touched = PropertiesDescFacade::rollbackPropertiesDescs(*_propertiesDescs, accessor);
    if (materials)
        fw::Seam<IUndoMaterials>::get().endSuspendUpdater(document());

    // Other modes give no selection, and _execute then leaves the present one alone.
    if (_mode == UndoCmdSelection::PlanItems || _mode == UndoCmdSelection::PlanItemsSpan ||
        _mode == UndoCmdSelection::BackgroundItems)
        return UndoCmdSelection::selectionWithItems(touched, _mode);
    return {};
}

// Asks for a floor switch only in PlanItems mode and when the descriptions lie on exactly one
// floor. With two affected floors the size is 2 and the current floor stays; PlanItemsSpan does
// not switch even for one floor.
bool UndoChangePropertiesBase::doGetWantsChangeOfCurrentFloor()
{
    if (_mode != UndoCmdSelection::PlanItems)
        return false;
    AccessorDoc* accessor = executingAccessor();
    return accessor && PropertiesDescFacade::floorUniquesForPropertiesDescs(*_propertiesDescs, *accessor).size() == 1;
}

// Uses the same query as doGetWantsChangeOfCurrentFloor, so a yes there goes with one entry here.
// Without an executing accessor the array is empty, not null, which _execute accepts without
// logging.
fw::Ref<fw::Array> UndoChangePropertiesBase::doGetDesiredFloorUniques()
{
    auto out = fw::make<fw::Array>();
    if (AccessorDoc* accessor = executingAccessor())
        for (const QString& unique : PropertiesDescFacade::floorUniquesForPropertiesDescs(*_propertiesDescs, *accessor))
            out->addObject(unique);
    return out;
}

// The base execute asks this before _execute has set the running accessor, so the seam may be
// handed a null one.
fw::Object* UndoChangePropertiesBase::doGetBgLayerForAccessorBgConvert()
{
    // One rule for both directions: the editor's current layer, else the selected floor's.
    fw::Object* layer = fw::Seam<IUndoBackground>::get().bgLayerForUndo(document(), executingAccessor());
    // A null layer also makes execute give up the step before any twin is registered.
    if (!layer)
        fw::logf("%s - %@", "-[UndoChangeProperties doGetBgLayerForAccessorBgConvert]", "no bg layer found");
    return layer;
}

// The twin comes back bare; doExecute must initialise it before registering it.
fw::Ref<UndoChangePropertiesBase> UndoChangeProperties::_makeOpposite() const
{
    return fw::make<RedoChangeProperties>();
}

fw::Ref<UndoChangePropertiesBase> RedoChangeProperties::_makeOpposite() const
{
    return fw::make<UndoChangeProperties>();
}

// ---------------------------------------------------------------------------
// Sloped-ceiling editor: confirmed result

UndoSCConfirmInSceneBase* UndoSCConfirmInSceneBase::initWithActionName(const QString& actionName,
                                                                       AccessorDoc& accessor,
                                                                       const fw::Ref<fw::Array>& propertiesDescs,
                                                                       bool updateCopies)
{
    UndoCommandBase::initWithActionName(actionName, accessor);
    _propertiesDescs = keptDescs(propertiesDescs, updateCopies, accessor,
                                 "-[UndoSCConfirmInScene initWithActionName:accessor:propertiesDescs:updateCopies:]");
    return this;
}

// Follows the same order as the property step, but ignores the touched items and returns no
// selection, because the refresh covers the whole building.
fw::Ref<UndoCmdSelection> UndoSCConfirmInSceneBase::doExecute(AccessorDoc& accessor)
{
    fw::Ref<UndoSCConfirmInSceneBase> opposite = _makeOpposite();
    opposite->initWithActionName(actionName(), accessor, _propertiesDescs, true);
    registerOpposite(opposite);
    PropertiesDescFacade::rollbackPropertiesDescs(*_propertiesDescs, accessor);
    // Has to come after the rollback, so that the refresh meets the restored values.
    updateSceneForTouchedItems(accessor);
    return {};
}

void UndoSCConfirmInSceneBase::updateSceneForTouchedItems(AccessorDoc& accessor)
{
    // The ceilings the editor shaped change where the library items stand.
    if (SFMarker* marker = accessor.GetSFMarker(); marker && accessor.behaviour) {
        const fw::Ref<fw::Set> libraryItems = accessor.behaviour->XMLSelectablesInBuilding();
        for (const fw::Value& item : *libraryItems)
            marker->AddReloadModel(item.toObject(), false);
    }
    // Announced even when there is no marker or behaviour and the model reloads above are skipped.
    FloorStackDidChange(accessor, true);
}

fw::Ref<UndoSCConfirmInSceneBase> UndoSCConfirmInScene::_makeOpposite() const
{
    return fw::make<RedoSCConfirmInScene>();
}

fw::Ref<UndoSCConfirmInSceneBase> RedoSCConfirmInScene::_makeOpposite() const
{
    return fw::make<UndoSCConfirmInScene>();
}

// ---------------------------------------------------------------------------
// Sloped-ceiling editor: key mode

UndoSCKeyModeChangeBase* UndoSCKeyModeChangeBase::initWithActionName(const QString& actionName, AccessorDoc& accessor,
                                                                     int keyMode)
{
    UndoCommandBase::initWithActionName(actionName, accessor);
    _originalKeyMode = keyMode;
    return this;
}

// Exchanges the recorded mode with the one in force: with 2 recorded and 1 set, the twin keeps 1
// and the default becomes 2. The mode lives in the user defaults, not in the document, so the
// accessor only serves to set up the twin.
fw::Ref<UndoCmdSelection> UndoSCKeyModeChangeBase::doExecute(AccessorDoc& accessor)
{
    auto& defaults = fw::UserDefaults::standardUserDefaults();
    const QString key = QStringLiteral("scEditorKeyMode");
    const int current = int(defaults.integerForKey(key));
    fw::Ref<UndoSCKeyModeChangeBase> opposite = _makeOpposite();
    opposite->initWithActionName(actionName(), accessor, current);
    registerOpposite(opposite);
    // An equal value is not written again, but the twin is registered either way, so the undo and
    // redo chain is not broken.
    if (current != _originalKeyMode)
        defaults.setInteger(_originalKeyMode, key);
    return {};
}

fw::Ref<UndoSCKeyModeChangeBase> UndoSCKeyModeChange::_makeOpposite() const
{
    return fw::make<RedoSCKeyModeChange>();
}

fw::Ref<UndoSCKeyModeChangeBase> RedoSCKeyModeChange::_makeOpposite() const
{
    return fw::make<UndoSCKeyModeChange>();
}

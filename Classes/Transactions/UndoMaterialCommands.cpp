/*
 * Undoes and redoes the creation and deletion of material configurations and the import and
 * removal of 3D models. Executing a command first builds and registers its opposite, then changes
 * the document through the IUndoMaterials seam, so undo and redo alternate between a removing and
 * a re-adding class. That order matters, because the re-adding side copies the configurations out
 * of the table while it is set up, which only works before they are deleted. Removing commands
 * carry ids and re-adding ones carry copies; for imports, MConfigArrayUtils converts between the
 * two.
 */
#include "Classes/Transactions/UndoMaterialCommands.h"

#include "Classes/Transactions/AccessorDoc.h"
#include "Classes/Transactions/UndoSeams.h"

#include "Platform/Core/Log.h"

// The concrete classes add nothing but _makeOpposite to their abstract base: the work of a step
// lives in the base, and the class only decides which command follows it.
FW_DEFINE_CLASS(UndoRemoveMConfigBase, UndoCommandBase, fw::Abstract)
FW_DEFINE_CLASS(UndoReAddMConfigBase, UndoCommandBase, fw::Abstract)
FW_DEFINE_CLASS(UndoCreateMConfig, UndoRemoveMConfigBase, fw::NotArchivable)
FW_DEFINE_CLASS(RedoDeleteMConfig, UndoRemoveMConfigBase, fw::NotArchivable)
FW_DEFINE_CLASS(RedoCreateMConfig, UndoReAddMConfigBase, fw::NotArchivable)
FW_DEFINE_CLASS(UndoDeleteMConfig, UndoReAddMConfigBase, fw::NotArchivable)
FW_DEFINE_CLASS(UndoRemoveImportBase, UndoCommandBase, fw::Abstract)
FW_DEFINE_CLASS(UndoReAddImportBase, UndoCommandBase, fw::Abstract)
FW_DEFINE_CLASS(UndoCreateImport3DS, UndoRemoveImportBase, fw::NotArchivable)
FW_DEFINE_CLASS(RedoDeleteImport3DS, UndoRemoveImportBase, fw::NotArchivable)
FW_DEFINE_CLASS(RedoCreateImport3DS, UndoReAddImportBase, fw::NotArchivable)
FW_DEFINE_CLASS(UndoDeleteImport3DS, UndoReAddImportBase, fw::NotArchivable)

namespace {
IUndoMaterials& materials() { return fw::Seam<IUndoMaterials>::get(); }
}  // namespace

// ---------------------------------------------------------------------------

QStringList MConfigArrayUtils::configIDsFromConfigs(const fw::Array& configs)
{
    QStringList out;
    for (const fw::Value& v : configs) {
        // A value that holds no object counts as having an empty id. Such entries are logged and
        // left out, so the result can be shorter than the input: three configurations of which one
        // has no id give two ids, in their old order.
        const QString id = v.toObject() ? materials().configIDOf(v.toObject()) : QString();
        if (id.isEmpty())
            fw::logf("%s - %@ == NULL", "+[MConfigArrayUtils configIDsFromConfigs:]", "configID");
        else
            out.append(id);
    }
    return out;
}

fw::Ref<fw::Array> MConfigArrayUtils::copiesOfConfigsFromConfigIDs(const QStringList& configIDs,
                                                                   IModelDocument* document)
{
    static const char* const op = "+[MConfigArrayUtils copiesOfConfigsFromConfigIDs:materialConfig:accessor:]";
    auto out = fw::make<fw::Array>();
    // Ids the table does not hold are skipped with a log line, and so are failed copies. Positions
    // in the result therefore need not match those in configIDs: for A, B, C with B gone, it holds
    // the copies of A and C. The array itself is not null even when empty, which
    // UndoReAddImportBase::doExecute relies on when it dereferences it.
    for (const QString& id : configIDs) {
        if (!materials().containsConfigID(document, id)) {
            fw::logf("%s - %@ == NULL", op, "config");
            continue;
        }
        fw::Ref<fw::Object> copy = materials().copyOfConfig(document, id);
        if (!copy) {
            fw::logf("%s - %@ == NULL", op, "copyOfConfig");
            continue;
        }
        out->addObject(copy);
    }
    return out;
}

void MConfigArrayUtils::addConfigs(const fw::Array& configs, IModelDocument* document)
{
    // The table is asked again before each add, so of two entries with the same id the second is
    // skipped once the first is in.
    for (const fw::Value& v : configs)
        if (fw::Object* c = v.toObject(); c && !materials().containsConfigID(document, materials().configIDOf(c)))
            materials().addConfig(document, c);
}

void MConfigArrayUtils::reloadBothGalleriesInDocument(IModelDocument* document)
{
    materials().reloadBothGalleries(document);
}

// ---------------------------------------------------------------------------
// Material configurations

UndoRemoveMConfigBase* UndoRemoveMConfigBase::initWithActionName(const QString& actionName, AccessorDoc& accessor,
                                                                 const QString& configID)
{
    UndoCommandBase::initWithActionName(actionName, accessor);
    _configID = configID;
    return this;
}

fw::Ref<UndoCmdSelection> UndoRemoveMConfigBase::doExecute(AccessorDoc& accessor)
{
    fw::Ref<UndoReAddMConfigBase> opposite = _makeOpposite();
    // Must run before the deletion below, because this init takes the copy from the table. If the
    // id is not there, the opposite ends up without a copy, and executing it records no further
    // step.
    opposite->initWithActionName(actionName(), accessor, _configID);
    registerOpposite(opposite);
    // A configuration in use stays (the table refuses). The opposite then finds it in the table
    // and only re-registers this step, so the step stays in the history to be undone once the
    // configuration is free, instead of passing for done.
    if (!materials().deleteConfigIgnoringUndo(document(), _configID, true))
        fw::logf("%s - %@ : %@", "-[UndoCreateMConfig doExecute:]", "configuration kept, step stays undoable",
                 _configID);
    return {};
}

UndoReAddMConfigBase* UndoReAddMConfigBase::initWithActionName(const QString& actionName, AccessorDoc& accessor,
                                                               const QString& configID)
{
    UndoCommandBase::initWithActionName(actionName, accessor);
    // The copy is taken here and not in doExecute, since UndoRemoveMConfigBase::doExecute deletes
    // the configuration right after this init.
    if (materials().containsConfigID(document(), configID))
        _copyOfConfig = materials().copyOfConfig(document(), configID);
    if (!_copyOfConfig)
        fw::logf("%s - %@ == NULL", "-[RedoCreateMConfig initWithActionName:accessor:configID:]", "prototype");
    return this;
}

fw::Ref<UndoCmdSelection> UndoReAddMConfigBase::doExecute(AccessorDoc& accessor)
{
    if (!_copyOfConfig) {
        // Nothing was kept to put back: no step is recorded for a change that does not happen.
        fw::logf("%s - %@ == NULL", "-[RedoCreateMConfig doExecute:]", "copyOfConfig");
        return {};
    }
    // The id is not stored separately but read from the copy, so the opposite will look for
    // exactly the entry that is added below.
    const QString id = materials().configIDOf(_copyOfConfig.get());
    fw::Ref<UndoRemoveMConfigBase> opposite = _makeOpposite();
    opposite->initWithActionName(actionName(), accessor, id);
    registerOpposite(opposite);
    // This is the case after a refused removal, for example. The opposite is registered by now, so
    // the step changes sides while the table stays as it is and gets no second entry with this id.
    if (materials().containsConfigID(document(), id)) {
        fw::logf("%s - %@ : %@", "-[RedoCreateMConfig doExecute:]", "already contained", id);
        return {};
    }
    materials().addConfig(document(), _copyOfConfig.get());
    materials().reloadAndHighlight(document(), _copyOfConfig.get());
    return {};
}

// Undo and redo stay within one pair. For a created configuration, UndoCreateMConfig removes it
// and leaves RedoCreateMConfig, which adds it and leaves UndoCreateMConfig again. For a deleted
// one, UndoDeleteMConfig and RedoDeleteMConfig alternate in the same way.
fw::Ref<UndoReAddMConfigBase> UndoCreateMConfig::_makeOpposite() const { return fw::make<RedoCreateMConfig>(); }
fw::Ref<UndoReAddMConfigBase> RedoDeleteMConfig::_makeOpposite() const { return fw::make<UndoDeleteMConfig>(); }
fw::Ref<UndoRemoveMConfigBase> RedoCreateMConfig::_makeOpposite() const { return fw::make<UndoCreateMConfig>(); }
fw::Ref<UndoRemoveMConfigBase> UndoDeleteMConfig::_makeOpposite() const { return fw::make<RedoDeleteMConfig>(); }

// ---------------------------------------------------------------------------
// Imported models

UndoRemoveImportBase* UndoRemoveImportBase::initWithActionName(const QString& actionName, AccessorDoc& accessor,
                                                               const QString& incompletePath,
                                                               const QStringList& configIDs)
{
    UndoCommandBase::initWithActionName(actionName, accessor);
    _incompletePath = incompletePath;
    _configIDs = configIDs;
    return this;
}

fw::Ref<UndoCmdSelection> UndoRemoveImportBase::doExecute(AccessorDoc& accessor)
{
    fw::Ref<UndoReAddImportBase> opposite = _makeOpposite();
    // The opposite copies the configurations of _configIDs out of the table during this call, so
    // it has to come before both deletions.
    opposite->initWithActionName(actionName(), accessor, _incompletePath, _configIDs);
    registerOpposite(opposite);
    // The model leaves the library before its materials go, so it never stands without them.
    materials().deleteImportedModel(document(), _incompletePath);
    materials().deleteConfigsIgnoringUndo(document(), _configIDs);
    // Reloading waits until the model and its configurations are both gone, so the galleries do
    // not show a half-removed import.
    MConfigArrayUtils::reloadBothGalleriesInDocument(document());
    return {};
}

UndoReAddImportBase* UndoReAddImportBase::initWithActionName(const QString& actionName, AccessorDoc& accessor,
                                                             const QString& incompletePath,
                                                             const QStringList& configIDs)
{
    UndoCommandBase::initWithActionName(actionName, accessor);
    _incompletePath = incompletePath;
    _copiesOfConfigs = MConfigArrayUtils::copiesOfConfigsFromConfigIDs(configIDs, document());
    return this;
}

fw::Ref<UndoCmdSelection> UndoReAddImportBase::doExecute(AccessorDoc& accessor)
{
    fw::Ref<UndoRemoveImportBase> opposite = _makeOpposite();
    // The ids come from the copies, so a configuration that could not be copied drops out of the
    // later steps: if A, B and C were asked for and only A and C copied, the next removal deals
    // with A and C alone.
    opposite->initWithActionName(actionName(), accessor, _incompletePath,
                                 MConfigArrayUtils::configIDsFromConfigs(*_copiesOfConfigs));
    registerOpposite(opposite);
    // The reverse of the removal order, for the same reason: the model comes back to materials
    // that are already in the table.
    MConfigArrayUtils::addConfigs(*_copiesOfConfigs, document());
    materials().restoreImportedModel(document(), _incompletePath);
    MConfigArrayUtils::reloadBothGalleriesInDocument(document());
    return {};
}

// The import classes pair up like the configuration ones, creation with creation and deletion with
// deletion.
fw::Ref<UndoReAddImportBase> UndoCreateImport3DS::_makeOpposite() const { return fw::make<RedoCreateImport3DS>(); }
fw::Ref<UndoReAddImportBase> RedoDeleteImport3DS::_makeOpposite() const { return fw::make<UndoDeleteImport3DS>(); }
fw::Ref<UndoRemoveImportBase> RedoCreateImport3DS::_makeOpposite() const { return fw::make<UndoCreateImport3DS>(); }
fw::Ref<UndoRemoveImportBase> UndoDeleteImport3DS::_makeOpposite() const { return fw::make<RedoDeleteImport3DS>(); }

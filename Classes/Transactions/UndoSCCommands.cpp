#include "Classes/Transactions/UndoSCCommands.h"

#include "Classes/Transactions/AccessorDoc.h"

#include "Platform/Core/Log.h"

FW_DEFINE_CLASS(CInfoRestoreInfo, fw::Object, fw::NotArchivable)
FW_DEFINE_CLASS(UndoSCHeightChangeBase, UndoCommandBase, fw::Abstract)
FW_DEFINE_CLASS(UndoSCHeightChange, UndoSCHeightChangeBase, fw::NotArchivable)
FW_DEFINE_CLASS(RedoSCHeightChange, UndoSCHeightChangeBase, fw::NotArchivable)
FW_DEFINE_CLASS(UndoSCModifyPlaneBase, UndoCommandBase, fw::Abstract)
FW_DEFINE_CLASS(UndoSCModifyPlane, UndoSCModifyPlaneBase, fw::NotArchivable)
FW_DEFINE_CLASS(RedoSCModifyPlane, UndoSCModifyPlaneBase, fw::NotArchivable)
FW_DEFINE_CLASS(UndoSCModifyTriangleSelectionBase, UndoCommandBase, fw::Abstract)
FW_DEFINE_CLASS(UndoSCModifyTriangleSelection, UndoSCModifyTriangleSelectionBase, fw::NotArchivable)
FW_DEFINE_CLASS(RedoSCModifyTriangleSelection, UndoSCModifyTriangleSelectionBase, fw::NotArchivable)
FW_DEFINE_CLASS(UndoSelectSCEditingStubBase, UndoCommandBase, fw::Abstract)
FW_DEFINE_CLASS(UndoSelectSCEditingStub, UndoSelectSCEditingStubBase, fw::NotArchivable)
FW_DEFINE_CLASS(RedoSelectSCEditingStub, UndoSelectSCEditingStubBase, fw::NotArchivable)

// ---------------------------------------------------------------------------
// CInfoRestoreInfo

CInfoRestoreInfo* CInfoRestoreInfo::init()
{
    fw::logf("%s - invalid initializer! ('%@')", "-[CInfoRestoreInfo init]", className());
    return this;
}

CInfoRestoreInfo* CInfoRestoreInfo::initWithCInfo(ISCHeightHandle* handle, AccessorDoc& accessor)
{
    if (!handle)
        return this;
    _cinfoUnique = handle->unique();
    _editingStubUnique = handle->editingStub() ? handle->editingStub()->unique() : QString();
    _floorUnique = handle->floorUnique();
    _oldHeight = handle->height(accessor);
    return this;
}

CInfoRestoreInfo::List CInfoRestoreInfo::restoreInfosFromCInfos(const std::vector<ISCHeightHandle*>& handles,
                                                                AccessorDoc& accessor)
{
    List out;
    for (ISCHeightHandle* h : handles) {
        auto info = fw::make<CInfoRestoreInfo>();
        info->initWithCInfo(h, accessor);
        out.push_back(info);
    }
    return out;
}

CInfoRestoreInfo::List CInfoRestoreInfo::updatedRestoreInfos(const List& infos, ISCEditorController* controller,
                                                             AccessorDoc& accessor)
{
    std::vector<ISCHeightHandle*> handles;
    for (const fw::Ref<CInfoRestoreInfo>& info : infos)
        if (ISCHeightHandle* h = info->_cinfo(controller))
            handles.push_back(h);
    return restoreInfosFromCInfos(handles, accessor);
}

void CInfoRestoreInfo::restore(const List& infos, ISCEditorController* controller, AccessorDoc& accessor)
{
    for (const fw::Ref<CInfoRestoreInfo>& info : infos)
        info->_restoreWithSCEditorController(controller, accessor);
}

ISCHeightHandle* CInfoRestoreInfo::_cinfo(ISCEditorController* controller) const
{
    ISCHeightHandle* h = controller ? controller->cinfoForCInfoUnique(_cinfoUnique, _editingStubUnique, _floorUnique)
                                    : nullptr;
    if (!h)
        fw::logf("%s - %@ == NULL", "-[CInfoRestoreInfo _cinfo:]", "cinfo");
    return h;
}

void CInfoRestoreInfo::_restoreWithSCEditorController(ISCEditorController* controller, AccessorDoc& accessor) const
{
    if (ISCHeightHandle* h = _cinfo(controller))
        controller->setHeightImmediately(h, h->height(accessor), _oldHeight, accessor);
}

// ---------------------------------------------------------------------------
// Handle heights

UndoSCHeightChangeBase* UndoSCHeightChangeBase::initWithActionName(const QString& actionName, AccessorDoc& accessor,
                                                                   ISCEditorController* controller,
                                                                   const CInfoRestoreInfo::List& restoreInfos)
{
    UndoCommandBase::initWithActionName(actionName, accessor);
    _scEditorController = controller;
    _restoreInfos = CInfoRestoreInfo::updatedRestoreInfos(restoreInfos, controller, accessor);
    return this;
}

UndoSCHeightChange* UndoSCHeightChange::initWithActionName(const QString& actionName, AccessorDoc& accessor,
                                                           ISCEditorController* controller,
                                                           const std::vector<ISCHeightHandle*>& cinfos)
{
    UndoCommandBase::initWithActionName(actionName, accessor);
    _scEditorController = controller;
    _restoreInfos = CInfoRestoreInfo::restoreInfosFromCInfos(cinfos, accessor);
    return this;
}

fw::Ref<UndoCmdSelection> UndoSCHeightChangeBase::doExecute(AccessorDoc& accessor)
{
    fw::Ref<UndoSCHeightChangeBase> opposite = _makeOpposite();
    opposite->UndoSCHeightChangeBase::initWithActionName(actionName(), accessor, _scEditorController, _restoreInfos);
    registerOpposite(opposite);
    CInfoRestoreInfo::restore(_restoreInfos, _scEditorController, accessor);
    return {};
}

fw::Ref<UndoSCHeightChangeBase> UndoSCHeightChange::_makeOpposite() const { return fw::make<RedoSCHeightChange>(); }
fw::Ref<UndoSCHeightChangeBase> RedoSCHeightChange::_makeOpposite() const { return fw::make<UndoSCHeightChange>(); }

// ---------------------------------------------------------------------------
// Plane handles

UndoSCModifyPlaneBase* UndoSCModifyPlaneBase::initWithActionName(const QString& actionName, AccessorDoc& accessor,
                                                                 ISCPlaneHandle* ccinfo,
                                                                 const fw::Ref<fw::Object>& planeDesc)
{
    UndoCommandBase::initWithActionName(actionName, accessor);
    if (ccinfo) {
        _scEditorController = ccinfo->scEditorController();
        _ccinfoUnique = ccinfo->unique();
        _editingStubUnique = ccinfo->editingStub() ? ccinfo->editingStub()->unique() : QString();
        _floorUnique = ccinfo->floorUnique();
    }
    _planeDesc = planeDesc;
    return this;
}

fw::Ref<UndoCmdSelection> UndoSCModifyPlaneBase::doExecute(AccessorDoc& accessor)
{
    ISCPlaneHandle* handle =
        _scEditorController ? _scEditorController->ccinfoForUnique(_ccinfoUnique, _editingStubUnique, _floorUnique)
                            : nullptr;
    if (!handle) {
        fw::logf("%s - %@ == NULL", "-[UndoSCModifyPlane doExecute:]", "ccinfo");
        return {};
    }
    fw::Ref<UndoSCModifyPlaneBase> opposite = _makeOpposite();
    opposite->initWithActionName(actionName(), accessor, handle, handle->copyOfPlaneDesc());
    registerOpposite(opposite);
    handle->immediatelySetPlaneToTemplate(_planeDesc.get(), accessor);
    return {};
}

fw::Ref<UndoSCModifyPlaneBase> UndoSCModifyPlane::_makeOpposite() const { return fw::make<RedoSCModifyPlane>(); }
fw::Ref<UndoSCModifyPlaneBase> RedoSCModifyPlane::_makeOpposite() const { return fw::make<UndoSCModifyPlane>(); }

// ---------------------------------------------------------------------------
// The corner triangle selection

UndoSCModifyTriangleSelectionBase* UndoSCModifyTriangleSelectionBase::initWithActionName(
    const QString& actionName, AccessorDoc& accessor, ISCEditorController* controller, ISCSelection* selection)
{
    UndoCommandBase::initWithActionName(actionName, accessor);
    _scEditorController = controller;
    _scSelection = selection;
    _undoData = selection ? selection->getUndoData() : fw::Ref<fw::Object>();
    return this;
}

fw::Ref<UndoCmdSelection> UndoSCModifyTriangleSelectionBase::doExecute(AccessorDoc& accessor)
{
    fw::Ref<UndoSCModifyTriangleSelectionBase> opposite = _makeOpposite();
    opposite->initWithActionName(actionName(), accessor, _scEditorController, _scSelection);
    registerOpposite(opposite);
    ISCSelection* selection = _scEditorController ? _scEditorController->selectedEditingStubsSelection() : nullptr;
    if (selection != _scSelection) {
        fw::logf("%s - %@", "-[UndoSCModifyTriangleSelection doExecute:]", "invalid selectedEditingStubsSelection");
        selection = _scSelection;
    }
    if (selection)
        selection->setUndoData(_undoData.get(), accessor);
    return {};
}

fw::Ref<UndoSCModifyTriangleSelectionBase> UndoSCModifyTriangleSelection::_makeOpposite() const
{
    return fw::make<RedoSCModifyTriangleSelection>();
}
fw::Ref<UndoSCModifyTriangleSelectionBase> RedoSCModifyTriangleSelection::_makeOpposite() const
{
    return fw::make<UndoSCModifyTriangleSelection>();
}

// ---------------------------------------------------------------------------
// The selected room

void UndoSelectSCEditingStubBase::_init(const QString& actionName, AccessorDoc& accessor, ISCEditorController* controller)
{
    UndoCommandBase::initWithActionName(actionName, accessor);
    _scEditorController = controller;
    ISCEditingStub* stub = controller ? controller->selectedEditingStub() : nullptr;
    _stubUnique = stub ? stub->unique() : QString();
    _stubFloorUnique = stub ? stub->floorUnique() : QString();
}

UndoSelectSCEditingStub* UndoSelectSCEditingStub::initWithActionName(const QString& actionName,
                                                                     ISCEditorController* controller,
                                                                     AccessorDoc& accessor)
{
    _init(actionName, accessor, controller);
    return this;
}

RedoSelectSCEditingStub* RedoSelectSCEditingStub::initWithActionName(const QString& actionName, AccessorDoc& accessor,
                                                                     ISCEditorController* controller)
{
    _init(actionName, accessor, controller);
    return this;
}

fw::Ref<UndoCmdSelection> UndoSelectSCEditingStubBase::doExecute(AccessorDoc& accessor)
{
    registerOpposite(_makeOpposite(actionName(), accessor));
    if (_scEditorController)
        _scEditorController->ensureEditingStubIsSelected(_stubUnique, _stubFloorUnique, false, accessor);
    return {};
}

fw::Ref<UndoSelectSCEditingStubBase> UndoSelectSCEditingStub::_makeOpposite(const QString& actionName,
                                                                            AccessorDoc& accessor) const
{
    auto c = fw::make<RedoSelectSCEditingStub>();
    c->initWithActionName(actionName, accessor, _scEditorController);
    return c;
}

fw::Ref<UndoSelectSCEditingStubBase> RedoSelectSCEditingStub::_makeOpposite(const QString& actionName,
                                                                            AccessorDoc& accessor) const
{
    auto c = fw::make<UndoSelectSCEditingStub>();
    c->initWithActionName(actionName, _scEditorController, accessor);
    return c;
}

#include "Classes/Panels/HeightEditor/SCMsgManager.h"

#include "Classes/Panels/HeightEditor/SCConnectInfos.h"
#include "Classes/Panels/HeightEditor/SCEditingStubs.h"
#include "Classes/Panels/HeightEditor/SCEditorController.h"
#include "Classes/Transactions/AccessorDoc.h"

#include "Platform/Core/Bundle.h"
#include "Platform/Core/Log.h"

namespace {
QString localizedMsg(const char* key) { return fw::Bundle::mainBundle().localizedString(key, QString(""), QString()); }
}  // namespace

void SCMsg::initWithText(const QString& text, ConnectInfo* cinfo)
{
    _text = text;
    _cinfo = cinfo;
}

fw::Ref<SCMsg> SCMsgCeilingUnderFloor::msgForCInfo(ConnectInfo* cinfo, AccessorDoc& accessor)
{
    if (!cinfo || cinfo->key() != ConnectInfo::OffsetToFloorKey)
        return nullptr;
    if (!(cinfo->heightOfCounterPart(accessor) < cinfo->height(accessor) - 0.0001f))
        return nullptr;
    auto msg = fw::make<SCMsg>();
    msg->initWithText(localizedMsg("STR_SCMSG_ROOF_BELOW_FLOOR"), cinfo);
    return msg;
}

fw::Ref<SCMsg> SCMsgZeroAreaTriangle::msgForCInfo(NCInfo* cinfo)
{
    EditingCeilingStub* stub = cinfo ? cinfo->ceilingStub() : nullptr;
    SCTriangleSelection* selection = stub ? stub->triangleSelection() : nullptr;
    if (!selection)
        return nullptr;
    const QStringList chosen = selection->nodeUniques();
    if (chosen.size() != 2 || chosen.contains(cinfo->nodeUnique()))
        return nullptr;
    if (SCPolyValidation::isValidToUse3NodeUniques({chosen[0], chosen[1], cinfo->nodeUnique()}, stub))
        return nullptr;
    auto msg = fw::make<SCMsg>();
    msg->initWithText(localizedMsg("STR_SCMSG_INVALID_MARKER"), cinfo);
    return msg;
}

std::vector<SCMsg*> SCMsgManager::visibleMsgs() const
{
    std::vector<SCMsg*> list;
    SCEditingStub* stub = _scEditorController ? _scEditorController->selectedSCEditingStub() : nullptr;
    if (!stub)
        return list;
    if (const auto it = _msgMapsForEditingStubs.find(stub->unique()); it != _msgMapsForEditingStubs.end())
        for (const auto& [u, m] : it->second)
            list.push_back(m.get());
    return list;
}

std::vector<SCMsg*> SCMsgManager::allMsgs() const
{
    std::vector<SCMsg*> list;
    for (const auto& [s, map] : _msgMapsForEditingStubs)
        for (const auto& [u, m] : map)
            list.push_back(m.get());
    return list;
}

void SCMsgManager::_setMsg(SCMsg* msg, ConnectInfo* cinfo)
{
    SCEditingStub* stub = cinfo ? cinfo->scEditingStub() : nullptr;
    if (!stub)
        return;
    auto& map = _msgMapsForEditingStubs[stub->unique()];
    if (msg)
        map[cinfo->unique()] = fw::Ref<SCMsg>(msg);
    else
        map.erase(cinfo->unique());
}

void SCMsgManager::updateEveryCInfo(AccessorDoc& accessor)
{
    _msgMapsForEditingStubs.clear();
    if (!_scEditorController)
        return;
    for (ConnectInfo* c : _scEditorController->allCInfos())
        if (dynamic_cast<NCInfo*>(c) || dynamic_cast<FCInfo*>(c))
            if (fw::Ref<SCMsg> m = SCMsgCeilingUnderFloor::msgForCInfo(c, accessor))
                _setMsg(m.get(), c);
}

void SCMsgManager::updateForNCInfoEditing(NCInfo* cinfo, AccessorDoc& accessor)
{
    EditingCeilingStub* stub = cinfo ? cinfo->ceilingStub() : nullptr;
    if (!stub)
        return;
    for (const auto& list : {stub->ncinfosForCurrentKey(), stub->ncinfosForCurrentKeysCounterPart()})
        for (NCInfo* n : list)
            _setMsg(SCMsgCeilingUnderFloor::msgForCInfo(n, accessor).get(), n);
}

void SCMsgManager::updateForFCInfoEditing(FCInfo* cinfo, AccessorDoc& accessor)
{
    _setMsg(SCMsgCeilingUnderFloor::msgForCInfo(cinfo, accessor).get(), cinfo);
}

void SCMsgManager::enterFocusForNCInfo(NCInfo* cinfo) { _setMsg(SCMsgZeroAreaTriangle::msgForCInfo(cinfo).get(), cinfo); }
void SCMsgManager::exitFocusForNCInfo(NCInfo* cinfo) { _setMsg(nullptr, cinfo); }

FW_DEFINE_CLASS(SCMsg, fw::Object, fw::NotArchivable)
FW_DEFINE_CLASS(SCMsgManager, fw::Object, fw::NotArchivable)

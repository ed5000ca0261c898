#pragma once
// The height editor's warnings, at most one per handle: a room whose ceiling would come below its
// floor, and a third corner that would make a triangle without area. Heights below the building's
// zero are valid (overlapping storeys) and get none. Only the selected stub's warnings are shown.

#include "Platform/Core/Object.h"

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <map>

class AccessorDoc;
class ConnectInfo;
class FCInfo;
class NCInfo;
class SCEditorController;

class SCMsg : public fw::Object {
    FW_OBJECT(SCMsg, fw::Object)
public:
    void initWithText(const QString& text, ConnectInfo* cinfo);
    const QString& text() const { return _text; }
    ConnectInfo* cinfo() const { return _cinfo; }

private:
    QString _text;
    ConnectInfo* _cinfo = nullptr;  // not retained
};

class SCMsgCeilingUnderFloor {
public:
    // A floor-side handle whose ceiling side lies more than 0.0001 cm below it.
    static fw::Ref<SCMsg> msgForCInfo(ConnectInfo* cinfo, AccessorDoc& accessor);
};

class SCMsgZeroAreaTriangle {
public:
    // A corner that would make the two chosen ones a triangle on one line.
    static fw::Ref<SCMsg> msgForCInfo(NCInfo* cinfo);
};

class SCMsgManager : public fw::Object {
    FW_OBJECT(SCMsgManager, fw::Object)
public:
    void initWithSCEditorController(SCEditorController* controller) { _scEditorController = controller; }
    // The selected stub's warnings, and everyone's.
    std::vector<SCMsg*> visibleMsgs() const;
    std::vector<SCMsg*> allMsgs() const;
    void updateEveryCInfo(AccessorDoc& accessor);
    void updateForNCInfoEditing(NCInfo* cinfo, AccessorDoc& accessor);
    void updateForFCInfoEditing(FCInfo* cinfo, AccessorDoc& accessor);
    void enterFocusForNCInfo(NCInfo* cinfo);
    void exitFocusForNCInfo(NCInfo* cinfo);

private:
    void _setMsg(SCMsg* msg, ConnectInfo* cinfo);
    SCEditorController* _scEditorController = nullptr;  // not retained
    std::map<QString, std::map<QString, fw::Ref<SCMsg>>> _msgMapsForEditingStubs;
};

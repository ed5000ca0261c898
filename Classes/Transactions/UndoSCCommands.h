#pragma once
// The sloped-ceiling editor's steps inside its panel: handle heights, plane handles, the corner
// triangle selection and the selected room. The editor (a sheet panel) implements the interfaces
// below; commands refer to its objects without holding them and find handles again by uniques.

#include "Classes/Transactions/UndoCommandBase.h"

#include <vector>

class ISCEditingStub {
public:
    virtual ~ISCEditingStub() = default;
    virtual QString unique() const = 0;
    virtual QString floorUnique() const = 0;
    virtual QString nameForUndoChangeHeightCmd(AccessorDoc& accessor) = 0;
    virtual QString nameForUndoModifyTriangleSelectionCmd(AccessorDoc& accessor) = 0;
    virtual QString nameForUndoSelectSCEditingStubCmd(AccessorDoc& accessor) = 0;
};

class ISCEditorController;

// A corner handle whose height the user drags (ConnectInfo).
class ISCHeightHandle {
public:
    virtual ~ISCHeightHandle() = default;
    virtual QString unique() const = 0;
    virtual ISCEditingStub* editingStub() const = 0;
    virtual QString floorUnique() const = 0;
    virtual float height(AccessorDoc& accessor) = 0;
    virtual ISCEditorController* scEditorController() const = 0;
    // The handles dragged together with this one.
    virtual std::vector<ISCHeightHandle*> cinfosForSharedDrag() = 0;
};

// A handle that tilts a floor or ceiling plane (CCInfo); the plane travels as an opaque copy.
class ISCPlaneHandle {
public:
    virtual ~ISCPlaneHandle() = default;
    virtual QString unique() const = 0;
    virtual ISCEditingStub* editingStub() const = 0;
    virtual QString floorUnique() const = 0;
    virtual ISCEditorController* scEditorController() const = 0;
    virtual fw::Ref<fw::Object> copyOfPlaneDesc() = 0;
    virtual void immediatelySetPlaneToTemplate(fw::Object* plane, AccessorDoc& accessor) = 0;
};

class ISCSelection {
public:
    virtual ~ISCSelection() = default;
    virtual bool isTriangleSelection() const = 0;
    virtual ISCEditingStub* editingStub() const = 0;
    virtual fw::Ref<fw::Object> getUndoData() = 0;
    virtual void setUndoData(fw::Object* data, AccessorDoc& accessor) = 0;
};

class ISCEditorController {
public:
    virtual ~ISCEditorController() = default;
    virtual ISCHeightHandle* cinfoForCInfoUnique(const QString& unique, const QString& editingStubUnique,
                                                 const QString& floorUnique) = 0;
    virtual ISCPlaneHandle* ccinfoForUnique(const QString& unique, const QString& editingStubUnique,
                                            const QString& floorUnique) = 0;
    virtual ISCSelection* selectedEditingStubsSelection() = 0;
    virtual ISCEditingStub* selectedEditingStub() = 0;
    virtual void ensureEditingStubIsSelected(const QString& stubUnique, const QString& floorUnique, bool doSetupUndo,
                                             AccessorDoc& accessor) = 0;
    // The handle animator's immediate move of a handle's height.
    virtual void setHeightImmediately(ISCHeightHandle* handle, float from, float to, AccessorDoc& accessor) = 0;
};

// One remembered handle height, found again by its uniques.
class CInfoRestoreInfo : public fw::Object {
    FW_OBJECT(CInfoRestoreInfo, fw::Object)
public:
    using List = std::vector<fw::Ref<CInfoRestoreInfo>>;
    CInfoRestoreInfo* init();  // not to be used
    CInfoRestoreInfo* initWithCInfo(ISCHeightHandle* handle, AccessorDoc& accessor);
    static List restoreInfosFromCInfos(const std::vector<ISCHeightHandle*>& handles, AccessorDoc& accessor);
    static List updatedRestoreInfos(const List& infos, ISCEditorController* controller, AccessorDoc& accessor);
    static void restore(const List& infos, ISCEditorController* controller, AccessorDoc& accessor);
    float oldHeight() const { return _oldHeight; }

private:
    ISCHeightHandle* _cinfo(ISCEditorController* controller) const;
    void _restoreWithSCEditorController(ISCEditorController* controller, AccessorDoc& accessor) const;

    QString _cinfoUnique, _editingStubUnique, _floorUnique;
    float _oldHeight = 0;
};

class UndoSCHeightChangeBase : public UndoCommandBase {
    FW_OBJECT(UndoSCHeightChangeBase, UndoCommandBase)
public:
    // The infos are taken again with the heights the handles have now.
    UndoSCHeightChangeBase* initWithActionName(const QString& actionName, AccessorDoc& accessor,
                                               ISCEditorController* controller,
                                               const CInfoRestoreInfo::List& restoreInfos);
    fw::Ref<UndoCmdSelection> doExecute(AccessorDoc& accessor) override;

protected:
    virtual fw::Ref<UndoSCHeightChangeBase> _makeOpposite() const = 0;
    ISCEditorController* _scEditorController = nullptr;  // not retained
    CInfoRestoreInfo::List _restoreInfos;
};
class UndoSCHeightChange : public UndoSCHeightChangeBase {
    FW_OBJECT(UndoSCHeightChange, UndoSCHeightChangeBase)
public:
    UndoSCHeightChange* initWithActionName(const QString& actionName, AccessorDoc& accessor,
                                           ISCEditorController* controller,
                                           const std::vector<ISCHeightHandle*>& cinfos);

protected:
    fw::Ref<UndoSCHeightChangeBase> _makeOpposite() const override;
};
class RedoSCHeightChange : public UndoSCHeightChangeBase {
    FW_OBJECT(RedoSCHeightChange, UndoSCHeightChangeBase)
protected:
    fw::Ref<UndoSCHeightChangeBase> _makeOpposite() const override;
};

class UndoSCModifyPlaneBase : public UndoCommandBase {
    FW_OBJECT(UndoSCModifyPlaneBase, UndoCommandBase)
public:
    UndoSCModifyPlaneBase* initWithActionName(const QString& actionName, AccessorDoc& accessor, ISCPlaneHandle* ccinfo,
                                              const fw::Ref<fw::Object>& planeDesc);
    fw::Ref<UndoCmdSelection> doExecute(AccessorDoc& accessor) override;

protected:
    virtual fw::Ref<UndoSCModifyPlaneBase> _makeOpposite() const = 0;

private:
    ISCEditorController* _scEditorController = nullptr;  // not retained
    QString _ccinfoUnique, _editingStubUnique, _floorUnique;
    fw::Ref<fw::Object> _planeDesc;
};
class UndoSCModifyPlane : public UndoSCModifyPlaneBase {
    FW_OBJECT(UndoSCModifyPlane, UndoSCModifyPlaneBase)
protected:
    fw::Ref<UndoSCModifyPlaneBase> _makeOpposite() const override;
};
class RedoSCModifyPlane : public UndoSCModifyPlaneBase {
    FW_OBJECT(RedoSCModifyPlane, UndoSCModifyPlaneBase)
protected:
    fw::Ref<UndoSCModifyPlaneBase> _makeOpposite() const override;
};

class UndoSCModifyTriangleSelectionBase : public UndoCommandBase {
    FW_OBJECT(UndoSCModifyTriangleSelectionBase, UndoCommandBase)
public:
    UndoSCModifyTriangleSelectionBase* initWithActionName(const QString& actionName, AccessorDoc& accessor,
                                                          ISCEditorController* controller, ISCSelection* selection);
    fw::Ref<UndoCmdSelection> doExecute(AccessorDoc& accessor) override;

protected:
    virtual fw::Ref<UndoSCModifyTriangleSelectionBase> _makeOpposite() const = 0;

private:
    ISCEditorController* _scEditorController = nullptr;  // not retained
    ISCSelection* _scSelection = nullptr;                // not retained
    fw::Ref<fw::Object> _undoData;
};
class UndoSCModifyTriangleSelection : public UndoSCModifyTriangleSelectionBase {
    FW_OBJECT(UndoSCModifyTriangleSelection, UndoSCModifyTriangleSelectionBase)
protected:
    fw::Ref<UndoSCModifyTriangleSelectionBase> _makeOpposite() const override;
};
class RedoSCModifyTriangleSelection : public UndoSCModifyTriangleSelectionBase {
    FW_OBJECT(RedoSCModifyTriangleSelection, UndoSCModifyTriangleSelectionBase)
protected:
    fw::Ref<UndoSCModifyTriangleSelectionBase> _makeOpposite() const override;
};

class UndoSelectSCEditingStubBase : public UndoCommandBase {
    FW_OBJECT(UndoSelectSCEditingStubBase, UndoCommandBase)
public:
    fw::Ref<UndoCmdSelection> doExecute(AccessorDoc& accessor) override;

protected:
    void _init(const QString& actionName, AccessorDoc& accessor, ISCEditorController* controller);
    virtual fw::Ref<UndoSelectSCEditingStubBase> _makeOpposite(const QString& actionName, AccessorDoc& accessor) const = 0;
    ISCEditorController* _scEditorController = nullptr;  // not retained
    QString _stubUnique, _stubFloorUnique;
};
class UndoSelectSCEditingStub : public UndoSelectSCEditingStubBase {
    FW_OBJECT(UndoSelectSCEditingStub, UndoSelectSCEditingStubBase)
public:
    // Note the argument order, unlike its twin's.
    UndoSelectSCEditingStub* initWithActionName(const QString& actionName, ISCEditorController* controller,
                                                AccessorDoc& accessor);

protected:
    fw::Ref<UndoSelectSCEditingStubBase> _makeOpposite(const QString& actionName, AccessorDoc& accessor) const override;
};
class RedoSelectSCEditingStub : public UndoSelectSCEditingStubBase {
    FW_OBJECT(RedoSelectSCEditingStub, UndoSelectSCEditingStubBase)
public:
    RedoSelectSCEditingStub* initWithActionName(const QString& actionName, AccessorDoc& accessor,
                                                ISCEditorController* controller);

protected:
    fw::Ref<UndoSelectSCEditingStubBase> _makeOpposite(const QString& actionName, AccessorDoc& accessor) const override;
};

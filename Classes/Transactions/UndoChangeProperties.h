#pragma once
// The step of a property change: writing the recorded values of its descriptions back, after
// registering the opposite step, which records the values as they are just before.

#include "Classes/Transactions/UndoCommandBase.h"

class UndoChangePropertiesBase : public UndoCommandBase {
    FW_OBJECT(UndoChangePropertiesBase, UndoCommandBase)
public:
    // With updateCopies the command keeps copies holding the values the objects have now;
    // otherwise it keeps the given descriptions (kept when a panel opened).
    UndoChangePropertiesBase* initWithActionName(const QString& actionName, AccessorDoc& accessor,
                                                 const fw::Ref<fw::Array>& propertiesDescs, bool updateCopies, int mode,
                                                 int desiredACClass);
    fw::Array* propertiesDescs() const { return _propertiesDescs.get(); }
    int mode() const { return _mode; }

    fw::Ref<UndoCmdSelection> doExecute(AccessorDoc& accessor) override;
    bool doGetWantsChangeOfCurrentFloor() override;
    fw::Ref<fw::Array> doGetDesiredFloorUniques() override;
    int doGetDesiredACClass() override { return _desiredACClass; }
    fw::Object* doGetBgLayerForAccessorBgConvert() override;

protected:
    virtual fw::Ref<UndoChangePropertiesBase> _makeOpposite() const = 0;

private:
    fw::Ref<fw::Array> _propertiesDescs;
    int _mode = 0;
    int _desiredACClass = 0;
};

class UndoChangeProperties : public UndoChangePropertiesBase {
    FW_OBJECT(UndoChangeProperties, UndoChangePropertiesBase)
protected:
    fw::Ref<UndoChangePropertiesBase> _makeOpposite() const override;
};

class RedoChangeProperties : public UndoChangePropertiesBase {
    FW_OBJECT(RedoChangeProperties, UndoChangePropertiesBase)
protected:
    fw::Ref<UndoChangePropertiesBase> _makeOpposite() const override;
};

// The sloped-ceiling editor's confirmed result: the same descriptions, a full refresh after.
class UndoSCConfirmInSceneBase : public UndoCommandBase {
    FW_OBJECT(UndoSCConfirmInSceneBase, UndoCommandBase)
public:
    UndoSCConfirmInSceneBase* initWithActionName(const QString& actionName, AccessorDoc& accessor,
                                                 const fw::Ref<fw::Array>& propertiesDescs, bool updateCopies);
    fw::Array* propertiesDescs() const { return _propertiesDescs.get(); }
    fw::Ref<UndoCmdSelection> doExecute(AccessorDoc& accessor) override;
    // The refresh after the editor applied its state: every floor fully updated.
    static void updateSceneForTouchedItems(AccessorDoc& accessor);

protected:
    virtual fw::Ref<UndoSCConfirmInSceneBase> _makeOpposite() const = 0;

private:
    fw::Ref<fw::Array> _propertiesDescs;
};

class UndoSCConfirmInScene : public UndoSCConfirmInSceneBase {
    FW_OBJECT(UndoSCConfirmInScene, UndoSCConfirmInSceneBase)
protected:
    fw::Ref<UndoSCConfirmInSceneBase> _makeOpposite() const override;
};

class RedoSCConfirmInScene : public UndoSCConfirmInSceneBase {
    FW_OBJECT(RedoSCConfirmInScene, UndoSCConfirmInSceneBase)
protected:
    fw::Ref<UndoSCConfirmInSceneBase> _makeOpposite() const override;
};

// The sloped-ceiling editor's key mode (the user default "scEditorKeyMode").
class UndoSCKeyModeChangeBase : public UndoCommandBase {
    FW_OBJECT(UndoSCKeyModeChangeBase, UndoCommandBase)
public:
    UndoSCKeyModeChangeBase* initWithActionName(const QString& actionName, AccessorDoc& accessor, int keyMode);
    int originalKeyMode() const { return _originalKeyMode; }
    fw::Ref<UndoCmdSelection> doExecute(AccessorDoc& accessor) override;

protected:
    virtual fw::Ref<UndoSCKeyModeChangeBase> _makeOpposite() const = 0;

private:
    qint32 _originalKeyMode = 0;
};

class UndoSCKeyModeChange : public UndoSCKeyModeChangeBase {
    FW_OBJECT(UndoSCKeyModeChange, UndoSCKeyModeChangeBase)
protected:
    fw::Ref<UndoSCKeyModeChangeBase> _makeOpposite() const override;
};

class RedoSCKeyModeChange : public UndoSCKeyModeChangeBase {
    FW_OBJECT(RedoSCKeyModeChange, UndoSCKeyModeChangeBase)
protected:
    fw::Ref<UndoSCKeyModeChangeBase> _makeOpposite() const override;
};

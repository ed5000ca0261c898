#pragma once
// Floor-level steps: creating and deleting a floor, the floor panel's confirmed result (a
// snapshot of every floor), and the panel's own steps on its stubs.

#include "Classes/Transactions/UndoCommandBase.h"

#include "Platform/Core/Dictionary.h"

#include <QtCore/QByteArray>
#include <QtCore/QStringList>

// A snapshot of one floor that restores it with its unique: the floor's archive and the floor
// order it is put back into.
class FCPDesc : public fw::Object {
    FW_OBJECT(FCPDesc, fw::Object)
public:
    static fw::Ref<FCPDesc> fcpdescWithFloor(fw::Object* floor, const QStringList& floorSortOrder,
                                             AccessorDoc& accessor);
    const QString& unique() const { return _unique; }
    const QStringList& floorSortOrder() const { return _floorSortOrder; }
    const QByteArray& archive() const { return _archive; }
    bool restoreWithAccessor(AccessorDoc& accessor, bool doUpdateScene, bool doSelectNewFloor) const;

private:
    QString _unique;
    QStringList _floorSortOrder;
    QByteArray _archive;
};

// What the floor panel can change on a floor besides its existence and place: its properties,
// the plane texts of its ceilings and the heights of its free walls' nodes, all by unique.
class FPDesc : public fw::Object {
    FW_OBJECT(FPDesc, fw::Object)
public:
    static fw::Ref<FPDesc> fpdescWithFloor(fw::Object* floor, AccessorDoc& accessor);
    const QString& unique() const { return _unique; }
    fw::Dictionary* properties() const { return _properties.get(); }
    void applyPropertiesDescsToOtherFloor(fw::Object* floor, AccessorDoc& accessor) const;
protected:
    void _applyKey(const QString& key, fw::Object* floor) const;

private:
    QString _unique;
    fw::Ref<fw::Dictionary> _properties;
    fw::Ref<fw::Dictionary> _floorPlaneDescs;
    fw::Ref<fw::Dictionary> _ceilingPlaneDescs;
    fw::Ref<fw::Dictionary> _freeWallOriginHeights;
    fw::Ref<fw::Dictionary> _freeWallDestinationHeights;
};

fw::Ref<fw::Array> MakeFCPDescsForAllFloors(AccessorDoc& accessor);
fw::Ref<fw::Array> MakeFPDescsForAllFloors(AccessorDoc& accessor);
// The common refresh after floors were added, removed, reordered or changed in height.
void FloorStackDidChange(AccessorDoc& accessor, bool fullUpdate);
// The unique before the given one, or after it when it is the first; null (logged) with fewer
// than two uniques or an unknown one.
QString FindClosestNeighbourOfFloorUnique(const QString& unique, const QStringList& uniques);

// A complete snapshot of the floors put back into the building.
struct FloorsRestoreInfo {
    fw::Ref<fw::Array> fcpdescs;
    fw::Ref<fw::Array> fpdescs;
    void Restore(AccessorDoc& accessor) const;
};

// The floor panel's controller, as its stub commands use it.
class IFloorPropertiesController {
public:
    virtual ~IFloorPropertiesController() = default;
    virtual void removeStubWithUnique(const QString& unique, AccessorDoc& accessor) = 0;
    virtual void restoreStubWithUnique(const QString& unique, AccessorDoc& accessor) = 0;
    virtual void swapUniques(const QString& unique1, const QString& unique2, AccessorDoc& accessor) = 0;
};

// ---------------------------------------------------------------------------

// Removes a floor; its opposite re-creates it from a snapshot.
class UndoRemoveFloorBase : public UndoCommandBase {
    FW_OBJECT(UndoRemoveFloorBase, UndoCommandBase)
public:
    UndoRemoveFloorBase* initWithActionName(const QString& actionName, AccessorDoc& accessor, const QString& floorUnique);
    const QString& floorUnique() const { return _floorUnique; }
    fw::Ref<UndoCmdSelection> doExecute(AccessorDoc& accessor) override;

protected:
    virtual fw::Ref<class UndoRestoreFloorBase> _makeOpposite() const = 0;

private:
    QString _floorUnique;
};

// Re-creates a floor from its snapshot; its opposite removes it again.
class UndoRestoreFloorBase : public UndoCommandBase {
    FW_OBJECT(UndoRestoreFloorBase, UndoCommandBase)
public:
    UndoRestoreFloorBase* initWithActionName(const QString& actionName, AccessorDoc& accessor,
                                             const fw::Ref<FCPDesc>& fcpdesc);
    FCPDesc* fcpdesc() const { return _fcpdesc.get(); }
    fw::Ref<UndoCmdSelection> doExecute(AccessorDoc& accessor) override;

protected:
    virtual fw::Ref<UndoRemoveFloorBase> _makeOpposite() const = 0;

private:
    fw::Ref<FCPDesc> _fcpdesc;
};

class UndoCreateFloor : public UndoRemoveFloorBase {
    FW_OBJECT(UndoCreateFloor, UndoRemoveFloorBase)
protected:
    fw::Ref<UndoRestoreFloorBase> _makeOpposite() const override;
};
class RedoDeleteFloor : public UndoRemoveFloorBase {
    FW_OBJECT(RedoDeleteFloor, UndoRemoveFloorBase)
protected:
    fw::Ref<UndoRestoreFloorBase> _makeOpposite() const override;
};
class RedoCreateFloor : public UndoRestoreFloorBase {
    FW_OBJECT(RedoCreateFloor, UndoRestoreFloorBase)
protected:
    fw::Ref<UndoRemoveFloorBase> _makeOpposite() const override;
};
class UndoDeleteFloor : public UndoRestoreFloorBase {
    FW_OBJECT(UndoDeleteFloor, UndoRestoreFloorBase)
protected:
    fw::Ref<UndoRemoveFloorBase> _makeOpposite() const override;
};

// The floor panel's confirmed result: a snapshot of every floor.
class UndoFPConfirmInSceneBase : public UndoCommandBase {
    FW_OBJECT(UndoFPConfirmInSceneBase, UndoCommandBase)
public:
    UndoFPConfirmInSceneBase* initWithActionName(const QString& actionName, AccessorDoc& accessor,
                                                 const fw::Ref<fw::Array>& fcpdescs, const fw::Ref<fw::Array>& fpdescs);
    fw::Ref<UndoCmdSelection> doExecute(AccessorDoc& accessor) override;

protected:
    virtual fw::Ref<UndoFPConfirmInSceneBase> _makeOpposite() const = 0;

private:
    fw::Ref<fw::Array> _fcpdescs;
    fw::Ref<fw::Array> _fpdescs;
};
class UndoFPConfirmInScene : public UndoFPConfirmInSceneBase {
    FW_OBJECT(UndoFPConfirmInScene, UndoFPConfirmInSceneBase)
protected:
    fw::Ref<UndoFPConfirmInSceneBase> _makeOpposite() const override;
};
class RedoFPConfirmInScene : public UndoFPConfirmInSceneBase {
    FW_OBJECT(RedoFPConfirmInScene, UndoFPConfirmInSceneBase)
protected:
    fw::Ref<UndoFPConfirmInSceneBase> _makeOpposite() const override;
};

// The floor panel's steps on its stubs, on the panel's own undo level.
class UndoFPStubBase : public UndoCommandBase {
    FW_OBJECT(UndoFPStubBase, UndoCommandBase)
public:
    UndoFPStubBase* initWithActionName(const QString& actionName, AccessorDoc& accessor, const QString& floorUnique,
                                       IFloorPropertiesController* controller);
    fw::Ref<UndoCmdSelection> doExecute(AccessorDoc& accessor) override;

protected:
    // Whether this command removes the stub (else it restores it), and its opposite.
    virtual bool _removes() const = 0;
    virtual fw::Ref<UndoFPStubBase> _makeOpposite() const = 0;

private:
    IFloorPropertiesController* _floorPropertiesController = nullptr;  // not retained
    QString _floorUnique;
};
class UndoCreateFPStub : public UndoFPStubBase {
    FW_OBJECT(UndoCreateFPStub, UndoFPStubBase)
protected:
    bool _removes() const override { return true; }
    fw::Ref<UndoFPStubBase> _makeOpposite() const override;
};
class RedoDeleteFPStub : public UndoFPStubBase {
    FW_OBJECT(RedoDeleteFPStub, UndoFPStubBase)
protected:
    bool _removes() const override { return true; }
    fw::Ref<UndoFPStubBase> _makeOpposite() const override;
};
class RedoCreateFPStub : public UndoFPStubBase {
    FW_OBJECT(RedoCreateFPStub, UndoFPStubBase)
protected:
    bool _removes() const override { return false; }
    fw::Ref<UndoFPStubBase> _makeOpposite() const override;
};
class UndoDeleteFPStub : public UndoFPStubBase {
    FW_OBJECT(UndoDeleteFPStub, UndoFPStubBase)
protected:
    bool _removes() const override { return false; }
    fw::Ref<UndoFPStubBase> _makeOpposite() const override;
};

class UndoSwapFPStubsBase : public UndoCommandBase {
    FW_OBJECT(UndoSwapFPStubsBase, UndoCommandBase)
public:
    UndoSwapFPStubsBase* initWithActionName(const QString& actionName, AccessorDoc& accessor, const QString& unique1,
                                            const QString& unique2, IFloorPropertiesController* controller);
    fw::Ref<UndoCmdSelection> doExecute(AccessorDoc& accessor) override;

protected:
    virtual fw::Ref<UndoSwapFPStubsBase> _makeOpposite() const = 0;

private:
    IFloorPropertiesController* _floorPropertiesController = nullptr;  // not retained
    QString _unique1, _unique2;
};
class UndoSwapFPStubs : public UndoSwapFPStubsBase {
    FW_OBJECT(UndoSwapFPStubs, UndoSwapFPStubsBase)
protected:
    fw::Ref<UndoSwapFPStubsBase> _makeOpposite() const override;
};
class RedoSwapFPStubs : public UndoSwapFPStubsBase {
    FW_OBJECT(RedoSwapFPStubs, UndoSwapFPStubsBase)
protected:
    fw::Ref<UndoSwapFPStubsBase> _makeOpposite() const override;
};

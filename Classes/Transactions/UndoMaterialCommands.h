#pragma once
// Adding and removing whole material configurations, and importing or removing a 3D model with
// the configurations made for it. The removing side keeps ids, the re-adding side identical
// copies, so a re-added configuration has its old id, reference and name.

#include "Classes/Transactions/UndoCommandBase.h"

#include <QtCore/QStringList>

class MConfigArrayUtils {
public:
    static QStringList configIDsFromConfigs(const fw::Array& configs);
    static fw::Ref<fw::Array> copiesOfConfigsFromConfigIDs(const QStringList& configIDs, IModelDocument* document);
    // Adds every configuration whose id the table does not hold yet, in order.
    static void addConfigs(const fw::Array& configs, IModelDocument* document);
    static void reloadBothGalleriesInDocument(IModelDocument* document);
};

// Removes the configuration of an id.
class UndoRemoveMConfigBase : public UndoCommandBase {
    FW_OBJECT(UndoRemoveMConfigBase, UndoCommandBase)
public:
    UndoRemoveMConfigBase* initWithActionName(const QString& actionName, AccessorDoc& accessor, const QString& configID);
    const QString& configID() const { return _configID; }
    fw::Ref<UndoCmdSelection> doExecute(AccessorDoc& accessor) override;

protected:
    virtual fw::Ref<class UndoReAddMConfigBase> _makeOpposite() const = 0;

private:
    QString _configID;
};

// Puts back a copy of a configuration, made when the command is made.
class UndoReAddMConfigBase : public UndoCommandBase {
    FW_OBJECT(UndoReAddMConfigBase, UndoCommandBase)
public:
    UndoReAddMConfigBase* initWithActionName(const QString& actionName, AccessorDoc& accessor, const QString& configID);
    fw::Object* copyOfConfig() const { return _copyOfConfig.get(); }
    fw::Ref<UndoCmdSelection> doExecute(AccessorDoc& accessor) override;

protected:
    virtual fw::Ref<UndoRemoveMConfigBase> _makeOpposite() const = 0;

private:
    fw::Ref<fw::Object> _copyOfConfig;
};

class UndoCreateMConfig : public UndoRemoveMConfigBase {
    FW_OBJECT(UndoCreateMConfig, UndoRemoveMConfigBase)
protected:
    fw::Ref<UndoReAddMConfigBase> _makeOpposite() const override;
};
class RedoDeleteMConfig : public UndoRemoveMConfigBase {
    FW_OBJECT(RedoDeleteMConfig, UndoRemoveMConfigBase)
protected:
    fw::Ref<UndoReAddMConfigBase> _makeOpposite() const override;
};
class RedoCreateMConfig : public UndoReAddMConfigBase {
    FW_OBJECT(RedoCreateMConfig, UndoReAddMConfigBase)
protected:
    fw::Ref<UndoRemoveMConfigBase> _makeOpposite() const override;
};
class UndoDeleteMConfig : public UndoReAddMConfigBase {
    FW_OBJECT(UndoDeleteMConfig, UndoReAddMConfigBase)
protected:
    fw::Ref<UndoRemoveMConfigBase> _makeOpposite() const override;
};

// Removes an imported model from the library, then its configurations.
class UndoRemoveImportBase : public UndoCommandBase {
    FW_OBJECT(UndoRemoveImportBase, UndoCommandBase)
public:
    UndoRemoveImportBase* initWithActionName(const QString& actionName, AccessorDoc& accessor,
                                             const QString& incompletePath, const QStringList& configIDs);
    fw::Ref<UndoCmdSelection> doExecute(AccessorDoc& accessor) override;

protected:
    virtual fw::Ref<class UndoReAddImportBase> _makeOpposite() const = 0;

private:
    QString _incompletePath;
    QStringList _configIDs;
};

// Puts the configurations back, then the model.
class UndoReAddImportBase : public UndoCommandBase {
    FW_OBJECT(UndoReAddImportBase, UndoCommandBase)
public:
    UndoReAddImportBase* initWithActionName(const QString& actionName, AccessorDoc& accessor,
                                            const QString& incompletePath, const QStringList& configIDs);
    fw::Array* copiesOfConfigs() const { return _copiesOfConfigs.get(); }
    fw::Ref<UndoCmdSelection> doExecute(AccessorDoc& accessor) override;

protected:
    virtual fw::Ref<UndoRemoveImportBase> _makeOpposite() const = 0;

private:
    QString _incompletePath;
    fw::Ref<fw::Array> _copiesOfConfigs;
};

class UndoCreateImport3DS : public UndoRemoveImportBase {
    FW_OBJECT(UndoCreateImport3DS, UndoRemoveImportBase)
protected:
    fw::Ref<UndoReAddImportBase> _makeOpposite() const override;
};
class RedoDeleteImport3DS : public UndoRemoveImportBase {
    FW_OBJECT(RedoDeleteImport3DS, UndoRemoveImportBase)
protected:
    fw::Ref<UndoReAddImportBase> _makeOpposite() const override;
};
class RedoCreateImport3DS : public UndoReAddImportBase {
    FW_OBJECT(RedoCreateImport3DS, UndoReAddImportBase)
protected:
    fw::Ref<UndoRemoveImportBase> _makeOpposite() const override;
};
class UndoDeleteImport3DS : public UndoReAddImportBase {
    FW_OBJECT(UndoDeleteImport3DS, UndoReAddImportBase)
protected:
    fw::Ref<UndoRemoveImportBase> _makeOpposite() const override;
};

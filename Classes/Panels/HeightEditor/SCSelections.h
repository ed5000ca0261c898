#pragma once
// What of the selected editing stub is edited: a room's triangle of up to three corners (never on
// one line) whose heights define its plane, or a free-standing wall, always editable. Each
// selection colours its corners; the editor's selection set passes every change of the current
// selection on to its listeners.

#include "Classes/Transactions/UndoSCCommands.h"

#include "Platform/Core/Object.h"

#include <QtCore/QStringList>
#include <map>
#include <set>
#include <vector>

class AccessorDoc;
class ConnectInfo;
class EditingCeilingStub;
class EditingFreeWallStub;
class SCEditingStub;
class SCEditorController;
class SCSelection;
class SCSelectionSet;

class ISCSelectionListener {
public:
    virtual ~ISCSelectionListener() = default;
    virtual void selectionDidChange(SCSelection* selection, AccessorDoc& accessor) = 0;
    virtual void selectedNodeUniqueWasReplaced(const QString& oldUnique, const QString& newUnique,
                                               SCSelection* selection, AccessorDoc& accessor) = 0;
};

// Three colours for the corners, each node keeping its colour while it stays chosen.
class SCColorSet : public fw::Object {
    FW_OBJECT(SCColorSet, fw::Object)
public:
    SCColorSet();
    void getRGB(float rgb[3], int index) const;
    int rgbIndexForNodeUnique(const QString& nodeUnique) const;
    int rgbIndexForNextEntry() const { return _findNextColorIndex(); }
    void rebuildRGBIndexMapping(const QStringList& nodeUniques);
    void mapNodeUnique(const QString& nodeUnique, int index) { _colorIndexMapping[nodeUnique] = index; }

private:
    int _findNextColorIndex() const;
    float _rgb[3][3] = {};
    std::map<QString, int> _colorIndexMapping;
};

class SCSelection : public fw::Object, public ISCSelection {
    FW_OBJECT(SCSelection, fw::Object)
public:
    virtual void invokeStandardUpdate(AccessorDoc& accessor) = 0;
    virtual SCEditingStub* scEditingStub() const = 0;
    virtual std::vector<ConnectInfo*> cinfos() = 0;
    virtual bool canEdit() const = 0;
    virtual std::set<QString> ncidentifiers() = 0;
    virtual void getRGB(float rgb[3], const QString& nodeUnique) const = 0;
    SCColorSet* colorSet() const { return _colorSet.get(); }
    SCEditorController* scEditorController() const;

protected:
    fw::Ref<SCColorSet> _colorSet;
    SCSelectionSet* _selectionSet = nullptr;  // the editor's, not retained
};

class SCTriangleSelection : public SCSelection {
    FW_OBJECT(SCTriangleSelection, SCSelection)
public:
    void initWithCeilingStub(EditingCeilingStub* stub);
    EditingCeilingStub* ceilingStub() const { return _ceilingStub; }
    const QStringList& nodeUniques() const { return _nodeUniques; }

    // The user's picks, each one undo step inside the panel.
    void addNodeUniqueToSelection(const QString& nodeUnique, AccessorDoc& accessor);
    void removeNodeUniqueFromSelection(const QString& nodeUnique, AccessorDoc& accessor);
    void replaceNodeUnique(const QString& oldUnique, const QString& newUnique, AccessorDoc& accessor);
    void setNodeUniquesAndDontSetupUndo(const QStringList& nodeUniques, AccessorDoc& accessor);
    bool isValidToAddNodeUniqueToSelection(const QString& nodeUnique) const;
    bool isValidToReplaceOldNodeUniqueInSelection(const QString& oldUnique, const QString& newUnique) const;

    void invokeStandardUpdate(AccessorDoc& accessor) override;
    SCEditingStub* scEditingStub() const override;
    std::vector<ConnectInfo*> cinfos() override;
    bool canEdit() const override { return _nodeUniques.size() == 3; }
    std::set<QString> ncidentifiers() override;
    void getRGB(float rgb[3], const QString& nodeUnique) const override;

    // ISCSelection.
    bool isTriangleSelection() const override { return true; }
    ISCEditingStub* editingStub() const override;
    fw::Ref<fw::Object> getUndoData() override;
    void setUndoData(fw::Object* data, AccessorDoc& accessor) override;

private:
    void _prepareUndo(AccessorDoc& accessor);
    EditingCeilingStub* _ceilingStub = nullptr;  // not retained
    QStringList _nodeUniques;
};

class SCFreeWallStubSelection : public SCSelection {
    FW_OBJECT(SCFreeWallStubSelection, SCSelection)
public:
    void initWithFreeWallStub(EditingFreeWallStub* stub);

    void invokeStandardUpdate(AccessorDoc& accessor) override;
    SCEditingStub* scEditingStub() const override;
    std::vector<ConnectInfo*> cinfos() override;
    bool canEdit() const override { return true; }
    std::set<QString> ncidentifiers() override { return {}; }
    void getRGB(float rgb[3], const QString& nodeUnique) const override;

    bool isTriangleSelection() const override { return false; }
    ISCEditingStub* editingStub() const override;
    fw::Ref<fw::Object> getUndoData() override;
    void setUndoData(fw::Object* data, AccessorDoc& accessor) override;

private:
    EditingFreeWallStub* _freeWallStub = nullptr;  // not retained
};

// The hub of the current selection; listeners are told in registration order.
class SCSelectionSet : public fw::Object, public ISCSelectionListener {
    FW_OBJECT(SCSelectionSet, fw::Object)
public:
    ~SCSelectionSet() override;
    void initWithSCEditorController(SCEditorController* controller) { _scEditorController = controller; }
    SCEditorController* scEditorController() const { return _scEditorController; }
    void registerListener(ISCSelectionListener* listener);
    void unregisterListener(ISCSelectionListener* listener);
    SCSelection* currentSelection() const { return _currentSCSelection; }

    void selectionDidChange(SCSelection* selection, AccessorDoc& accessor) override;
    void selectedNodeUniqueWasReplaced(const QString& oldUnique, const QString& newUnique, SCSelection* selection,
                                       AccessorDoc& accessor) override;

private:
    SCEditorController* _scEditorController = nullptr;  // not retained
    std::vector<ISCSelectionListener*> _listeners;
    SCSelection* _currentSCSelection = nullptr;  // kept alive by its stub
    std::set<QString> _currentNCInfos;
};

class SCPolyValidation {
public:
    // Three corners on one line (closer than 0.01 cm) define no plane.
    static bool isValidToUse3NodeUniques(const QStringList& nodeUniques, EditingCeilingStub* stub);
};

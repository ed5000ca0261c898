#pragma once
// Every undoable step is a pair of commands, one that undoes it and one that redoes it. The
// undo manager sends a command "execute:"; the command opens the accessor it needs, restores
// the state it holds, registers its opposite on the current undo manager and names the
// selection to show. Commands hold uniques and descriptions, never model objects.

#include "Platform/Core/Array.h"
#include "Platform/Core/Object.h"

#include <QtCore/QString>

class AccessorDoc;
class IModelDocument;
class UndoFacade;
namespace fw {
class UndoManager;
}

// The selection a command leaves behind.
class UndoCmdSelection : public fw::Object {
    FW_OBJECT(UndoCmdSelection, fw::Object)
public:
    enum Mode : int {
        PlanItems = 0,        // staged, then restricted to the selected floor
        PlanItemsSpan = 1,    // the same (a stair's floor span)
        PanelEdits = 2,       // nothing
        CompositeEdits = 3,   // nothing
        MaterialEdits = 4,    // nothing
        BackgroundItems = 5,  // staged in the background accessor
    };
    static fw::Ref<UndoCmdSelection> selectionWithItem(fw::Object* item, int mode);
    static fw::Ref<UndoCmdSelection> selectionWithItems(const fw::Ref<fw::Array>& items, int mode);
protected:
    UndoCmdSelection* _initWithItems(const fw::Ref<fw::Array>& items, int mode);
public:
    fw::Array* items() const { return _items.get(); }
    int mode() const { return _mode; }

private:
    fw::Ref<fw::Array> _items;
    int _mode = 0;
};

class UndoCommandBase : public fw::Object {
    FW_OBJECT(UndoCommandBase, fw::Object)
public:
    // Desired accessor classes.
    enum ACClass : int { ACDocument = 0, ACFloor = 1, ACBackground = 2 };

    UndoCommandBase* init();  // not to be used
    // Stores the accessor's document and the name, and names the step on the current undo manager.
    UndoCommandBase* initWithActionName(const QString& actionName, AccessorDoc& accessor);

    // The selector the undo manager is given.
    void execute();
protected:
    void _execute(AccessorDoc& accessor);
public:

    virtual fw::Ref<UndoCmdSelection> doExecute(AccessorDoc& accessor);
    virtual bool doGetWantsChangeOfCurrentFloor() { return false; }
    virtual fw::Ref<fw::Array> doGetDesiredFloorUniques();
    virtual int doGetDesiredACClass() { return ACDocument; }
    virtual fw::Object* doGetBgLayerForAccessorBgConvert();

    IModelDocument* document() const { return _document; }
    const QString& actionName() const { return _actionName; }
    UndoFacade* undoFacade() const;
    fw::UndoManager* currentUndoManager() const;

    // Registers a freshly made opposite on the current undo manager (the pattern of doExecute).
    void registerOpposite(const fw::Ref<UndoCommandBase>& opposite);
    // The facade of a document (IModelDocument::undoFacade).
    static UndoFacade* facadeOfDocument(IModelDocument* document);

protected:
    // The accessor the command runs under, while it runs.
    AccessorDoc* executingAccessor() const { return _executing; }

private:
    IModelDocument* _document = nullptr;  // not retained
    QString _actionName;
    AccessorDoc* _executing = nullptr;
};

// The identity of one plan item, independent of the object.
class SelectableIdentifier : public fw::Object {
    FW_OBJECT(SelectableIdentifier, fw::Object)
public:
    SelectableIdentifier* initWithSelectable(fw::Object* item);
    SelectableIdentifier* initWithItemClass(const fw::Class* itemClass, const QString& itemUnique,
                                            const QString& floorUnique);
    static fw::Ref<SelectableIdentifier> selectableIdentifier(fw::Object* item);
    static fw::Ref<SelectableIdentifier> selectableIdentifierWithItemClass(const fw::Class* itemClass,
                                                                            const QString& itemUnique,
                                                                            const QString& floorUnique);
    static fw::Ref<fw::Array> selectableIdentifiers(const fw::Array& items);
    static void logSelectableIdentifiers(const fw::Array& identifiers, const QString& call);

    const QString& floorUnique() const { return _floorUnique; }
    const QString& itemUnique() const { return _itemUnique; }
    const fw::Class* itemClass() const { return _itemClass; }

    // Follow an item moved one floor up or down; unchanged at the top or bottom.
    void moveFloorUniqueToHigherFloor(AccessorDoc& accessor);
    void moveFloorUniqueToLowerFloor(AccessorDoc& accessor);

    // The item again (SelectableForIdentifier); null (logged) when its floor or the item is gone.
    fw::Object* selectable(AccessorDoc& accessor) const;
    static fw::Ref<fw::Array> selectables(const fw::Array& identifiers, AccessorDoc& accessor);

    bool isEqual(const fw::Object* other) const override;
    size_t hash() const override { return 0; }  // equal ones alike, as sets need
    QString description() const override;

private:
    void _moveFloorUnique(AccessorDoc& accessor, int step);
    QString _floorUnique;
    QString _itemUnique;
    const fw::Class* _itemClass = nullptr;  // not retained
};

// Class operations on selections.
class SelectionInfo {
public:
    // Whether any item shapes rooms (walls, nodes, room surfaces).
    static bool itemsContainRoomInfluencingItems(const fw::Array& items);
};

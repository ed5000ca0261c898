#pragma once
// The editor of a composite front (a wardrobe's doors, a kitchen unit's fronts): a drawing of the
// front to scale in which the cells are selected with the mouse and the dividers dragged, a strip
// of buttons that split the selected cells or delete them, and a list of the selected cells'
// fields, among them the pop-up that picks each cell's component. The division and the selection
// live in the furniture's "compositeString".

#include "Classes/Inspector/FieBase.h"
#include "Classes/Inspector/FiePopups.h"
#include "Classes/Model/Composite.h"
#include "Classes/Model/FurnitureCellsListener.h"

#include "Platform/UI/Button.h"
#include "Platform/UI/PopUpButton.h"

class FieCompositeField;
class Furniture;
class GraphicsInspectorView;

// The drawing of the front. Its view is not flipped: composite space has y upwards.
class CompositeEditor : public fw::View {
    FW_OBJECT(CompositeEditor, fw::View)
public:
    void initWithFrame_field(const fw::Rect& frame, FieCompositeField* field, Furniture* furniture);
    bool isFlipped() const override { return false; }
    bool acceptsFirstResponder() override { return true; }
    void drawRect(const fw::Rect& dirty) override;
    void mouseDown(fw::Event* e) override;
    void mouseDragged(fw::Event* e) override;
    void mouseUp(fw::Event* e) override;
    // Delete and Forward Delete delete the selected cells while the front has the focus.
    void keyDown(fw::Event* e) override;

    fw::Rect geometryBounds() const;
    fw::Rect contentBounds() const;
    float tolerance() const;
    fw::Point pointInCompositeSpace(fw::Point inEditor) const;
    // A click at a point of the editor with the modifier flags, as the select tool takes it; a
    // press on a divider changes nothing.
    void clickAt(fw::Point inEditor, unsigned modifierFlags);
    // One tooltip per cell: its size on the furniture.
    void rebuildTooltips();
    MutableComposite* composite() const { return _composite; }

    // The Edit menu's commands while the front has the focus: select all or no cell, delete the
    // selected cells (one undo step); other actions are not the editor's.
    void selectAll();
    void deselectAll();
    void delete_();
    bool validateUserInterfaceItem(fw::Object* item) override;

private:
    fw::Point _editorPoint(fw::Event* e) const;
    FieCompositeField* _compositeField = nullptr;  // not retained
    Furniture* _furniture = nullptr;                // not retained
    MutableComposite* _composite = nullptr;         // the furniture's, not retained
    // The divider pressed, from the press to the release; a drag moves it and the release stores
    // the new division as one undo step.
    fw::Ref<CompSplit> _split;
    bool _didDrag = false;
};

// The buttons under the front: split the selected cells side by side (horizontally) or one above
// the other (vertically), and delete them; each enabled while the composite allows it, each change
// one undo step.
class CompositeButtonBar : public fw::View {
    FW_OBJECT(CompositeButtonBar, fw::View)
public:
    void initWithFrame_field(const fw::Rect& frame, MutableComposite* composite, FieCompositeField* field);
    void updateButtonStates();
    void doSplitSelectionHorizontally();
    void doSplitSelectionVertically();
    void doDeleteSelection();
    fw::Button* splitHButton() const { return _splitHButton.get(); }
    fw::Button* splitVButton() const { return _splitVButton.get(); }
    fw::Button* deleteButton() const { return _deleteButton.get(); }

private:
    FieCompositeField* _compositeField = nullptr;  // not retained
    MutableComposite* _composite = nullptr;         // not retained
    fw::Ref<fw::Button> _splitHButton, _splitVButton, _deleteButton;
};

class FieCompositeField : public FieBase, public IFurnitureCellsListener {
    FW_OBJECT(FieCompositeField, FieBase)
public:
    ~FieCompositeField() override;
    static float doGetReservedSpace(const FieInitContext&) { return 0; }
    static float doGetLeftMargin() { return 0; }
    static float doGetRightMargin() { return 0; }
    float leftMargin() const override { return 0; }
    // The drawing says what it is; the title names the undo steps only.
    QString doGetEditorTitle(const fw::Dictionary&) override { return QString(); }

    void doBindControls(const fw::Dictionary& uiProperties, const FieBindContext& bind, AccessorDoc* accessor) override;
    void doUnbindControls() override;
    void valueChanged() override;
    bool doObservesOwnKeyPath() override { return true; }
    // Besides the front's text, the furniture's notice that its cells' models were rebuilt: a
    // component may bring other fields.
    void doRegisterKVO() override;
    void doUnregisterKVO() override;
    void furnitureCellsDidChange(Furniture* furniture) override;
    void mssClipAndSetValue(const fw::Value& value, const QString& keyPath, fw::Object* item) override;
    std::vector<fw::Ref<fw::View>> mssSubControls() override;
    void wasAddedToInspectorView() override;

    // The cells' fields for the composite's selection, and the field's height after them.
    void selectionDidChange();
    void resetHeight(bool notifyHost);
    // The composite's string stored in every selected furniture as one undo step (nothing when
    // the furniture holds it already).
    void applyCompositeStringAndSetupUndo();
    // Before a change of the division: the furniture's text takes the cells' selection as it is
    // now, as no step of its own, so that undoing the change selects again what was selected
    // (a click selects without storing anything).
    void keepSelectionForUndo();

    Furniture* furniture() const;
    CompositeEditor* editor() const { return _editor.get(); }
    CompositeButtonBar* buttonBar() const { return _buttonBar.get(); }
    GraphicsInspectorView* subInspector() const { return _subInspector.get(); }

private:
    struct Listener;
    fw::Ref<CompositeEditor> _editor;
    fw::Ref<CompositeButtonBar> _buttonBar;
    fw::Ref<GraphicsInspectorView> _subInspector;
    std::shared_ptr<Listener> _listener;
    float _titleHeight = 0;
    Furniture* _listenedFurniture = nullptr;  // held as the item while listened to
};

// The button of the component pop-up: it shows the primary cell's component and opens a menu
// with a submenu per group, whose entries carry group and path.
class CEPathPopupButton : public FieMenuPopupButton {
    FW_OBJECT(CEPathPopupButton, FieMenuPopupButton)
public:
    // The current choice: its entry is marked on, its group's entry mixed. A null group stands for
    // the first group that lists the path.
    void setPair(const QString& group, const QString& incompletePath);
    QString currentTitle() override;
    // The entry of the pair, or null.
    fw::MenuItem* itemOfPair(const QString& group, const QString& incompletePath) const;
    static QString pairOfItem(const fw::MenuItem* item);

private:
    QString _incompletePath;
    bool _hasPair = false;
};

// The component of the selected cells: a submenu per group of the composite type with an entry
// per component; a choice stores the component and its group in every selected cell as one undo
// step.
class FieCEPathPopup : public FieBase {
    FW_OBJECT(FieCEPathPopup, FieBase)
public:
    static float doGetReservedSpace(const FieInitContext&) { return doGetTitleHeight() + 20; }
    void doBindControls(const fw::Dictionary& uiProperties, const FieBindContext& bind, AccessorDoc* accessor) override;
    bool doObservesOwnKeyPath() override { return true; }
    void valueChanged() override;
    void mssClipAndSetValue(const fw::Value& value, const QString& keyPath, fw::Object* item) override;
    std::vector<fw::Ref<fw::View>> mssSubControls() override { return {_button}; }
    // The entry the user chose.
    void buttonChanged(fw::MenuItem* chosen);
    // Stores the component of the group in the selected cells (nothing when the cell has it).
    void choose(const QString& group, const QString& incompletePath);
    CEPathPopupButton* button() const { return _button.get(); }

    static QString localizeGroup(const QString& group);
    static QString localizeIncompletePath(const QString& incompletePath);

private:
    fw::Ref<CEPathPopupButton> _button;
    MutableComposite* _composite = nullptr;  // the primary cell's, not retained
};

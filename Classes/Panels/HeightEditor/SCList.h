#pragma once
// The height editor's field strip: one numeric field per editable handle of the selected stub, in
// the current length unit. A room shows one field per chosen corner (up to three) and one for the
// whole plane; a free-standing wall one per end and one for the whole wall. Some fields carry a
// button: a plane's or wall's unify, a corner's removal from the triangle.

#include "Classes/GUIUtilities/AlertTextField.h"
#include "Classes/GUIUtilities/AlertTextFieldDelegate.h"
#include "Classes/Panels/HeightEditor/SCConnectInfos.h"

#include "Platform/UI/Button.h"
#include "Platform/UI/PopUpButton.h"
#include "Platform/UI/TextField.h"
#include "Platform/UI/View.h"

#include <array>

class EditingCeilingStub;
class SCEditingStub;
class SCSelection;
class SCTriangleSelection;

class SCListItem : public fw::View, public AlertTextFieldDelegate, public ICInfoObserver {
    FW_OBJECT(SCListItem, fw::View)
public:
    static constexpr double Width = 160, Height = 36;
    ~SCListItem() override;
    void initWithFrame(const fw::Rect& frame, ConnectInfo* cinfo, unsigned autoresizingMask);
    using fw::View::initWithFrame;
    ConnectInfo* cinfo() const { return _cinfo; }
    AlertTextField* textField() const { return _textField.get(); }
    fw::Button* button() const { return _button.get(); }
    void setCanEdit(bool flag);
    void documentDidLoad();
    void documentWillClose();
    void drawRect(const fw::Rect& dirtyRect) override;
    // The button's action.
    void doClickButton(fw::Object* sender);

    // The value typed, in display units, written to the handle in centimetres.
    void applyFromTextField(float displayed);
    void updateTextFieldFromData();

    // AlertTextFieldDelegate.
    DocumentHandle* document() override;
    bool alrtAllowsFloats() override { return true; }
    float alrtGetMinimum() override;
    float alrtGetMaximum() override;
    void alrtTextDidBeginEditing(AccessorServices*) override {}
    void alrtTextDidEndEditing(float value, AccessorServices* accessor) override;
    void alrtTextDidChange(float value, AccessorServices* accessor) override;
    // ICInfoObserver.
    void cinfoValueDidChange(ConnectInfo*) override { updateTextFieldFromData(); }

private:
    template <class Work>
    void _withAccessor(AccessorServices* accessor, bool withUpdates, Work work);
    ConnectInfo* _cinfo = nullptr;  // not retained
    fw::Ref<AlertTextField> _textField;
    fw::Ref<fw::TextField> _metricsField;
    fw::Ref<fw::Button> _button;
    float _rgb[3] = {1, 1, 1};
    bool _observing = false;
};

class SCList : public fw::View {
    FW_OBJECT(SCList, fw::View)
public:
    static constexpr double Height = 53;
    void initWithFrame(const fw::Rect& frame, SCEditingStub* owner);
    using fw::View::initWithFrame;
    SCEditingStub* owner() const { return _owner; }
    virtual void rebuildControls(SCSelection* selection);
    // Left 1-3, then right; the slots that hold an item.
    std::vector<SCListItem*> items() const;
    SCListItem* getItemByCInfo(ConnectInfo* cinfo) const;
    void setItemsEnabled(bool flag);
    // The selected stub's warnings, between the left and the right fields (hidden when none).
    void showWarnings(const QString& text);
    fw::TextField* warningField() const { return _warningField.get(); }
    void documentWillClose();
    void drawRect(const fw::Rect& dirtyRect) override;

    fw::Rect makeItemLeftFrame(int slot) const;
    fw::Rect makeItemRightFrame() const;

protected:
    SCListItem* _addLeft(ConnectInfo* cinfo, int slotCount);
    SCListItem* _addRight(ConnectInfo* cinfo);
    void _deleteAllItems();
    SCEditingStub* _owner = nullptr;  // not retained
    fw::Ref<fw::TextField> _warningField;
    std::array<fw::Ref<SCListItem>, 3> _itemLeft;
    fw::Ref<SCListItem> _itemRight;
};

// Until corners can be picked in the 3D view, the first free corner slot offers the room's corners
// that may join the triangle.
class SCListCeilingStub : public SCList {
    FW_OBJECT(SCListCeilingStub, SCList)
public:
    void rebuildControls(SCSelection* selection) override;
    fw::PopUpButton* cornerPopUp() const { return _cornerPopUp.get(); }
    // The pop-up's action: the chosen corner joins the triangle (one undo step).
    void doPickCorner(fw::Object* sender);

private:
    void _makeCornerPopUp(SCTriangleSelection* triangle, EditingCeilingStub* stub);
    fw::Ref<fw::PopUpButton> _cornerPopUp;
    QStringList _offeredCorners;  // the node uniques behind the pop-up's items after the first
};

class SCListFreeWallStub : public SCList {
    FW_OBJECT(SCListFreeWallStub, SCList)
public:
    void rebuildControls(SCSelection* selection) override;
};

class SCListEmpty : public SCList {
    FW_OBJECT(SCListEmpty, SCList)
public:
    void rebuildControls(SCSelection*) override {}
};

#pragma once
// The numeric text field of the inspector and the panels: formats its number with a formatter its
// delegate chooses (decimal or whole), sends its action only when an edit ends, and tells its delegate,
// under an accessor, when the first change of an edit happens and when an edit with a change ends.

#include "Classes/GUIUtilities/AlertTextFieldDelegate.h"

#include "Platform/UI/TextField.h"

#include <functional>

class AlertTextField : public fw::TextField, public fw::TextFieldDelegate {
    FW_OBJECT(AlertTextField, fw::TextField)
public:
    AlertTextField() = default;
    ~AlertTextField() override;
    static fw::Ref<AlertTextField> alertTextField(const fw::Rect& frame, AlertTextFieldDelegate* delegate);

    // The designated initialiser.
    void initWithFrame(const fw::Rect& frame, AlertTextFieldDelegate* delegate);
    // Not to be used: logs; the field stays a plain text field.
    void initWithFrame(const fw::Rect& frame) override;
    // A field built from a description: set up with the delegate connected to it (or its own).
    void awakeFromNib();
    void setAlertTextFieldDelegate(AlertTextFieldDelegate* delegate) { _alertTextFieldDelegate = delegate; }
    AlertTextFieldDelegate* alertTextFieldDelegate() const { return _alertTextFieldDelegate; }

    bool alrtIsEditing() const { return _alrtIsEditing; }
    bool drawsBackground() const { return false; }
    // The square of the tool-tip area at the field's right end.
    fw::Rect alertRect() const { return _alertRect; }
    static fw::Rect alertRectForBounds(const fw::Rect& bounds);

    // The field's own text-field delegate.
    void controlTextDidBeginEditing(fw::TextField* field) override;
    void controlTextDidChange(fw::TextField* field) override;
    bool controlTextShouldEndEditing(fw::TextField* field, const QString& text) override;
    void controlTextDidEndEditing(fw::TextField* field) override;
    QString viewStringForToolTip(const fw::Point& point) const { return QString(); }

protected:
    // Where a kind of field decides, with the accessor, whether the edit may end.
    virtual bool _textShouldEndEditing(const QString& text, AccessorServices* accessor);
    void _initAlertTextField();

private:
    void _withAccessor(const std::function<void(AccessorServices*)>& work);
    void _delegateInvokeBegin(AccessorServices* accessor);
    void _delegateInvokeEnd(AccessorServices* accessor);
    AlertTextFieldDelegate* _alertTextFieldDelegate = nullptr;  // not retained
    bool _alrtIsEditing = false;
    bool _didInvokeDelegateBegin = false;
    fw::Rect _alertRect;
    qint64 _toolTipTag = 0;
};

#pragma once
// What a numeric field asks of and tells its delegate. The accessor passed is the one in effect, a
// temporary document accessor, or null when there is neither accessor nor document.

class AccessorServices;
class DocumentHandle;

class AlertTextFieldDelegate {
public:
    virtual ~AlertTextFieldDelegate() = default;
    virtual DocumentHandle* document() = 0;
    virtual bool alrtAllowsFloats() = 0;
    virtual float alrtGetMinimum() = 0;
    virtual float alrtGetMaximum() = 0;
    // The first change of an edit.
    virtual void alrtTextDidBeginEditing(AccessorServices* accessor) = 0;
    // The end of an edit that had a change, with the value typed.
    virtual void alrtTextDidEndEditing(float value, AccessorServices* accessor) = 0;
    // Declared for delegates; the field does not call it.
    virtual void alrtTextDidChange(float value, AccessorServices* accessor) = 0;
};

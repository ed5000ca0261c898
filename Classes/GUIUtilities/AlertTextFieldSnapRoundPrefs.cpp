/*
 * Sets up a numeric field that serves as its own delegate, whether made in code or from a
 * description.
 */
#include "Classes/GUIUtilities/AlertTextFieldSnapRoundPrefs.h"

FW_DEFINE_CLASS(AlertTextFieldSnapRoundPrefs, AlertTextField, fw::NotArchivable)

fw::Ref<AlertTextFieldSnapRoundPrefs> AlertTextFieldSnapRoundPrefs::snapRoundPrefsField(const fw::Rect& frame)
{
    auto f = fw::make<AlertTextFieldSnapRoundPrefs>();
    f->AlertTextField::initWithFrame(frame, f.get());
    return f;
}

void AlertTextFieldSnapRoundPrefs::awakeFromNib()
{
    // Has to come first: the base set-up asks the delegate for the formatter.
    setAlertTextFieldDelegate(this);
    AlertTextField::awakeFromNib();
}

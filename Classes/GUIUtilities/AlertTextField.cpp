/*
 * Turns the raw editing callbacks of a text field into one begin and one end message for an
 * outside delegate. The field is its own text-field delegate: the start of an edit only resets two
 * flags, the first change sends the begin message, and the end message goes out only if a begin
 * was due. An edit without a change therefore tells the delegate nothing. Each message runs inside
 * _withAccessor, which finds or makes the accessor passed along. The outside delegate has to be
 * set before the set-up runs, because it decides the formatter.
 */
#include "Classes/GUIUtilities/AlertTextField.h"

#include "Classes/GUIUtilities/CurrentFormatterFloat.h"
#include "Classes/Model/AccessorServices.h"
#include "Classes/Transactions/AccessorDoc.h"

#include "Platform/Core/Log.h"

#include <cmath>

FW_DEFINE_CLASS(AlertTextField, fw::TextField, fw::NotArchivable)

AlertTextField::~AlertTextField()
{
    // A tag of zero means that no tool-tip area was registered.
    if (_toolTipTag)
        removeToolTip(_toolTipTag);
}

fw::Ref<AlertTextField> AlertTextField::alertTextField(const fw::Rect& frame, AlertTextFieldDelegate* delegate)
{
    auto f = fw::make<AlertTextField>();
    f->initWithFrame(frame, delegate);
    return f;
}

void AlertTextField::initWithFrame(const fw::Rect& frame, AlertTextFieldDelegate* delegate)
{
    fw::TextField::initWithFrame(frame);
    setDrawsBackground(false);
    // Stored before the set-up below, which asks the delegate for the number kind and gives up
    // without one.
    _alertTextFieldDelegate = delegate;
    _initAlertTextField();
}

void AlertTextField::initWithFrame(const fw::Rect& frame)
{
    fw::logf("%s - invalid initializer! ('%@')", "AlertTextField::initWithFrame", className());
    fw::TextField::initWithFrame(frame);
}

void AlertTextField::awakeFromNib()
{
    setDrawsBackground(false);
    _initAlertTextField();
}

// The square keeps 3 points of margin above, below and at the right. Bounds of 100 by 22 at the
// origin give a side of 16 and the rect (81, 3, 16, 16). The height has to exceed 6 for a positive
// side.
fw::Rect AlertTextField::alertRectForBounds(const fw::Rect& b)
{
    const double s = b.size.height - 6;
    return fw::Rect(std::round(b.origin.x + b.size.width - s - 3), std::round(b.origin.y + 3), std::round(s),
                    std::round(s));
}

void AlertTextField::_initAlertTextField()
{
    _alrtIsEditing = false;
    _didInvokeDelegateBegin = false;
    if (!_alertTextFieldDelegate) {
        fw::logf("%s - %@ == NULL", "AlertTextField::_initAlertTextField", QStringLiteral("_alertTextFieldDelegate"));
        return;
    }
    // The delegate is asked only here, so setting another delegate later leaves the formatter as
    // it is until the set-up runs again.
    setFormatter(_alertTextFieldDelegate->alrtAllowsFloats() ? fw::Ref<fw::Formatter>(CurrentFormatterFloat::currentFormatterFloat())
                                                             : fw::Ref<fw::Formatter>(CurrentFormatterInt::currentFormatterInt()));
    setDelegate(this);
    setContinuous(false);
    // The set-up can run more than once; dropping the former area first keeps a single one
    // registered.
    if (_toolTipTag)
        removeToolTip(_toolTipTag);
    _alertRect = alertRectForBounds(bounds());
    _toolTipTag = addToolTipRect(
        _alertRect, [](fw::View*, qint64, const fw::Point&, const fw::Value&) { return QString(); }, fw::Value());
}

// Runs work exactly once and before returning, with the current accessor if there is one, else
// with a temporary one for the delegate's document, else with null. Work must accept null and must
// not keep the pointer, since a temporary accessor is gone when this method returns.
void AlertTextField::_withAccessor(const std::function<void(AccessorServices*)>& work)
{
    if (AccessorServices* current = AccessorServices::GetCurrentAccessor()) {
        work(current);
        return;
    }
    DocumentHandle* document = _alertTextFieldDelegate ? _alertTextFieldDelegate->document() : nullptr;
    if (!document) {
        work(nullptr);
        return;
    }
    // Ends, and commits, when the notification has been handled.
    std::unique_ptr<AccessorServices> temporary =
        AccessorServices::makeDocumentAccessor(document, AccessorReason::Miscellaneous, true);
    work(temporary.get());
}

void AlertTextField::_delegateInvokeBegin(AccessorServices* accessor)
{
    if (!_alertTextFieldDelegate) {
        fw::logf("%s - %@ == NULL", "AlertTextField::_delegateInvokeBegin", QStringLiteral("_alertTextFieldDelegate"));
        return;
    }
    _alertTextFieldDelegate->alrtTextDidBeginEditing(accessor);
}

void AlertTextField::_delegateInvokeEnd(AccessorServices* accessor)
{
    if (!_alertTextFieldDelegate) {
        fw::logf("%s - %@ == NULL", "AlertTextField::_delegateInvokeEnd", QStringLiteral("_alertTextFieldDelegate"));
        return;
    }
    // The number is read from the field at this moment and passed on unlimited; alrtGetMinimum and
    // alrtGetMaximum are not applied here.
    _alertTextFieldDelegate->alrtTextDidEndEditing(floatValue(), accessor);
}

void AlertTextField::controlTextDidBeginEditing(fw::TextField*)
{
    _alrtIsEditing = true;
    _didInvokeDelegateBegin = false;
}

void AlertTextField::controlTextDidChange(fw::TextField*)
{
    _withAccessor([this](AccessorServices* accessor) {
        if (!_didInvokeDelegateBegin)
            _delegateInvokeBegin(accessor);
        // Set again here so that a change counts as editing even if no begin callback came before
        // it.
        _alrtIsEditing = true;
        _didInvokeDelegateBegin = true;
    });
}

bool AlertTextField::controlTextShouldEndEditing(fw::TextField*, const QString& text)
{
    bool answer = true;
    // The lambda writes answer by reference, which works because _withAccessor has run it by the
    // time it returns.
    _withAccessor([&](AccessorServices* accessor) { answer = _textShouldEndEditing(text, accessor); });
    return answer;
}

bool AlertTextField::_textShouldEndEditing(const QString&, AccessorServices*)
{
    return true;
}

void AlertTextField::controlTextDidEndEditing(fw::TextField*)
{
    _withAccessor([this](AccessorServices* accessor) {
        // The typing is over before the delegate stores it: the value the item takes (clipped,
        // or moved by a linked one) is shown, not the text typed.
        const bool began = _didInvokeDelegateBegin;
        // Both flags are cleared before the delegate is called, so the need for an end message had
        // to be copied first.
        _alrtIsEditing = false;
        _didInvokeDelegateBegin = false;
        if (began)
            _delegateInvokeEnd(accessor);
    });
}

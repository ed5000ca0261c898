#include "Platform/UI/TextField.h"

#include "Platform/UI/Application.h"
#include "Platform/UI/Formatter.h"
#include "Platform/UI/ViewHost.h"

#include <QtGui/QKeyEvent>
#include <QtCore/QStringListModel>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCompleter>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QStyle>

namespace fw {

FW_DEFINE_CLASS(TextField, Control, fw::NotArchivable)

Ref<TextField> TextField::textField(const Rect& frame, const QString& text)
{
    auto f = make<TextField>();
    f->value_ = Value(text);
    f->initWithFrame(frame);
    return f;
}

Ref<TextField> TextField::labelWithString(const QString& text, const Rect& frame)
{
    auto f = make<TextField>();
    f->value_ = Value(text);
    f->editable_ = false;
    f->selectable_ = false;
    f->bezeled_ = false;
    f->drawsBackground_ = false;
    f->initWithFrame(frame);
    return f;
}

QLineEdit* TextField::_edit() const
{
    return qobject_cast<QLineEdit*>(controlWidget());
}

QWidget* TextField::makeControlWidget(QWidget* host)
{
    auto* e = new QLineEdit(host);
    QObject::connect(e, &QLineEdit::textEdited, e, [this](const QString& t) {
        if (syncing_)
            return;
        _beginEditingIfNeeded();
        if (auto* d = dynamic_cast<TextFieldDelegate*>(delegate_))
            d->controlTextDidChange(this);
        if (isContinuous() && !formatter())
            userTyped(t);
    });
    QObject::connect(e, &QLineEdit::returnPressed, e, [this] { endEditing(); });
    QObject::connect(e, &QLineEdit::editingFinished, e, [this] {
        if (editing_)
            endEditing();
    });
    return e;
}

void TextField::_applyStyle()
{
    QLineEdit* e = _edit();
    if (!e)
        return;
    e->setReadOnly(!editable_);
    e->setFrame(bezeled_ || bordered_);
    e->setFocusPolicy(editable_ || selectable_ ? Qt::StrongFocus : Qt::NoFocus);
    QPalette pal = e->palette();
    const Color b = drawsBackground_ ? background_ : Color(0, 0, 0, 0);
    pal.setColor(QPalette::Base, QColor::fromRgbF(float(b.red), float(b.green), float(b.blue), float(b.alpha)));
    pal.setColor(QPalette::Text, QColor::fromRgbF(float(textColor_.red), float(textColor_.green), float(textColor_.blue),
                                                  float(textColor_.alpha)));
    e->setPalette(pal);
    e->setAutoFillBackground(drawsBackground_);
    e->setPlaceholderText(placeholder_);
    Qt::Alignment al = Qt::AlignVCenter;
    switch (alignment()) {
    case TextAlignment::Right: al |= Qt::AlignRight; break;
    case TextAlignment::Center: al |= Qt::AlignHCenter; break;
    default: al |= Qt::AlignLeft; break;
    }
    e->setAlignment(al);
}

void TextField::updateControlFromValue()
{
    QLineEdit* e = _edit();
    if (!e)
        return;
    _applyStyle();
    if (editing_)
        return;
    syncing_ = true;
    e->setText(stringValue());
    // The line edit puts its cursor after the text and scrolls to it; a label too narrow for its
    // text shows its start, as a label does, clipped at its end.
    if (!editable_)
        e->setCursorPosition(0);
    syncing_ = false;
}

void TextField::setEditable(bool on)
{
    editable_ = on;
    _applyStyle();
    if (QLineEdit* e = _edit(); e && !on && !editing_)
        e->setCursorPosition(0);
}
void TextField::setBezeled(bool on) { bezeled_ = on; _applyStyle(); }
void TextField::setDrawsBackground(bool on) { drawsBackground_ = on; _applyStyle(); }
void TextField::setBackgroundColor(const Color& c) { background_ = c; _applyStyle(); }
void TextField::setTextColor(const Color& c) { textColor_ = c; _applyStyle(); }
void TextField::setPlaceholderString(const QString& s) { placeholder_ = s; _applyStyle(); }

void TextField::setAlignment(TextAlignment a)
{
    Control::setAlignment(a);
    _applyStyle();
}

void TextField::setCompletions(const QStringList& words)
{
    completions_ = words;
    QLineEdit* e = _edit();
    if (!e)
        return;
    if (words.isEmpty()) {
        e->setCompleter(nullptr);
        return;
    }
    auto* c = new QCompleter(words, e);
    c->setCaseSensitivity(Qt::CaseInsensitive);
    e->setCompleter(c);
}

QString TextField::text() const
{
    QLineEdit* e = _edit();
    return e ? e->text() : stringValue();
}

double TextField::fittingWidth() const
{
    QLineEdit* e = _edit();
    if (!e)
        return 0;
    const QMargins m = e->textMargins();
    const int frame = e->hasFrame() ? 2 * e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, e) : 0;
    // The line edit keeps 2 pixels free on each side of its text.
    return e->fontMetrics().horizontalAdvance(text()) + 4 + m.left() + m.right() + frame;
}

void TextField::_beginEditingIfNeeded()
{
    if (editing_)
        return;
    editing_ = true;
    if (auto* d = dynamic_cast<TextFieldDelegate*>(delegate_))
        d->controlTextDidBeginEditing(this);
}

void TextField::userTyped(const QString& t)
{
    if (!editable_)
        return;
    _beginEditingIfNeeded();
    if (QLineEdit* e = _edit()) {
        syncing_ = true;
        e->setText(t);
        syncing_ = false;
    }
    // Typed text is a change of the edit, as the widget's own edit signal reports it.
    if (auto* d = dynamic_cast<TextFieldDelegate*>(delegate_))
        d->controlTextDidChange(this);
    if (isContinuous() && !formatter()) {
        value_ = Value(t);
        userChangedValue(true);
    }
}

bool TextField::endEditing()
{
    if (!editing_)
        return true;
    Ref<TextField> keep(this);
    const QString t = text();
    Value v(t);
    if (Formatter* f = formatter()) {
        QString error;
        if (!f->getObjectValue(v, t, &error)) {
            if (auto* d = dynamic_cast<TextFieldDelegate*>(delegate_))
                d->controlDidFailToFormatString(this, t, error);
            Application::beep();
            return false;
        }
    }
    if (auto* d = dynamic_cast<TextFieldDelegate*>(delegate_))
        if (!d->controlTextShouldEndEditing(this, t))
            return false;
    editing_ = false;
    value_ = v;
    updateControlFromValue();
    userChangedValue(true);
    if (auto* d = dynamic_cast<TextFieldDelegate*>(delegate_))
        d->controlTextDidEndEditing(this);
    return true;
}

void TextField::abortEditing()
{
    editing_ = false;
    updateControlFromValue();
}

bool TextField::becomeFirstResponder()
{
    if (QLineEdit* e = _edit())
        e->setFocus(Qt::OtherFocusReason);
    return true;
}

void TextField::keyDown(Event* e)
{
    QLineEdit* edit = _edit();
    if (!edit || !editable_) {
        Control::keyDown(e);
        return;
    }
    // Keys routed through the window type into the field.
    int key = 0;
    switch (e->keyCode()) {
    case KeyCode::Return: case KeyCode::KeypadEnter: key = Qt::Key_Return; break;
    case KeyCode::Delete: key = Qt::Key_Backspace; break;
    case KeyCode::ForwardDelete: key = Qt::Key_Delete; break;
    case KeyCode::LeftArrow: key = Qt::Key_Left; break;
    case KeyCode::RightArrow: key = Qt::Key_Right; break;
    case KeyCode::Escape: abortEditing(); return;
    default: break;
    }
    QKeyEvent qe(QEvent::KeyPress, key, Qt::KeyboardModifiers(Event::qtModifiersFromFlags(e->modifierFlagsOfEvent())),
                 key ? QString() : e->characters());
    ViewHost::DeliveringToQt guard;
    QApplication::sendEvent(edit, &qe);
}

}  // namespace fw

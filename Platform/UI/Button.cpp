/*
 * Backs a button with the Qt widget that suits its type, while the state itself is kept in state_.
 * A click in Qt or a matching key press reaches performClick, which steps the state, refreshes the
 * widget through updateControlFromValue, and then pushes the binding and sends the action. Clicks
 * reported while the widget is being written are ignored by way of syncing_.
 */
#include "Platform/UI/Button.h"

#include "Platform/UI/MenuItem.h"

#include <QtGui/QPixmap>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QToolButton>

namespace fw {

FW_DEFINE_CLASS(Button, Control, fw::NotArchivable)

Ref<Button> Button::buttonWithTitle(const QString& title, const Rect& frame, ButtonType type)
{
    // Type and title go in first because initWithFrame builds the widget from type_ and fills it
    // at once.
    auto b = make<Button>();
    b->type_ = type;
    b->title_ = title;
    b->initWithFrame(frame);
    return b;
}

bool Button::_isStateful() const
{
    return type_ == ButtonType::Switch || type_ == ButtonType::Radio || type_ == ButtonType::Toggle ||
           type_ == ButtonType::PushOnPushOff || type_ == ButtonType::OnOff;
}

QWidget* Button::makeControlWidget(QWidget* host)
{
    QAbstractButton* b;
    if (type_ == ButtonType::Switch)
        b = new QCheckBox(host);
    else if (type_ == ButtonType::Radio)
        b = new QRadioButton(host);
    else if (!image_.isNull() && !bordered_)
        b = new QToolButton(host);
    else
        b = new QPushButton(host);
    // The button's own toggling is ours: Qt reports the click, state follows performClick.
    b->setCheckable(false);
    // The widget is also the connection's context, so deleting it drops the lambda and its
    // captured this.
    QObject::connect(b, &QAbstractButton::clicked, b, [this](bool) {
        if (!syncing_)
            performClick(nullptr);
    });
    return b;
}

void Button::setButtonType(ButtonType t)
{
    // Only a move into or out of Switch or Radio needs another widget class; from Toggle to OnOff
    // the present widget serves.
    const bool remake = (t == ButtonType::Switch) != (type_ == ButtonType::Switch) ||
                        (t == ButtonType::Radio) != (type_ == ButtonType::Radio);
    type_ = t;
    if (remake && controlWidget())
        remakeControlWidget();
    updateControlFromValue();
}

void Button::setTitle(const QString& t)
{
    title_ = t;
    updateControlFromValue();
}

void Button::setImage(const QImage& img)
{
    image_ = img;
    updateControlFromValue();
}

void Button::setBordered(bool on)
{
    bordered_ = on;
    if (auto* b = qobject_cast<QPushButton*>(controlWidget()))
        b->setFlat(!on);
}

void Button::setState(int s)
{
    // A mixed request that is not allowed turns into on, not off.
    if (s == MixedState && !allowsMixed_)
        s = OnState;
    state_ = s;
    updateControlFromValue();
}

void Button::updateControlFromValue()
{
    auto* b = qobject_cast<QAbstractButton*>(controlWidget());
    if (!b)
        return;
    syncing_ = true;
    b->setText(title_);
    if (!image_.isNull()) {
        b->setIcon(QIcon(QPixmap::fromImage(image_)));
        b->setIconSize(image_.size());
    }
    if (auto* c = qobject_cast<QCheckBox*>(b)) {
        // A box that cannot be checked never shows its state; a click still goes through performClick.
        c->setCheckable(true);
        c->setTristate(allowsMixed_);
        // Qt flips the box itself before it reports a click; this write from state_ then decides
        // what is shown.
        c->setCheckState(state_ == OnState ? Qt::Checked : state_ == MixedState ? Qt::PartiallyChecked : Qt::Unchecked);
    } else if (_isStateful()) {
        b->setCheckable(true);
        b->setChecked(state_ == OnState);
        b->setCheckable(false);
        if (auto* p = qobject_cast<QPushButton*>(b))
            p->setDown(state_ == OnState && type_ != ButtonType::Radio);
    } else if (qobject_cast<QRadioButton*>(b)) {
        b->setChecked(state_ == OnState);
    }
    if (auto* r = qobject_cast<QRadioButton*>(b)) {
        r->setAutoExclusive(false);
        r->setChecked(state_ == OnState);
    }
    syncing_ = false;
}

void Button::performClick(Object* sender)
{
    if (!isEnabled() || isHidden())
        return;
    // The action may release the last other reference to the button, so one is held until the call
    // returns.
    Ref<Button> keep(this);
    if (type_ == ButtonType::Radio) {
        state_ = OnState;
    } else if (_isStateful()) {
        // With mixed allowed, clicks step off, on, mixed and off again. Without it, a leftover
        // mixed state goes to on.
        if (allowsMixed_)
            state_ = state_ == OffState ? OnState : state_ == OnState ? MixedState : OffState;
        else
            state_ = state_ == OnState ? OffState : OnState;
    }
    updateControlFromValue();
    userChangedValue(true);
}

bool Button::performKeyEquivalent(Event* e)
{
    if (keyEquivalent_.isEmpty() || !isEnabled() || isHiddenOrHasHiddenAncestor())
        return false;
    // These four modifiers must match exactly: with a mask of 0, holding Shift already prevents a
    // match. Other flags are masked out.
    const unsigned have = e->modifierFlagsOfEvent() & (ShiftKeyMask | ControlKeyMask | OptionKeyMask | CommandKeyMask);
    if (have != keyMask_)
        return false;
    if (e->characters() != keyEquivalent_ && e->charactersIgnoringModifiers() != keyEquivalent_)
        return false;
    performClick(nullptr);
    return true;
}

double Button::desiredWidth() const
{
    if (QWidget* w = controlWidget()) {
        if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            return b->sizeHint().width();
        }
    }
    // An estimate while there is no widget: a title of ten characters gives 94.
    return title_.size() * 7 + 24;
}

}  // namespace fw

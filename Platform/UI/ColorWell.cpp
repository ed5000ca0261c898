/*
 * Edits colours through one shared Qt dialog that serves whichever well is active. Activating a
 * well makes it the panel's target and loads its colour. A pick then goes through userPickedColor
 * to takeColorFromPanel, which stores the value, refreshes the well, pushes the binding and sends
 * the action. In the other direction, a value set on the active well is shown in the panel, and
 * syncing_ keeps that write from counting as a pick.
 */
#include "Platform/UI/ColorWell.h"

#include <QtWidgets/QColorDialog>
#include <QtWidgets/QPushButton>

namespace fw {

FW_DEFINE_CLASS(ColorPanel, Object, fw::NotArchivable)
FW_DEFINE_CLASS(ColorWell, Control, fw::NotArchivable)

static QColor toQt(const Color& c)
{
    return QColor::fromRgbF(float(c.red), float(c.green), float(c.blue), float(c.alpha));
}

static Color fromQt(const QColor& q)
{
    return Color::calibratedRGB(q.redF(), q.greenF(), q.blueF(), q.alphaF());
}

ColorPanel::~ColorPanel()
{
    delete dialog_.data();
}

ColorPanel* ColorPanel::sharedColorPanel()
{
    // The reference is given up without a release, so a well destroyed late can still reach the
    // panel from its destructor.
    static ColorPanel* panel = make<ColorPanel>().leak();
    return panel;
}

QColorDialog* ColorPanel::_dialog()
{
    // Built on first use, and again if the dialog was deleted, since the QPointer then reads null.
    if (!dialog_) {
        dialog_ = new QColorDialog();
        dialog_->setOption(QColorDialog::NoButtons, true);
        dialog_->setOption(QColorDialog::DontUseNativeDialog, true);
        dialog_->setOption(QColorDialog::ShowAlphaChannel, showsAlpha_);
        QObject::connect(dialog_, &QColorDialog::currentColorChanged, dialog_, [this](const QColor& c) {
            if (!syncing_ && continuous_)
                userPickedColor(fromQt(c));
        });
        QObject::connect(dialog_, &QColorDialog::colorSelected, dialog_, [this](const QColor& c) {
            if (!syncing_)
                userPickedColor(fromQt(c));
        });
    }
    return dialog_;
}

void ColorPanel::setColor(const Color& c)
{
    color_ = c;
    // No dialog is made just to hold a colour; orderFront loads color_ into a new one.
    if (dialog_) {
        syncing_ = true;
        dialog_->setCurrentColor(toQt(c));
        syncing_ = false;
    }
}

void ColorPanel::setShowsAlpha(bool on)
{
    showsAlpha_ = on;
    if (dialog_)
        dialog_->setOption(QColorDialog::ShowAlphaChannel, on);
}

void ColorPanel::orderFront(Object* sender)
{
    QColorDialog* d = _dialog();
    setColor(color_);
    d->show();
    d->raise();
}

void ColorPanel::orderOut(Object* sender)
{
    if (dialog_)
        dialog_->hide();
}

bool ColorPanel::isVisible() const
{
    return dialog_ && dialog_->isVisible();
}

void ColorPanel::userPickedColor(const Color& c)
{
    color_ = c;
    // With no active well a pick only updates the panel's own colour.
    if (well_)
        well_->takeColorFromPanel(c);
}

ColorWell::~ColorWell()
{
    // The panel holds a plain pointer to its well; left in place, it would send the next pick to a
    // destroyed object.
    deactivate();
}

QWidget* ColorWell::makeControlWidget(QWidget* host)
{
    auto* b = new QPushButton(host);
    QObject::connect(b, &QPushButton::clicked, b, [this](bool) {
        if (isEnabled())
            activate(true);
    });
    return b;
}

void ColorWell::updateControlFromValue()
{
    if (auto* b = qobject_cast<QPushButton*>(controlWidget())) {
        const QColor c = toQt(color());
        // HexArgb puts alpha first: opaque red becomes #ffff0000.
        b->setStyleSheet(QStringLiteral("background-color: %1;").arg(c.name(QColor::HexArgb)));
        b->setFlat(!bordered_);
    }
}

void ColorWell::setObjectValue(const Value& v)
{
    value_ = Value(v.toColor());
    updateControlFromValue();
    if (isActive())
        ColorPanel::sharedColorPanel()->setColor(color());
}

bool ColorWell::isActive() const
{
    return ColorPanel::sharedColorPanel()->activeWell() == this;
}

void ColorWell::activate(bool exclusive)
{
    ColorPanel* p = ColorPanel::sharedColorPanel();
    p->_setActiveWell(this);
    p->setColor(color());
    p->orderFront(this);
}

void ColorWell::deactivate()
{
    ColorPanel* p = ColorPanel::sharedColorPanel();
    // Another well may have taken over the panel meanwhile, and its claim must stay.
    if (p->activeWell() == this)
        p->_setActiveWell(nullptr);
}

void ColorWell::takeColorFromPanel(const Color& c)
{
    // Writes value_ directly, because setObjectValue would send the colour back to the panel it
    // came from.
    value_ = Value(c);
    updateControlFromValue();
    userChangedValue(true);
}

}  // namespace fw

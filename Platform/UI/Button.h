/*
 * Declares a control whose state lives in state_ and not in the Qt widget. Generic value access
 * uses the same field: setObjectValue converts to an integer and passes through setState, so a
 * bound value obeys the same mixed-state rule as a direct call.
 */
#pragma once
// Buttons: push, check box (switch), radio, toggle, image.

#include "Platform/UI/Control.h"

#include <QtGui/QImage>

class QAbstractButton;

namespace fw {

// Switch and Radio get a Qt check box and radio button. The others get a push button, or a tool
// button if an image is set and the border is off when the widget is made.
enum class ButtonType {
    MomentaryLight = 0,
    PushOnPushOff = 1,
    Toggle = 2,
    Switch = 3,
    Radio = 4,
    MomentaryChange = 5,
    OnOff = 6,
    MomentaryPushIn = 7,
};

class Button : public Control {
    FW_OBJECT(Button, Control)
public:
    Button() = default;
    // Set the type before initWithFrame; the Qt widget follows it.
    static Ref<Button> buttonWithTitle(const QString& title, const Rect& frame, ButtonType type = ButtonType::MomentaryPushIn);

    ButtonType buttonType() const { return type_; }
    void setButtonType(ButtonType t);
    QString title() const { return title_; }
    void setTitle(const QString& t);
    QImage image() const { return image_; }
    void setImage(const QImage& img);
    int bezelStyle() const { return bezel_; }
    void setBezelStyle(int style) { bezel_ = style; }
    bool isBordered() const { return bordered_; }
    void setBordered(bool on);
    int state() const { return state_; }
    void setState(int s);
    bool allowsMixedState() const { return allowsMixed_; }
    // Takes effect at the next setState or click; a state that is already mixed stays.
    void setAllowsMixedState(bool on) { allowsMixed_ = on; }
    QString keyEquivalent() const { return keyEquivalent_; }
    void setKeyEquivalent(const QString& k) { keyEquivalent_ = k; }
    unsigned keyEquivalentModifierMask() const { return keyMask_; }
    void setKeyEquivalentModifierMask(unsigned m) { keyMask_ = m; }

    // A click: state changes as the type says, then the action.
    void performClick(Object* sender);
    bool performKeyEquivalent(Event* e) override;
    // The width the title needs.
    double desiredWidth() const;

    Value objectValue() const override { return Value(state_); }
    void setObjectValue(const Value& v) override { setState(int(v.toInt())); }

protected:
    QWidget* makeControlWidget(QWidget* host) override;
    void updateControlFromValue() override;

private:
    // False for the momentary types, whose state_ a click leaves as it was.
    bool _isStateful() const;
    ButtonType type_ = ButtonType::MomentaryPushIn;
    QString title_;
    QImage image_;
    int bezel_ = 1;
    bool bordered_ = true;
    int state_ = 0;
    bool allowsMixed_ = false;
    QString keyEquivalent_;
    // Compared with the event's Shift, Control, Option and Command bits; 0 means none of them
    // held.
    unsigned keyMask_ = 0;
    bool syncing_ = false;
};

}  // namespace fw

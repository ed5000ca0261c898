#pragma once
// Colour wells and the one shared colour panel they edit through.

#include "Platform/Graphics/Color.h"
#include "Platform/UI/Control.h"

#include <QtCore/QPointer>

class QColorDialog;

namespace fw {

class ColorWell;

class ColorPanel : public Object {
    FW_OBJECT(ColorPanel, Object)
public:
    ColorPanel() = default;
    ~ColorPanel() override;
    static ColorPanel* sharedColorPanel();

    Color color() const { return color_; }
    void setColor(const Color& c);
    bool showsAlpha() const { return showsAlpha_; }
    void setShowsAlpha(bool on);
    bool isContinuous() const { return continuous_; }
    void setContinuous(bool on) { continuous_ = on; }
    // The well being edited; its colour follows the panel.
    ColorWell* activeWell() const { return well_; }
    void orderFront(Object* sender);
    void orderOut(Object* sender);
    bool isVisible() const;

    // What a user's pick in the panel does.
    void userPickedColor(const Color& c);
    void _setActiveWell(ColorWell* w) { well_ = w; }

private:
    QColorDialog* _dialog();
    Color color_ = Color::calibratedWhite(1.0);
    bool showsAlpha_ = false;
    bool continuous_ = true;
    ColorWell* well_ = nullptr;
    QPointer<QColorDialog> dialog_;
    bool syncing_ = false;
};

class ColorWell : public Control {
    FW_OBJECT(ColorWell, Control)
public:
    ColorWell() = default;
    ~ColorWell() override;

    Color color() const { return value_.toColor(); }
    void setColor(const Color& c) { setObjectValue(Value(c)); }
    bool isActive() const;
    // Makes this the well the shared panel edits, and shows the panel.
    void activate(bool exclusive);
    void deactivate();
    bool isBordered() const { return bordered_; }
    void setBordered(bool on) { bordered_ = on; }

    // A colour the panel delivered for this well.
    void takeColorFromPanel(const Color& c);

    Value objectValue() const override { return value_.is(Value::Type::Color) ? value_ : Value(Color()); }
    void setObjectValue(const Value& v) override;

protected:
    QWidget* makeControlWidget(QWidget* host) override;
    void updateControlFromValue() override;

private:
    bool bordered_ = true;
};

}  // namespace fw

#pragma once
// Alerts: a message, an informative text and buttons, run modally or as a sheet. The first
// button answers AlertFirstButtonReturn, the next ones count up.

#include "Platform/UI/Button.h"
#include "Platform/UI/Panel.h"
#include "Platform/UI/Window.h"

#include <functional>

namespace fw {

enum : int {
    AlertFirstButtonReturn = 1000,
    AlertSecondButtonReturn = 1001,
    AlertThirdButtonReturn = 1002,
};

enum class AlertStyle { Warning = 0, Informational = 1, Critical = 2 };

class Alert : public Object {
    FW_OBJECT(Alert, Object)
public:
    Alert() = default;
    ~Alert() override;
    static Ref<Alert> alert() { return make<Alert>(); }

    QString messageText() const { return message_; }
    void setMessageText(const QString& s) { message_ = s; }
    QString informativeText() const { return informative_; }
    void setInformativeText(const QString& s) { informative_ = s; }
    AlertStyle alertStyle() const { return style_; }
    void setAlertStyle(AlertStyle s) { style_ = s; }
    // Buttons from right to left; the first is the default (Return), one titled as the
    // localized "Cancel" answers Escape, one titled "Don't Save" Command-D.
    Button* addButtonWithTitle(const QString& title);
    const std::vector<Ref<Button>>& buttons() const { return buttons_; }
    // An extra view under the texts.
    View* accessoryView() const { return accessory_.get(); }
    void setAccessoryView(const Ref<View>& v) { accessory_ = v; }

    // Runs as an application-modal panel; answers the button's return code.
    int runModal();
    // Runs as a sheet over the window; the handler gets the return code.
    void beginSheetModalForWindow(Window* window, std::function<void(int)> handler);
    // The panel being shown (built on first use); tests press its buttons.
    Window* window();
    void layout();

private:
    void _buttonPressed(Button* b);
    QString message_, informative_;
    AlertStyle style_ = AlertStyle::Warning;
    std::vector<Ref<Button>> buttons_;
    Ref<View> accessory_;
    Ref<Panel> panel_;
    Window* sheetParent_ = nullptr;
    bool built_ = false;
};

}  // namespace fw

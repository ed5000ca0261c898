/*
 * Lays out a titled panel holding a message, an optional informative text, an optional accessory
 * view and a row of buttons, then runs it modally or as a sheet. Each button carries its return
 * code as its tag, and all share the action buttonPressed:, which ends the session under way with
 * that code. Both ways of running get the panel from window(), which lays it out on first use and
 * again once a button has been added. Texts and accessory are read during layout, so they are set
 * before that, or followed by a call to layout().
 */
#include "Platform/UI/Alert.h"

#include "Platform/Core/Bundle.h"
#include "Platform/Core/RunLoop.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Event.h"
#include "Platform/UI/Panel.h"
#include "Platform/UI/TextField.h"

#include <QtWidgets/QLabel>

namespace fw {

// The alert's message and informative text: a label that wraps within the alert's width (a text
// field's label holds one line) and is as high as its lines. Not in an unnamed namespace: a class
// registers by name once per process, and the framework's library holds the platform layer too.
class AlertText : public TextField {
    FW_OBJECT(AlertText, TextField)
public:
    static Ref<AlertText> withText(const QString& text, bool bold, double width)
    {
        auto v = make<AlertText>();
        // Set before the control exists: makeControlWidget reads it once for the font, and nothing
        // here updates the font later.
        v->bold_ = bold;
        v->setStringValue(text);
        v->setEditable(false);
        v->setSelectable(false);
        v->setBezeled(false);
        v->setDrawsBackground(false);
        v->initWithFrame(Rect(0, 0, width, 20));
        // The wrapped height is known only once the label has its text and font, so the 20 above
        // just serves until here.
        if (auto* label = qobject_cast<QLabel*>(v->controlWidget()))
            v->setFrameSize(Size(width, label->heightForWidth(int(width))));
        return v;
    }

protected:
    QWidget* makeControlWidget(QWidget* host) override
    {
        auto* label = new QLabel(host);
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        // QLabel would otherwise detect markup by itself and render a name such as "<b>x</b>" as
        // bold text.
        label->setTextFormat(Qt::PlainText);
        QFont font = label->font();
        font.setBold(bold_);
        label->setFont(font);
        return label;
    }
    void updateControlFromValue() override
    {
        if (auto* label = qobject_cast<QLabel*>(controlWidget()))
            label->setText(stringValue());
    }

private:
    bool bold_ = false;
};

FW_DEFINE_CLASS(AlertText, TextField, fw::NotArchivable)

FW_DEFINE_CLASS_WITH(Alert, Object, fw::NotArchivable, [](Class& c) {
    // The sender arrives as the first argument; with no arguments the null button makes
    // _buttonPressed return at once.
    c.addMethod("buttonPressed:", [](Object* o, const Arguments& a) {
        static_cast<Alert*>(o)->_buttonPressed(a.empty() ? nullptr : a[0].as<Button>());
        return Value();
    });
})

Alert::~Alert() = default;

Button* Alert::addButtonWithTitle(const QString& title)
{
    auto b = Button::buttonWithTitle(title, Rect(0, 0, 90, 28));
    // The count before insertion is the index: the first button gets 1000, the second 1001, the
    // third 1002.
    b->setTag(AlertFirstButtonReturn + qint64(buttons_.size()));
    b->setTarget(this);
    b->setAction(Selector("buttonPressed:"));
    if (buttons_.empty())
        b->setKeyEquivalent(QStringLiteral("\r"));
    const Bundle& bundle = Bundle::mainBundle();
    // The comparison is with the localized title, so callers pass the translated text. A match
    // replaces the Return set above: a lone Cancel button answers Escape, though layout still
    // makes it the panel's default button.
    if (title == bundle.localizedString(QStringLiteral("Cancel"), QStringLiteral("Cancel"))) {
        b->setKeyEquivalent(QString(QChar(0x1b)));
    } else if (title == bundle.localizedString(QStringLiteral("Don't Save"), QStringLiteral("Don't Save"))) {
        b->setKeyEquivalent(QStringLiteral("d"));
        b->setKeyEquivalentModifierMask(CommandKeyMask);
    }
    buttons_.push_back(b);
    built_ = false;
    return b.get();
}

Window* Alert::window()
{
    if (!built_)
        layout();
    return panel_.get();
}

// Works down from the top with y counted from the bottom edge. With only a 20-point message the
// height is 20 + 20 + 20 + 28 + 20 = 108 and the message sits at y = 68, 20 above the buttons,
// which span 20 to 48.
void Alert::layout()
{
    if (buttons_.empty())
        addButtonWithTitle(Bundle::mainBundle().localizedString(QStringLiteral("OK"), QStringLiteral("OK")));
    const double width = 420, margin = 20;
    const double textW = width - 2 * margin;
    const Ref<AlertText> message = AlertText::withText(message_, true, textW);
    const Ref<AlertText> informative = informative_.isEmpty() ? nullptr : AlertText::withText(informative_, false, textW);
    const double messageH = message->frame().size.height;
    // Includes the 8-point gap: lowering y by this much leaves the gap between the message and
    // this text.
    const double infoH = informative ? informative->frame().size.height + 8 : 0;
    const double accessoryH = accessory_ ? accessory_->frame().size.height + 10 : 0;
    const double buttonsH = 28;
    const double height = margin + messageH + infoH + accessoryH + 20 + buttonsH + margin;
    if (!panel_)
        panel_ = Window::create<Panel>(Rect(0, 0, width, height), WindowStyleTitled);
    else
        panel_->setContentSize(Size(width, height));
    View* content = panel_->contentView();
    // The buttons and the accessory survive removal because the alert holds references to them;
    // they are added again below.
    while (!content->subviews().empty())
        content->subviews().back()->removeFromSuperview();
    double y = height - margin - messageH;
    message->setFrameOrigin(Point(margin, y));
    content->addSubview(message);
    if (informative) {
        y -= infoH;
        informative->setFrameOrigin(Point(margin, y));
        content->addSubview(informative);
    }
    if (accessory_) {
        y -= accessoryH;
        accessory_->setFrameOrigin(Point(margin, y));
        content->addSubview(accessory_);
    }
    // Right to left: with buttons at the 90 minimum, the first starts at 400 - 90 = 310, the
    // second at 310 - 8 - 90 = 212.
    double x = width - margin;
    for (auto& b : buttons_) {
        const double bw = std::max(90.0, b->desiredWidth());
        x -= bw;
        b->setFrame(Rect(x, margin, bw, buttonsH));
        content->addSubview(b);
        x -= 8;
    }
    panel_->setDefaultButton(buttons_.front().get());
    built_ = true;
}

int Alert::runModal()
{
    // The caller may drop its last reference while the nested loop runs.
    Ref<Alert> keep(this);
    Window* w = window();
    w->center();
    return Application::sharedApplication()->runModalForWindow(w);
}

void Alert::beginSheetModalForWindow(Window* window, std::function<void(int)> handler)
{
    if (!window) {
        // No window to attach to: run modally and answer the same way.
        const int code = runModal();
        if (handler)
            handler(code);
        return;
    }
    Ref<Alert> keep(this);
    // _buttonPressed compares this with the panel's sheet parent to tell a sheet from a modal run.
    sheetParent_ = window;
    window->beginSheet(this->window(), [keep, handler](int code) {
        // Cleared before the handler runs, so a handler that shows the alert again does not have
        // its new parent wiped.
        keep->sheetParent_ = nullptr;
        if (handler)
            handler(code);
    });
}

void Alert::_buttonPressed(Button* b)
{
    if (!b)
        return;
    const int code = int(b->tag());
    // Ending the sheet lets go of its handler, which may be all that holds this alert: it goes once the
    // click has been delivered, not while its button is still in it.
    Ref<Alert> keep(this);
    if (sheetParent_ && panel_ && panel_->sheetParent() == sheetParent_)
        sheetParent_->endSheet(panel_.get(), code);
    else if (Application::sharedApplication()->modalWindow() == panel_.get())
        Application::sharedApplication()->stopModalWithCode(code);
    // The empty function exists for its capture, which holds the reference until the main run loop
    // is done with it.
    RunLoop::main().performOnMainThread([keep] {});
}

}  // namespace fw

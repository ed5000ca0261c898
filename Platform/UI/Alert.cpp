#include "Platform/UI/Alert.h"

#include "Platform/Core/Bundle.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Event.h"
#include "Platform/UI/Panel.h"
#include "Platform/UI/TextField.h"

#include <QtGui/QFontMetrics>
#include <QtWidgets/QWidget>

namespace fw {

FW_DEFINE_CLASS_WITH(Alert, Object, fw::NotArchivable, [](Class& c) {
    c.addMethod("buttonPressed:", [](Object* o, const Arguments& a) {
        static_cast<Alert*>(o)->_buttonPressed(a.empty() ? nullptr : a[0].as<Button>());
        return Value();
    });
})

Alert::~Alert() = default;

Button* Alert::addButtonWithTitle(const QString& title)
{
    auto b = Button::buttonWithTitle(title, Rect(0, 0, 90, 28));
    b->setTag(AlertFirstButtonReturn + qint64(buttons_.size()));
    b->setTarget(this);
    b->setAction(Selector("buttonPressed:"));
    if (buttons_.empty())
        b->setKeyEquivalent(QStringLiteral("\r"));
    const Bundle& bundle = Bundle::mainBundle();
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

void Alert::layout()
{
    if (buttons_.empty())
        addButtonWithTitle(Bundle::mainBundle().localizedString(QStringLiteral("OK"), QStringLiteral("OK")));
    const double width = 420, margin = 20;
    const double accessoryH = accessory_ ? accessory_->frame().size.height + 10 : 0;
    QFont f;
    QFontMetrics fm(f);
    const int textW = int(width - 2 * margin);
    const double messageH = fm.boundingRect(QRect(0, 0, textW, 1000), Qt::TextWordWrap, message_).height() + 8;
    const double infoH = informative_.isEmpty()
                             ? 0
                             : fm.boundingRect(QRect(0, 0, textW, 1000), Qt::TextWordWrap, informative_).height() + 8;
    const double buttonsH = 28;
    const double height = margin + messageH + 8 + infoH + accessoryH + 12 + buttonsH + margin;
    if (!panel_)
        panel_ = Window::create<Panel>(Rect(0, 0, width, height), WindowStyleTitled);
    else
        panel_->setContentSize(Size(width, height));
    View* content = panel_->contentView();
    while (!content->subviews().empty())
        content->subviews().back()->removeFromSuperview();
    double y = height - margin - messageH;
    auto msg = TextField::labelWithString(message_, Rect(margin, y, textW, messageH));
    QFont bold = f;
    bold.setBold(true);
    msg->controlWidget()->setFont(bold);
    content->addSubview(msg);
    if (!informative_.isEmpty()) {
        y -= 8 + infoH;
        content->addSubview(TextField::labelWithString(informative_, Rect(margin, y, textW, infoH)));
    }
    if (accessory_) {
        y -= accessoryH;
        accessory_->setFrameOrigin(Point(margin, y));
        content->addSubview(accessory_);
    }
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
    sheetParent_ = window;
    window->beginSheet(this->window(), [keep, handler](int code) {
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
    if (sheetParent_ && panel_ && panel_->sheetParent() == sheetParent_)
        sheetParent_->endSheet(panel_.get(), code);
    else if (Application::sharedApplication()->modalWindow() == panel_.get())
        Application::sharedApplication()->stopModalWithCode(code);
}

}  // namespace fw

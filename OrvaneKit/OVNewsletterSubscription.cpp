#include "OrvaneKit/OVNewsletterSubscription.h"

#include "OrvaneKit/MultipartForm.h"
#include "OrvaneKit/OrvActions.h"
#include "OrvaneKit/OrvFrameworkBundle.h"
#include "Platform/Core/Format.h"
#include "Platform/Core/Log.h"
#include "OrvaneKit/OrvDefaults.h"
#include "Platform/Core/UserDefaults.h"
#include "Platform/Graphics/Font.h"
#include "Platform/UI/Alert.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/MenuItem.h"
#include "Platform/UI/Panel.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QLocale>
#include <QtCore/QUuid>

static void setupSubscription(fw::Class& c)
{
    OrvAddAction(c, "ok:", &OVNewsletterSubscription::ok);
    OrvAddAction(c, "cancel:", &OVNewsletterSubscription::cancel);
}

FW_DEFINE_CLASS_WITH(OVNewsletterSubscription, fw::Object, fw::NotArchivable, setupSubscription)

const QString OVNewsletterSubscription::HasSubscribedKey = QStringLiteral("hasSubscribedToNewsletter");
const QString OVNewsletterSubscription::ServerURLKey = QStringLiteral("OVNewsletterServerURL");


void OVNewsletterSubscription::registerFactoryDefaults()
{
    auto d = fw::Dictionary::create();
    d->setObject(QStringLiteral("https://www.orvane.com"), ServerURLKey);
    OrvDefaults().registerDefaults(*d);
}

fw::Ref<OVNewsletterSubscription> OVNewsletterSubscription::subscription()
{
    auto s = fw::make<OVNewsletterSubscription>();
    s->init();
    return s;
}

OVNewsletterSubscription::~OVNewsletterSubscription()
{
    if (connection_)
        connection_->cancel();
    if (window_)
        window_->orderOut(nullptr);
}

void OVNewsletterSubscription::init()
{
    registerFactoryDefaults();
    showFailure = [this](const QString& message, const QString& informative) {
        auto alert = fw::Alert::alert();
        alert->setMessageText(message);
        alert->setInformativeText(informative);
        alert->addButtonWithTitle(QStringLiteral("OK"));
        if (window_ && window_->isVisible())
            alert->beginSheetModalForWindow(window_.get(), [alert](int) {});
        else
            alert->runModal();
    };
    _buildForm();
}

bool OVNewsletterSubscription::hasAlreadySubscribedToNewsletter() { return OrvDefaults().boolForKey(HasSubscribedKey); }

int OVNewsletterSubscription::languageTagForLocale(const QString& id) { return id.endsWith(QLatin1String("DE")) ? 1 : 0; }

QUrl OVNewsletterSubscription::subscribeURL()
{
    QString base = OrvDefaults().stringForKey(ServerURLKey);
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    QUrl u(base);
    u.setPath(u.path() + QStringLiteral("/_newsletter/subscribe"));
    return u;
}

void OVNewsletterSubscription::_buildForm()
{
    if (window_)
        return;
    window_ = fw::Window::create(fw::Rect(0, 0, 500, 260), fw::WindowStyleTitled | fw::WindowStyleClosable);
    fw::View* content = window_->contentView();
    indicator = fw::View::create<fw::ProgressIndicator>(fw::Rect(24, 24, 24, 24));
    indicator->setStyle(fw::ProgressIndicator::Style::Spinning);
    indicator->setDisplayedWhenStopped(false);
    content->addSubview(indicator);
    auto button = [&](const fw::Rect& frame, const QString& key, const char* action, const QString& keyEquivalent) {
        auto b = fw::Button::buttonWithTitle(OrvLocalizedString(key), frame);
        b->setKeyEquivalent(keyEquivalent);
        b->setTarget(this);
        b->setAction(action);
        b->setFontSize(fw::Font::systemFontSize());
        content->addSubview(b);
        return b;
    };
    okButton = button(fw::Rect(330, 16, 150, 24), QStringLiteral("_NewsletterSubscription_SubscribeButton"), "ok:",
                      QStringLiteral("\r"));
    cancelButton = button(fw::Rect(210, 16, 120, 24), QStringLiteral("_CANCEL"), "cancel:", QString(QChar(0x1b)));
    window_->setDefaultButton(okButton.get());
    auto label = [&](double y, const QString& key) {
        auto l = fw::TextField::labelWithString(OrvLocalizedString(key), fw::Rect(24, y - 2, 190, 20));
        content->addSubview(l);
        return l;
    };
    auto field = [&](double y) {
        auto f = fw::TextField::textField(fw::Rect(210, y, 266, 22));
        content->addSubview(f);
        return f;
    };
    labelLanguageSelectionPopUp = label(70, QStringLiteral("_NewsletterSubscription_LanguageSelectionLabel"));
    languageSelectionPopUp = fw::PopUpButton::popUpButton(fw::Rect(207, 70, 272, 22));
    languageSelectionPopUp->addItemWithTitle(OrvLocalizedString(QStringLiteral("_ENGLISH")));
    languageSelectionPopUp->lastItem()->setTag(0);
    languageSelectionPopUp->addItemWithTitle(OrvLocalizedString(QStringLiteral("_GERMAN")));
    languageSelectionPopUp->lastItem()->setTag(1);
    languageSelectionPopUp->selectItemWithTag(languageTagForLocale(QLocale().name()));
    content->addSubview(languageSelectionPopUp);
    labelEMailAddressTextField = label(100, QStringLiteral("_NewsletterSubscription_EmailLabel"));
    eMailAddressTextField = field(100);
    labelLastNameTextField = label(130, QStringLiteral("_NewsletterSubscription_LastNameLabel"));
    lastNameTextField = field(130);
    labelFirstNameTextField = label(160, QStringLiteral("_NewsletterSubscription_FirstNameLabel"));
    firstNameTextField = field(160);
    descriptionTextField = OrvWrappingLabel::label(fw::Rect(24, 190, 452, 50), fw::Font::smallSystemFontSize());
    descriptionTextField->setStringValue(OrvLocalizedString(QStringLiteral("_NewsletterSubscription_DescriptionLabel")));
    content->addSubview(descriptionTextField);
    // No address book is read: the fields start empty.
}

void OVNewsletterSubscription::openAsSheet(fw::Window* parent)
{
    selfHold_ = fw::Ref<OVNewsletterSubscription>(this);
    _buildForm();
    isOpenAsSheet_ = true;
    sheetParent_ = parent;
    if (parent)
        parent->beginSheet(window_.get(), [](int) {});
    else
        window_->makeKeyAndOrderFront(nullptr);
}

fw::Ref<fw::Dictionary> OVNewsletterSubscription::formFields() const
{
    auto d = fw::Dictionary::create();
    d->setObject(firstNameTextField->stringValue(), QStringLiteral("firstname"));
    d->setObject(lastNameTextField->stringValue(), QStringLiteral("lastname"));
    d->setObject(eMailAddressTextField->stringValue(), QStringLiteral("email"));
    const QString name = QCoreApplication::applicationName();
    d->setObject(fw::format("InAppNewsletter-%@", name), QStringLiteral("source"));
    d->setObject(languageSelectionPopUp->selectedTag() == 1 ? QStringLiteral("de") : QStringLiteral("en"),
                 QStringLiteral("lng"));
    return d;
}

void OVNewsletterSubscription::_setSending(bool on)
{
    okButton->setEnabled(!on);
    cancelButton->setEnabled(!on);
    if (on)
        indicator->startAnimation(nullptr);
    else
        indicator->stopAnimation(nullptr);
}

void OVNewsletterSubscription::ok(fw::Object*)
{
    if (isSending())
        return;
    _setSending(true);
    const QString boundary = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    fw::URLRequest request;
    request.url = subscribeURL();
    request.method = "POST";
    request.body = MultipartForm::dataForPOSTWithDictionary(*formFields(), boundary);
    request.headers.insert("Content-Type", fw::format("multipart/form-data; boundary=%@", boundary).toUtf8());
    request.timeoutInterval = 60;
    // A redirect arrives as the answer itself, and only a 200 counts as subscribed.
    request.redirects = fw::URLRedirectPolicy::Refuse;
    connectionResponse = fw::URLResponse{};
    connection_ = fw::make<fw::URLConnection>();
    connection_->onResponse = [this](const fw::URLResponse& r) {
        connectionResponse = r;
        return true;
    };
    connection_->onFinished = [this] {
        const int status = connectionResponse.statusCode;
        if (status != 200) {
            _failed(fw::URLError{QStringLiteral("Send mail failed"), status, QStringLiteral("status %1").arg(status)});
            return;
        }
        OrvDefaults().setBool(true, HasSubscribedKey);
        if (delegate_)
            delegate_->didSubscribeToNewsletter();
        cancel(nullptr);
    };
    connection_->onFailed = [this](const fw::URLError& e) { _failed(e); };
    connection_->start(request);
}

void OVNewsletterSubscription::_failed(const fw::URLError& error)
{
    fw::logf("Newsletter subscription failed: %@ %i", error.domain, error.code);
    _setSending(false);
    if (showFailure)
        showFailure(OrvLocalizedString(QStringLiteral("_NewsletterSubscription_SubscriptionFailedMessage")),
                    OrvLocalizedString(QStringLiteral("_NewsletterSubscription_SubscriptionFailedInformative")));
}

void OVNewsletterSubscription::cancel(fw::Object*)
{
    if (connection_)
        connection_->cancel();
    if (isOpenAsSheet_ && sheetParent_ && window_->isSheet())
        sheetParent_->endSheet(window_.get());
    else if (auto* app = fw::Application::sharedApplication(); app && app->modalWindow() == window_.get())
        app->stopModal();
    window_->orderOut(nullptr);
    isOpenAsSheet_ = false;
    sheetParent_ = nullptr;
    if (delegate_)
        delegate_->didCancelNewsletterSheet();
    // Let go of the form's own hold once this event is over.
    if (selfHold_)
        fw::Application::releaseAtEndOfEvent(std::move(selfHold_));
}

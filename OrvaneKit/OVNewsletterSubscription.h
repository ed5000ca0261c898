#pragma once
// The newsletter sign-up form: name, e-mail and language, sent to the maker's web server as a
// multipart form over HTTPS; a success is remembered in the user defaults.

#include "OrvaneKit/OrvWrappingLabel.h"
#include "Platform/Core/URLConnection.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/PopUpButton.h"
#include "Platform/UI/ProgressIndicator.h"
#include "Platform/UI/TextField.h"
#include "Platform/UI/Window.h"

class OVNewsletterSubscriptionDelegate {
public:
    virtual ~OVNewsletterSubscriptionDelegate() = default;
    virtual void didSubscribeToNewsletter() {}
    virtual void didCancelNewsletterSheet() {}
};

class OVNewsletterSubscription : public fw::Object {
    FW_OBJECT(OVNewsletterSubscription, fw::Object)
public:
    static const QString HasSubscribedKey;  // "hasSubscribedToNewsletter"
    static const QString ServerURLKey;      // "OVNewsletterServerURL", the maker's web server
    static void registerFactoryDefaults();

    OVNewsletterSubscription() = default;
    ~OVNewsletterSubscription() override;
    static fw::Ref<OVNewsletterSubscription> subscription();

    void init();
    static bool hasAlreadySubscribedToNewsletter();
    void openAsSheet(fw::Window* window);
    void setDelegate(OVNewsletterSubscriptionDelegate* d) { delegate_ = d; }
    fw::Window* window() const { return window_.get(); }
    bool isOpenAsSheet() const { return isOpenAsSheet_; }
    bool isSending() const { return connection_ && connection_->isRunning(); }

    void ok(fw::Object* sender);
    void cancel(fw::Object* sender);

    // "de" for tag 1, else "en"; the German entry for a locale identifier ending in "DE".
    static int languageTagForLocale(const QString& localeIdentifier);
    fw::Ref<fw::Dictionary> formFields() const;
    static QUrl subscribeURL();

    // How the failure alert is shown; tests answer it.
    std::function<void(const QString& message, const QString& informative)> showFailure;

    fw::Ref<OrvWrappingLabel> descriptionTextField;
    fw::Ref<fw::TextField> firstNameTextField, lastNameTextField, eMailAddressTextField;
    fw::Ref<fw::TextField> labelFirstNameTextField, labelLastNameTextField, labelEMailAddressTextField,
        labelLanguageSelectionPopUp;
    fw::Ref<fw::PopUpButton> languageSelectionPopUp;
    fw::Ref<fw::Button> okButton, cancelButton;
    fw::Ref<fw::ProgressIndicator> indicator;
    fw::URLResponse connectionResponse;

private:
    void _buildForm();
    void _failed(const fw::URLError& error);
    void _setSending(bool on);
    fw::Ref<fw::Window> window_;
    bool isOpenAsSheet_ = false;
    fw::Window* sheetParent_ = nullptr;
    OVNewsletterSubscriptionDelegate* delegate_ = nullptr;  // not owned
    fw::Ref<OVNewsletterSubscription> selfHold_;
    fw::Ref<fw::URLConnection> connection_;
};

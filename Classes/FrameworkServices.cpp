/*
 * Puts the maker's kit behind one process-wide object that hands out the preference window, the
 * update client and the newsletter form. The preference window is created when first needed, the
 * updater by startUpdateClient; until then the other update calls have nothing to act on.
 * releaseAll lets go of window and updater but leaves the object itself usable, so a later call
 * can create them anew.
 */
#include "Classes/FrameworkServices.h"

#include "Classes/Application/PrefFramework.h"

#include "OrvaneKit/OVAutoUpdate.h"
#include "OrvaneKit/OVAutoUpdatePrefPane.h"
#include "OrvaneKit/OVNewsletterSubscription.h"
#include "OrvaneKit/OrvPreferenceWindowController.h"

#include "Platform/Core/Log.h"
#include "Platform/UI/Toolbar.h"

#include <memory>

namespace {
class NewsletterDelegate final : public OVNewsletterSubscriptionDelegate {
public:
    explicit NewsletterDelegate(std::function<void()> done) : _done(std::move(done)) {}
    // The form closes after a success too; this is the last message it sends.
    void didCancelNewsletterSheet() override
    {
        // Moved into a local before the call, so done may open the next form, which replaces this
        // delegate, without destroying the function that is running. An empty function is skipped.
        if (std::function<void()> done = std::move(_done))
            done();
    }

private:
    std::function<void()> _done;
};

class OrvaneKitFramework final : public IMakerFramework {
public:
    OrvPreferenceWindowController& preferences()
    {
        if (!_preferences)
            _preferences = OrvPreferenceWindowController::controller();
        return *_preferences;
    }
    // The application adds its panes once per window (a second launch in one process adds none).
    void addPreferencePane(const QString& nibName, const QString& paneName, const fw::Ref<fw::Image>& icon) override
    {
        // The nib name is the pane's identity: a second call with the same nib name is ignored,
        // even with another pane name or icon.
        if (!preferences().paneForNibName(nibName))
            preferences().addPreferencePaneFromNibFileNamed(nibName, paneName, icon);
    }
    bool addAutoUpdatePrefPane() override
    {
        // The pane is recognised by its type, so a repeated call answers true without adding a
        // second one.
        for (const auto& pane : preferences().panes())
            if (dynamic_cast<OVAutoUpdatePrefPane*>(pane.get()))
                return true;
        return preferences().addAutoUpdatePrefPane() != nullptr;
    }
    void openPreferences() override { preferences().open(nullptr); }
    bool selectPreferencePane(const QString& nibName) override
    {
        OrvPreferenceWindowController& c = preferences();
        // The window is opened before its toolbar is asked for, so it is open even when the answer
        // is false.
        c.open(nullptr);
        fw::Toolbar* toolbar = c.toolbar();
        if (!toolbar) {
            fw::logf("%s - %@ == NULL", "-[MyDocumentController _selectPrefTab:]", "toolbar");
            return false;
        }
        // The nib name serves as the toolbar item's identifier. selectionChanged is called by hand
        // once the toolbar holds the new selection, and the resize animation is finished before
        // true is returned.
        toolbar->setSelectedItemIdentifier(nibName);
        c.selectionChanged(&c);
        c.finishResizeAnimation();
        return true;
    }
    // Reads the member and not preferences(), so that asking does not create the window; null
    // before the first use and after releaseAll.
    fw::Window* preferencesWindow() override { return _preferences ? _preferences->window() : nullptr; }
    QString shownPreferencePane() override
    {
        return _preferences && _preferences->currentPane() ? _preferences->currentPane()->nibName() : QString();
    }

    void startUpdateClient(std::function<void()> prepare, std::function<void()> failed) override
    {
        // An existing updater is kept: a second call just replaces its delegate, and with it both
        // callbacks.
        if (!_autoUpdate)
            _autoUpdate = OVAutoUpdate::autoUpdate();
        auto delegate = fw::make<OVAutoUpdateClientDelegate>();
        delegate->prepareForUpdateInstall = std::move(prepare);
        delegate->updateInstallFailed = std::move(failed);
        _autoUpdate->setClientDelegate(delegate);
    }
    void checkForUpdates(bool withDialog) override
    {
        if (_autoUpdate)
            _autoUpdate->checkForUpdateWithDialog(withDialog);
        else
            fw::logf("%s - unconnected outlet '%@' ( %@ )", "-[MyDocumentController autoUpdate]", "_autoUpdate",
                     "MyDocumentController");
    }
    void cancelInstallByClient() override
    {
        if (_autoUpdate)
            _autoUpdate->cancelInstallByClient();
    }

    bool hasSubscribedToNewsletter() override { return OVNewsletterSubscription::hasAlreadySubscribedToNewsletter(); }
    void openNewsletterSheet(fw::Window* window, std::function<void()> done) override
    {
        // The form keeps itself alive while it is open; its delegate stays until the next form.
        fw::Ref<OVNewsletterSubscription> form = OVNewsletterSubscription::subscription();
        _newsletterDelegate = std::make_unique<NewsletterDelegate>(std::move(done));
        // The form gets a bare pointer; the member above is what owns the delegate.
        form->setDelegate(_newsletterDelegate.get());
        form->openAsSheet(window);
    }

    void releaseAll() override
    {
        if (_autoUpdate) {
            // The callbacks are withdrawn and the check thread is waited for before the reference
            // is dropped; in the other order the thread could still be at work when the updater is
            // let go.
            _autoUpdate->setClientDelegate({});
            _autoUpdate->waitForCheckThread();
        }
        _autoUpdate = nullptr;
        _preferences = nullptr;
    }

private:
    fw::Ref<OrvPreferenceWindowController> _preferences;
    fw::Ref<OVAutoUpdate> _autoUpdate;
    std::unique_ptr<NewsletterDelegate> _newsletterDelegate;
};
}  // namespace

IMakerFramework& orvaneKitFramework()
{
    // Never destroyed: its windows must not go after the application object; the program lets go
    // of them with releaseAll.
    static OrvaneKitFramework* framework = new OrvaneKitFramework;
    return *framework;
}

#pragma once
// What the application uses of the maker's framework: the preferences window, the update client and
// the newsletter sheet. The application does not include the framework; the program's entry
// provides this over it (Classes/FrameworkServices.cpp).

#include "Platform/Graphics/Image.h"

#include <QtCore/QString>
#include <functional>

namespace fw {
class Window;
}

struct IMakerFramework {
    virtual ~IMakerFramework() = default;

    // The preferences window: panes in the order added, the first shown on the first opening.
    virtual void addPreferencePane(const QString& nibName, const QString& paneName, const fw::Ref<fw::Image>& icon) = 0;
    virtual bool addAutoUpdatePrefPane() = 0;
    virtual void openPreferences() = 0;
    // Opens the window on the pane of that interface file; false when the window has no toolbar.
    virtual bool selectPreferencePane(const QString& nibName) = 0;
    virtual fw::Window* preferencesWindow() = 0;
    virtual QString shownPreferencePane() = 0;

    // The update client: the host's answers before an install and when an install failed.
    virtual void startUpdateClient(std::function<void()> prepareForUpdateInstall, std::function<void()> updateInstallFailed) = 0;
    virtual void checkForUpdates(bool withDialog) = 0;
    virtual void cancelInstallByClient() = 0;

    // The newsletter sheet; done runs when it closes.
    virtual bool hasSubscribedToNewsletter() = 0;
    virtual void openNewsletterSheet(fw::Window* window, std::function<void()> done) = 0;

    // Lets go of every framework object made (the program ends).
    virtual void releaseAll() = 0;

    static IMakerFramework& absent();
};

#pragma once
// The update client: asks the maker's update server, on a thread of its own, whether a newer build
// exists; offers it in the update window with its release notes; downloads, checks and installs it.
// Everything that touches windows, defaults and the delegate runs on the main thread.

#include "OrvaneKit/OVAutoUpdateWindow.h"
#include "OrvaneKit/OVDownloader.h"
#include "OrvaneKit/OrvWrappingLabel.h"
#include "Platform/Core/Dictionary.h"
#include "Platform/UI/Box.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/ProgressIndicator.h"
#include "Platform/UI/RichTextView.h"
#include "Platform/UI/TextField.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace fw {
class Event;
}  // namespace fw

// What the host answers; a callback that is not set is not sent. All run on the main thread.
class OVAutoUpdateClientDelegate : public fw::Object {
    FW_OBJECT(OVAutoUpdateClientDelegate, fw::Object)
public:
    std::function<void(int result)> updateResult;  // 1 an offer, 0 none newer, -1 no information
    std::function<void()> updateDidEnd;
    std::function<void()> prepareForUpdateInstall;       // the client waits for it
    std::function<void()> prepareForUpdateInstallAsync;  // then continueInstall or cancelInstallByClient
    std::function<void()> updateInstallFailed;
};

class OVAutoUpdate : public fw::Object, public OVDownloaderDelegate {
    FW_OBJECT(OVAutoUpdate, fw::Object)
public:
    // Defaults shared with the update pane and the application.
    static const QString DontCheckForUpdatesKey, AcceptBetaUpdatesKey, AcceptAlphaUpdatesKey,
        AcceptDeveloperUpdatesKey, SendAnonymousSystemProfileKey, ProfileTimeKey, LastUpdateCheckDateKey,
        SkipVersionKey;
    // Settings with the maker's values as factory values.
    static const QString ServerURLKey;         // "OVAutoUpdateServerURL"
    static const QString PublicKeyKey;         // "OVAutoUpdatePublicKey": Ed25519, base64
    static const QString SharedDomainKey;      // "OrvaneSharedPreferenceDomain"
    static void registerFactoryDefaults();

    OVAutoUpdate();
    ~OVAutoUpdate() override;
    static fw::Ref<OVAutoUpdate> autoUpdate();
    void init();

    // The check; only with a client delegate, and only while idle.
    void checkForUpdateWithDialog(bool showDialog);
    void checkForUpdate(fw::Object* sender) { checkForUpdateWithDialog(true); }
    void setClientDelegate(const fw::Ref<OVAutoUpdateClientDelegate>& d) { _client_delegate = d; }
    OVAutoUpdateClientDelegate* clientDelegate();
    void setForceInstallMode(bool on) { _forceInstallMode = on; }
    bool isForceInstallMode() const { return _forceInstallMode; }
    bool isIdle() const { return _stop_auto_update.load(); }
    // Blocks (running the main loop) until the check thread has ended; tests and teardown.
    void waitForCheckThread();

    // The application's information dictionary ("AppIdentifier", "CFBundleVersion",
    // "CFBundleShortVersionString", "CFBundleName"); by default Resources/Info.plist.
    void setInfoDictionary(const fw::Ref<fw::Dictionary>& info) { info_ = info; }
    fw::Dictionary* infoDictionary();
    QString appName();
    QString installedVersion();

    // Request and answer (main thread).
    static int releaseType();
    static int timezoneOffsetHours(qint64 offsetSeconds) { return int(offsetSeconds / 3600); }
    fw::Ref<fw::Dictionary> updateRequestDictionary();  // null: stop (no identifier or build)
    void addSystemProfile(fw::Dictionary& request);
    QByteArray updateRequestBody(bool showDialog);  // empty: no request, the client is idle again
    void handleUpdateAnswer(const fw::Value& answer);
    void handleConnectionFailure(const fw::URLError& error);
    static QUrl serverURL();
    static QUrl checkURL();
    // The update's address must be HTTPS (or loopback) on the update server's host.
    static bool isAllowedDownloadURL(const QUrl& url, QString* why = nullptr);
    static QByteArray publicKey();

    // Actions of the update and consent windows.
    void skipUpdate(fw::Object* sender);
    void cancelAutoUpdate(fw::Object* sender);
    void downloadUpdate(fw::Object* sender);
    void installUpdate(fw::Object* sender);
    void sendProfileInfo(fw::Object* sender);
    void cancelProfileInfo(fw::Object* sender);
    void endUpdateWindow();
    void continueInstall();
    void cancelInstallByClient();
    void sendEventToCancelButton(fw::Event* e);

    // The interface.
    bool loadNib();
    void unloadNib();
    bool nibHasBeenLoaded() const { return nibHasBeenLoaded_; }
    static double getButtonWidth(fw::Button* button, const QString& title);
    void changeControllerViewTo(fw::View* panel, double duration);
    void finishControllerViewAnimation();
    fw::View* shownControlPanel() const;

    // Downloader callbacks.
    void expectedFileSizeReceived(double bytes) override;
    void takeProgress(double fraction) override;
    // The same at a given time (seconds of the monotonic clock): a display within 0.04 s of the
    // last one is skipped.
    void takeProgressAt(double fraction, double now);
    void downloadDone(const QString& path) override;
    void downloadFailed(const fw::URLError& error) override;
    static void sizeAndUnitForLength(double length, double* size, QString* unit);

    // How alerts and modal windows are shown; tests answer them without a person.
    std::function<void(const QString& message, const QString& informative)> showAlert;
    std::function<void(fw::Window* window)> runModalWindow;
    // Ends the application after the installer was started; false when it cannot end.
    std::function<bool()> terminateApplication;

    fw::Dictionary* updateInfo() const { return update_info_dict.get(); }
    QString updateArchivePath() const { return update_dmg_path; }
    OVDownloader* downloader() const { return downloader_.get(); }
    QString progressText() const;

    // Outlets of the update window (built in code), open for the panel logic and tests.
    fw::Ref<OVAutoUpdateWindow> updateWindow;
    fw::Ref<fw::ImageView> appIcon;
    fw::Ref<fw::Box> infoBox;
    fw::Ref<OrvWrappingLabel> updateAvailableInfoTextField;
    fw::Ref<fw::TextField> updateAvailableTextField, currentVersionTextField,
        newVersionTextField, changesDescriptionTextField, progressTextField, progressInstallTextField;
    fw::Ref<fw::RichTextView> webView;
    fw::Ref<fw::View> controlsView, controlViewDownloadButtons, controlViewDownloadProgress, controlViewInstallButtons,
        controlViewInstallProgress;
    fw::Ref<fw::Button> loadButton, skipVersionButton, cancelButton, cancelDownloadButton, cancelInstallButton,
        installButton;
    fw::Ref<fw::ProgressIndicator> download_indicator, install_indicator;
    fw::Ref<fw::Window> anonymSystemInfoWindow;
    fw::Ref<fw::TextField> profileHeaderTextfield;
    fw::Ref<OrvWrappingLabel> profileQuestionTextfield, profileInfoTextfield;
    fw::Ref<fw::Button> sendProfileButton, cancelProfileButton;

private:
    void _checkThread(bool showDialog);
    void _becomeIdle();
    void _alert(const QString& message, const QString& informative);
    void _localizeWindow();
    void _localizeConsentWindow();
    bool _loadConsentWindow();
    void _runInstall();
    void _reportInstallFailed();
    void _panelSwitchStep(int generation, int step);

    fw::Ref<OVAutoUpdateClientDelegate> _client_delegate;
    bool _showAlwaysResultDialog = false;
    std::atomic<bool> _stop_auto_update{true};
    bool _forceInstallMode = false;
    fw::Ref<fw::Dictionary> update_info_dict;
    fw::Ref<fw::Dictionary> info_;
    QString update_dmg_path;
    QByteArray update_signature;
    fw::Ref<OVDownloader> downloader_;
    bool _cancelInstall = false;
    bool _asyncPrepare = false;
    double lastTimeIntevall = -1;
    double maxValue = 0;
    QString downloadUnit;
    bool nibHasBeenLoaded_ = false;
    // The panel switch under way.
    fw::Ref<fw::View> oldAnimationView, newAnimationView;
    int animationGeneration_ = 0;
    int animationStep_ = -1;
    double animationStepTime_ = 0;
    // The check thread.
    std::thread thread_;
    std::mutex idleMutex_;
    std::condition_variable idleChanged_;
    std::atomic<bool> threadRunning_{false};
};

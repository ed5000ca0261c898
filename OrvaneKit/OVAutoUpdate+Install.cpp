// Downloading, checking and installing an offered update.
#include "OrvaneKit/OVAutoUpdate.h"

#include "OrvaneKit/OVInstaller.h"
#include "OrvaneKit/OrvFrameworkBundle.h"
#include "Platform/Core/Ed25519.h"
#include "Platform/Core/Format.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/RunLoop.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/ProgressIndicator.h"
#include "Platform/UI/TextField.h"
#include "Platform/UI/Window.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

void OVAutoUpdate::downloadUpdate(fw::Object*)
{
    const QString url = update_info_dict ? update_info_dict->objectForKey(QStringLiteral("url")).toString() : QString();
    if (url.isEmpty() || downloader_) {
        unloadNib();
        _becomeIdle();
        return;
    }
    QString why;
    // The dictionary is not null here, since a URL was read from it. Only the length of the
    // signature is checked at this point; downloadDone tests it against the file.
    const QByteArray signature =
        QByteArray::fromBase64(update_info_dict->objectForKey(QStringLiteral("signature")).toString().toLatin1());
    if (!isAllowedDownloadURL(QUrl(url), &why) || signature.size() != fw::Ed25519::SignatureLength) {
        // An empty reason gets the "not signed" text, which covers a signature of the wrong
        // length.
        if (why.isEmpty())
            why = OrvLocalizedString(QStringLiteral("_AutoUpdateNotSigned"));
        downloadFailed(fw::URLError{QStringLiteral("Update"), 1, why});
        return;
    }
    update_signature = signature;
    download_indicator->setMinValue(0);
    download_indicator->setMaxValue(1);
    download_indicator->setDoubleValue(0);
    progressTextField->setStringValue(QString());
    changeControllerViewTo(controlViewDownloadProgress.get(), 0.5);
    downloader_ = OVDownloader::downloaderWithURL(url);
    // The delegate is set before the start, so it is in place for the first report.
    downloader_->setDelegate(this);
    downloader_->startDownload();
}

void OVAutoUpdate::sizeAndUnitForLength(double length, double* size, QString* unit)
{
    static constexpr double KB = 1024, MB = 1048576, GB = 1073741824, TB = 1099511627776;
    // The first limit is exclusive and the later ones inclusive: 1024 becomes 1 KB, while 1048576
    // is still 1024 KB and not 1 MB.
    if (length < KB) {
        *size = length;
        *unit = QStringLiteral("Bytes");
    } else if (length <= MB) {
        *size = length / KB;
        *unit = QStringLiteral("KB");
    } else if (length <= GB) {
        *size = length / MB;
        *unit = QStringLiteral("MB");
    } else if (length <= TB) {
        *size = length / GB;
        *unit = QStringLiteral("GB");
    } else {
        *size = length / TB;
        *unit = QStringLiteral("TB");
    }
}

QString OVAutoUpdate::progressText() const { return progressTextField ? progressTextField->stringValue() : QString(); }

void OVAutoUpdate::expectedFileSizeReceived(double bytes)
{
    // Keeps the total in its display unit, so progress is just the fraction times maxValue: for
    // 5242880 bytes the unit is MB and the total 5, and a fraction of 0.5 shows 2.50 of 5.00.
    sizeAndUnitForLength(bytes, &maxValue, &downloadUnit);
    // A negative time lets the first progress report through the rate limit.
    lastTimeIntevall = -1;
    if (download_indicator)
        download_indicator->setDoubleValue(0);
    if (progressTextField)
        progressTextField->setStringValue(
            bytes >= 0 ? fw::formatLocalized("%.2f %@ / %.2f %@", 0.0, downloadUnit, maxValue, downloadUnit) : QString());
}

void OVAutoUpdate::takeProgress(double fraction)
{
    takeProgressAt(fraction, fw::monotonicSeconds());
}

void OVAutoUpdate::takeProgressAt(double fraction, double now)
{
    // Reports within 0.04 seconds of the last one shown are dropped, not postponed. Of reports at
    // 10.00, 10.03 and 10.05 the second is lost and the third is shown, as it is measured from
    // 10.00.
    if (lastTimeIntevall >= 0 && now - lastTimeIntevall <= 0.04)
        return;
    lastTimeIntevall = now;
    if (download_indicator)
        download_indicator->setDoubleValue(fraction);
    if (progressTextField)
        progressTextField->setStringValue(
            fw::formatLocalized("%.2f %@ / %.2f %@", fraction * maxValue, downloadUnit, maxValue, downloadUnit));
}

void OVAutoUpdate::downloadDone(const QString& path)
{
    // Taken out of the member, while the local reference keeps the downloader alive for the
    // folder() call below.
    const fw::Ref<OVDownloader> finished = std::move(downloader_);
    // The payload is checked before anything else sees it.
    if (!fw::Ed25519::verifyFile(path, update_signature, publicKey())) {
        // The file goes first because rmdir removes only an empty folder.
        QFile::remove(path);
        QDir().rmdir(finished->folder());
        downloadFailed(fw::URLError{QStringLiteral("Update"), 2, OrvLocalizedString(QStringLiteral("_AutoUpdateBadSignature"))});
        return;
    }
    // Set only after the signature has matched; _runInstall takes an empty path to mean there is
    // nothing to install.
    update_dmg_path = path;
    changeControllerViewTo(controlViewInstallButtons.get(), 0.5);
    fw::Application::requestUserAttention(false);
}

void OVAutoUpdate::downloadFailed(const fw::URLError& error)
{
    fw::logf("AUTOUPDATE DOWNLOAD ERROR: %@", error.localizedDescription);
    if (downloader_) {
        // An empty path makes QDir stand for the working directory, which removeRecursively would
        // then delete.
        if (!downloader_->folder().isEmpty())
            QDir(downloader_->folder()).removeRecursively();
        downloader_ = nullptr;
    }
    update_info_dict = nullptr;
    unloadNib();
    _becomeIdle();
    _alert(QStringLiteral("_AutoUpdateDownloadFailed"), error.localizedDescription);
}

void OVAutoUpdate::installUpdate(fw::Object*) { _runInstall(); }

void OVAutoUpdate::_runInstall()
{
    if (update_dmg_path.isEmpty()) {
        _becomeIdle();
        return;
    }
    install_indicator->startAnimation(nullptr);
    changeControllerViewTo(controlViewInstallProgress.get(), 0.5);
    updateWindow->display();
    // Both flags are reset before the client's hook runs, because the hook may call
    // cancelInstallByClient and a later reset would lose that.
    _cancelInstall = false;
    _asyncPrepare = false;
    OVAutoUpdateClientDelegate* d = clientDelegate();
    // The synchronous hook takes precedence if both are set, and the install goes on as soon as it
    // returns. With the asynchronous one this method returns, and the client resumes through
    // continueInstall or cancelInstallByClient.
    if (d && d->prepareForUpdateInstall) {
        d->prepareForUpdateInstall();
    } else if (d && d->prepareForUpdateInstallAsync) {
        _asyncPrepare = true;
        // Held weakly because the delegate may be gone by the time the main thread gets to the
        // call.
        fw::WeakRef<OVAutoUpdateClientDelegate> weak(d);
        fw::RunLoop::main().performOnMainThread([weak] {
            if (auto delegate = weak.lock(); delegate && delegate->prepareForUpdateInstallAsync)
                delegate->prepareForUpdateInstallAsync();
        });
        return;
    }
    continueInstall();
}

void OVAutoUpdate::continueInstall()
{
    // Stays false after a cancel or a failed start, and both then end in the failure report. So
    // does a refused termination, even though the installer was started.
    bool started = false;
    if (!_cancelInstall) {
        auto installer = OVInstaller::installerWithPath(update_dmg_path, update_signature, publicKey());
        QString why;
        started = installer->run(&why);
        if (!started)
            fw::logf("AUTOUPDATE INSTALL ERROR: %@", why);
    }
    // The installer waits for this process to end; coming back means nothing was installed.
    if (started && terminateApplication && terminateApplication())
        return;
    _reportInstallFailed();
}

void OVAutoUpdate::_reportInstallFailed()
{
    fw::log(QStringLiteral("Install aborted"));
    if (OVAutoUpdateClientDelegate* d = clientDelegate(); d && d->updateInstallFailed)
        d->updateInstallFailed();
    // Back to the install buttons; the archive path is not cleared here.
    if (controlViewInstallButtons)
        changeControllerViewTo(controlViewInstallButtons.get(), 0.5);
    if (install_indicator)
        install_indicator->stopAnimation(nullptr);
    _alert(QStringLiteral("_AutoUpdateInstallFailed"),
           fw::format(OrvLocalizedString(QStringLiteral("_AutoUpdateInstallFailedInfo")), appName()));
    _becomeIdle();
}

void OVAutoUpdate::cancelInstallByClient()
{
    // During a synchronous prepare the flag is enough, as _runInstall calls continueInstall next.
    // In the asynchronous case nothing else would resume, so it is called here and goes straight
    // to the failure report.
    _cancelInstall = true;
    if (_asyncPrepare)
        continueInstall();
}

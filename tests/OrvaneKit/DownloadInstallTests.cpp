// Downloading an offered update, checking its signature, handing it to the installer, and the
// installer program's swap of the application folder.
#include "TestFiles.h"
#include "UpdateClientFixture.h"

#include "OrvaneKit/OVDownloader.h"
#include "OrvaneKit/OVInstaller.h"
#include "OrvaneKit/OVUpdateInstallation.h"
#include "Platform/Core/Log.h"
#include "Platform/UI/Event.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <algorithm>
#include <sys/stat.h>

namespace {

// A tar.gz of a folder's contents.
QByteArray makeArchive(const QString& folder)
{
    // Tar writes to standard output, and -C with "." makes the member names relative to the
    // folder, so unpacking puts the contents straight into the target with no parent folder around
    // them. The call blocks for at most ten seconds.
    QProcess tar;
    tar.start("tar", {"-czf", "-", "-C", folder, "."});
    tar.waitForFinished(10000);
    return tar.readAllStandardOutput();
}

// Keeps what the downloader reports. Tests run the main loop until either done or failure is set,
// so both outcomes end the wait. The downloader gets its plain address, so the tests declare it
// before the downloader and it is destroyed after it.
class RecordingDelegate : public OVDownloaderDelegate {
public:
    void expectedFileSizeReceived(double bytes) override { expected = bytes; }
    void takeProgress(double fraction) override { progress.push_back(fraction); }
    void downloadDone(const QString& path) override { done = path; }
    void downloadFailed(const fw::URLError& error) override { failure = error; }
    double expected = 0;
    std::vector<double> progress;
    QString done;
    fw::URLError failure;
};

// Points the static settings of OVInstaller at a temporary folder for the lifetime of the object.
// The settings are shared by the whole process, so two of these must not be alive at the same
// time.
struct InstallerPaths {
    // A stand-in installer program that writes its command line to a file.
    InstallerPaths()
    {
        app = dir.filePath("Domovia");
        QDir().mkpath(app);
        program = dir.filePath("fake-installer.sh");
        // Each argument goes on its own line of ran.tmp, which is then renamed to ran.txt. A test
        // that polls for ran.txt therefore finds the complete list as soon as the file exists.
        writeTestFile(program, "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$(dirname \"$0\")/ran.tmp\"\n"
                           "mv \"$(dirname \"$0\")/ran.tmp\" \"$(dirname \"$0\")/ran.txt\"\n");
        // The script is started as a program in its own right, so it needs the execute bit.
        QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        OVInstaller::setApplicationFolder(app);
        OVInstaller::setInstallerProgramPath(program);
    }
    ~InstallerPaths()
    {
        // Runs before the members are destroyed, so the settings are cleared while the temporary
        // folder still exists and a later test does not inherit its paths.
        OVInstaller::setApplicationFolder(QString());
        OVInstaller::setInstallerProgramPath(QString());
    }
    QString ranFile() const { return dir.filePath("ran.txt"); }
    QTemporaryDir dir;
    QString app, program;
};

// Offers an update archive (signed as given) from the fixture's server.
void offerArchive(UpdateClientFixture& f, const QByteArray& archive, const QByteArray& signature)
{
    // The archive's address is on the fixture's own server, because the client refuses an update
    // from another host. A null signature leaves the offer's signature entry as offer() made it;
    // other bytes, even just three, are sent as Base64.
    auto offer = UpdateClientFixture::offer();
    offer->setObject(f.server.url("/u.tgz").toString(), "url");
    if (!signature.isNull())
        offer->setObject(QString::fromLatin1(signature.toBase64()), "signature");
    // Serialised here so that the handler, which outlives this function, holds its own copies of
    // the bytes and not a reference to the offer.
    const QByteArray body = UpdateClientFixture::plist(offer);
    f.server.handler = [body, archive](const LocalHTTPServer::Request& r) {
        if (r.path == "/check")
            return LocalHTTPServer::Response{200, body};
        if (r.path == "/u.tgz") {
            LocalHTTPServer::Response a{200, archive};
            // The header names the file differently from the address, which ends in u.tgz, so a
            // test can tell which of the two names the client used.
            a.headers.append(qMakePair(QByteArray("Content-Disposition"), QByteArray("attachment; filename=\"Domovia-2.2.tar.gz\"")));
            return a;
        }
        return LocalHTTPServer::Response{404, "no"};
    };
}

int requestsFor(const LocalHTTPServer& s, const QByteArray& path)
{
    // Counts requests whose path equals the given one exactly, so the check for updates and the
    // archive download are counted apart.
    return int(std::count_if(s.requests.begin(), s.requests.end(), [&](const auto& r) { return r.path == path; }));
}

}  // namespace

TEST(OVDownloader, LandsInAPrivateFolderUnderACleanName)
{
    LocalHTTPServer server;
    // Big enough, together with the six chunks below, for progress to be reported more than once
    // on the way.
    const QByteArray payload(300000, 'u');
    server.handler = [&](const LocalHTTPServer::Request&) {
        LocalHTTPServer::Response r{200, payload};
        r.headers.append(qMakePair(QByteArray("Content-Disposition"), QByteArray("attachment; filename=\"../../etc/evil.tar.gz\"")));
        r.chunks = 6;
        return r;
    };
    RecordingDelegate d;
    auto dl = OVDownloader::downloaderWithURL(server.url("/pkg").toString());
    dl->setDelegate(&d);
    dl->startDownload();
    // Stopping on failure as well lets the next assertion print the error at once, where waiting
    // for success alone would use up the ten seconds and say nothing.
    ASSERT_TRUE(fw::RunLoop::main().runFor(10, [&] { return !d.done.isEmpty() || d.failure.isError(); }));
    ASSERT_FALSE(d.failure.isError()) << d.failure.localizedDescription.toStdString();
    EXPECT_EQ(d.expected, 300000);
    ASSERT_FALSE(d.progress.empty());
    // The last fraction must be exactly 1. The sorted check lets a fraction repeat but never go
    // back.
    EXPECT_DOUBLE_EQ(d.progress.back(), 1.0);
    EXPECT_TRUE(std::is_sorted(d.progress.begin(), d.progress.end()));
    // Of "../../etc/evil.tar.gz" only the last component is left, so the file stays directly
    // inside the downloader's own folder.
    EXPECT_EQ(d.done, dl->folder() + "/evil.tar.gz");
    EXPECT_TRUE(dl->folder().startsWith(QDir::tempPath() + "/OrvaneUpdate-"));
    EXPECT_EQ(readTestFile(d.done), payload);
    // The bytes arrive under a temporary name, and nothing of that name may remain once the
    // download is reported done.
    EXPECT_FALSE(QFileInfo::exists(dl->tempFilePath()));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(dl->folder()).constData(), &st), 0);
    // The mask drops the file type bits from st_mode. What remains must be 0700: the owner has
    // full access, group and others have none.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // The finished file is still there after downloadDone, so the test has to remove the folder.
    QDir(dl->folder()).removeRecursively();
}

TEST(OVDownloader, CleanNamesAndFailedStatus)
{
    // The name is what follows the last slash or backslash: "a\..\b.tgz" gives "b.tgz". When that
    // is empty, "." or "..", the name "update" takes its place, so "dir/" gives "update" as well.
    struct Case { const char* in; const char* out; };
    const Case cases[] = {{"update.tar.gz", "update.tar.gz"}, {"../../x", "x"}, {"a\\..\\b.tgz", "b.tgz"},
                          {"..", "update"}, {".", "update"}, {"", "update"}, {"dir/", "update"}};
    for (const Case& c : cases)
        EXPECT_EQ(OVDownloader::cleanFileName(c.in), QString::fromLatin1(c.out)) << c.in;

    LocalHTTPServer server;  // answers 404
    RecordingDelegate d;
    auto dl = OVDownloader::downloaderWithURL(server.url("/missing").toString());
    dl->setDelegate(&d);
    dl->startDownload();
    ASSERT_TRUE(fw::RunLoop::main().runFor(10, [&] { return d.failure.isError() || !d.done.isEmpty(); }));
    // A status other than success is reported as an error whose domain is "StatusCode" and whose
    // code is the status itself. No finished path is reported along with it.
    EXPECT_EQ(d.failure.domain, "StatusCode");
    EXPECT_EQ(d.failure.code, 404);
    EXPECT_TRUE(d.done.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(dl->tempFilePath()));
    QDir(dl->folder()).removeRecursively();
}

TEST(OVAutoUpdateDownload, SizeUnitsAndThrottledProgress)
{
    // The limits are not alike: 1024 bytes are already 1 KB, but 1048576 bytes are still 1024 KB,
    // and one byte more is needed for MB. The step from MB to GB follows the second pattern, with
    // 1073741824 bytes shown as 1024 MB.
    struct Case { double length; double size; const char* unit; };
    const Case cases[] = {{500, 500, "Bytes"},
                          {1024, 1, "KB"},
                          {1048576, 1024, "KB"},
                          {1048577, 1048577 / 1048576.0, "MB"},
                          {1073741824, 1024, "MB"},
                          {2147483648.0, 2, "GB"},
                          {1099511627776.0 * 3, 3, "TB"}};
    for (const Case& c : cases) {
        double size = 0;
        QString unit;
        OVAutoUpdate::sizeAndUnitForLength(c.length, &size, &unit);
        EXPECT_DOUBLE_EQ(size, c.size) << c.length;
        EXPECT_EQ(unit, c.unit) << c.length;
    }
    auto client = OVAutoUpdate::autoUpdate();
    ASSERT_TRUE(client->loadNib());
    // The expected size settles the total and the unit of the text; the progress calls below then
    // only change the first number. Half of 1024 bytes reads 0.50 KB.
    client->expectedFileSizeReceived(1024);
    EXPECT_EQ(client->progressText(), "0.00 KB / 1.00 KB");
    // Times given, not waited for: a loaded machine can take longer than the throttle between two calls.
    const double t = 100;
    client->takeProgressAt(0.5, t);
    EXPECT_EQ(client->progressText(), "0.50 KB / 1.00 KB");
    client->takeProgressAt(0.75, t + 0.03);  // within 0.04 s of the last display
    EXPECT_EQ(client->progressText(), "0.50 KB / 1.00 KB");
    // The throttle counts from the last text shown, not from the last call. This call comes 0.05 s
    // after the one at t, which is enough, though only 0.02 s after the one that was dropped. The
    // fraction 0.875 is rounded to 0.88.
    client->takeProgressAt(0.875, t + 0.05);
    EXPECT_EQ(client->progressText(), "0.88 KB / 1.00 KB");
    client->unloadNib();
}

TEST(OVAutoUpdateDownload, SignedUpdateIsDownloadedCheckedAndHandedToTheInstaller)
{
    UpdateClientFixture f;
    InstallerPaths paths;
    const QByteArray archive = "pretend archive bytes";
    // The signature covers exactly the bytes that the server will send, made with the fixture's
    // release seed.
    offerArchive(f, archive, fw::Ed25519::sign(archive, UpdateClientFixture::releaseSeed()));
    f.check(true);
    ASSERT_TRUE(f.windowShown());
    OVAutoUpdate& c = *f.client;
    c.downloadUpdate(nullptr);
    // A client that gives up becomes idle, so that ends the wait too, and the next assertion then
    // prints the alerts as the reason.
    ASSERT_TRUE(fw::RunLoop::main().runFor(10, [&] { return !c.updateArchivePath().isEmpty() || c.isIdle(); }));
    ASSERT_FALSE(c.updateArchivePath().isEmpty()) << f.alerts.join("\n").toStdString();
    EXPECT_TRUE(c.updateArchivePath().endsWith("/Domovia-2.2.tar.gz"));
    // Brings the panel switch to its end at once; without it the download panel could still be
    // fading when the shown panel is compared.
    c.finishControllerViewAnimation();
    EXPECT_EQ(c.shownControlPanel(), c.controlViewInstallButtons.get());
    const QString archivePath = c.updateArchivePath();

    c.installUpdate(nullptr);
    // One preparation, one request to terminate and no failure: the client has handed over and
    // expects the application to end, since the installer waits for that.
    EXPECT_EQ(f.prepares, 1);
    EXPECT_EQ(f.terminations, 1);
    EXPECT_EQ(f.installFailures, 0);
    // The installer is a separate process, so its file appears some time after installUpdate has
    // returned.
    ASSERT_TRUE(fw::RunLoop::main().runFor(5, [&] { return QFileInfo::exists(paths.ranFile()); }));
    const QStringList args = QString::fromLocal8Bit(readTestFile(paths.ranFile())).split('\n', Qt::SkipEmptyParts);
    // The order is the contract with the installer program: the application folder, the process to
    // wait for, the archive. The swap test further down starts the real program with the same
    // three arguments.
    EXPECT_EQ(args, (QStringList{paths.app, QString::number(QCoreApplication::applicationPid()), archivePath}));
    QDir(QFileInfo(archivePath).path()).removeRecursively();
}

TEST(OVAutoUpdateDownload, BadOrMissingSignatureIsRefusedAndNothingRuns)
{
    const QByteArray archive = "pretend archive bytes";
    // The downloads field says whether the archive is requested at all. The first two signatures
    // are well formed and can only be judged against the archive's bytes, so it is fetched first.
    // A missing or short one is refused before any request.
    struct Case { const char* name; QByteArray signature; bool downloads; };
    const Case cases[] = {
        {"forged", fw::Ed25519::sign("other bytes", UpdateClientFixture::releaseSeed()), true},
        {"wrong key", fw::Ed25519::sign(archive, QByteArray(32, '\x11')), true},
        {"missing", QByteArray(), false},
        {"short", QByteArray("abc"), false},
    };
    for (const Case& k : cases) {
        // A new fixture for each case, so that the counts of alerts and requests start from zero.
        UpdateClientFixture f;
        InstallerPaths paths;
        offerArchive(f, archive, k.signature);
        f.check(true);
        ASSERT_TRUE(f.windowShown()) << k.name;
        f.client->downloadUpdate(nullptr);
        ASSERT_TRUE(fw::RunLoop::main().runFor(10, [&] { return f.client->isIdle(); })) << k.name;
        EXPECT_EQ(requestsFor(f.server, "/u.tgz"), k.downloads ? 1 : 0) << k.name;
        EXPECT_TRUE(f.client->updateArchivePath().isEmpty()) << k.name;
        ASSERT_EQ(f.alerts.size(), 1) << k.name;
        EXPECT_TRUE(f.alerts[0].startsWith("The update could not be downloaded.")) << k.name;
        EXPECT_FALSE(f.windowShown()) << k.name;
        // With no accepted archive, asking for the installation must neither end the application
        // nor start the program.
        f.client->installUpdate(nullptr);
        EXPECT_EQ(f.terminations, 0) << k.name;
        // Gives a script that was started after all some time to leave its file before the absence
        // of that file is checked.
        fw::RunLoop::main().runFor(0.05);
        EXPECT_FALSE(QFileInfo::exists(paths.ranFile())) << k.name;
    }
}

TEST(OVAutoUpdateDownload, UpdateOffAnotherHostIsRefused)
{
    UpdateClientFixture f;
    auto offer = UpdateClientFixture::offer();
    offer->setObject(QStringLiteral("https://elsewhere.example.com/u.tgz"), "url");
    // Sixty-four bytes is the length of an Ed25519 signature, so the refusal comes from the host
    // and not from a malformed signature.
    offer->setObject(QString::fromLatin1(QByteArray(64, 'x').toBase64()), "signature");
    f.answerWith(offer);
    f.check(true);
    ASSERT_TRUE(f.windowShown());
    fw::LogCapture log;
    f.client->downloadUpdate(nullptr);
    // Checked without running the loop: the refusal happens inside downloadUpdate, before any
    // request goes out.
    EXPECT_TRUE(f.client->isIdle());
    EXPECT_TRUE(log.contains("AUTOUPDATE DOWNLOAD ERROR: the update is not on the update server"));
    EXPECT_EQ(f.server.requests.size(), 1u);  // only the check
}

TEST(OVAutoUpdateDownload, InstallerRefusesAnArchiveThatDoesNotVerify)
{
    QTemporaryDir dir;
    InstallerPaths paths;
    writeTestFile(dir.filePath("u.tgz"), "bytes");
    const QByteArray key = fw::Ed25519::publicKeyForPrivateKey(UpdateClientFixture::releaseSeed());
    QString why;
    // The signature has the right length but does not belong to these bytes, so run() gets as far
    // as the verification and reports that as its reason.
    auto bad = OVInstaller::installerWithPath(dir.filePath("u.tgz"), QByteArray(64, '\0'), key);
    EXPECT_FALSE(bad->run(&why));
    EXPECT_EQ(why, "the update's signature does not verify");
    // Takes away the folder set by InstallerPaths. The next installer has a valid signature, so
    // only the application folder is left as a reason to refuse.
    OVInstaller::setApplicationFolder(QString());
    auto good = OVInstaller::installerWithPath(dir.filePath("u.tgz"),
                                               fw::Ed25519::sign("bytes", UpdateClientFixture::releaseSeed()), key);
    EXPECT_FALSE(good->run(&why));  // a test program is no self-contained application folder
    fw::RunLoop::main().runFor(0.05);
    EXPECT_FALSE(QFileInfo::exists(paths.ranFile()));
}

TEST(OVAutoUpdateWindow, EscapeGoesToTheCancelButtonOfTheShownPanel)
{
    UpdateClientFixture f;
    f.answerWith(UpdateClientFixture::offer());
    f.check(true);
    ASSERT_TRUE(f.windowShown());
    OVAutoUpdate& c = *f.client;
    c.finishControllerViewAnimation();
    auto escape = fw::Event::keyEvent(fw::EventType::KeyDown, fw::Point(), 0, 0, c.updateWindow.get(),
                                      QString(QChar(0x1b)), QString(QChar(0x1b)), false, fw::KeyCode::Escape);
    // While the installation runs Escape does nothing.
    c.changeControllerViewTo(c.controlViewInstallProgress.get(), 0);
    c.finishControllerViewAnimation();
    // Sent to the window and not to a button, so the window has to find the panel being shown and
    // decide whether it has a cancel button.
    c.updateWindow->sendEvent(escape.get());
    EXPECT_TRUE(f.windowShown());
    // On the download buttons it cancels: the window closes, the client is idle.
    c.changeControllerViewTo(c.controlViewDownloadButtons.get(), 0);
    c.finishControllerViewAnimation();
    // Cancelling unloads the nib while sendEvent is still running. This reference keeps the window
    // alive until the call has returned.
    fw::Ref<OVAutoUpdateWindow> window = c.updateWindow;
    window->sendEvent(escape.get());
    EXPECT_TRUE(c.isIdle());
    EXPECT_FALSE(c.nibHasBeenLoaded());
}

TEST(OVAutoUpdateWindow, PanelSwitchKeepsTheBoxTopAndRunsInSteps)
{
    auto client = OVAutoUpdate::autoUpdate();
    ASSERT_TRUE(client->loadNib());
    client->changeControllerViewTo(client->controlViewDownloadButtons.get(), 0);
    client->finishControllerViewAnimation();
    const fw::Rect box = client->infoBox->frame();
    client->controlViewInstallProgress->setFrameSize(fw::Size(540, 36));
    client->changeControllerViewTo(client->controlViewInstallProgress.get(), 0.3);
    // The old panel stays in controlsView while it fades, and the new one is added only later. The
    // wait below therefore looks for the new panel's superview.
    EXPECT_EQ(client->controlViewDownloadButtons->superview(), client->controlsView.get());  // fading out
    ASSERT_TRUE(fw::RunLoop::main().runFor(3, [&] {
        return client->controlViewInstallProgress->superview() == client->controlsView.get();
    }));
    EXPECT_EQ(client->controlViewDownloadButtons->superview(), nullptr);
    EXPECT_EQ(client->controlsView->frame().size.height, 36);
    // With y pointing up, origin plus height is the top edge. It must not move, so the 20 points
    // that the box gains extend it downwards.
    EXPECT_EQ(client->infoBox->frame().origin.y + client->infoBox->frame().size.height, box.origin.y + box.size.height);
    EXPECT_EQ(client->infoBox->frame().size.height, box.size.height + 20);
    client->unloadNib();
}

TEST(OVUpdateInstallation, InstallerProgramSwapsTheFolderAfterTheApplicationEnds)
{
    QTemporaryDir dir;
    const QString app = dir.filePath("Domovia");
    writeTestFile(app + "/version", "1");
    writeTestFile(dir.filePath("new/version"), "2");
    writeTestFile(dir.filePath("new/Resources/readme"), "new resources");
    // Packs what is inside "new", so that "version" lies at the top of the archive, where the
    // application folder has it.
    writeTestFile(dir.filePath("update.tar.gz"), makeArchive(dir.filePath("new")));

    QProcess application;  // stands in for the running application
    application.start("sleep", {"0.6"});
    ASSERT_TRUE(application.waitForStarted());
    // The path is relative to the test program in the build tree, so the installer has to be built
    // before this test runs.
    const QString installer = QCoreApplication::applicationDirPath() + "/../OrvaneKit/OrvaneUpdateInstaller";
    ASSERT_TRUE(QFileInfo(installer).isExecutable()) << installer.toStdString();
    QProcess run;
    run.start(installer, {app, QString::number(application.processId()), dir.filePath("update.tar.gz")});
    ASSERT_TRUE(run.waitForStarted());
    // Still waiting while the application runs.
    EXPECT_FALSE(run.waitForFinished(200));
    EXPECT_EQ(readTestFile(app + "/version"), "1");
    // Waiting here also collects the ended child. On Unix a child that nobody has collected keeps
    // its process entry.
    application.waitForFinished(5000);
    ASSERT_TRUE(run.waitForFinished(10000));
    EXPECT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();
    EXPECT_EQ(readTestFile(app + "/version"), "2");
    EXPECT_EQ(readTestFile(app + "/Resources/readme"), "new resources");
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("update.tar.gz")));
    // Hidden entries are listed too, so a working folder or backup left behind by the swap would
    // show up. "new" is the test's own source folder.
    QStringList left = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    left.sort();
    EXPECT_EQ(left, (QStringList{"Domovia", "new"}));
}

TEST(OVUpdateInstallation, FailedUnpackLeavesTheOldFolder)
{
    QTemporaryDir dir;
    const QString app = dir.filePath("Domovia");
    writeTestFile(app + "/version", "1");
    writeTestFile(dir.filePath("broken.tar.gz"), "this is not an archive");
    QString message;
    // The process number is meant to belong to nobody, so the wait for the application ends and
    // install gets as far as unpacking.
    EXPECT_EQ(OVUpdateInstallation::install(app, 999999999, dir.filePath("broken.tar.gz"), 1, &message),
              OVUpdateInstallation::UnpackFailed);
    EXPECT_FALSE(message.isEmpty());
    EXPECT_EQ(readTestFile(app + "/version"), "1");
    QStringList left = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    left.sort();
    // Unlike after a successful swap, the archive is still there, and nothing half unpacked lies
    // beside it.
    EXPECT_EQ(left, (QStringList{"Domovia", "broken.tar.gz"}));

    // Refused because the process number is not a number; the next call is refused because the
    // application folder is not an absolute path.
    EXPECT_EQ(OVUpdateInstallation::runWithArguments({app, "x", "y"}), OVUpdateInstallation::BadArguments);
    EXPECT_EQ(OVUpdateInstallation::runWithArguments({"relative", "12", "y"}), OVUpdateInstallation::BadArguments);
    // The test's own process is certainly running, so the 0.1 s run out before the broken archive
    // matters.
    EXPECT_EQ(OVUpdateInstallation::install(app, QCoreApplication::applicationPid(), dir.filePath("broken.tar.gz"), 0.1),
              OVUpdateInstallation::ApplicationStillRunning);
    EXPECT_FALSE(OVUpdateInstallation::processHasEnded(QCoreApplication::applicationPid()));
}

TEST(OVUpdateInstallation, ArchiveMembersMustStayInside)
{
    EXPECT_TRUE(OVUpdateInstallation::archiveMembersAreConfined({"./", "./bin/domovia", "./Resources/a.png"}));
    EXPECT_FALSE(OVUpdateInstallation::archiveMembersAreConfined({"./ok", "../escape"}));
    EXPECT_FALSE(OVUpdateInstallation::archiveMembersAreConfined({"/etc/passwd"}));
    // Counting levels: "a" goes one down, the first ".." returns to the top, the second leaves the
    // folder. Looking only at the start of a name would miss this.
    EXPECT_FALSE(OVUpdateInstallation::archiveMembersAreConfined({"a/../../b"}));
}

TEST(OVAutoUpdateDownload, MissingArchiveIsAFailedDownload)
{
    UpdateClientFixture f;
    InstallerPaths paths;
    auto offer = UpdateClientFixture::offer();
    offer->setObject(f.server.url("/gone.tgz").toString(), "url");
    // The signature has the proper length, so the client does send the request and meets the 404
    // there.
    offer->setObject(QString::fromLatin1(QByteArray(64, 'x').toBase64()), "signature");
    const QByteArray body = UpdateClientFixture::plist(offer);
    f.server.handler = [body](const LocalHTTPServer::Request& r) {
        return r.path == "/check" ? LocalHTTPServer::Response{200, body} : LocalHTTPServer::Response{404, "no"};
    };
    f.check(true);
    ASSERT_TRUE(f.windowShown());
    f.client->downloadUpdate(nullptr);
    ASSERT_TRUE(fw::RunLoop::main().runFor(10, [&] { return f.client->isIdle(); }));
    // The failed downloader is let go, so no transfer is left over when the client becomes idle.
    EXPECT_EQ(f.client->downloader(), nullptr);
    ASSERT_EQ(f.alerts.size(), 1);
    EXPECT_EQ(f.alerts[0], "The update could not be downloaded. | The server answered with status 404.");
    EXPECT_FALSE(f.windowShown());
}

#include "RoadFixture.h"

#include "Classes/3D/Resources/OpenGL.h"
#include "Classes/Application/MainWindowController.h"
#include "Classes/Application/MyApplication.h"
#include "Classes/Application/MyDocument.h"
#include "Classes/Application/MyDocumentController.h"
#include "Classes/Application/StartupSheet.h"
#include "Classes/Application/ToolbarController.h"
#include "Classes/Base/SpecialFilePathDescriptorBase.h"

#include "Platform/Core/Bundle.h"
#include "Platform/Core/NotificationCenter.h"
#include "Platform/Core/UserDefaults.h"
#include "Platform/GL/GLContext.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Toolbar.h"
#include "Platform/UI/Window.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QToolBar>

#include <thread>

namespace {

// The program's application object, made before anything asks for the plain one (as main does).
MyApplication* programApplication()
{
    static MyApplication* app = [] {
        static int argc = 1;
        static char name[] = "domovia";
        static char* argv[] = {name, nullptr};
        return dynamic_cast<MyApplication*>(
            fw::Application::initWithArguments(argc, argv, fw::make<MyApplication>()));
    }();
    return app;
}

// What main does once before the launch: the special paths, the bundle, the GL locks and context.
void prepareProcess()
{
    static const bool prepared = [] {
        RegisterApplicationSpecialFilePaths();
        fw::Bundle::mainBundle();
        OpenGL::InitializeMutexes();
        OpenGL::InitializeStateCacheMutex();
        OpenGL::MakeCurrentContext(fw::GLContext::globalGLContext());
        return true;
    }();
    (void)prepared;
}

}  // namespace

RoadTest::RoadTest() = default;
RoadTest::~RoadTest() = default;

void RoadTest::SetUp()
{
    QString why;
    _connected = _driver.connect(&why);
    // Not skipped: a road that cannot act must not pass for one that did.
    ASSERT_TRUE(_connected) << "a road needs an X display with the XTest extension: " << why.toStdString();
    _application = programApplication();
    ASSERT_NE(_application, nullptr) << "another application object was made before the program's";
    prepareProcess();
    // Every road starts from the factory settings, as on a first launch.
    fw::UserDefaults::useIsolatedStore();
}

void RoadTest::launch(const QStringList& paths)
{
    ASSERT_FALSE(_launched) << "launched twice";
    _controller = fw::make<MyDocumentController>();
    ASSERT_EQ(MyDocumentController::sharedDocumentController(), _controller.get())
        << "the document controller of an earlier road is still alive";
    _controller->setInteractive(true);
    _ended = false;
    _application->finishLaunching();
    _controller->applicationDidFinishLaunching(paths);
    _launched = true;
    // What MyApplication::run posts as its loop starts.
    fw::NotificationCenter::defaultCenter().postNotification(fw::ApplicationDidFinishLaunchingNotification, _application);
}

void RoadTest::relaunch(const QStringList& paths)
{
    if (_launched)
        _closeEverything();
    launch(paths);
}

void RoadTest::drive(const std::function<void(RoadDriver&)>& road)
{
    if (!_launched && launchesProgram())
        launch();
    if (HasFatalFailure())
        return;
    std::atomic<bool> done{false};
    std::thread thread([&] {
        road(_driver);
        // A dialog left open holds the main thread in its own loop: cancel it, and what follows.
        for (int i = 0; i < 20 && _driver.onMain([this] { return _unwindModals(); }); ++i)
            _driver.settle();
        done = true;
        QMetaObject::invokeMethod(qApp, [] {}, Qt::QueuedConnection);
    });
    // The program's main loop, as MyApplication::run would run it.
    while (!done) {
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        _noteTermination();
    }
    thread.join();
    _noteTermination();
}

void RoadTest::_noteTermination()
{
    if (_ended || !_application || !_application->myAppIsTerminating())
        return;
    // Asked to quit, the program still waits for the answers to its questions (a window's sheet
    // does not hold the loop the way a modal alert does): it has not ended yet.
    if (_controller && _controller->isReviewingUnsavedDocuments())
        return;
    _ended = true;
    // What main does once its event loop returned.
    if (_controller)
        _controller->applicationWillTerminate();
}

bool RoadTest::_unwindModals()
{
    bool any = false;
    if (QWidget* popup = QApplication::activePopupWidget()) {
        popup->close();
        any = true;
    }
    fw::Application* app = fw::Application::sharedApplication();
    if (app->modalWindow()) {
        app->abortModal();
        any = true;
    }
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QDialog*>(w); dialog && dialog->isVisible()) {
            dialog->reject();
            any = true;
        }
    return any;
}

void RoadTest::_closeEverything()
{
    for (int i = 0; i < 20 && _unwindModals(); ++i)
        _driver.settle();
    // Every document closes unsaved; the controller takes the welcome window with it.
    if (_controller && !_ended)
        _controller->applicationWillTerminate();
    _controller = nullptr;
    fw::Application::sharedApplication()->setMainMenu(nullptr);
    _driver.settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Whatever the program left on the screen goes too: the next road starts on an empty one.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            w->hide();
    _driver.settle();
    if (_ended) {
        // The program's terminate told every event loop to quit, and loops started later would
        // return at once; the application's own loop clears that as it ends.
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
        QCoreApplication::exec();
    }
    _ended = false;
    _launched = false;
}

void RoadTest::TearDown()
{
    if (_launched)
        _closeEverything();
    if (_connected)
        _driver.disconnect();
    _connected = false;
}

// --- the program's objects ------------------------------------------------------------------------

namespace {
bool isOpenDocument(MyDocumentController* controller, MyDocument* document)
{
    if (!controller || !document)
        return false;
    for (const auto& d : controller->documents())
        if (d.get() == document)
            return !d->isClosed();
    return false;
}
}  // namespace

int RoadTest::documentCount()
{
    return _driver.onMain([this] { return _controller ? int(_controller->documents().size()) : 0; });
}

MyDocument* RoadTest::document(int i)
{
    return _driver.onMain([&]() -> MyDocument* {
        if (!_controller || i < 0 || size_t(i) >= _controller->documents().size())
            return nullptr;
        return _controller->documents()[size_t(i)].get();
    });
}

QPointer<QWidget> RoadTest::documentWindow(MyDocument* document)
{
    return _driver.onMain([&]() -> QPointer<QWidget> {
        if (!isOpenDocument(_controller.get(), document) || !document->mainWindowController())
            return nullptr;
        fw::Window* w = document->mainWindowController()->window();
        return w ? w->widget() : nullptr;
    });
}

QPointer<QWidget> RoadTest::welcomeWindow()
{
    return _driver.onMain([this]() -> QPointer<QWidget> {
        StartupSheetController* sheet = _controller ? _controller->startupSheet() : nullptr;
        return sheet && sheet->window() ? sheet->window()->widget() : nullptr;
    });
}

QPointer<QWidget> RoadTest::blankDocumentButton()
{
    return _driver.onMain([this]() -> QPointer<QWidget> {
        StartupSheetController* sheet = _controller ? _controller->startupSheet() : nullptr;
        return sheet && sheet->blankDocumentButton() ? sheet->blankDocumentButton()->widget() : nullptr;
    });
}

QString RoadTest::documentDisplayName(MyDocument* document)
{
    return _driver.onMain(
        [&] { return isOpenDocument(_controller.get(), document) ? document->displayName() : QString(); });
}

bool RoadTest::documentEdited(MyDocument* document)
{
    return _driver.onMain([&] { return isOpenDocument(_controller.get(), document) && document->isDocumentEdited(); });
}

MyDocument* RoadTest::openBlankDocument(RoadDriver& d)
{
    if (!d.waitForWindow(welcomeWindow()))
        return nullptr;
    declineNewsletter(d);
    const int before = documentCount();
    d.clickAt(d.screenRect(blankDocumentButton()).center());
    if (!d.waitUntil([&] { return documentCount() == before + 1; }))
        return nullptr;
    MyDocument* doc = document(before);
    return d.waitForWindow(documentWindow(doc)) ? doc : nullptr;
}

void RoadTest::declineNewsletter(RoadDriver& d)
{
    if (QWidget* sheet = d.visibleDialog(); sheet && !d.dialogButton(sheet, QStringLiteral("Subscribe")).isEmpty()) {
        d.clickAt(d.dialogButton(sheet, QStringLiteral("Cancel")).center());
        d.waitUntil([&] { return d.visibleDialog() != sheet; });
    }
}

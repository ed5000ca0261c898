/*
 * Runs the application's side of the open documents: launch, menu actions, opening, saving,
 * closing, the review before quitting and the closing of documents before an update is installed.
 * Documents live in _documents, and a document enters that list only once it has been built, or
 * read without error, and loaded. Saves go through saveDocumentToPath, whichever command asked for
 * them, and closes that may lose changes go through _askToSave, whose answer arrives in a callback
 * because the question may be a sheet. removeDocument then decides what follows the last document:
 * the start-up sheet or the end of the program. Runs without a user skip windows, menus and
 * questions, so most flows check _interactive or _canAskUser first.
 */
#include "Classes/Application/MyDocumentController.h"

#include "Classes/Application/FirstLaunchNotification.h"
#include "Classes/Application/MainWindowController.h"
#include "Classes/Application/MenuController.h"
#include "Classes/Application/StartupSheet.h"
#include "Classes/Application/MyDocument.h"
#include "Classes/Application/PConfig.h"
#include "Classes/Application/PrefFramework.h"
#include "Classes/Application/PrefGroups.h"
#include "Classes/Application/PrefPanes.h"
#include "Classes/Application/UpdateController.h"
#include "Classes/Inspector/InspectorController.h"

#include "Platform/Core/Bundle.h"
#include "Platform/Core/Format.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/RunLoop.h"
#include "Platform/Core/Seam.h"
#include "Platform/Core/UserDefaults.h"
#include "Platform/Graphics/Image.h"
#include "Platform/UI/Alert.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/UndoManager.h"
#include "Platform/UI/Panel.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Window.h"
#include "Platform/UI/Event.h"
#include "Platform/UI/Menu.h"
#include "Platform/UI/MenuItem.h"
#include "Platform/UI/SavePanel.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>

namespace {
// Not owned. The first controller constructed puts itself here and its destructor clears it, so
// readers get null before and after that controller's life.
MyDocumentController* g_sharedController = nullptr;

// Makes the controller answer menu actions by selector name. The save actions pass on whatever
// currentDocument returns, which is null with no document open; saveDocument and saveDocumentAs
// then just return false.
void setupMyDocumentController(fw::Class& c)
{
    // Menu actions are sent by name along the responder chain.
    c.addMethod("newDocument:", [](fw::Object* o, const fw::Arguments&) {
        static_cast<MyDocumentController*>(o)->newDocument();
        return fw::Value();
    });
    c.addMethod("openDocument:", [](fw::Object* o, const fw::Arguments&) {
        static_cast<MyDocumentController*>(o)->openDocument();
        return fw::Value();
    });
    c.addMethod("saveDocument:", [](fw::Object* o, const fw::Arguments&) {
        auto* self = static_cast<MyDocumentController*>(o);
        self->saveDocument(self->currentDocument());
        return fw::Value();
    });
    c.addMethod("saveDocumentAs:", [](fw::Object* o, const fw::Arguments&) {
        auto* self = static_cast<MyDocumentController*>(o);
        self->saveDocumentAs(self->currentDocument());
        return fw::Value();
    });
    c.addMethod("performClose:", [](fw::Object* o, const fw::Arguments&) {
        auto* self = static_cast<MyDocumentController*>(o);
        // Close closes the window in front: a window of no document (the preferences, a library
        // of its own) goes by itself, not the document behind it.
        fw::Window* key = fw::Application::sharedApplication()->keyWindow();
        // A sheet in front, or a window that belongs to a document, falls through to the current
        // document below, so that its unsaved changes are asked about.
        if (key && key->isVisible() && !key->isSheet() && !self->documentForWindow(key)) {
            key->performClose(self);
            return fw::Value();
        }
        if (MyDocument* d = self->currentDocument())
            self->closeDocumentAskingToSave(d);
        return fw::Value();
    });
    // The update client's check with a dialog (its answer shows even when nothing is newer).
    c.addMethod("checkForUpdate:", [](fw::Object*, const fw::Arguments&) {
        fw::Seam<IMakerFramework>::get().checkForUpdates(true);
        return fw::Value();
    });
    c.addMethod("terminate:", [](fw::Object*, const fw::Arguments&) {
        fw::Application::sharedApplication()->terminate(0);
        return fw::Value();
    });
}
}  // namespace

FW_DEFINE_CLASS_WITH(MyDocumentController, fw::Object, fw::NotArchivable, setupMyDocumentController)

const QString MyDocumentController::DocumentFolderDefaultsKey = QStringLiteral("DMV_DocumentFolder");

MyDocumentController::MyDocumentController()
{
    // A second controller leaves the first one in place, and its destructor does not clear the
    // pointer either, since that compares it with itself.
    if (!g_sharedController)
        g_sharedController = this;
}

MyDocumentController::~MyDocumentController()
{
    // Delayed calls queued with this object as their target capture the bare pointer, so they must
    // be gone before the members are.
    fw::RunLoop::main().cancelPerforms(this);
    if (_startupSheet)
        _startupSheet->removeFromDocument();
    // The sheet is taken down directly and not through closeStartupSheet, which could queue a new
    // delayed call on the object being destroyed.
    _startupSheet = nullptr;
    for (const auto& d : _documents)
        d->close();
    _documents.clear();
    if (g_sharedController == this)
        g_sharedController = nullptr;
}

MyDocumentController* MyDocumentController::sharedDocumentController()
{
    return g_sharedController;
}

void MyDocumentController::_setStandardUserDefaults()
{
    // Reset on every launch, whatever the user stored before.
    fw::UserDefaults& defaults = fw::UserDefaults::standardUserDefaults();
    defaults.setBool(false, QStringLiteral("sendAnonymousSystemProfile"));
    defaults.setFloat(230.0f, QStringLiteral("defaultWallHeight"));
    defaults.setFloat(28.0f, QStringLiteral("ceilingPanelThickness"));
}

// The order matters: settings are filled in first, then the panes and the menu, then the files
// passed in. Only after those have been tried is it decided whether an empty document or the
// start-up sheet is needed.
void MyDocumentController::applicationDidFinishLaunching(const QStringList& paths)
{
    _setStandardUserDefaults();
    // Before anything reads a setting.
    EnsureAllFactorySettingsExist();
    PConfig::ensurePConfigsExistInUserDefaults();
    _addPreferencePanes();
    if (_interactive)
        _buildMainMenu();
    // A path that fails to open is reported by applicationOpenFile and the loop goes on with the
    // next one.
    for (const QString& path : paths)
        applicationOpenFile(path);
    // A run without a user gets an untitled document directly, and newDocument makes no window for
    // it.
    if (requiresNewDocument()) {
        if (_interactive && wantsStartupSheet())
            showStartupSheet();
        else
            newDocument();
    }
    if (_interactive) {
        IMakerFramework& framework = fw::Seam<IMakerFramework>::get();
        // The first callback closes the documents before an install and may cancel it, the second
        // hears of a failed one. The check that follows passes false, where the menu command
        // passes true to get an answer in every case.
        framework.startUpdateClient([this] { prepareForUpdateInstall(); }, [this] { updateInstallFailed(); });
        framework.checkForUpdates(false);
        _sendFirstLaunchNotice();
    }
}

void MyDocumentController::applicationWillTerminate()
{
    // Walks a copy, so that the list may change while a document closes. No question is asked
    // here: unsaved changes must have been settled by reviewUnsavedDocumentsBeforeQuitting before
    // the program gets this far.
    for (const auto& d : std::vector<fw::Ref<MyDocument>>(_documents))
        d->close();
    _documents.clear();
    fw::Seam<IMakerFramework>::get().releaseAll();
}

// --- the preferences window ------------------------------------------------------------------

void MyDocumentController::_addPreferencePanes()
{
    PrefPanes::registerInterfaceFiles();
    IMakerFramework& framework = fw::Seam<IMakerFramework>::get();
    for (const PrefPanes::Pane& pane : PrefPanes::panes())
        framework.addPreferencePane(QLatin1String(pane.nibName),
                                    fw::Bundle::mainBundle().localizedString(QLatin1String(pane.nameKey)),
                                    fw::Image::imageNamed(QLatin1String(pane.icon)));
    // A framework without this pane is only logged; the panes added above stay usable.
    if (!framework.addAutoUpdatePrefPane())
        fw::log(QStringLiteral("_preferenceWindowController doesn't respond to 'addAutoUpdatePrefPane'"));
}

void MyDocumentController::openPreferencePanel() { fw::Seam<IMakerFramework>::get().openPreferences(); }

void MyDocumentController::_selectPrefTab(const QString& identifier)
{
    _itemIdentifier = identifier;
    fw::Seam<IMakerFramework>::get().selectPreferencePane(identifier);
}

// --- closing the documents before an update is installed ---------------------------------------

void MyDocumentController::_forgetClosedDocuments()
{
    // Drops documents by their closed flag instead of calling removeDocument, so that emptying the
    // list here neither shows the start-up sheet nor ends the program.
    std::erase_if(_documents, [](const fw::Ref<MyDocument>& d) { return d->isClosed(); });
}

// Returns only when all documents are closed or the install has been cancelled. Clean documents
// close at once, edited ones each wait for an answer on a panel. With a clean document followed by
// an edited one whose panel is cancelled, the first is already closed, the second stays open and
// the install is called off.
void MyDocumentController::prepareForUpdateInstall()
{
    _cancelAutoUpdateProcess = false;
    if (_documents.empty())
        return;
    // The install quits the program: no start-up sheet when the last document goes.
    _installingUpdate = true;
    // Goes round again because a document may have been opened while a panel was waiting.
    while (!_documents.empty() && !_cancelAutoUpdateProcess) {
        // The copy keeps the iteration valid and each document alive while the nested run loop
        // below lets the user close or open others.
        for (const fw::Ref<MyDocument>& document : std::vector<fw::Ref<MyDocument>>(_documents)) {
            if (_cancelAutoUpdateProcess)
                break;
            // May have been closed while the panel of an earlier document was up.
            if (document->isClosed())
                continue;
            if (!document->isDocumentEdited()) {
                document->close();
                continue;
            }
            // Sets _updateController. The wait below runs the main loop in slices of 0.05 seconds
            // and ends once the panel's close handler has emptied that member.
            _showUpdatePanelForDocument(document.get());
            // The user answers on the panel; everything else keeps running meanwhile.
            while (_updateController)
                fw::RunLoop::main().runFor(0.05, [this] { return !_updateController; });
            if (!document->isClosed() && !_cancelAutoUpdateProcess) {
                // The answer left the document open and edited (a failed save cancels as well).
                doCancelInstallByClient();
            }
        }
        // Needed for the loop to end: a document closed above stays in the list until it is
        // dropped here.
        _forgetClosedDocuments();
    }
    _forgetClosedDocuments();
    // Held until now so that a removeDocument called from a panel's answer does not react to the
    // last document going.
    _installingUpdate = false;
}

void MyDocumentController::doCancelInstallByClient()
{
    // The flag ends both loops of prepareForUpdateInstall. It is set before the framework is told,
    // so it already holds if that call leads back here.
    _cancelAutoUpdateProcess = true;
    fw::Seam<IMakerFramework>::get().cancelInstallByClient();
}

void MyDocumentController::updateInstallFailed() { fw::logf("%s - ...", "-[MyDocumentController updateInstallFailed]"); }

// Opens the panel and returns at once; the caller does the waiting. Both handlers are set before
// the panel is loaded and embedded, so that no answer can come before someone listens.
void MyDocumentController::_showUpdatePanelForDocument(MyDocument* document)
{
    _updateController = fw::make<UpdateController>();
    _updateController->initWithDocument(document);
    _updateController->setCloseHandler([this](UpdateController* c) {
        // A late close from an earlier panel must not take down the one now showing.
        if (c == _updateController.get())
            _closeUpdatePanel();
    });
    _updateController->setCancelInstallHandler([this] { doCancelInstallByClient(); });
    _updateController->loadViewControllerNibContents();
    _updateController->embedd();
    if (_updatePanelShown)
        _updatePanelShown(_updateController.get());
}

void MyDocumentController::_closeUpdatePanel()
{
    // Moving the panel out first empties the member, so a nested close finds nothing to do and the
    // waiting loop can end, while the local reference keeps the panel alive through its own
    // removal.
    fw::Ref<UpdateController> panel = std::move(_updateController);
    if (panel)
        panel->removeFromDocument();
}

void MyDocumentController::applicationWillResignActive()
{
    for (const auto& d : _documents)
        d->appWillResignActive();
}

void MyDocumentController::myBroadcastKeyUp(fw::Object* event)
{
    for (const auto& d : _documents)
        d->myBroadcastKeyUp(event);
}

// Finds the open document of a package, or null. The path is made absolute first, so a relative
// one matches too; untitled documents have an empty file URL and are passed over.
MyDocument* MyDocumentController::documentForPath(const QString& path) const
{
    const QString wanted = QFileInfo(path).absoluteFilePath();
    for (const auto& d : _documents)
        if (!d->fileURL().isEmpty() && d->fileURL() == wanted)
            return d.get();
    return nullptr;
}

// Null means that the window belongs to no open document, which performClose takes as leave to
// close the window alone.
MyDocument* MyDocumentController::documentForWindow(const fw::Window* window) const
{
    for (const auto& d : _documents)
        if (!d->isClosed() && d->mainWindowController() && d->mainWindowController()->window() == window)
            return d.get();
    return nullptr;
}

// The document of the main window, or, when that window belongs to none (the preferences, for
// example), the one added last. Null only when no document is open.
MyDocument* MyDocumentController::currentDocument() const
{
    fw::Window* main = fw::Application::sharedApplication()->mainWindow();
    for (const auto& d : _documents)
        if (d->mainWindowController() && d->mainWindowController()->window() == main)
            return d.get();
    return _documents.empty() ? nullptr : _documents.back().get();
}

// Builds an untitled document: its objects, then its window if there is a user, then its load
// step, which gives it its temporary package.
MyDocument* MyDocumentController::newDocument()
{
    auto document = fw::make<MyDocument>();
    document->init();
    if (_interactive)
        document->makeWindowControllers();
    document->documentDidLoad();
    // Listed before its window shows, because showing it closes the welcome window, and a start-up
    // sheet that closes with no document in the list prepares the end of the program.
    _documents.push_back(document);
    _showDocumentWindow(document.get());
    return document.get();
}

void MyDocumentController::_showDocumentWindow(MyDocument* document)
{
    if (!document->mainWindowController())
        return;
    document->mainWindowController()->showWindow();
    // A document in its window takes the welcome window's place, however it was opened.
    if (_startupSheet)
        _startupSheet->_closeWindow();
}

// Judges by the name alone, not by what is on disk. The suffix is the text after the last dot and
// its case does not count: "House.DOMOVIA" passes, "House.domovia.bak" does not.
bool MyDocumentController::isDocumentPath(const QString& path)
{
    return QFileInfo(path).suffix().compare(MyDocument::FileExtension, Qt::CaseInsensitive) == 0;
}

// Returns the document for a package, or null with the reason in error. A package that is already
// open yields its existing document with its window brought forward, so that two documents never
// edit one package through this path; display plays no part in that case.
MyDocument* MyDocumentController::openDocumentWithContentsOfURL(const QString& path, bool display, QString* error)
{
    if (!isDocumentPath(path)) {
        if (error)
            *error = fw::format("\"%@\" is not a Domovia document.", QFileInfo(path).fileName());
        return nullptr;
    }
    if (MyDocument* open = documentForPath(path)) {
        if (open->mainWindowController())
            open->mainWindowController()->showWindow();
        return open;
    }
    auto document = fw::make<MyDocument>();
    document->init();
    if (!document->readFromURL(path, MyDocument::DocumentType, error)) {
        // The document never reached _documents, so nothing else would close it.
        document->close();
        return nullptr;
    }
    if (display && _interactive)
        document->makeWindowControllers();
    document->documentDidLoad();
    _documents.push_back(document);
    // The folder of a sample is not the user's choice and must not become the one the panels start
    // in.
    if (!_wasCreatedFromSample)
        rememberDocumentFolder(document->fileURL());
    _showDocumentWindow(document.get());
    // Comes after the window is shown, since the notice attaches to it as a sheet.
    if (!document->leftOutEntries().isEmpty())
        _noticeLeftOutEntries(document.get(), document->leftOutEntries(), false);
    return document.get();
}

// True also when the document was open before. The error is presented here, so callers need only
// the result.
bool MyDocumentController::applicationOpenFile(const QString& path)
{
    QString error;
    if (openDocumentWithContentsOfURL(path, true, &error))
        return true;
    _presentError(error);
    return false;
}

QString MyDocumentController::documentFolder() const
{
    const QString stored = fw::UserDefaults::standardUserDefaults().stringForKey(DocumentFolderDefaultsKey);
    // The remembered folder may have been deleted or its volume removed since; the home folder
    // stands in then.
    if (!stored.isEmpty() && QFileInfo(stored).isDir())
        return stored;
    return QDir::homePath();
}

QString MyDocumentController::folderBesideDocument(MyDocument* document) const
{
    // An untitled document, or a sample read from its private copy, has no folder of its own.
    if (!document || document->hasTmpBundlePath() || document->fileURL().isEmpty())
        return documentFolder();
    // The folder that holds the package, not the package itself: "/plans/House.domovia" gives
    // "/plans".
    return QFileInfo(document->fileURL()).absolutePath();
}

void MyDocumentController::rememberDocumentFolder(const QString& packagePath)
{
    if (!packagePath.isEmpty())
        fw::UserDefaults::standardUserDefaults().setObject(QFileInfo(packagePath).absolutePath(),
                                                         DocumentFolderDefaultsKey);
}

// Adds the extension unless the name already has it: "House" becomes "House.domovia", "House.v2"
// becomes "House.v2.domovia", and "House.DOMOVIA" stays as typed.
QString MyDocumentController::packagePathWithExtension(const QString& path)
{
    if (isDocumentPath(path))
        return path;
    return path + QLatin1Char('.') + MyDocument::FileExtension;
}

void MyDocumentController::openDocument()
{
    fw::Ref<fw::OpenPanel> panel = fw::OpenPanel::openPanel();
    // A document is a package: the panel chooses it as one file.
    panel->setAllowedFileTypes({MyDocument::FileExtension});
    panel->setDirectoryURL(documentFolder());
    if (panel->runModal() != fw::ModalResponseOK)
        return;
    // Several packages may be chosen; one that fails shows its error and the others still open.
    for (const QString& path : panel->URLs())
        applicationOpenFile(path);
}

namespace {
// A value still being typed into the inspector belongs to what is saved or asked about. The step
// of this event (that value, or one the closing window's focus change delivered) is closed at
// once, not at the end of the event, so that the change count has it.
void mdcEndTypingIn(MyDocument* document)
{
    if (!document)
        return;
    // The typed value has to become an undo step before the event's group is closed below. The
    // other way round, the step would stay open and the change count would miss it.
    if (InspectorController* inspector = document->inspectorController())
        inspector->endTyping();
    if (fw::UndoManager* undo = document->undoManager())
        undo->endEventGroup();
}
}  // namespace

// The one path by which this class writes a document. On false the document's location has not
// changed and error may hold the reason; for a null document it is left untouched.
bool MyDocumentController::saveDocumentToPath(MyDocument* document, const QString& path, QString* error)
{
    if (!document)
        return false;
    mdcEndTypingIn(document);
    // The extension comes before the comparisons: "Plan" typed while Plan.domovia is open in
    // another window has to be recognised as that package and refused.
    const QString destination = packagePathWithExtension(path);
    if (MyDocument* other = documentForPath(destination); other && other != document) {
        if (error)
            *error = fw::format("\"%@\" is open in another window.", QFileInfo(destination).fileName());
        return false;
    }
    // Must be worked out before the save, after which the document's file URL may already be the
    // destination.
    const bool inPlace = destination == document->fileURL();
    if (!document->saveToURL(destination, error))
        return false;
    rememberDocumentFolder(destination);
    if (document->mainWindowController())
        document->mainWindowController()->synchronizeWindowTitleWithDocumentName();
    // The package written in place no longer has the entries left out when it opened; a package
    // saved elsewhere never had them.
    if (inPlace && !document->leftOutEntries().isEmpty()) {
        // Once the save's own steps are over (a save of a closing window is followed by the close,
        // which the notice does not hold up).
        fw::Ref<MyDocument> keep(document);
        // Copied because the document's own list is cleared below, before the delayed call runs.
        // The reference keeps the document alive until then, and the closed check drops the notice
        // if its window went meanwhile.
        const QStringList entries = document->leftOutEntries();
        fw::RunLoop::main().performAfterDelay(0.0, [this, keep, entries] {
            if (!keep->isClosed() && keep->mainWindowController())
                _noticeLeftOutEntries(keep.get(), entries, true);
        }, this);
    }
    document->forgetLeftOutEntries();
    return true;
}

bool MyDocumentController::saveDocument(MyDocument* document)
{
    if (!document)
        return false;
    // With no file of its own to write to, the document needs a name first. A false result may
    // therefore also mean that the user cancelled the panel.
    if (document->hasTmpBundlePath() || document->fileURL().isEmpty())
        return saveDocumentAs(document);
    QString error;
    const bool ok = saveDocumentToPath(document, document->fileURL(), &error);
    if (!ok)
        _presentError(error);
    return ok;
}

bool MyDocumentController::saveDocumentAs(MyDocument* document)
{
    // A name can only come from the user, so a run without one never saves an untitled document
    // this way.
    if (!document || !_interactive)
        return false;
    fw::Ref<fw::SavePanel> panel = fw::SavePanel::savePanel();
    panel->setAllowedFileTypes({MyDocument::FileExtension});
    panel->setDirectoryURL(folderBesideDocument(document));
    panel->setNameFieldStringValue(document->displayName());
    if (_savePanelShown)
        _savePanelShown(panel.get());
    // Cancelling returns false without an error message. Callers that meant to close or quit treat
    // it like a failed save and leave the document open.
    if (panel->runModal() != fw::ModalResponseOK || panel->URL().isEmpty())
        return false;
    QString error;
    const bool ok = saveDocumentToPath(document, panel->URL(), &error);
    if (!ok)
        _presentError(error);
    return ok;
}

// --- closing and quitting with unsaved changes ------------------------------------------------

void MyDocumentController::_askToSave(MyDocument* document, std::function<void(int answer)> answered)
{
    const fw::Bundle& bundle = fw::Bundle::mainBundle();
    fw::Ref<fw::Alert> alert = fw::Alert::alert();
    alert->setMessageText(fw::format("Do you want to save the changes you made in the document \u201c%@\u201d?",
                                     document->displayName()));
    alert->setInformativeText(QStringLiteral("Your changes will be lost if you don't save them."));
    // The order of the buttons fixes the answer codes: first is Save, second Cancel, third Don't
    // Save. Callers test for the first and the third, so moving a button would change what its
    // press does.
    alert->addButtonWithTitle(bundle.localizedString(QStringLiteral("Save"), QStringLiteral("Save")));
    alert->addButtonWithTitle(bundle.localizedString(QStringLiteral("Cancel"), QStringLiteral("Cancel")));
    alert->addButtonWithTitle(bundle.localizedString(QStringLiteral("Don't Save"), QStringLiteral("Don't Save")));
    // Marks the question as pending. While it is, closing this document again does nothing and a
    // request to quit is turned down.
    _askingToSave.push_back(document);
    fw::Ref<fw::Window> window(document->mainWindowController() ? document->mainWindowController()->window() : nullptr);
    if (window)
        window->makeKeyAndOrderFront(nullptr);
    // The document is a bare pointer here; the callers' answer functions hold the reference that
    // keeps it alive until the answer.
    auto handler = [this, document, alert, window, answered = std::move(answered)](int code) {
        std::erase(_askingToSave, document);
        // The answer may close the window whose sheet is ending, and the alert whose button is
        // being pressed: both stay until the event ends.
        fw::Application::releaseAtEndOfEvent(alert);
        if (window)
            fw::Application::releaseAtEndOfEvent(window);
        // Runs after the pending mark is gone, because the answer may put up the next document's
        // question.
        answered(code);
    };
    if (window) {
        // Returns at once with the sheet up, so the answer comes in a later event and the hook can
        // be told afterwards. In the modal case below the hook has to come first.
        alert->beginSheetModalForWindow(window.get(), std::move(handler));
        if (_alertShown)
            _alertShown(alert.get(), document);
        return;
    }
    // No window (a document of a run without windows): the question runs modally.
    if (_alertShown)
        _alertShown(alert.get(), document);
    alert->beginSheetModalForWindow(nullptr, std::move(handler));
}

// Closes a document, asking first if it has changes. The callback gets true once the document is
// closed and false if it stays as it was; it may run before this returns or much later, when a
// sheet is answered.
void MyDocumentController::closeDocumentAskingToSave(MyDocument* document, std::function<void(bool closed)> done)
{
    const auto finish = [&done](bool closed) {
        if (done)
            done(closed);
    };
    if (!document || document->isClosed()) {
        finish(false);
        return;
    }
    if (std::find(_askingToSave.begin(), _askingToSave.end(), document) != _askingToSave.end()) {
        finish(false);  // its question is up already
        return;
    }
    // Before the edited check, so that a value still in a text field counts as a change.
    mdcEndTypingIn(document);
    // Unchanged documents close at once. So does an edited one when nobody can be asked, and its
    // changes are then not saved.
    if (!document->isDocumentEdited() || !_canAskUser()) {
        removeDocument(document);
        finish(true);
        return;
    }
    const fw::Ref<MyDocument> keep(document);
    _askToSave(document, [this, keep, done = std::move(done)](int answer) {
        bool closed = false;
        // The document may have been closed by another way while the question was up; it counts as
        // closed and must not be removed again.
        if (keep->isClosed()) {
            // Save closes only when the save succeeded: a cancelled save panel or a failed write
            // leaves the document open with its changes. Don't Save closes without writing.
            closed = true;
        } else if (answer == fw::AlertThirdButtonReturn || (answer == fw::AlertFirstButtonReturn && saveDocument(keep.get()))) {
            removeDocument(keep.get());
            closed = true;
        }
        if (done)
            done(closed);
    });
}

void MyDocumentController::reviewUnsavedDocumentsBeforeQuitting(std::function<void(bool quit)> done)
{
    if (_reviewingUnsaved)
        return;  // the review under way answers
    if (!_askingToSave.empty()) {
        // A window's question is up: it is answered first.
        fw::Application::beep();
        if (done)
            done(false);
        return;
    }
    // Weak references, so that the review does not hold on to a document that closes before its
    // turn.
    std::vector<fw::WeakRef<MyDocument>> edited;
    // A pass of its own: it turns the values being typed into changes, which the next pass then
    // finds.
    for (const fw::Ref<MyDocument>& d : _documents)
        if (!d->isClosed())
            mdcEndTypingIn(d.get());
    for (const fw::Ref<MyDocument>& d : _documents)
        if (!d->isClosed() && d->isDocumentEdited())
            edited.emplace_back(d.get());
    if (edited.empty() || !_canAskUser()) {
        if (done)
            done(true);
        return;
    }
    _reviewingUnsaved = true;
    auto finish = [this, done = std::move(done)](bool quit) {
        // Cleared before the callback, so that a later request to quit starts a new review.
        _reviewingUnsaved = false;
        if (done)
            done(quit);
    };
    // With a single edited document its own save question says enough, so the summary is left out.
    if (edited.size() > 1) {
        fw::Ref<fw::Alert> alert = fw::Alert::alert();
        alert->setMessageText(fw::format("You have %i documents with unsaved changes. Do you want to review these "
                                         "changes before quitting?",
                                         qint64(edited.size())));
        alert->setInformativeText(QStringLiteral("If you don't review your documents, all your changes will be lost."));
        alert->addButtonWithTitle(QStringLiteral("Review Changes\u2026"));
        alert->addButtonWithTitle(fw::Bundle::mainBundle().localizedString(QStringLiteral("Cancel"), QStringLiteral("Cancel")));
        alert->addButtonWithTitle(QStringLiteral("Discard Changes"));
        const int answer = _runApplicationAlert(alert.get());
        // Discard Changes is the third button and lets the quit go on; Cancel stops it. Only
        // Review Changes reaches the questions below.
        if (answer != fw::AlertFirstButtonReturn) {
            finish(answer == fw::AlertThirdButtonReturn);
            return;
        }
    }
    _reviewNextUnsaved(std::move(edited), 0, std::move(finish));
}

void MyDocumentController::_reviewNextUnsaved(std::vector<fw::WeakRef<MyDocument>> documents, size_t index,
                                              std::function<void(bool quit)> done)
{
    // A document closed or saved meanwhile needs no answer.
    fw::Ref<MyDocument> document;
    // Skips what has been settled since the list was made. With three documents of which the
    // second was saved meanwhile, the first and the third are asked about, then the index reaches
    // 3 and the quit goes ahead.
    for (; index < documents.size(); ++index) {
        document = documents[index].lock();
        if (document && !document->isClosed() && document->isDocumentEdited())
            break;
    }
    if (index >= documents.size()) {
        done(true);
        return;
    }
    // Nothing closes before the last answer: a Cancel later keeps every document as it was.
    _askToSave(document.get(), [this, document, documents = std::move(documents), index,
                                done = std::move(done)](int answer) mutable {
        // Anything but Don't Save or a done save (Cancel, a sheet ended with its window) stops the quit.
        const bool answered = answer == fw::AlertThirdButtonReturn ||
                              (answer == fw::AlertFirstButtonReturn && saveDocument(document.get()));
        if (!answered) {
            done(false);
            return;
        }
        // Goes on from the next index instead of searching from the start: a document answered
        // with Don't Save is still open and edited and would be asked about for ever.
        _reviewNextUnsaved(std::move(documents), index + 1, std::move(done));
    });
}

int MyDocumentController::_runApplicationAlert(fw::Alert* alert)
{
    // A null document tells the hook that the alert belongs to the whole application.
    if (_alertShown)
        _alertShown(alert, nullptr);
    return alert->runModal();
}

void MyDocumentController::removeDocument(MyDocument* document)
{
    // The list may hold the last reference, and the document must outlive its removal from it.
    fw::Ref<MyDocument> keep(document);
    document->close();
    std::erase_if(_documents, [&](const fw::Ref<MyDocument>& d) { return d.get() == document; });
    // After the last document the user gets the start-up sheet or, having turned it off, the
    // program ends. While an update is being installed neither happens.
    if (_documents.empty() && _interactive && !_installingUpdate) {
        if (wantsStartupSheet())
            showStartupSheet();
        else
            fw::Application::sharedApplication()->terminate(0);
    }
}

void MyDocumentController::_sendFirstLaunchNotice()
{
    // The identifier, the preference key and the question are all set before checkFirstLaunch
    // runs.
    OrvaneFirstLaunchNotification::setIdentifierForFirstLaunchCheck(fw::format("%@ %@", QStringLiteral("Domovia"), "WebStore"));
    OrvaneFirstLaunchNotification::setPreferenceKeyForFirstLaunchCheck(QStringLiteral("OrvaneFirstLaunchNotificationCheckKeyWebStore"));
    OrvaneFirstLaunchNotification* notice = OrvaneFirstLaunchNotification::sharedFirstLaunch();
    notice->askUser = [] {
        fw::Ref<fw::Alert> alert = fw::Alert::alert();
        alert->setMessageText(QStringLiteral("Tell the makers of Domovia that it was installed?"));
        alert->setInformativeText(QStringLiteral("Once, Domovia would send its name and version, the version of your "
                                                 "system and your language. Nothing else is sent."));
        alert->addButtonWithTitle(QStringLiteral("Send"));
        alert->addButtonWithTitle(QStringLiteral("Don't Send"));
        return alert->runModal() == 1000;
    };
    notice->checkFirstLaunch();
}

bool MyDocumentController::wantsStartupSheet()
{
    // Shown unless the user turned it off.
    const fw::Value v = fw::UserDefaults::standardUserDefaults().objectForKey(QStringLiteral("showStartupSheet"));
    // Only a stored number that is zero turns the sheet off; a missing value or one that is no
    // number counts as on.
    return !v.isNumber() || v.toInt() != 0;
}

void MyDocumentController::showStartupSheet()
{
    if (_startupSheet)
        return;
    _startupSheet = fw::make<StartupSheetController>();
    // No document stands behind this sheet, hence the null.
    _startupSheet->initWithDocument(nullptr);
    _startupSheet->loadViewControllerNibContents();
    _startupSheet->embedd();
}

// Takes down the start-up sheet if it is the current one; a call for another sheet, or a second
// call for the same one, does nothing.
void MyDocumentController::closeStartupSheet(StartupSheetController* sheet)
{
    if (!sheet || sheet != _startupSheet.get())
        return;
    // The member is emptied before the removal, so that a nested call stops at the check above,
    // and the local reference keeps the sheet alive until it is done.
    fw::Ref<StartupSheetController> keep = _startupSheet;
    _startupSheet = nullptr;
    keep->removeFromDocument();
    // A start-up sheet closed without a document leaves nothing to work in: the program ends, as
    // when the last window closes. A document opened from it comes right after this call.
    if (_interactive && _documents.empty())
        fw::RunLoop::main().performAfterDelay(0.0, [this] {
            // Looked at again when the call runs: a document opened in the meantime, or a new
            // sheet, keeps the program going.
            if (_documents.empty() && !_startupSheet)
                fw::Application::sharedApplication()->terminate(0);
        }, this);
}

// Tells the user which entries of the package were not kept. The saved flag picks the wording:
// false after opening, when they are still in the package on disk, true after a save in place,
// when they are gone.
void MyDocumentController::_noticeLeftOutEntries(MyDocument* document, const QStringList& leftOut, bool saved)
{
    const QString entries = leftOut.join(QStringLiteral(", "));
    if (!_canAskUser())
        return;
    fw::Ref<fw::Alert> alert = fw::Alert::alert();
    alert->setAlertStyle(fw::AlertStyle::Warning);
    if (saved) {
        alert->setMessageText(fw::format("\u201c%@\u201d was saved without the links, pipes or devices it held.",
                                         document->displayName()));
        alert->setInformativeText(fw::format("These entries are no longer in the document: %@.", entries));
    } else {
        alert->setMessageText(fw::format("Some entries of \u201c%@\u201d were left out.", document->displayName()));
        alert->setInformativeText(fw::format("These are links, pipes or devices, which a document does not hold: %@. "
                                             "Saving the document will not keep them.",
                                             entries));
    }
    alert->addButtonWithTitle(QStringLiteral("OK"));
    fw::Ref<fw::Window> window(document->mainWindowController() ? document->mainWindowController()->window() : nullptr);
    // The function holds the alert and the window until the answer, then passes both on to be
    // released when the event ends, since the pressed button is still in use.
    auto done = [alert, window](int) {
        fw::Application::releaseAtEndOfEvent(alert);
        if (window)
            fw::Application::releaseAtEndOfEvent(window);
    };
    // Without a window the notice runs modally: whoever watches sees it first.
    if (!window && _alertShown)
        _alertShown(alert.get(), document);
    alert->beginSheetModalForWindow(window.get(), std::move(done));
    if (window && _alertShown)
        _alertShown(alert.get(), document);
}

void MyDocumentController::_presentError(const QString& message)
{
    // Logged in every run. An alert follows only with a user present and a text to show, so a
    // failure that gave no reason does not put up an empty one.
    fw::logf("%s - %@", "-[MyDocumentController presentError:]", message);
    if (!_interactive || message.isEmpty())
        return;
    fw::Ref<fw::Alert> alert = fw::Alert::alert();
    alert->setMessageText(message);
    alert->addButtonWithTitle(QStringLiteral("OK"));
    _runApplicationAlert(alert.get());
}

void MyDocumentController::_buildMainMenu()
{
    _mainMenu = MenuController::shared().buildMainMenu(this);
    // The menu is installed in the application before the menu controller takes its own launch
    // step.
    fw::Application::sharedApplication()->setMainMenu(_mainMenu);
    MenuController::shared().applicationDidFinishLaunching();
}

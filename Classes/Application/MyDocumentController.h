#pragma once
// The application's document controller and delegate: the launch sequence, new documents, opening
// packages (from the Open command, the command line and the file manager), saving with real file
// dialogs, the document folder remembered between runs, closing with the question about unsaved
// changes, and passing key-up and activation changes on to every open document.

#include "Platform/Core/Object.h"

#include <QtCore/QStringList>
#include <functional>
#include <vector>

class MyDocument;
class StartupSheetController;
class UpdateController;
namespace fw {
class Alert;
class Menu;
class SavePanel;
class Window;
}

class MyDocumentController : public fw::Object {
    FW_OBJECT(MyDocumentController, fw::Object)
public:
    static const QString DocumentFolderDefaultsKey;  // "DMV_DocumentFolder"

    MyDocumentController();
    ~MyDocumentController() override;
    // The first controller made; logs "INVALID TYPE" when none was made.
    static MyDocumentController* sharedDocumentController();

    // Dialogs and alerts are shown only by the running program; otherwise errors are logged.
    void setInteractive(bool on) { _interactive = on; }
    bool isInteractive() const { return _interactive; }

    void applicationDidFinishLaunching(const QStringList& paths);
    void applicationWillTerminate();
    void applicationWillResignActive();
    void myBroadcastKeyUp(fw::Object* event);

    const std::vector<fw::Ref<MyDocument>>& documents() const { return _documents; }
    MyDocument* documentForPath(const QString& path) const;
    // The open document whose main window it is (null for any other window).
    MyDocument* documentForWindow(const fw::Window* window) const;
    MyDocument* currentDocument() const;

    // A new untitled document with its window (when interactive) and temporary package.
    MyDocument* newDocument();
    // Opens a ".domovia" package (any case); null and an error when it is not one or cannot be read.
    MyDocument* openDocumentWithContentsOfURL(const QString& path, bool display, QString* error = nullptr);
    bool applicationOpenFile(const QString& path);
    // The Open command: a file dialog in the remembered folder.
    void openDocument();
    bool saveDocument(MyDocument* document);
    bool saveDocumentAs(MyDocument* document);
    bool saveDocumentToPath(MyDocument* document, const QString& path, QString* error = nullptr);
    // A document with unsaved changes is closed only after the question on its window: Save (an
    // untitled document asks where first; cancelling that keeps it open), Don't Save, Cancel.
    // done(closed) runs once it closed or stayed. Without a user to ask (not interactive, no
    // handler) it closes at once.
    void closeDocumentAskingToSave(MyDocument* document, std::function<void(bool closed)> done = {});
    void removeDocument(MyDocument* document);
    // Before the program quits: the documents with unsaved changes are asked about in turn (when
    // there are several, a first question offers to review them, discard them all or cancel).
    // Documents stay open until every answer is in; done(true) when the program may quit, false
    // when the user cancelled or a save failed, and then everything stays open as it was. While a
    // window's question is up it asks nothing and answers false.
    void reviewUnsavedDocumentsBeforeQuitting(std::function<void(bool quit)> done);
    bool isReviewingUnsavedDocuments() const { return _reviewingUnsaved; }
    // Runs when one of the controller's alerts is up: a question on a document's window (with its
    // document), or an alert of the application (null document) just before it runs modally, to
    // be answered from the run loop. Tests answer them; the running program waits for the user.
    void setAlertShownHandler(std::function<void(fw::Alert*, MyDocument*)> handler) { _alertShown = std::move(handler); }
    // Runs just before the save panel runs modally (tests answer it from the run loop).
    void setSavePanelShownHandler(std::function<void(fw::SavePanel*)> handler) { _savePanelShown = std::move(handler); }
    bool requiresNewDocument() const { return _documents.empty(); }

    // The start-up sheet, shown in place of a new document when "showStartupSheet" is not 0.
    void showStartupSheet();
    void closeStartupSheet(StartupSheetController* sheet);
    StartupSheetController* startupSheet() const { return _startupSheet.get(); }
    static bool wantsStartupSheet();
    // While a sample opens: it is neither remembered as a document folder nor a recent document.
    void setWasCreatedFromSample(bool on) { _wasCreatedFromSample = on; }
    bool wasCreatedFromSample() const { return _wasCreatedFromSample; }

    // The preferences window, optionally on one pane (its interface file's name).
    void openPreferencePanel();
    void openPreferencePanelShowingFloorPrefs() { _selectPrefTab(QStringLiteral("PreferencePaneFloors.nib")); }
    void openPreferencePanelShowingPerspectivePrefs() { _selectPrefTab(QStringLiteral("PreferencePanePerspectives.nib")); }
    void openPreferencePanelShowingFloorViewPrefs() { _selectPrefTab(QStringLiteral("PreferencePane2DEditor.nib")); }
    void openPreferencePanelShowingGLPrefs() { _selectPrefTab(QStringLiteral("PreferencePaneGL.nib")); }
    QString itemIdentifier() const { return _itemIdentifier; }

    // The update client's side: before an update is installed every document closes, each with
    // unsaved changes after its panel's answer. Returns when none is left or the user cancelled.
    void prepareForUpdateInstall();
    void doCancelInstallByClient();
    void updateInstallFailed();
    bool installWasCancelled() const { return _cancelAutoUpdateProcess; }
    UpdateController* updatePanel() const { return _updateController.get(); }
    // Runs when an update panel is up (tests answer it; the running program waits for the user).
    void setUpdatePanelShownHandler(std::function<void(UpdateController*)> handler) { _updatePanelShown = std::move(handler); }

    QString documentFolder() const;
    // Where a save or export panel for the document starts: beside it.
    QString folderBesideDocument(MyDocument* document) const;
    void rememberDocumentFolder(const QString& packagePath);
    fw::Menu* mainMenu() const { return _mainMenu.get(); }

    // A package path with the document extension (added when missing).
    static QString packagePathWithExtension(const QString& path);
    static bool isDocumentPath(const QString& path);

private:
    void _showDocumentWindow(MyDocument* document);
    void _buildMainMenu();
    void _sendFirstLaunchNotice();
    void _presentError(const QString& message);
    // Tells the user which entries of the document's package were left out: when it opens, and
    // when a save in place wrote the package without them.
    void _noticeLeftOutEntries(MyDocument* document, const QStringList& leftOut, bool saved);
    void _setStandardUserDefaults();
    void _selectPrefTab(const QString& identifier);
    void _addPreferencePanes();
    void _showUpdatePanelForDocument(MyDocument* document);
    void _closeUpdatePanel();
    void _forgetClosedDocuments();
    bool _canAskUser() const { return _interactive || _alertShown; }
    void _askToSave(MyDocument* document, std::function<void(int answer)> answered);
    void _reviewNextUnsaved(std::vector<fw::WeakRef<MyDocument>> documents, size_t index,
                            std::function<void(bool quit)> done);
    int _runApplicationAlert(fw::Alert* alert);

    std::vector<fw::Ref<MyDocument>> _documents;
    fw::Ref<fw::Menu> _mainMenu;
    fw::Ref<StartupSheetController> _startupSheet;
    fw::Ref<UpdateController> _updateController;
    std::function<void(UpdateController*)> _updatePanelShown;
    std::function<void(fw::Alert*, MyDocument*)> _alertShown;
    std::function<void(fw::SavePanel*)> _savePanelShown;
    std::vector<MyDocument*> _askingToSave;  // documents whose question is up
    QString _itemIdentifier = QStringLiteral("PreferencePaneGUI.nib");
    bool _cancelAutoUpdateProcess = false;
    bool _installingUpdate = false;
    bool _interactive = false;
    bool _wasCreatedFromSample = false;
    bool _reviewingUnsaved = false;
};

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
class Menu;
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
    void closeDocumentAskingToSave(MyDocument* document);
    void removeDocument(MyDocument* document);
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
    void rememberDocumentFolder(const QString& packagePath);
    fw::Menu* mainMenu() const { return _mainMenu.get(); }

    // A package path with the document extension (added when missing).
    static QString packagePathWithExtension(const QString& path);
    static bool isDocumentPath(const QString& path);

private:
    void _buildMainMenu();
    void _sendFirstLaunchNotice();
    void _presentError(const QString& message);
    void _setStandardUserDefaults();
    void _selectPrefTab(const QString& identifier);
    void _addPreferencePanes();
    void _showUpdatePanelForDocument(MyDocument* document);
    void _closeUpdatePanel();
    void _forgetClosedDocuments();

    std::vector<fw::Ref<MyDocument>> _documents;
    fw::Ref<fw::Menu> _mainMenu;
    fw::Ref<StartupSheetController> _startupSheet;
    fw::Ref<UpdateController> _updateController;
    std::function<void(UpdateController*)> _updatePanelShown;
    QString _itemIdentifier = QStringLiteral("PreferencePaneGUI.nib");
    bool _cancelAutoUpdateProcess = false;
    bool _installingUpdate = false;
    bool _interactive = false;
    bool _wasCreatedFromSample = false;
};

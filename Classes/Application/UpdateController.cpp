/*
 * Runs the panel that asks what happens to a document's changes before an update is installed:
 * save, discard or cancel. registerInterfaceFile supplies the layout and passes its controls to
 * setOutlets, doGetOuterContainer sets them up in a window, and doEmbeddDidFinish shows it. The
 * button actions take the panel down through _closePanel, except when a save still needs another
 * name. A finished save or a discard closes the document; a cancel or a failed save reports to
 * _cancelInstallHandler. A document with a temporary bundle path counts as new and needs a file
 * name first.
 */
#include "Classes/Application/UpdateController.h"

#include "Classes/Application/MainWindowController.h"
#include "Classes/Application/MyDocument.h"

#include "Platform/Core/Bundle.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Seam.h"
#include "Platform/UI/Alert.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Nib.h"
#include "Platform/UI/Window.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>

namespace {

// One value for the whole process, shared by all controllers. While it is empty,
// desktopPathForName uses the Desktop folder in the user's home.
QString& desktopFolderForTesting()
{
    static QString folder;
    return folder;
}

// Registers a member function under a selector name. The call passes its first argument on as the
// sender, or null when there is none, and answers an empty value. The cast is unchecked, so use
// this only on UpdateController's own class.
void updateAction(fw::Class& c, const char* name, void (UpdateController::*m)(fw::Object*))
{
    c.addMethod(name, [m](fw::Object* o, const fw::Arguments& a) {
        (static_cast<UpdateController*>(o)->*m)(a.empty() ? nullptr : a[0].toObject());
        return fw::Value();
    });
}

// These names have to match the actions given to the buttons in registerInterfaceFile, letter for
// letter and with the colon, since a button finds its method by name.
void setupUpdateController(fw::Class& c)
{
    updateAction(c, "saveChanges:", &UpdateController::saveChanges);
    updateAction(c, "discardChanges:", &UpdateController::discardChanges);
    updateAction(c, "cancelInstall:", &UpdateController::cancelInstall);
}

// A name that stays one entry of the desktop folder.
bool isSafeFileName(const QString& name)
{
    // A slash would lead to another folder: "Plans/House" is refused, "House" is accepted.
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && name != QLatin1String(".") && name != QLatin1String("..");
}
}  // namespace

FW_DEFINE_CLASS_WITH(UpdateController, ViewController, fw::NotArchivable, setupUpdateController)

const char* const UpdateController::PackageExtension = "domovia";

UpdateController* UpdateController::initWithDocument(MyDocument* document)
{
    ViewController::initWithDocument(document);
    // The layout exists only as a registered builder function, so it has to be registered before
    // the interface is loaded. Later controllers call this too, and it returns at once.
    registerInterfaceFile();
    return this;
}

void UpdateController::setDesktopFolderForTesting(const QString& folder) { desktopFolderForTesting() = folder; }

QString UpdateController::desktopPathForName(const QString& name) const
{
    // With /tmp/test as the folder and House as the name, the result is /tmp/test/House.domovia.
    const QString folder = desktopFolderForTesting().isEmpty() ? QDir::homePath() + QStringLiteral("/Desktop") : desktopFolderForTesting();
    return fw::format("%@/%@.%@", folder, name, QLatin1String(PackageExtension));
}

// Any of these may be null: doGetOuterContainer tests the ones it sets up, logs a missing one and
// carries on.
void UpdateController::setOutlets(const fw::Ref<fw::Button>& save, const fw::Ref<fw::Button>& discard,
                                  const fw::Ref<fw::Button>& cancel, const fw::Ref<fw::TextField>& text,
                                  const fw::Ref<fw::TextField>& fileName)
{
    _saveButton = save;
    _discardButton = discard;
    _cancelButton = cancel;
    _textField = text;
    _fileNameField = fileName;
}

fw::View* UpdateController::doGetOuterContainer(IContainerSet*)
{
    static const char* const function = "-[UpdateController doGetOuterContainer:]";
    // The layout builder sets the container. Without it there is no frame to size the window by,
    // so no window is made and doEmbeddDidFinish has nothing to show.
    if (!container()) {
        fw::logf("%s - %@ == NULL", function, "_container");
        return nullptr;
    }
    const bool isNew = _document && _document->hasTmpBundlePath();
    _window = fw::Window::create(container()->frame(), fw::WindowStyleTitled);
    _window->setTitle(fw::localizedText("STR_UPDATE_SHEET_TITLE"));
    if (_saveButton) {
        _saveButton->setTitle(fw::localizedText("STR_SAVE"));
        // A new document starts with the button off, because no name has been typed yet. The
        // binding on the next line then makes the button follow doAllowSaveAs.
        _saveButton->setEnabled(!isNew);
        _saveButton->bind("enabled", this, "doAllowSaveAs");
        _window->setDefaultButton(_saveButton.get());
    } else {
        fw::logf("%s - %@ == NULL", function, "_saveButton");
    }
    if (_textField) {
        fw::Window* main = _document && _document->mainWindowController() ? _document->mainWindowController()->window() : nullptr;
        _textField->setStringValue(
            fw::format("'%@' %@", main ? main->title() : QString(), fw::localizedText("STR_ASK_SAVE_BEFORE_AUTO_UPDATE")));
    } else {
        fw::logf("%s - unconnected outlet '%@' ( %@ )", function, "_textField", className());
    }
    if (_fileNameField) {
        // The name is only needed for a document without a file of its own. This object has to be
        // the field's delegate so that typing reaches controlTextDidChange and the Save button is
        // updated.
        _fileNameField->setHidden(!isNew);
        _fileNameField->setDelegate(this);
    } else {
        fw::logf("%s - unconnected outlet '%@' ( %@ )", function, "_fileNameField", className());
    }
    return _window->contentView();
}

void UpdateController::doEmbeddDidFinish()
{
    if (!_window) {
        fw::logf("%s - %@ == NULL", "-[UpdateController embedd]", "_window");
        return;
    }
    _window->makeKeyAndOrderFront(nullptr);
}

void UpdateController::doDocumentDidLoad(AccessorDoc&)
{
    fw::logf("%s - call forbidden! '%@'", "-[UpdateController documentDidLoad:]",
             "no document exists yet, so there can't be an acccessor");
}

void UpdateController::documentWillClose(AccessorDoc&)
{
    fw::logf("%s - call forbidden! '%@'", "-[UpdateController documentWillClose:]",
             "no document exists yet, so there can't be an acccessor");
}

// True without a look at the name field when there is no document or when it already has its own
// place on disk. Otherwise the field has to exist and hold an acceptable name.
bool UpdateController::doAllowSaveAs() const
{
    if (!_document || !_document->hasTmpBundlePath())
        return true;
    return _fileNameField && isSafeFileName(_fileNameField->text());
}

fw::Value UpdateController::valueForKey(const QString& key)
{
    // The Save button's binding reads its value by key. The answer is computed on each read and
    // not stored, so it has to be mapped here; other keys go to the base class.
    if (key == QLatin1String("doAllowSaveAs"))
        return fw::Value(doAllowSaveAs());
    return ViewController::valueForKey(key);
}

void UpdateController::controlTextDidChange(fw::TextField*)
{
    fw::logf("%s - ...", "-[UpdateController controlTextDidChange:]");
    _announceAllowSaveAs();
}

// There is no setter that could announce a change to a computed value. The will and did pair with
// nothing in between makes the binding read the key again.
void UpdateController::_announceAllowSaveAs()
{
    willChangeValueForKey(QStringLiteral("doAllowSaveAs"));
    didChangeValueForKey(QStringLiteral("doAllowSaveAs"));
}

void UpdateController::_tellUser(fw::Window* window, const QString& message, const QString& detail)
{
    auto alert = fw::Alert::alert();
    alert->setAlertStyle(fw::AlertStyle::Warning);
    alert->setMessageText(message);
    alert->setInformativeText(detail);
    alert->addButtonWithTitle(fw::Bundle::mainBundle().localizedString(QStringLiteral("STR_OK"), QStringLiteral("OK")));
    // As a sheet the message is shown while the caller carries on; without a window it runs
    // modally and returns once it is dismissed. The sheet's callback is empty because nothing
    // depends on the answer.
    if (window)
        alert->beginSheetModalForWindow(window, [](int) {});
    else
        alert->runModal();
}

void UpdateController::saveChanges(fw::Object*)
{
    static const char* const function = "-[UpdateController saveChanges:]";
    // _closePanel calls a handler from outside that may let go of this controller. The two local
    // references keep controller and document alive until the action is finished.
    const fw::Ref<UpdateController> keep(this);
    const fw::Ref<MyDocument> document(_document);
    if (!document) {
        fw::logf("%s - %@ == NULL", function, "_document");
        _closePanel();
        return;
    }
    // A document with its own file is written back to that place; the path is replaced below only
    // for a new one.
    QString path = document->fileURL();
    if (document->hasTmpBundlePath()) {
        const QString name = _fileNameField ? _fileNameField->text() : QString();
        // Returns with the panel still open. The binding normally keeps the button off in this
        // case, but the action must hold even when it is called some other way.
        if (!isSafeFileName(name))
            return;
        path = desktopPathForName(name);
        // A package of that name stays: the user picks another name in the panel still up.
        if (QFileInfo::exists(path)) {
            _tellUser(_window.get(), fw::format(fw::localizedText("STR_UPDATE_NAME_TAKEN_FORMAT"), QFileInfo(path).fileName()),
                      QFileInfo(path).absolutePath());
            return;
        }
    }
    // The panel goes before the save starts, so an alert about a failed save is attached to the
    // document's main window and not to this one.
    _closePanel();
    QString reason;
    if (!document->saveToURL(path, &reason)) {
        // The changes are still only in memory: the document stays open and edited, and the
        // installation (which quits) does not go ahead.
        fw::logf("%s - %@ : %@", function, "couldn't save document", path);
        fw::Window* main = document->mainWindowController() ? document->mainWindowController()->window() : nullptr;
        _tellUser(main, fw::format(fw::localizedText("STR_UPDATE_SAVE_FAILED_FORMAT"), path), reason);
        // A failed save takes the same way out as cancelInstall, so the side that runs the
        // installation needs only one handler for both.
        if (_cancelInstallHandler)
            _cancelInstallHandler();
        else
            fw::logMissing("-[MyDocumentController doCancelInstallByClient]");
        return;
    }
    document->updateChangeCount(2);
    document->close();
}

void UpdateController::discardChanges(fw::Object*)
{
    const fw::Ref<UpdateController> keep(this);
    // Taken before _closePanel, because the handler called there may change or release what this
    // controller holds.
    const fw::Ref<MyDocument> document(_document);
    _closePanel();
    if (document) {
        document->updateChangeCount(2);
        document->close();
    }
}

void UpdateController::cancelInstall(fw::Object*)
{
    // Needed here too: _cancelInstallHandler is a member and is still read after _closePanel has
    // run the close handler.
    const fw::Ref<UpdateController> keep(this);
    _closePanel();
    if (_cancelInstallHandler)
        _cancelInstallHandler();
    else
        fw::logMissing("-[MyDocumentController doCancelInstallByClient]");
}

void UpdateController::_closePanel()
{
    if (_window) {
        // A window shown as a sheet has to be ended through its parent, or the parent would stay
        // blocked. A window shown on its own has no parent and is only ordered out.
        if (fw::Window* parent = _window->sheetParent())
            parent->endSheet(_window.get(), 0);
        _window->orderOut(nullptr);
    }
    // Comes last, since the handler may drop the owner's reference to this controller. Actions
    // that go on afterwards hold a reference of their own.
    if (_closeHandler)
        _closeHandler(this);
    else
        fw::logMissing("-[MyDocumentController _closeUpdatePanel]");
}

// The layout ("UpdateSheet.nib"), built in code: the question, the name field, the three buttons.
void UpdateController::registerInterfaceFile()
{
    // The registration is per process, not per controller: the builder receives its owner as an
    // argument and so serves every instance.
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    fw::Nib::registerNib(QStringLiteral("UpdateSheet.nib"), [](fw::Object* owner, fw::Nib::TopLevelObjects& objects) {
        // The owner arrives untyped. For any other class the builder answers false before it has
        // made a single view.
        auto* controller = dynamic_cast<UpdateController*>(owner);
        if (!controller)
            return false;
        // The parts keep a margin of 20 on both sides of the 460 width: text and field run from 20
        // to 440, the buttons from 20 to 150, 170 to 300 and 310 to 440. In height the buttons
        // take 14 to 44, the field 56 to 80 and the text 90 to 134, so a taller part needs the
        // others moved.
        auto root = fw::View::create(fw::Rect(0, 0, 460, 150));
        auto text = fw::TextField::labelWithString(QString(), fw::Rect(20, 90, 420, 44));
        root->addSubview(text);
        auto name = fw::TextField::textField(fw::Rect(20, 56, 420, 24));
        root->addSubview(name);
        const auto button = [&](const char* key, const char* action, double x) {
            auto b = fw::Button::buttonWithTitle(fw::localizedText(key), fw::Rect(x, 14, 130, 30));
            b->setTarget(controller);
            b->setAction(fw::Selector(action));
            root->addSubview(b);
            return b;
        };
        auto cancel = button("STR_CANCEL_INSTALL", "cancelInstall:", 20);
        auto discard = button("STR_DISCARD_CHANGES", "discardChanges:", 170);
        auto save = button("STR_SAVE", "saveChanges:", 310);
        controller->setOutlets(save, discard, cancel, text, name);
        // doGetOuterContainer takes the window's frame from this view and gives up without it.
        controller->setContainer(root);
        objects.push_back(root);
        return true;
    });
}

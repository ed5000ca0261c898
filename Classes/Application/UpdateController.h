#pragma once
// The panel shown for each document with unsaved changes before an update is installed: save,
// discard or cancel the installation. A document never saved gets a name field; saving puts it on
// the user's desktop under that name.

#include "Classes/Application/ViewController.h"

#include "Platform/UI/TextField.h"

#include <functional>

namespace fw {
class Button;
class Window;
}  // namespace fw

class UpdateController : public ViewController, public fw::TextFieldDelegate {
    FW_OBJECT(UpdateController, ViewController)
public:
    static const char* const PackageExtension;  // "domovia"

    UpdateController* initWithDocument(MyDocument* document);

    // The view-controller contract: the panel's own window holds the view.
    QString doGetNibName() override { return QStringLiteral("UpdateSheet.nib"); }
    bool doGetNeedsNoDocument() override { return true; }
    fw::View* doGetOuterContainer(IContainerSet* containerSet) override;
    void doEmbeddDidFinish() override;
    void doDocumentDidLoad(AccessorDoc& accessor) override;
    void documentWillClose(AccessorDoc&) override;

    // Saved before: always; new: while the name field holds a name that stays inside the folder.
    bool doAllowSaveAs() const;
    void controlTextDidChange(fw::TextField* field) override;
    fw::Value valueForKey(const QString& key) override;

    void saveChanges(fw::Object* sender);
    void discardChanges(fw::Object* sender);
    void cancelInstall(fw::Object* sender);

    // Where a new document is saved: ~/Desktop/<name>.domovia.
    QString desktopPathForName(const QString& name) const;

    // What the document controller does when the panel closes (it releases the controller) and when
    // the user cancels the installation.
    void setCloseHandler(std::function<void(UpdateController*)> handler) { _closeHandler = std::move(handler); }
    void setCancelInstallHandler(std::function<void()> handler) { _cancelInstallHandler = std::move(handler); }
    // Tests put the desktop elsewhere (empty: the user's own).
    static void setDesktopFolderForTesting(const QString& folder);

    // The layout's parts (the interface file connects them).
    fw::Button* saveButton() const { return _saveButton.get(); }
    fw::Button* discardButton() const { return _discardButton.get(); }
    fw::Button* cancelButton() const { return _cancelButton.get(); }
    fw::TextField* textField() const { return _textField.get(); }
    fw::TextField* fileNameField() const { return _fileNameField.get(); }
    fw::Window* window() const { return _window.get(); }
    void setOutlets(const fw::Ref<fw::Button>& save, const fw::Ref<fw::Button>& discard, const fw::Ref<fw::Button>& cancel,
                    const fw::Ref<fw::TextField>& text, const fw::Ref<fw::TextField>& fileName);
    static void registerInterfaceFile();

private:
    void _closePanel();
    void _announceAllowSaveAs();
    void _tellUser(fw::Window* window, const QString& message, const QString& detail);
    fw::Ref<fw::Button> _saveButton, _discardButton, _cancelButton;
    fw::Ref<fw::TextField> _textField, _fileNameField;
    fw::Ref<fw::Window> _window;
    std::function<void(UpdateController*)> _closeHandler;
    std::function<void()> _cancelInstallHandler;
};

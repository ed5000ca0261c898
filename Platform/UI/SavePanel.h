#pragma once
// Open and save panels over Qt's file dialog: allowed file types, a starting folder, a name,
// an accessory view; run modally or as a sheet.

#include "Platform/Core/Object.h"
#include "Platform/UI/View.h"

#include <QtCore/QPointer>
#include <QtCore/QStringList>
#include <functional>

class QFileDialog;

namespace fw {

class Window;

class SavePanel : public Object {
    FW_OBJECT(SavePanel, Object)
public:
    SavePanel() = default;
    ~SavePanel() override;
    static Ref<SavePanel> savePanel();

    QString title() const { return title_; }
    void setTitle(const QString& t) { title_ = t; }
    QString message() const { return message_; }
    void setMessage(const QString& m) { message_ = m; }
    QString prompt() const { return prompt_; }
    void setPrompt(const QString& p) { prompt_ = p; }
    // File name extensions without the dot ("dmv", "png"); empty allows every file. A folder
    // named with one of them is a package: chosen as one file, never entered.
    QStringList allowedFileTypes() const { return allowedTypes_; }
    void setAllowedFileTypes(const QStringList& types) { allowedTypes_ = types; }
    QString directoryURL() const { return directory_; }
    void setDirectoryURL(const QString& path) { directory_ = path; }
    QString nameFieldStringValue() const { return name_; }
    void setNameFieldStringValue(const QString& s) { name_ = s; }
    bool canCreateDirectories() const { return canCreateDirectories_; }
    void setCanCreateDirectories(bool on) { canCreateDirectories_ = on; }
    View* accessoryView() const { return accessory_.get(); }
    void setAccessoryView(const Ref<View>& v) { accessory_ = v; }

    // The chosen file after OK (with an allowed extension appended when missing).
    QString URL() const { return chosen_.isEmpty() ? QString() : chosen_.front(); }

    // Answers ModalResponseOK or ModalResponseCancel.
    int runModal();
    void beginSheetModalForWindow(Window* window, std::function<void(int)> handler);
    // Ends a running panel as its buttons do (tests, and code that closes it).
    void ok(const QStringList& paths);
    void cancel();
    QFileDialog* _dialog();
    bool isPackage(const QString& path) const;

protected:
    virtual void configure(QFileDialog* d);
    virtual QStringList acceptedPaths(const QStringList& selected) const;
    QStringList chosen_;

private:
    int _finish(int result);
    QString startDirectory() const;
    QString title_, message_, prompt_, directory_, name_;
    QStringList allowedTypes_;
    bool canCreateDirectories_ = true;
    Ref<View> accessory_;
    QPointer<QFileDialog> dialog_;
    std::function<void(int)> sheetHandler_;
    QStringList pending_;
    bool hasPending_ = false;
};

class OpenPanel : public SavePanel {
    FW_OBJECT(OpenPanel, SavePanel)
public:
    OpenPanel() = default;
    static Ref<OpenPanel> openPanel();

    bool canChooseFiles() const { return chooseFiles_; }
    void setCanChooseFiles(bool on) { chooseFiles_ = on; }
    bool canChooseDirectories() const { return chooseDirectories_; }
    void setCanChooseDirectories(bool on) { chooseDirectories_ = on; }
    bool allowsMultipleSelection() const { return multiple_; }
    void setAllowsMultipleSelection(bool on) { multiple_ = on; }
    QStringList URLs() const { return chosen_; }

protected:
    void configure(QFileDialog* d) override;
    QStringList acceptedPaths(const QStringList& selected) const override;

private:
    bool chooseFiles_ = true, chooseDirectories_ = false, multiple_ = false;
};

}  // namespace fw

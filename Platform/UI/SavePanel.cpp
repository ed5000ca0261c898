/*
 * Runs one Qt file dialog per panel, created on first use and kept for later runs. Both the modal
 * and the sheet route apply configure, copy the panel's settings into the dialog with prepare, and
 * end in _finish, which passes the selection through acceptedPaths into chosen_. OpenPanel changes
 * only the dialog's mode and the checks on the selection. A folder whose extension is among the
 * allowed types is handled as a file throughout.
 */
#include "Platform/UI/SavePanel.h"

#include "Platform/Core/Log.h"
#include "Platform/Core/RunLoop.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Window.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMessageBox>

namespace fw {

FW_DEFINE_CLASS(SavePanel, Object, fw::NotArchivable)
FW_DEFINE_CLASS(OpenPanel, SavePanel, fw::NotArchivable)

SavePanel::~SavePanel()
{
    // prepare makes the accessory's widget a child of the dialog, and Qt deletes children with
    // their parent; it is detached first so that the accessory view keeps its widget.
    if (accessory_ && accessory_->widget())
        accessory_->widget()->setParent(nullptr);
    delete dialog_.data();
}

Ref<SavePanel> SavePanel::savePanel()
{
    return make<SavePanel>();
}

Ref<OpenPanel> OpenPanel::openPanel()
{
    return make<OpenPanel>();
}

// Builds Qt's wildcard list: "dmv" and "png" give "*.dmv *.png". No types give an empty filter.
static QString filterFor(const QStringList& types)
{
    if (types.isEmpty())
        return QString();
    QStringList patterns;
    for (const QString& t : types)
        patterns << QStringLiteral("*.") + t;
    return patterns.join(QLatin1Char(' '));
}

// Only an existing folder qualifies, and only its last extension counts, in either case: a folder
// "a.b.DMV" matches "dmv". Without allowed types no folder is a package.
bool SavePanel::isPackage(const QString& path) const
{
    const QFileInfo fi(path);
    return fi.isDir() && !allowedTypes_.isEmpty() && allowedTypes_.contains(fi.suffix(), Qt::CaseInsensitive);
}

namespace {
// Qt's dialog, which enters every folder: a package is chosen as one file instead, by double
// click, by its button or by its typed name, and the dialog never shows what is inside it.
class PackageFileDialog : public QFileDialog {
public:
    explicit PackageFileDialog(const SavePanel* panel) : panel_(panel)
    {
        // Queued: the dialog finishes entering the folder first, then steps back out beside it.
        connect(this, &QFileDialog::directoryEntered, this, [this](const QString& dir) {
            if (!panel_->isPackage(dir))
                return;
            setDirectory(QFileInfo(dir).absolutePath());
        });
        // Runs from the event loop, once the direct handler above has moved the dialog to the
        // parent folder, so the package's bare name can be selected there. Opening ends at once;
        // saving only fills in the name and leaves the user to confirm.
        connect(this, &QFileDialog::directoryEntered, this, [this](const QString& dir) {
            if (!panel_->isPackage(dir))
                return;
            const QFileInfo package(dir);
            selectFile(package.fileName());
            if (acceptMode() == AcceptOpen)
                return done(Accepted);
            // The name field takes no folder's name by selection: it is given the package's.
            if (auto* name = findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                name->setText(package.fileName());
        }, Qt::QueuedConnection);
    }

    // Qt would enter a package as a folder, so done is called directly for one. That bypasses Qt's
    // own question about overwriting, hence the one asked here when saving; any answer but Yes
    // keeps the dialog open.
    void accept() override
    {
        const QStringList selected = selectedFiles();
        if (selected.isEmpty() || !panel_->isPackage(selected.front()))
            return QFileDialog::accept();
        if (acceptMode() == AcceptSave
            && QMessageBox::warning(this, windowTitle(),
                                    tr("%1 already exists.\nDo you want to replace it?").arg(QFileInfo(selected.front()).fileName()),
                                    QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
            return;
        done(Accepted);
    }

private:
    const SavePanel* panel_;
};
}  // namespace

QString SavePanel::startDirectory() const
{
    // Never inside a package: beside it.
    return isPackage(directory_) ? QFileInfo(directory_).absolutePath() : directory_;
}

// The QPointer turns null if Qt deletes the dialog along with the window it was a sheet of; the
// next call then makes a new one.
QFileDialog* SavePanel::_dialog()
{
    if (!dialog_) {
        dialog_ = new PackageFileDialog(this);
        // Qt's own dialog: the accessory view goes into its layout, and it runs in-process.
        dialog_->setOption(QFileDialog::DontUseNativeDialog, true);
    }
    return dialog_;
}

void SavePanel::configure(QFileDialog* d)
{
    d->setAcceptMode(QFileDialog::AcceptSave);
    d->setFileMode(QFileDialog::AnyFile);
    d->setOption(QFileDialog::ReadOnly, !canCreateDirectories_);
}

void OpenPanel::configure(QFileDialog* d)
{
    d->setAcceptMode(QFileDialog::AcceptOpen);
    if (canChooseDirectories() && !canChooseFiles())
        d->setFileMode(QFileDialog::Directory);
    else
        d->setFileMode(allowsMultipleSelection() ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
}

// Only the first path counts. With types "dmv" and "png", "plan" becomes "plan.dmv", "plan.PNG"
// stays, and "plan.txt" becomes "plan.txt.dmv".
QStringList SavePanel::acceptedPaths(const QStringList& selected) const
{
    if (selected.isEmpty())
        return {};
    QString path = selected.front();
    if (!allowedTypes_.isEmpty() && !allowedTypes_.contains(QFileInfo(path).suffix(), Qt::CaseInsensitive))
        path += QLatin1Char('.') + allowedTypes_.front();
    return {path};
}

// Drops each path the panel's settings exclude; extensions are checked for files and packages, not
// for plain folders. An empty result makes _finish report a cancel.
QStringList OpenPanel::acceptedPaths(const QStringList& selected) const
{
    QStringList out;
    for (const QString& p : selected) {
        const QFileInfo fi(p);
        const bool file = !fi.isDir() || isPackage(p);
        if (file ? !canChooseFiles() : !canChooseDirectories())
            continue;
        if (file && !allowedFileTypes().isEmpty() &&
            !allowedFileTypes().contains(fi.suffix(), Qt::CaseInsensitive))
            continue;
        out << fi.absoluteFilePath();
        // Stops at the first path that passed, not the first one selected: those skipped above
        // don't use up the single place.
        if (!allowsMultipleSelection())
            break;
    }
    return out;
}

static void prepare(QFileDialog* d, const QString& title, const QString& message, const QString& prompt,
                    const QString& dir, const QString& name, const QStringList& types, View* accessory)
{
    d->setWindowTitle(title.isEmpty() ? message : title);
    if (!prompt.isEmpty())
        d->setLabelText(QFileDialog::Accept, prompt);
    // An empty folder, name or prompt leaves the dialog as it is, so a reused dialog stays in its
    // last folder. The folder goes first because a bare name is looked up in the current one.
    if (!dir.isEmpty())
        d->setDirectory(dir);
    if (!name.isEmpty())
        d->selectFile(name);
    const QString filter = filterFor(types);
    d->setNameFilter(filter);
    if (accessory && accessory->widget())
        if (auto* grid = qobject_cast<QGridLayout*>(d->layout())) {
            // The present size becomes the minimum so that the layout can't squeeze the view; it
            // gets a new last row across all columns.
            accessory->widget()->setMinimumSize(accessory->widget()->size());
            grid->addWidget(accessory->widget(), grid->rowCount(), 0, 1, -1);
            accessory->widget()->show();
        }
}

// chosen_ is cleared first, so a cancelled run leaves no earlier choice behind. Paths given to
// ok() replace the dialog's selection for this run only.
int SavePanel::_finish(int result)
{
    chosen_.clear();
    if (result == ModalResponseOK && dialog_) {
        chosen_ = acceptedPaths(hasPending_ ? pending_ : dialog_->selectedFiles());
        if (chosen_.isEmpty())
            result = ModalResponseCancel;
    }
    hasPending_ = false;
    pending_.clear();
    if (dialog_)
        dialog_->hide();
    return result;
}

int SavePanel::runModal()
{
    // Events handled inside exec may drop the last other reference, and the destructor would
    // delete the running dialog.
    Ref<SavePanel> keep(this);
    QFileDialog* d = _dialog();
    configure(d);
    prepare(d, title_, message_, prompt_, startDirectory(), name_, allowedTypes_, accessory_.get());
    int result;
    {
        RunLoopModeScope modal(ModalPanelRunLoopMode);
        result = d->exec() == QDialog::Accepted ? ModalResponseOK : ModalResponseCancel;
    }
    result = _finish(result);
    Application::sharedApplication()->endOfEvent();
    return result;
}

void SavePanel::beginSheetModalForWindow(Window* window, std::function<void(int)> handler)
{
    // Without a window to attach to, the panel runs modally and the handler is called before this
    // method returns; a real sheet calls it later.
    if (!window || !window->widget()) {
        const int code = runModal();
        if (handler)
            handler(code);
        return;
    }
    Ref<SavePanel> keep(this);
    QFileDialog* d = _dialog();
    configure(d);
    prepare(d, title_, message_, prompt_, startDirectory(), name_, allowedTypes_, accessory_.get());
    // The Dialog flag keeps it a window of its own; as a plain child it would be embedded in the
    // parent.
    d->setParent(window->widget(), Qt::Dialog);
    d->setWindowModality(Qt::WindowModal);
    sheetHandler_ = std::move(handler);
    RunLoop::main().pushMode(ModalPanelRunLoopMode);
    // The captured reference keeps the panel alive while the sheet is open, and the single-shot
    // connection releases it afterwards. popMode matches the pushMode above.
    QObject::connect(d, &QDialog::finished, d, [this, keep](int r) {
        RunLoop::main().popMode();
        const int code = _finish(r == QDialog::Accepted ? ModalResponseOK : ModalResponseCancel);
        // The member is emptied before the call, so the handler can begin a new sheet on this
        // panel without losing that sheet's handler.
        auto handler = std::move(sheetHandler_);
        sheetHandler_ = nullptr;
        if (handler)
            handler(code);
    }, Qt::SingleShotConnection);
    d->open();
}

void SavePanel::ok(const QStringList& paths)
{
    // The given paths stand for the dialog's selection; they are checked as a selection is.
    pending_ = paths;
    hasPending_ = true;
    // done is protected in QFileDialog but public in QDialog; being virtual, it still runs the
    // file dialog's version.
    static_cast<QDialog*>(_dialog())->done(QDialog::Accepted);
}

void SavePanel::cancel()
{
    if (dialog_)
        dialog_->reject();
}

}  // namespace fw

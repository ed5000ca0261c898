/*
 * Previews image files while they are dragged over the plan and passes the usable ones to the
 * document on a drop. Entering decodes the files into _entries, updates move those entries with
 * the pointer, and drawRect paints them. Leaving and dropping both end in fvdDraggingExited, which
 * removes the previews. The drop does not use the entries: it checks the files again and hands
 * over their paths. All decoding goes through loadCappedImage, which bounds the memory an image
 * may take.
 */
#include "Classes/FloorPlan/BgDragAndDropManager.h"

#include "Classes/FloorPlan/FloorView.h"
#include "Classes/FloorPlan/FloorViewDocument.h"
#include "Classes/FloorPlan/PlanBackground.h"
#include "Classes/Transactions/AccessorFloor.h"

#include "Platform/Core/Log.h"
#include "Platform/Core/Seam.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/UI/DragAndDrop.h"
#include "Platform/UI/Pasteboard.h"

#include <QtCore/QFileInfo>
#include <QtGui/QImage>
#include <QtGui/QImageReader>

#include <algorithm>
#include <cmath>

FW_DEFINE_CLASS(BgDragAndDropManager, PendingManager, fw::NotArchivable)

namespace {
// What a capped decode may allocate, in megabytes.
constexpr int kBgDecodeLimitMB = 512;
}  // namespace

// Gives an empty list when there is no info, no pasteboard or no file names on it, so callers need
// no test of their own. Empty names are dropped.
QStringList BgDragAndDropManager::draggedFileNames(fw::DraggingInfo* info)
{
    fw::Pasteboard* pb = info ? info->draggingPasteboard() : nullptr;
    QStringList names;
    if (!pb || !pb->types().contains(fw::FilenamesPboardType))
        return names;
    if (fw::Array* list = pb->propertyListForType(fw::FilenamesPboardType).toArray())
        for (const fw::Value& v : *list)
            if (!v.toString().isEmpty())
                names.append(v.toString());
    return names;
}

bool BgDragAndDropManager::acceptsDraggingInfo(fw::DraggingInfo* info)
{
    static const char* const function = "+[BgDragAndDropManager acceptsDraggingInfo:]";
    if (!info) {
        fw::logf("%s - %@ == NULL", function, QStringLiteral("pDraggingInfo"));
        return false;
    }
    fw::Pasteboard* pb = info->draggingPasteboard();
    if (!pb) {
        fw::logf("%s - %@ == NULL", function, QStringLiteral("pasteboard"));
        return false;
    }
    return !draggedFileNames(info).isEmpty() && pb->canReadImage();
}

// Returns null on failure, but fills problem only when the image is too large to decode and cannot
// be scaled while reading. Other failures leave it untouched, which is how the drop tells a
// message for the user from a mere log entry.
fw::Ref<fw::Image> BgDragAndDropManager::loadCappedImage(const QString& path, QString* problem)
{
    // Regular files only: no folders, devices or pipes, followed links included.
    const QFileInfo file(path);
    if (!file.exists() || !file.isFile() || !file.isReadable())
        return nullptr;
    QImageReader reader(file.absoluteFilePath());
    // Qt holds this limit for the whole process, so it also applies to image readers elsewhere in
    // the program.
    reader.setAllocationLimit(kBgDecodeLimitMB);
    const QSize size = reader.size();
    // The product is taken in 64 bits because two valid sides can overflow an int: 60000 × 60000
    // is 3.6 billion. A format that does not tell its size before decoding is refused here as
    // well.
    if (!size.isValid() || size.width() <= 0 || size.height() <= 0 || qint64(size.width()) * size.height() > MaxImagePixels)
        return nullptr;
    // The bytes the decoding takes, not the pixels alone: a 16-bit image costs twice an 8-bit one.
    const int format = int(reader.imageFormat());
    const qint64 bytes = fw::Image::decodedByteCount(size.width(), size.height(), format);
    if (bytes > MaxDecodedBytes) {
        // Only a JPEG is decoded at a scale; the other readers decode whole and scale afterwards.
        const QByteArray kind = reader.format();
        if (kind != "jpeg" && kind != "jpg") {
            // The need is rounded up and the limit down to whole megabytes, so the message never
            // shows two equal figures: one byte over 200 MB reads as 201.
            if (problem)
                *problem = QStringLiteral("“%1” is %2 × %3 pixels, which would take %4 MB to decode; a plan image may "
                                          "take up to %5 MB. Save it at a smaller size and try again.")
                               .arg(file.fileName())
                               .arg(size.width())
                               .arg(size.height())
                               .arg((bytes + (1 << 20) - 1) >> 20)
                               .arg(MaxDecodedBytes >> 20);
            return nullptr;
        }
        // Decoded smaller by its reader, to what the budget holds.
        const double scale = std::sqrt(double(MaxDecodedBytes) / double(bytes));
        // Bytes grow with the area, hence the square root. An image needing four times the budget
        // gets a scale of 0.5, so 8000 × 6000 is read as 4000 × 3000, a quarter of the bytes. The
        // minimum of 1 keeps a very narrow image from shrinking to a side of 0.
        reader.setScaledSize(QSize(std::max(1, int(size.width() * scale)), std::max(1, int(size.height() * scale))));
    }
    const QImage image = reader.read();
    if (image.isNull() || image.width() <= 0 || image.height() <= 0)
        return nullptr;
    return fw::Image::imageWithQImage(image);
}

// Decodes the whole image and throws it away, so the answer costs as much as loading.
bool BgDragAndDropManager::loadImageWillSucceed(const QString& path) { return bool(loadCappedImage(path)); }

QString BgDragAndDropManager::tooLargeMessageText(qsizetype count)
{
    return count == 1 ? QStringLiteral("The image is too large to place in the plan.")
                      : QStringLiteral("Some images are too large to place in the plan.");
}

// _lastAlert holds the alert until its sheet ends. Without a window no sheet is started and the
// alert is merely kept there.
void BgDragAndDropManager::_tellImagesTooLarge(const QStringList& problems)
{
    auto alert = fw::Alert::alert();
    alert->setMessageText(tooLargeMessageText(problems.size()));
    alert->setInformativeText(problems.join(QStringLiteral("\n")));
    alert->addButtonWithTitle(QStringLiteral("OK"));
    _lastAlert = alert;
    if (fw::Window* w = _floorView ? _floorView->window() : nullptr)
        alert->beginSheetModalForWindow(w, [this](int) { _lastAlert = nullptr; });
}

void BgDragAndDropManager::loadImageDidFail(const QString& path)
{
    fw::logf("%s - %@ : %@", "+[BgDragAndDropManager loadImageDidFail:]", QStringLiteral("invalid image file"), path);
}

bool BgDragAndDropManager::fvdAcceptsDraggingInfo(fw::DraggingInfo* info)
{
    // Stricter than acceptsDraggingInfo: nothing is accepted while the main window shows a sheet.
    return acceptsDraggingInfo(info) && !(_document && _document->mainWindowShowsSheet());
}

unsigned BgDragAndDropManager::fvdDraggingEntered(fw::DraggingInfo* info, AccessorFloor&)
{
    if (acceptsDraggingInfo(info)) {
        // Starts from an empty list, so entering again does not double the previews.
        _entries.clear();
        const fw::Point at = _floorView ? _floorView->localCor(info->draggingLocation()) : fw::Point();
        // A file that fails to load simply gets no preview. The user is told nothing yet; that
        // waits for the drop. All previews share the pointer's position as their origin.
        for (const QString& path : draggedFileNames(info))
            if (fw::Ref<fw::Image> image = loadCappedImage(path)) {
                image->setFlipped(true);
                _entries.push_back(BgDragAndDropEntry{image, image->size(), at});
            }
    }
    return fw::DragOperationCopy;
}

unsigned BgDragAndDropManager::fvdDraggingUpdated(fw::DraggingInfo* info, AccessorFloor&)
{
    const fw::Point at = _floorView && info ? _floorView->localCor(info->draggingLocation()) : fw::Point();
    for (BgDragAndDropEntry& e : _entries) {
        const fw::Rect before(e.origin, e.size);
        e.origin = at;
        // Both the old and the new place need redrawing, or the old picture would stay behind. A
        // 100 × 80 image moved from (0, 0) to (50, 0) invalidates 150 × 80.
        if (_floorView)
            _floorView->invalidateModelBounds(fw::unionRect(before, fw::Rect(e.origin, e.size)));
    }
    return fw::DragOperationCopy;
}

void BgDragAndDropManager::fvdDraggingExited(fw::DraggingInfo*, AccessorFloor&)
{
    // Has to run before the list is cleared, because the areas to redraw are known only from the
    // entries.
    for (const BgDragAndDropEntry& e : _entries)
        if (_floorView)
            _floorView->invalidateModelBounds(fw::Rect(e.origin, e.size));
    _entries.clear();
}

void BgDragAndDropManager::drawRect(fw::Rect rect, AccessorDoc&)
{
    IPlanBackground& background = fw::Seam<IPlanBackground>::get();
    for (const BgDragAndDropEntry& e : _entries)
        if (e.image)
            background.previewDraggedImage(*e.image, rect, e.origin, e.size);
}

// Succeeds if at least one file was usable. Of three files, one good, one too large and one
// unreadable, the good path goes to the background editor, the large one appears in the alert, the
// third is logged, and the result is true.
bool BgDragAndDropManager::fvdPerformDragOperation(fw::DraggingInfo* info, AccessorFloor& a)
{
    QStringList taken;
    if (acceptsDraggingInfo(info)) {
        QStringList tooLarge;
        for (const QString& path : draggedFileNames(info)) {
            QString problem;
            // Loaded only as a test; the image is dropped at once, since the document receives
            // paths.
            if (loadCappedImage(path, &problem))
                taken.append(path);
            else if (!problem.isEmpty())
                tooLarge.append(problem);
            else
                loadImageDidFail(path);
        }
        // One alert covers all the oversized files, and the usable ones are still placed.
        if (!tooLarge.isEmpty())
            _tellImagesTooLarge(tooLarge);
        if (!taken.isEmpty() && _document) {
            const fw::Point at = _floorView ? _floorView->localCor(info->draggingLocation()) : fw::Point();
            _document->showBackgroundEditorPanel(taken, at, a);
        }
    }
    // Also runs when nothing was taken, so no preview outlives the drag.
    fvdDraggingExited(info, a);
    return !taken.isEmpty();
}

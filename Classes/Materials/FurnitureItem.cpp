/*
 * Shows a library model as a gallery cell that can be dragged, and deletes or restores imported
 * models. The cell asks the gallery queue for its thumbnail and draws only the name until
 * receiveResult brings the picture. Hovering over an imported model puts up a delete button, whose
 * click goes to the delete controller. That one refuses while the plan uses the model; otherwise
 * it asks, records an undo step, takes the model out of the factory and marks its path for
 * removal. Restoring reverses this and relies on the model's folder still being on disk.
 */
#include "Classes/Materials/FurnitureItem.h"

#include "Classes/Materials/LibData.h"
#include "Classes/Materials/LibraryController.h"
#include "Classes/Materials/LibraryThumbnailCache.h"
#include "Classes/Materials/MaterialCache.h"
#include "Classes/Materials/MaterialDocument.h"
#include "Classes/Materials/MaterialPaths.h"
#include "Classes/Materials/RemoveBlacklist.h"
#include "Classes/Materials/SideViewRenderer.h"
#include "Classes/Materials/TooltipCache.h"

#include "Classes/Base/CursorRectUtils.h"
#include "Classes/Base/TextClipUtils.h"
#include "Classes/Building/Building.h"
#include "Classes/Building/Floor.h"
#include "Classes/Model/LibraryPasteboard.h"
#include "Classes/Model/XMLSelectable.h"
#include "Classes/Transactions/AccessorDoc.h"
#include "Classes/Model/IModelDocument.h"
#include "Classes/Transactions/UndoFacade.h"

#include "Platform/Core/Array.h"
#include "Platform/Core/Bundle.h"
#include "Platform/Core/Log.h"
#include "Platform/UI/Alert.h"
#include "Platform/UI/Event.h"
#include "Platform/UI/Pasteboard.h"
#include "Platform/UI/ScrollView.h"
#include "Platform/UI/Window.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>

#include <cfloat>
#include <cmath>

FW_DEFINE_CLASS(FurnitureItem, GalleryItem, fw::NotArchivable)
FW_DEFINE_CLASS(FurnitureItemDeleteButton, fw::View, fw::NotArchivable)

float FurnitureItem::s_dragZoomFactor = 0.5f;

namespace {
QString furnitureLocalized(const char* key)
{
    return fw::Bundle::mainBundle().localizedString(QString::fromLatin1(key));
}
}  // namespace

// ---------------------------------------------------------------------------
// FurnitureItem

FurnitureItem::~FurnitureItem()
{
    // A cell that goes without closing (a reload dropped it) withdraws what it still waits for.
    GalleryQueue::shared().targetWillBeDeleted(this);
}

void FurnitureItem::initWithCustomData(LibData* libData, IMaterialDocument* document)
{
    // Comes first because libData() reads the model back from the base's custom data, and
    // reloadThumbnail below depends on it.
    GalleryItem::initWithCustomData(libData);
    if (!document)
        fw::logf("%s - %@ == NULL", "-[FurnitureItem initWithCustomData:document:]", QStringLiteral("pDocument"));
    _document = document;
    _name = libData ? libData->localizedName() : QString();
    // -1 stands for no tooltip; viewDidMoveToWindow removes an old one only when the tag differs
    // from it.
    _toolTipTag = -1;
    reloadThumbnail();
}

// Null when the cell has no custom data or the data is of another class, which is why the callers
// test the result or pass it on as possibly null.
LibData* FurnitureItem::libData() const { return dynamic_cast<LibData*>(customData()); }

void FurnitureItem::reloadThumbnail()
{
    GalleryQueue::shared().startRequestForTarget<GalleryQueueRequest_Lib>(this, libData());
}

// Replaces the previous picture. A null image is accepted and leaves the cell with its name alone.
void FurnitureItem::receiveResult(fw::Image* image)
{
    _thumbnail = fw::Ref<fw::Image>(image);
    setNeedsDisplay(true);
}

void FurnitureItem::viewDidMoveToWindow()
{
    // Also called when the cell leaves its window; there is nothing to set up then.
    if (!window())
        return;
    LibData* model = libData();
    if (!model) {
        fw::logf("%s - %@ == NULL", "-[FurnitureItem viewDidMoveToWindow]", QStringLiteral("libdata"));
        return;
    }
    // The factory must still answer this very object for the path. A cell whose model has been
    // removed or replaced by another object gets neither tooltip nor cursor handling.
    LibDataFactory* factory = _document ? _document->libDataFactory() : nullptr;
    if (!factory || factory->libDataForIncompletePath(model->incompletePath()) != model)
        return;
    // The cell can enter a window more than once; without this each entry would add another
    // tooltip over the same bounds.
    if (_toolTipTag != -1)
        removeToolTip(_toolTipTag);
    // The tooltip block belongs to the cell itself, so a strong reference in it would keep the
    // cell alive for good. If the cell is gone when the text is wanted, the text is null.
    fw::WeakRef<FurnitureItem> self(this);
    _toolTipTag = addToolTipRect(
        bounds(),
        [self](fw::View*, qint64, const fw::Point&, const fw::Value&) {
            fw::Ref<FurnitureItem> cell = self.lock();
            return cell ? cell->toolTipText() : QString();
        },
        fw::Value());
    // Only imported models need this. The helper is made once and kept, but is told of each later
    // move to a window.
    if (model->representsImportedModel()) {
        if (!_cursorRectUtils) {
            _cursorRectUtils = fw::make<CursorRectUtils>();
            _cursorRectUtils->initWithView(this);
        }
        _cursorRectUtils->viewDidMoveToWindow();
    }
}

QString FurnitureItem::toolTipText() const
{
    LibData* model = libData();
    return model ? TooltipCache::shared().tooltipForIncompletePath(model->incompletePath(), _document) : QString();
}

void FurnitureItem::drawRect(const fw::Rect&)
{
    fw::Rect icon, nameRect;
    _getIconBounds(&icon, &nameRect, _name);
    if (_thumbnail)
        _thumbnail->drawInRect(icon, fw::Rect(), fw::CompositingOperation::SourceOver, 1.0);
    // The name is shortened with the same attributes it is drawn with, so the measured width and
    // the drawn width agree.
    const QString shown = TextClipUtils::textInClipBoundsWidth(float(nameRect.size.width), _name, GalleryTextAttributes());
    fw::StringDrawing::drawAtPoint(shown, nameRect.origin, GalleryTextAttributes());
}

QString FurnitureItem::doGetPboardType() { return LibraryPasteboard::type(); }

fw::Object* FurnitureItem::draggedLibData() { return libData(); }

void FurnitureItem::doWritePasteboard(fw::Pasteboard* pb)
{
    // Only the incomplete path goes on the pasteboard, so the receiving side gets text to look the
    // model up by, not the object.
    if (LibData* model = libData())
        LibraryPasteboard::write(pb, model->incompletePath());
}

fw::Ref<fw::Image> FurnitureItem::doMakeImageForDragging(fw::Event*)
{
    LibData* model = libData();
    fw::Window* w = window();
    const double scale = w ? w->backingScaleFactor() : 1;
    IModelDocument* plan = _document ? _document->modelDocument() : nullptr;
    // The dragged picture follows the plan's zoom, so that it matches the size of things in the
    // plan: a zoom of 1.25 is used as it is. Without a plan, or with a zoom of 0 or less,
    // s_dragZoomFactor (0.5 unless changed) takes its place.
    const float zoom = plan ? plan->zoomFactor() : s_dragZoomFactor;
    return SketchLoader::loadSketch(SketchRequest::forLibData(model, zoom > 0 ? zoom : s_dragZoomFactor,
                                                              float(scale > 0 ? scale : 1), 1, 1, true));
}

QString FurnitureItem::fileLocation() const
{
    LibData* model = libData();
    return model ? model->makeCompletePath() : QString();
}

void FurnitureItem::mouseDown(fw::Event* e)
{
    // Fetched once, so that the begin and the end of the delay reach the same cache. The two must
    // stay paired: a return added between them would leave texture releases held back.
    MaterialCache* textures = _document ? _document->materialCache() : nullptr;
    if (textures)
        textures->beginDelayRelease();
    // Done before the base handles the press, so that delete buttons are dealt with before any
    // drag it may start.
    if (auto* library = dynamic_cast<LibraryGallery*>(gallery()))
        library->flushFurnitureItemDeleteButtons();
    GalleryItem::mouseDown(e);
    if (textures)
        textures->endDelayRelease();
}

void FurnitureItem::mouseEntered(fw::Event*) { showDeleteButton(); }
void FurnitureItem::mouseExited(fw::Event*) { hideDeleteButton(); }

void FurnitureItem::showDeleteButton()
{
    LibData* model = libData();
    // A second enter without an exit keeps the button that is already there. Models that were not
    // imported never get one.
    if (_deleteButton || !model || !model->representsImportedModel())
        return;
    const fw::Size s = FurnitureItemDeleteButton::buttonSize();
    const fw::Rect b = bounds();
    _deleteButton = fw::make<FurnitureItemDeleteButton>();
    // Sits 5 in from the far edge in both directions: in a cell of 100 by 120, a 20 by 20 button
    // has its origin at 75, 95.
    _deleteButton->initWithFrame_libData(fw::Rect(b.size.width - s.width - 5, b.size.height - s.height - 5, s.width, s.height),
                                         model, _document);
    addSubview(_deleteButton);
}

void FurnitureItem::hideDeleteButton()
{
    if (!_deleteButton)
        return;
    _deleteButton->removeFromSuperview();
    _deleteButton = nullptr;
}

// Tooltips go before the base closes the cell, as their text is looked up through the closing
// document. The tag is reset because removeAllToolTips has made it stale.
void FurnitureItem::documentWillClose()
{
    hideDeleteButton();
    removeAllToolTips();
    _toolTipTag = -1;
    GalleryItem::documentWillClose();
}

// ---------------------------------------------------------------------------
// The delete button

void FurnitureItemDeleteButton::initWithFrame_libData(const fw::Rect& frame, LibData* libData, IMaterialDocument* document)
{
    fw::View::initWithFrame(frame);
    // The button holds its own reference, so the model stays alive for as long as the button can
    // be clicked.
    _libData = fw::Ref<LibData>(libData);
    _document = document;
}

void FurnitureItemDeleteButton::drawRect(const fw::Rect&)
{
    fw::Ref<fw::Image> image =
        fw::Image::imageNamed(_pressed ? QStringLiteral("FurnitureItemDeleteButton_Down") : QStringLiteral("FurnitureItemDeleteButton"));
    if (image) {
        image->drawInRect(bounds(), fw::Rect(), fw::CompositingOperation::SourceOver, 1.0);
        return;
    }
    // Without the picture: a round red button with a white cross.
    const fw::Rect b = bounds();
    fw::Color::deviceRGB(_pressed ? 0.6 : 0.85, 0.1, 0.1).set();
    fw::BezierPath::bezierPathWithOvalInRect(fw::insetRect(b, 2, 2))->fill();
    fw::Color::whiteColor().set();
    fw::BezierPath::strokeLineFromPoint(fw::Point(b.size.width * 0.33, b.size.height * 0.33),
                                        fw::Point(b.size.width * 0.67, b.size.height * 0.67));
    fw::BezierPath::strokeLineFromPoint(fw::Point(b.size.width * 0.33, b.size.height * 0.67),
                                        fw::Point(b.size.width * 0.67, b.size.height * 0.33));
}

void FurnitureItemDeleteButton::mouseDown(fw::Event*)
{
    _pressed = true;
    setNeedsDisplay(true);
}

void FurnitureItemDeleteButton::mouseDragged(fw::Event* e)
{
    // Dragging off the button shows it released and dragging back shows it pressed again. The null
    // view means that the point is converted from window coordinates.
    _pressed = e && fw::pointInRect(convertPointFromView(e->locationInWindow(), nullptr), bounds());
    setNeedsDisplay(true);
}

void FurnitureItemDeleteButton::mouseUp(fw::Event* e)
{
    // Tested afresh instead of trusting _pressed: only a release over the button asks, so moving
    // away before letting go cancels the click.
    const bool inside = e && fw::pointInRect(convertPointFromView(e->locationInWindow(), nullptr), bounds());
    if (inside)
        FurnitureItemDeleteController::askToDelete(_libData.get(), _document, window());
    _pressed = false;
    setNeedsDisplay(true);
}

// ---------------------------------------------------------------------------
// Deleting imported models

bool FurnitureItemDeleteController::canDeleteLibData(LibData* libData, IMaterialDocument* document)
{
    const QString path = libData ? libData->incompletePath() : QString();
    if (path.isEmpty()) {
        fw::logf("%s - %@ == NULL", "+[FurnitureItemDeleteController canDeleteLibData:accessor:]",
                 QStringLiteral("incompletePath"));
        return false;
    }
    IModelDocument* plan = document ? document->modelDocument() : nullptr;
    Building* building = plan ? plan->building() : nullptr;
    // With no plan, building or floors nothing can be using the model, so it may go.
    if (!building || !building->floors())
        return true;
    AccessorDoc accessor(plan, 2, true);
    for (qint64 i = 0; i < building->floors()->count(); ++i) {
        // Scans the furniture of each floor and stops at the first match. Use is judged by equal
        // incomplete paths, not by object identity, since placed furniture has its own objects.
        // Floors without a furniture array are passed over.
        auto* floor = building->floors()->objectAtIndex(i).as<Floor>();
        fw::Array* furniture = floor ? floor->getFurnitures(accessor) : nullptr;
        for (qint64 j = 0; furniture && j < furniture->count(); ++j)
            if (auto* item = furniture->objectAtIndex(j).as<XMLSelectable>(); item && item->incompletePath() == path)
                return false;
    }
    return true;
}

void FurnitureItemDeleteController::askToDelete(LibData* libData, IMaterialDocument* document, fw::Window* window)
{
    if (!libData)
        return;
    auto alert = fw::make<fw::Alert>();
    alert->setInformativeText(libData->localizedName());
    // The sheet is answered after this function has returned, so the block keeps its own reference
    // to the model.
    fw::Ref<LibData> model(libData);
    // Decided before the alert is built: a model in use gets a notice with a single button and no
    // way to delete it.
    if (canDeleteLibData(libData, document)) {
        alert->setMessageText(furnitureLocalized("STR_FDELETE_ASK"));
        alert->addButtonWithTitle(furnitureLocalized("STR_FDELETE_CANCEL"));
        alert->addButtonWithTitle(furnitureLocalized("STR_FDELETE_DELETE"));
        // The first button answers 1000, the second 1001: the second is the delete.
        auto done = [model, document](int code) { sheetDidEnd(code == 1001 ? 0 : 1, model.get(), document); };
        if (window)
            alert->beginSheetModalForWindow(window, done);
        else
            done(alert->runModal());
        return;
    }
    alert->setMessageText(furnitureLocalized("STR_LIB_DATA_IN_USE"));
    alert->addButtonWithTitle(furnitureLocalized("STR_OK"));
    if (window)
        alert->beginSheetModalForWindow(window, [](int) {});
    else
        alert->runModal();
}

// Here 0 means delete and anything else means leave it. The alert's 1001 arrives as 0, its 1000 as
// 1.
void FurnitureItemDeleteController::sheetDidEnd(int returnCode, LibData* libData, IMaterialDocument* document)
{
    if (returnCode != 0 || !libData || !document)
        return;
    IModelDocument* plan = document->modelDocument();
    if (plan) {
        // The undo step takes path, name and configuration IDs while the model is still
        // registered. The accessor ends with this block, before the deletion itself starts.
        // Without a plan the deletion goes ahead with no undo step.
        AccessorDoc accessor(plan, 26, true);
        if (auto* undo = dynamic_cast<UndoFacade*>(plan->undoFacade()))
            undo->prepareUndoDeleteImport3DS(libData->incompletePath(), libData->localizedName(), libData->allConfigIDs(),
                                             accessor);
    }
    deleteImport3DSWithLibData(libData, document);
}

// The entry for callers that have only a path. The factory must still know the model; a path it
// does not know is logged and changes nothing.
bool FurnitureItemDeleteController::deleteImport3DSWithIncompletePath(const QString& incompletePath,
                                                                       IMaterialDocument* document)
{
    LibDataFactory* factory = document ? document->libDataFactory() : nullptr;
    LibData* libData = factory ? factory->libDataForIncompletePath(incompletePath) : nullptr;
    if (!libData) {
        fw::logf("%s - %@ == NULL", "+[FurnitureItemDeleteController deleteImport3DSWithIncompletePath:document:]",
                 QStringLiteral("libData"));
        return false;
    }
    return deleteImport3DSWithLibData(libData, document);
}

// All checks come before the first change, so a false result means nothing was altered. Neither
// the use in the plan nor undo is looked at here: those belong to the callers. The document must
// not be null, which both callers in this code have made sure of.
bool FurnitureItemDeleteController::deleteImport3DSWithLibData(LibData* libData, IMaterialDocument* document)
{
    static const char* const fn = "+[FurnitureItemDeleteController deleteImport3DSWithLibData:document:]";
    const QString complete = libData ? libData->makeCompletePath() : QString();
    if (complete.isEmpty()) {
        fw::logf("%s - %@ == NULL", fn, QStringLiteral("_completedPath"));
        return false;
    }
    if (!libData->representsImportedModel()) {
        fw::logf("%s - %@ : %@", fn, QStringLiteral("not an imported model"), libData->incompletePath());
        return false;
    }
    LibraryController* controller = LibraryController::forDocument(document);
    // The folder that holds the model's file: for /models/chair/chair.xml it is /models/chair.
    const QString folder = QFileInfo(complete).absolutePath();
    if (!QFileInfo(folder).isDir()) {
        fw::logf("%s - %@ : %@", fn, QStringLiteral("file not found!"), folder);
        return false;
    }
    // Taking the path out of the factory may drop the last other reference, yet the model is still
    // asked for its path further down.
    fw::Ref<LibData> keep(libData);
    if (LibraryThumbnailCache* cache = document->libraryThumbnailCache())
        cache->invalidateForLibData(libData);
    document->libDataFactory()->removeImportPathInLibData(libData);
    // The files stay until the document closes, so that the deletion can be undone; only the
    // model's own folder of the package goes then.
    if (DocumentMaterials* materials = document->documentMaterials())
        materials->removeBlacklist()->rememberImportModelIncompletePathToRemove(libData->incompletePath());
    // Last, so that the gallery is rebuilt from a factory that no longer lists the model. Without
    // a controller the deletion still counts as done.
    if (controller)
        controller->reloadCurrentGallery();
    return true;
}

bool FurnitureItemDeleteController::restoreImport3DSWithIncompletePath(const QString& incompletePath,
                                                                        IMaterialDocument* document)
{
    static const char* const fn = "+[FurnitureItemDeleteController restoreImport3DSWithIncompletePath:document:]";
    LibDataFactory* factory = document ? document->libDataFactory() : nullptr;
    // Built from the path alone, because a deleted model has no LibData in the factory to ask.
    const QString complete = document ? MaterialPaths::completePath(document, incompletePath) : QString();
    const QString folder = QFileInfo(complete).absolutePath();
    // The folder must still exist, since nothing here brings files back. When this fails, factory
    // and blacklist stay as they were.
    if (!factory || complete.isEmpty() || !QFileInfo(folder).isDir()) {
        fw::logf("%s - %@ : %@", fn, QStringLiteral("file not found!"), folder);
        return false;
    }
    factory->addImportWithIncompletePath(incompletePath);
    // Must go with the restore: a path left on the list would have the model's folder removed when
    // the document closes, although the model is in the library again.
    if (DocumentMaterials* materials = document->documentMaterials())
        materials->removeBlacklist()->unrememberImportModelIncompletePathToRemove(incompletePath);
    if (LibraryController* controller = LibraryController::forDocument(document))
        controller->reloadCurrentGallery();
    return true;
}

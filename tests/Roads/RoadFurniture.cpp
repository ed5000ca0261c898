/*
 * Drives the furniture side of the road tests: pieces are placed and selected with the pointer,
 * while the results are read straight from the document's model. The reading helpers do their work
 * inside `d.onMain` and hand back plain values, so a test can poll them from `waitUntil`.
 * `roadFurnishAndSelect` chains the others: it draws a room, picks a library category, drags a
 * piece in, waits for it in the model and clicks it. After that `roadInspectorField` can find the
 * field a test wants to work with.
 */
#include "RoadFurniture.h"
#include "RoadPlan.h"

#include "Classes/Application/MyDocument.h"
#include "Classes/Building/Building.h"
#include "Classes/Building/Floor.h"
#include "Classes/Inspector/InspectorController.h"
#include "Classes/Materials/FurnitureItem.h"
#include "Classes/Materials/LibData.h"
#include "Classes/Materials/LibraryController.h"
#include "Classes/Model/DoorWindow.h"
#include "Classes/Model/Furniture.h"
#include "Classes/Transactions/AccessorDoc.h"

#include "Platform/UI/View.h"

#include <QtWidgets/QWidget>

QString roadPiecePath()
{
    return QStringLiteral("Models:Bedroom/Bed_Single.xml");
}

QRect roadLibraryCell(RoadDriver& d, MyDocument* doc, const QString& path)
{
    fw::View* cell = d.onMain([&]() -> fw::View* {
        LibraryController* library = doc->libraryController();
        if (!library || !library->gallery())
            return nullptr;
        for (const auto& item : library->gallery()->items())
            if (auto* f = dynamic_cast<FurnitureItem*>(item.get()); f && f->libData() && f->libData()->incompletePath() == path)
                // Only a cell the library shows whole can be grabbed.
                if (QWidget* w = f->widget(); w && w->isVisible() && w->visibleRegion().boundingRect() == w->rect())
                    return f;
        return nullptr;
    });
    // An empty rectangle means no cell with this path is wholly visible at the moment, which
    // callers can poll on.
    return cell ? d.screenRect(cell) : QRect();
}

void roadDragFromLibrary(RoadDriver& d, MyDocument* doc, const QString& path, fw::Point to)
{
    QRect cell;
    // The wait's condition also stores the rectangle it finds, so its result is ignored and `cell`
    // is tested instead. If the cell never shows, nothing is dragged and the caller learns of it
    // only from the unchanged floor.
    d.waitUntil([&] { return !(cell = roadLibraryCell(d, doc, path)).isEmpty(); });
    if (cell.isEmpty())
        return;
    d.drag(cell.center(), d.planPointToScreen(doc, to), 16);
}

std::vector<RoadPiece> roadFurniture(RoadDriver& d, MyDocument* doc)
{
    return d.onMain([&] {
        std::vector<RoadPiece> pieces;
        AccessorDoc a(doc, AccessorReason::AdHocRead, false);
        fw::Array* all = doc->building()->selectedFloor()->getFurnitures(a);
        // A null array ends the loop at once, so a floor without one gives an empty list.
        for (qint64 i = 0; all && i < all->count(); ++i)
            if (auto* f = all->objectAtIndex(i).as<Furniture>())
                pieces.push_back({f->centerPoint(), f->rotationOrAngle(), f->size(), f->incompletePath()});
        return pieces;
    });
}

int roadDoorCount(RoadDriver& d, MyDocument* doc)
{
    return d.onMain([&] {
        int n = 0;
        AccessorDoc a(doc, AccessorReason::AdHocRead, false);
        fw::Array* gaps = doc->building()->selectedFloor()->getGaps(a);
        for (qint64 i = 0; gaps && i < gaps->count(); ++i)
            n += gaps->objectAtIndex(i).as<Door>() != nullptr;
        return n;
    });
}

std::vector<fw::Point> roadRotateHandles(RoadDriver& d, MyDocument* doc)
{
    return d.onMain([&] {
        std::vector<fw::Point> points;
        AccessorDoc a(doc, AccessorReason::AdHocRead, false);
        for (qint64 i = 0; a.newSelection && i < a.newSelection->count(); ++i)
            if (auto* f = a.newSelection->objectAtIndex(i).as<Furniture>())
                for (const fw::Point& h : f->rotateHandlePositions(doc->zoomFactor()))
                    points.emplace_back(f->origin().x + h.x, f->origin().y + h.y);
        return points;
    });
}

bool roadFurnishAndSelect(RoadDriver& d, MyDocument* doc, const QString& category, const QString& path)
{
    const fw::Point o = roadPlanOrigin(d, doc);
    roadDrawRoom(d, doc, o, 500, 400);
    // `QPointer` turns null if the widget is destroyed before the popup is used, and the check
    // below then fails cleanly.
    const QPointer<QWidget> categories = d.onMain([&]() -> QPointer<QWidget> {
        LibraryController* library = doc->libraryController();
        return library && library->popupButton() ? library->popupButton()->controlWidget() : nullptr;
    });
    if (!categories || !d.choosePopUpItem(categories, category))
        return false;
    // Half of 500 and half of 400, measured from the same origin as the room.
    roadDragFromLibrary(d, doc, path, fw::Point(o.x + 250, o.y + 200));
    // Exactly one piece is expected, so a floor that already holds furniture makes this return
    // false.
    if (!d.waitUntil([&] { return roadFurniture(d, doc).size() == 1; }))
        return false;
    const QPoint pieceAt = d.planPointToScreen(doc, roadFurniture(d, doc).at(0).centre);
    d.clickAt(roadToolButton(d, doc, QStringLiteral("DragTool")).center());
    d.moveTo(pieceAt + QPoint(3, 3));
    d.clickAt(pieceAt);
    // Success means the inspector lists at least one field; the selection itself is not examined.
    return d.waitUntil([&] {
        InspectorFieldsView* list = doc->inspectorController() ? doc->inspectorController()->inspectorView() : nullptr;
        return list && !list->fieldEditors().empty();
    });
}

// Returns the first field with this key, or null. The list keeps ownership, so look the field up
// again after the selection changes rather than storing the pointer. No `d.onMain` is used here,
// so the caller chooses where it runs.
FieBase* roadInspectorField(MyDocument* doc, const char* key)
{
    InspectorFieldsView* list = doc->inspectorController() ? doc->inspectorController()->inspectorView() : nullptr;
    if (!list)
        return nullptr;
    for (const auto& e : list->fieldEditors())
        if (e->key() == QLatin1String(key))
            return e.get();
    return nullptr;
}

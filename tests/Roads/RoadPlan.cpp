/*
 * Helpers that let a test find things in a document and then work them as a person would. Lookups
 * run as lambdas through onMain and hand back plain values, copied lists or guarded pointers;
 * actions turn plan points into screen points and send pointer moves, clicks and keys through the
 * driver. The drawing helpers build on one another: a room is a click on the tool's button
 * followed by a closed chain of corners. Scene, selection and camera queries let a caller wait for
 * the outcome of such input.
 */
#include "RoadPlan.h"

#include "Classes/Application/MyDocument.h"
#include "Classes/Application/ToolbarController.h"
#include "Classes/3D/View/MainGLView.h"
#include "Classes/Building/Building.h"
#include "Classes/Building/Floor.h"
#include "Classes/Model/CameraRep.h"
#include "Classes/FloorPlan/FloorView.h"
#include "Classes/Model/Wall.h"
#include "Classes/Transactions/AccessorDoc.h"

#include "Platform/UI/Toolbar.h"
#include "Platform/UI/View.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QToolBar>

#include <cmath>

fw::Point roadPlanOrigin(RoadDriver& d, MyDocument* doc)
{
    return d.onMain([&] {
        // The margin is added before rounding, so the result is in whole centimetres: a visible
        // origin of (-320.4, 79.6) gives (-170, 230).
        const fw::Rect r = doc->planView()->visiblePartOfModelRect();
        return fw::Point(std::round(r.origin.x + 150), std::round(r.origin.y + 150));
    });
}

QPointer<QWidget> roadToolbarWidget(RoadDriver& d, MyDocument* doc, const QString& identifier)
{
    return d.onMain([&]() -> QPointer<QWidget> {
        fw::Toolbar* toolbar = doc->toolbarController() ? doc->toolbarController()->toolbar() : nullptr;
        auto* bar = toolbar ? qobject_cast<QToolBar*>(toolbar->_widget()) : nullptr;
        if (!bar)
            return nullptr;
        // The first item with the identifier decides. An item's own widget is preferred, because
        // widgetForAction can find just what the bar holds for an action.
        for (const auto& item : toolbar->items())
            if (item->itemIdentifier() == identifier) {
                // A pop-up or other view of its own, else the bar's button for the item.
                if (fw::View* view = item->view(); view && view->widget())
                    return view->widget();
                return bar->widgetForAction(item->_action());
            }
        return nullptr;
    });
}

QRect roadToolButton(RoadDriver& d, MyDocument* doc, const QString& identifier)
{
    return d.screenRect(roadToolbarWidget(d, doc, identifier));
}

void roadClickChain(RoadDriver& d, MyDocument* doc, const std::vector<fw::Point>& corners)
{
    for (const fw::Point& p : corners) {
        const QPoint at = d.planPointToScreen(doc, p);
        // Stopping three pixels short first makes the last move a real change of position, even
        // when the pointer already rests on the corner.
        d.moveTo(at + QPoint(3, 3));
        d.moveTo(at);
        d.clickAt(at);
    }
}

void roadDrawRoom(RoadDriver& d, MyDocument* doc, fw::Point p, double w, double h)
{
    d.clickAt(roadToolButton(d, doc, QStringLiteral("WallTool")).center());
    // The first corner comes again at the end to close the outline. For p (0, 0), w 400 and h 300
    // the clicks go to (0, 0), (400, 0), (400, 300), (0, 300) and (0, 0).
    roadClickChain(d, doc, {p, fw::Point(p.x + w, p.y), fw::Point(p.x + w, p.y + h), fw::Point(p.x, p.y + h), p});
}

std::vector<fw::Rect> roadWallBands(RoadDriver& d, MyDocument* doc)
{
    return d.onMain([&] {
        std::vector<fw::Rect> bands;
        AccessorDoc a(doc, AccessorReason::AdHocRead, false);
        fw::Array* walls = doc->building()->selectedFloor()->getWalls(a);
        for (qint64 i = 0; walls && i < walls->count(); ++i)
            if (auto* w = walls->objectAtIndex(i).as<Wall>())
                bands.push_back(w->closeBounds());
        return bands;
    });
}

bool roadTypeIntoFilePanel(RoadDriver& d, const QString& path)
{
    QWidget* dialog = d.waitForDialog();
    // The guarded pointer turns null if the panel is destroyed, which the wait further down checks
    // before it reads the text.
    const QPointer<QLineEdit> field = d.onMain([&]() -> QPointer<QLineEdit> {
        auto* panel = qobject_cast<QFileDialog*>(dialog);
        return panel ? panel->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) : nullptr;
    });
    const QRect at = d.screenRect(QPointer<QWidget>(field.data()));
    if (at.isEmpty())
        return false;
    d.clickAt(at.center());
    // Selecting all lets the typed path replace a name already in the field; left in place, it
    // would keep the text from ever equalling the path.
    d.keyChord(QStringLiteral("Ctrl+A"));
    d.typeText(path);
    if (!d.waitUntil([&] { return field && field->text() == path; }))
        return false;
    d.keyChord(QStringLiteral("Return"));
    return true;
}

bool roadCopyPackage(const QString& from, const QString& to)
{
    QDir source(from);
    if (!source.exists() || !QDir().mkpath(to))
        return false;
    for (const QFileInfo& f : source.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString target = QDir(to).filePath(f.fileName());
        // Subfolders recurse, files are copied one by one. QFile::copy does not overwrite, so a
        // file already at the target makes this false. The first failure ends the copy and leaves
        // what was copied so far.
        if (f.isDir() ? !roadCopyPackage(f.filePath(), target) : !QFile::copy(f.filePath(), target))
            return false;
    }
    return true;
}

double roadDrawnShare(RoadDriver& d, MyDocument* doc, const QImage& shot, QColor paper, fw::Point at, double sideCm)
{
    const QPoint a = d.planPointToScreen(doc, fw::Point(at.x - sideCm / 2, at.y - sideCm / 2));
    const QPoint b = d.planPointToScreen(doc, fw::Point(at.x + sideCm / 2, at.y + sideCm / 2));
    QRect r = QRect(a, b).normalized();
    // A square smaller than a pixel on screen can normalize to no width or height, so one pixel at
    // its corner is measured instead.
    if (r.width() < 1 || r.height() < 1)
        r = QRect(a, QSize(1, 1));
    // If paper fills 0.75 of the rectangle, the drawn share is 0.25.
    return 1.0 - roadpixels::shareOf(shot, r, paper, 40);
}

bool roadSceneLit(RoadDriver& d, MyDocument* doc)
{
    return d.onMain([&] {
        SceneNode* s = doc->buildingScene() ? doc->buildingScene()->sceneNode() : nullptr;
        // A scene without the lightingMode property reads as 0 and so counts as not lit.
        return s && s->AreAllMessagesApplied() && s->GetProperty(QStringLiteral("lightingMode"), 0) == 2 &&
               s->GetLightingMessageCount() == 0 && s->GetProcessedInvalidationCount() == s->GetInvalidationCount();
    });
}

fw::Point roadRoomRoundTheEye(RoadDriver& d, MyDocument* doc, double w, double h)
{
    // Read before drawing, so the returned point is the one the room was centred on. An eye at
    // (500, 400) with a 400 by 300 room puts the top left at (300, 250).
    const fw::Point eye = roadCameraCenter(d, doc);
    roadDrawRoom(d, doc, fw::Point(eye.x - w / 2, eye.y - h / 2), w, h);
    return eye;
}

QStringList roadFloorUniques(RoadDriver& d, MyDocument* doc)
{
    return d.onMain([&] {
        QStringList out;
        for (const fw::Value& v : *doc->building()->floors())
            out << v.as<Floor>()->unique();
        return out;
    });
}

QRect roadView3DRect(RoadDriver& d, MyDocument* doc)
{
    fw::View* view = d.onMain([&]() -> fw::View* { return doc->glController() ? doc->glController()->glView() : nullptr; });
    return view ? d.screenRect(view) : QRect();
}

int roadSelectionCount(RoadDriver& d, MyDocument* doc)
{
    return d.onMain([&] {
        AccessorDoc a(doc, AccessorReason::AdHocRead, false);
        return a.newSelection ? int(a.newSelection->count()) : 0;
    });
}

fw::Point roadCameraCenter(RoadDriver& d, MyDocument* doc)
{
    return d.onMain([&] {
        auto* c = dynamic_cast<CameraRep*>(doc->building()->buildingRefs().cameraRep.get());
        // Without a camera of this type the answer is the default point, and the turn below is 0.
        return c ? c->centerPoint() : fw::Point();
    });
}

float roadCameraTurn(RoadDriver& d, MyDocument* doc)
{
    return d.onMain([&] {
        auto* c = dynamic_cast<CameraRep*>(doc->building()->buildingRefs().cameraRep.get());
        return c ? c->cameraRotation() : 0.0f;
    });
}

void roadWaitForStillCamera(RoadDriver& d, MyDocument* doc)
{
    fw::Point before = roadCameraCenter(d, doc);
    float turn = roadCameraTurn(d, doc);
    d.waitUntil([&] {
        const fw::Point now = roadCameraCenter(d, doc);
        const float t = roadCameraTurn(d, doc);
        // The comparison is exact, and each poll becomes the baseline for the next. With turns of
        // 10, 14 and 14 and an unmoved centre, the first poll fails and the second succeeds.
        const bool steady = now == before && t == turn;
        before = now;
        turn = t;
        return steady;
    });
}

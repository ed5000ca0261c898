#pragma once
// What several roads do on a document's plan and around it: the toolbar's items where they are on
// the screen, a chain of wall corners clicked with the wall tool, the plan's walls, a path typed
// into the save or open panel. Locating reads objects on the main thread; acting is X input.

#include "RoadDriver.h"

#include "Platform/Graphics/Geometry.h"

#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <vector>

class MyDocument;
class QWidget;

// Plan points (cm) from the top left of the part of the plan in view, 150 cm in.
fw::Point roadPlanOrigin(RoadDriver& d, MyDocument* doc);
// The toolbar's control of an item ("WallTool", "Zoom", "Share", …); null when there is none.
QPointer<QWidget> roadToolbarWidget(RoadDriver& d, MyDocument* doc, const QString& identifier);
QRect roadToolButton(RoadDriver& d, MyDocument* doc, const QString& identifier);
// Clicks the corners one after another, the pointer moving onto each first (the tool follows it).
void roadClickChain(RoadDriver& d, MyDocument* doc, const std::vector<fw::Point>& corners);
// A closed rectangular room, w × h cm, with its top left at p, drawn with the toolbar's wall tool.
void roadDrawRoom(RoadDriver& d, MyDocument* doc, fw::Point p, double w, double h);
// A room of w × h cm drawn with the camera in its middle, so the 3D view looks from inside it; the
// camera's place.
fw::Point roadRoomRoundTheEye(RoadDriver& d, MyDocument* doc, double w, double h);
// The bounds of the selected floor's walls, as the model has them.
std::vector<fw::Rect> roadWallBands(RoadDriver& d, MyDocument* doc);
// Types the path into the file name field of the save or open panel up now and presses Return;
// false when no such panel came up.
bool roadTypeIntoFilePanel(RoadDriver& d, const QString& path);
// A package (a folder) copied whole.
bool roadCopyPackage(const QString& from, const QString& to);
// The document's camera: where it stands in the plan and its turn (degrees).
fw::Point roadCameraCenter(RoadDriver& d, MyDocument* doc);
float roadCameraTurn(RoadDriver& d, MyDocument* doc);
// The document window's 3D view on screen (empty when it has none).
QRect roadView3DRect(RoadDriver& d, MyDocument* doc);
// The share of the shot's pixels in a square of side cm around a plan point that show something
// other than the paper (a drop shadow counts as paper).
double roadDrawnShare(RoadDriver& d, MyDocument* doc, const QImage& shot, QColor paper, fw::Point at, double sideCm);
// The document's scene has applied every message posted to it and baked every invalidation it was
// told of, with baking on and nothing queued: its light stands.
bool roadSceneLit(RoadDriver& d, MyDocument* doc);
// The uniques of the building's floors, from the ground up.
QStringList roadFloorUniques(RoadDriver& d, MyDocument* doc);
// How many items the document's selection holds.
int roadSelectionCount(RoadDriver& d, MyDocument* doc);
// Until the camera keeps still: two reads a moment apart agree.
void roadWaitForStillCamera(RoadDriver& d, MyDocument* doc);

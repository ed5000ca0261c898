#pragma once
// Furniture on a road: a cell of the library pane dragged onto the plan, what the plan's floor
// holds of furniture and doors, where a piece's rotate handle is drawn.

#include "RoadDriver.h"

#include "Platform/Graphics/Geometry.h"

#include <QtCore/QString>

#include <vector>

class FieBase;
class MyDocument;

struct RoadPiece {
    fw::Point centre;   // cm
    float rotation = 0; // degrees, as the model keeps it
    fw::Size size;      // cm, unturned
    QString path;       // the library's name of the model
};

// A single bed: the library's first category at launch is the bedroom's, and the bed is long
// and narrow enough to show which way it lies.
QString roadPiecePath();
// The library's cell of the model on the screen (empty when it is not in view).
QRect roadLibraryCell(RoadDriver& d, MyDocument* doc, const QString& path);
// Drags the cell of the model from the library pane to the plan point (cm).
void roadDragFromLibrary(RoadDriver& d, MyDocument* doc, const QString& path, fw::Point to);
std::vector<RoadPiece> roadFurniture(RoadDriver& d, MyDocument* doc);
int roadDoorCount(RoadDriver& d, MyDocument* doc);
// The plan points (cm) of the selected piece's rotate handles.
std::vector<fw::Point> roadRotateHandles(RoadDriver& d, MyDocument* doc);
// A blank document's room of 500 × 400 cm, the library's category chosen in its pop-up, the model
// dragged into the room's middle and clicked with the drag tool, so that the inspector shows it;
// false when one of these did not happen.
bool roadFurnishAndSelect(RoadDriver& d, MyDocument* doc, const QString& category, const QString& path);
// The inspector's field of the key for the selection, or null.
FieBase* roadInspectorField(MyDocument* doc, const char* key);

#pragma once
// The services of higher subsystems that the plan objects and the 2D views call: the
// building and its floors, the document and its managers, the inspector, the camera.
// Each subsystem installs its entries when it starts; until then a call through an empty
// entry does nothing visible and logs once, naming the operation that is not connected.

#include "Platform/Core/Object.h"
#include "Platform/Graphics/Color.h"
#include "Platform/Graphics/Geometry.h"

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <functional>
#include <vector>

class GraphicsBaseObject;
class GraphicsLayer;
class Selectable;
class SelectableBox;
class MultiSelectionRep;
class MyDocument;
class Building;
class Floor;
class UndoFacade;
struct FloorRefs;
class AccessorServices;
namespace fw {
class UndoManager;
}

struct ModelSeams {
    // Building and floors.
    std::function<QString(Floor*)> floorUnique;                       // Floor::unique
    std::function<Floor*(GraphicsLayer*)> selectedFloor;              // Building::selectedFloor of the view's layer
    std::function<fw::Point(const std::vector<fw::Ref<GraphicsBaseObject>>&)> closeBoundsCenterForItems;  // Floor::closeBoundsCenterForItems:

    // The document and its managers.
    std::function<UndoFacade*(MyDocument*)> undoFacade;               // MyDocument::undoFacade
    std::function<fw::UndoManager*(MyDocument*)> undoManager;         // the document's undo manager
    std::function<void(MyDocument*)> beginDelayRelease;               // MaterialCache::beginDelayRelease
    std::function<void(MyDocument*)> endDelayRelease;                 // MaterialCache::endDelayRelease
    std::function<void()> beginBlockFieldEditor;                      // MenuController::beginBlockFieldEditor
    std::function<void()> endBlockFieldEditor;                        // MenuController::endBlockFieldEditor
    std::function<void(MyDocument*, Selectable*)> showInspectorContainer;  // SwitchController::showInspectorContainer:
    std::function<void(MyDocument*, AccessorServices*)> deleteSelection;   // CopyPasteManager::deleteSelection:

    // Undo: the rollback record of one key of one object (SelectablePropertiesDesc::initWithSelectable:key:).
    std::function<fw::Ref<fw::Object>(Selectable*, const QString& key)> makeSelectablePropertiesDesc;
    // The ids of the wall materials around a ceiling's room (FieMultiMConfigEditor::collectWallConfigIDs:).
    std::function<QStringList(Selectable*)> collectWallConfigIDs;

    // The multi-selection representation of the plan editor, told of its boxes' changes.
    std::function<void(MultiSelectionRep*, fw::Point vector, SelectableBox*)> didMoveAboutVector;
    std::function<void(MultiSelectionRep*, float angle, SelectableBox*)> didRotateAboutAngle;
    std::function<void(MultiSelectionRep*, SelectableBox*)> didResize;

    // The plan editor's label box: a rounded, gradient-filled box with a centred text
    // (RenderRotatedRoundedRect: text, border colour, two gradient colours, zoom factor, angle, rectangle).
    std::function<void(const QString& text, const fw::Color& border, const fw::Color& from, const fw::Color& to,
                       float zoomFactor, float angle, const fw::Rect& rect)> renderRotatedRoundedRect;

    // The camera representation of the 3D view.
    std::function<void(Selectable*, AccessorServices*)> focusSelectable;     // CameraRep::focusSelectable:accessor:
    std::function<void(Selectable*, AccessorServices*)> flyAroundSelectable; // CameraRep::flyAroundSelectable:accessor:

    // The floor's references record (Floor::floorRefs).
    std::function<FloorRefs*(Floor*)> floorRefs;

    static ModelSeams& shared();
    // Logs "%s - %@" with the operation and "not connected" the first time it is asked for.
    static void logMissing(const char* operation);
};

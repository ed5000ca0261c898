#pragma once
// What furniture and stairs need of higher subsystems: the document's furniture counter and
// the levels of the building (provided by the building), and the plan editor's furniture
// assistants (snap and rotate managers, undo of moves, resizes and rotations). Each is a seam
// installed at the composition root; the absent defaults log once.

#include "Classes/Base/DocumentHandle.h"
#include "Platform/Core/Array.h"
#include "Platform/Core/Dictionary.h"
#include "Platform/Core/Seam.h"
#include "Platform/Graphics/Geometry.h"

#include <QtCore/QString>

#include <vector>

class AccessorServices;
class CompositeElement;
class Floor;
class Selectable;
class Furniture;
class XMLSelectable;

// The library's side of composite cells (provided by the materials): the material mapping of a
// model instance of a template (material node name -> configuration id, internal names left
// out); empty when no instance can be made.
struct ICompositeTemplateMaterials {
    virtual ~ICompositeTemplateMaterials() = default;
    virtual fw::Ref<fw::Dictionary> mconfigIDMappingForIncompletePath(const QString& incompletePath,
                                                                      DocumentHandle* document) = 0;
    static ICompositeTemplateMaterials& absent();
};

struct IFurnitureFloors {
    virtual ~IFurnitureFloors() = default;
    // The document's next furniture number as text (empty without a document).
    virtual QString nextFurnitureUnique(Floor* floor) = 0;
    // The floors of the floor's building from the lowest up (empty without a building).
    virtual std::vector<Floor*> buildingLevels(Floor* floor) = 0;
    virtual QString floorUnique(Floor* floor) = 0;
    virtual float stackHeightSize(Floor* floor) = 0;
    virtual float defaultWallHeight(Floor* floor) = 0;
    // The floor the building shows (null without a building).
    virtual Floor* selectedFloor(Floor* floor) = 0;
    // The floor and ceiling materials of the room under a plan point of the floor; false when
    // no room lies there.
    virtual bool roomMaterialsAtPoint(Floor* floor, fw::Point point, AccessorServices* accessor, QString& floorConfigID,
                                      QString& ceilingConfigID) = 0;
    static IFurnitureFloors& absent();
};

// The plan editor's snapping of a single furniture item: its rotation by the handle and its drag.
struct IFurnitureSnapping {
    virtual ~IFurnitureSnapping() = default;
    // The rotate manager's snapping of an angle in degrees.
    virtual float snapRotation(float degrees, AccessorServices* accessor) = 0;
    virtual bool isRotating(Furniture* furniture, AccessorServices* accessor) = 0;
    virtual void beginRotate(Furniture* furniture, AccessorServices* accessor) = 0;
    virtual void endRotate(Furniture* furniture, AccessorServices* accessor) = 0;
    virtual void beginDragOrigin(fw::Point origin, Furniture* sender, AccessorServices* accessor) = 0;
    virtual void endDragOrigin(fw::Point origin, Furniture* sender, AccessorServices* accessor) = 0;
    // True when the snap manager placed the furniture itself.
    virtual bool snapOrigin(Furniture* furniture, fw::Point to, AccessorServices* accessor) = 0;
    static IFurnitureSnapping& absent();
};

// The undo of furniture moves, resizes and rotations.
struct IFurnitureEditing {
    virtual ~IFurnitureEditing() = default;
    virtual void prepareUndoMove(Furniture* furniture, fw::Point origin, float rotation, AccessorServices* accessor) = 0;
    virtual void prepareUndoResize(XMLSelectable* item, AccessorServices* accessor) = 0;
    virtual void prepareUndoRotate(XMLSelectable* item, AccessorServices* accessor) = 0;
    // The undo step of a change of one property (the facade's mode: 0 plain, 1 floor span, 3 cells).
    virtual void prepareUndoChangeProperty(Selectable* item, const QString& key, const QString& editorTitle, int mode,
                                           AccessorServices* accessor) = 0;
    // One undo step for a change of one key in cells of a composite front.
    virtual void prepareUndoChangeCompositeCells(const std::vector<CompositeElement*>& cells, const QString& key,
                                                 const QString& editorTitle, int mode, AccessorServices* accessor) = 0;
    // The rollback records of a cell's key (the cell found again by its furniture and unique).
    virtual fw::Ref<fw::Array> compositeCellUndoDescs(CompositeElement* cell, const QString& key) = 0;
    static IFurnitureEditing& absent();
};

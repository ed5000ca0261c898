#pragma once
// The drop of a material from the material gallery onto the plan: it goes to the furniture part,
// the door or window frame, or the room floor under the pointer, and the hovered furniture or
// opening is shown in the dragged material while the drag lasts. Which part of a piece of
// furniture lies under the pointer is the scene's answer to a ray cast straight down into the
// item's model; the drop asks it on the scene's query worker and assigns the material when the
// answer comes back on the main thread, unless the item was deleted meanwhile.

#include "Classes/FloorPlan/PendingManagers.h"

#include "Platform/Core/Seam.h"
#include "Platform/Graphics/Image.h"

#include <QtCore/QString>

#include <functional>
#include <optional>

class IFloorViewDocument;
class Selectable;

// The material slot of a model met by the ray: the material node's name and, in a composite
// piece, the unique of the element that owns it.
struct PlanMaterialHit {
    QString nodeName;
    QString compositeElementUnique;
};

// A ray straight down at plan point (x, y) from height top + 1 (world height, centimetres).
struct PlanMaterialRay {
    double x = 0, y = 0, top = 0;
};

// The scene's side of the material drop (the scene lies above the plan).
class IPlanMaterialHits {
public:
    virtual ~IPlanMaterialHits() = default;
    // Under the scene's read lock, now: the slot of the item's model under the ray; none for a
    // miss, an item without a model in the scene, or no material node above the node hit.
    virtual std::optional<PlanMaterialHit> materialHitNow(IFloorViewDocument* document, Selectable* item,
                                                          const PlanMaterialRay& ray) = 0;
    // The same asked on the scene's query worker. The worker answers where the node lies in the
    // item's model, never a node pointer; the main thread finds the node again there under the
    // read lock and calls answer with the slot (none when the model changed or went meanwhile).
    // NO when there is no scene to ask; answer is then never called.
    virtual bool postMaterialHitQuery(IFloorViewDocument* document, Selectable* item, const PlanMaterialRay& ray,
                                      std::function<void(std::optional<PlanMaterialHit>)> answer) = 0;
    static IPlanMaterialHits& absent();
};

class MatDragAndDropManager : public PendingManager, public IFVDragAndDropManager {
    FW_OBJECT(MatDragAndDropManager, PendingManager)
public:
    Manager* initWithAccessor(AccessorDoc& accessor) override;
    bool fvdAcceptsDraggingInfo(fw::DraggingInfo* info) override;
    unsigned fvdDraggingEntered(fw::DraggingInfo* info, AccessorFloor& accessor) override;
    void fvdDraggingExited(fw::DraggingInfo* info, AccessorFloor& accessor) override;
    unsigned fvdDraggingUpdated(fw::DraggingInfo* info, AccessorFloor& accessor) override;
    bool fvdPerformDragOperation(fw::DraggingInfo* info, AccessorFloor& accessor) override;
    void drawRect(fw::Rect rect, AccessorDoc& accessor) override;
    void itemWillBeDeleted(fw::Object* item, AccessorDoc& accessor) override;

    // What the render style reads: the hovered room floor and the dragged material (drawn in
    // it), the hovered furniture or opening (drawn here instead).
    fw::Object* ceiling() const;
    fw::Object* gap() const;
    fw::Object* furniture() const;
    fw::Object* item() const { return _item; }
    const QString& draggedConfigID() const { return _draggedConfigID; }
    const QString& materialNodeName() const { return _materialNodeName; }
    const QString& compositeElementUnique() const { return _compositeElementUnique; }
    fw::Image* sketchImage() const { return _sketchImage.get(); }

    // Names starting with "." or "*" are the model's own slots, which take no material.
    static bool materialNodeNameIsVisible(const QString& name);
    // The start of the downward ray over a piece of furniture at a plan point.
    static PlanMaterialRay rayForFurniture(Selectable* furniture, fw::Point p);
    // The scene's answer to a drop on furniture, on the main thread.
    void furnitureWasHit(const fw::WeakRef<Selectable>& furniture, const QString& configID,
                         const std::optional<PlanMaterialHit>& hit);

private:
    fw::Object* _hitForPoint(fw::Point p, AccessorFloor& accessor);
    bool _rebuildData(fw::Point p, fw::Object* oldItem, AccessorFloor& accessor);
    bool _changeDraggedConfigID(const QString& configID);
    bool _changeMaterialNodeName(const QString& name);
    bool _changeCompositeElementUnique(const QString& unique);
    void _furnitureWasHit(Selectable* furniture, const QString& configID, const PlanMaterialHit& hit,
                          AccessorDoc& accessor);
    void _makeSketch();
    void _flushData();

    fw::Object* _item = nullptr;  // not retained: deletion flushes it
    QString _draggedConfigID;
    QString _materialNodeName;
    QString _compositeElementUnique;
    fw::Ref<fw::Image> _sketchImage;
};

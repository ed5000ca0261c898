/*
 * Answers the camera's requests that need the document, floor plan or building, through two
 * provider objects without state of their own. A request usually starts from a CameraRep, finds
 * the document through cameraDocumentOf and goes on to the plan view or the navigation controller;
 * a missing link ends in a neutral answer or in no action. Changes to floors and triggers run
 * inside the current accessor, or inside a temporary one that lasts for the call. The item
 * commands go the other way, from an accessor to its camera.
 */
#include "Classes/3D/View/CameraServices.h"

#include "Classes/3D/Containers/PreviewCameraState.h"
#include "Classes/3D/View/CameraAnimationManager.h"
#include "Classes/3D/View/CameraMoveManager.h"
#include "Classes/3D/View/CameraStates.h"
#include "Classes/3D/View/CameraTargetManager.h"
#include "Classes/3D/View/FocusModeController.h"
#include "Classes/Building/Building.h"
#include "Classes/Building/BuildingRefs.h"
#include "Classes/Building/Floor.h"
#include "Classes/FloorPlan/FloorView.h"
#include "Classes/FloorPlan/KeyMoveManagers.h"
#include "Classes/FloorPlan/ModifierManager.h"
#include "Classes/Model/CameraRep.h"
#include "Classes/Model/ModelSeams.h"
#include "Classes/Transactions/AccessorDoc.h"
#include "Classes/Model/IModelDocument.h"
#include "Classes/Transactions/UpdateMap.h"
#include "Platform/Core/Dictionary.h"
#include "Platform/Core/UserDefaults.h"

#include <memory>

// The transaction's document wins over the building's, so a call made inside a transaction stays
// on the document being changed. The result is null when neither path yields one, and callers have
// to allow for that.
IModelDocument* cameraDocumentOf(CameraRep* camera, AccessorServices* accessor)
{
    if (AccessorDoc* t = accessor ? accessor->transaction() : nullptr)
        if (t->document)
            return t->document;
    Building* b = camera ? camera->building() : nullptr;
    return b ? b->buildingRefs().document : nullptr;
}

namespace {
FloorView* cameraPlanView(CameraRep* camera)
{
    // Without an accessor the document comes from the camera's building, so a camera outside a
    // building has no plan view here.
    IModelDocument* d = cameraDocumentOf(camera, nullptr);
    return d ? FloorView::of(d->floorView()) : nullptr;
}

// The current accessor, or a temporary one of the camera's document for the call.
template <class F>
void withCameraAccessor(CameraRep* camera, F&& f)
{
    // Joining the accessor already at work avoids opening a second one for the same change.
    if (AccessorDoc* current = GetCurrentAccessor()) {
        f(*current);
        return;
    }
    // The temporary accessor ends with this block, so f must not keep a reference to it. With
    // neither an accessor nor a document, f is not called at all.
    if (IModelDocument* d = cameraDocumentOf(camera, nullptr)) {
        AccessorDoc own(d, AccessorReason::AdHocChange, true);
        f(own);
    }
}

struct CameraServicesProvider final : ICameraServices {
    fw::Ref<ICameraMoveManager> makeMoveManager(CameraRep* camera, AccessorServices* accessor) override
    {
        auto m = fw::make<CameraMoveManager>();
        m->initWithCameraRep(camera, cameraDocumentOf(camera, accessor));
        return m;
    }
    fw::Ref<ICameraAnimationManager> makeAnimationManager(CameraRep* camera, AccessorServices* accessor) override
    {
        auto m = fw::make<CameraAnimationManager>();
        m->initWithCameraRep(camera, cameraDocumentOf(camera, accessor));
        return m;
    }
    fw::Ref<ICameraTargetManager> makeTargetManager(CameraRep* camera, AccessorServices* accessor) override
    {
        auto m = fw::make<CameraTargetManager>();
        m->initWithCameraRep(camera, cameraDocumentOf(camera, accessor));
        return m;
    }
    float planZoomFactor(CameraRep* camera) override
    {
        FloorView* v = cameraPlanView(camera);
        // No view, or a zoom of 0 or less, counts as 1, so a caller can divide by the result.
        return v && v->zoomFactor() > 0 ? v->zoomFactor() : 1.0f;
    }
    void invalidatePlanRect(CameraRep* camera, fw::Rect rect) override
    {
        if (FloorView* v = cameraPlanView(camera))
            v->invalidateModelBounds(rect);
    }
    int planDragModifier(CameraRep* camera) override
    {
        FloorView* v = cameraPlanView(camera);
        ModifierManager* m = v ? v->modifierManager() : nullptr;
        if (!m)
            return 0;
        // 1 means horizontal, 2 vertical and 0 neither; horizontal wins when both are set.
        return m->dragHorizontalModifier() ? 1 : m->dragVerticalModifier() ? 2 : 0;
    }
    void selectFloorForCameraHeight(CameraRep* camera, float height) override
    {
        Building* b = camera ? camera->building() : nullptr;
        // Turning round the selection stays on its storey, however high the orbit takes the eye:
        // another floor would drop the selection the camera turns round.
        if (!b || !cameraIsActive(camera))
            return;
        Floor* f = b->floorForCameraHeight(height, false);
        // Checked before an accessor is sought, so movement within the selected storey opens none.
        if (!f || f == b->selectedFloor())
            return;
        withCameraAccessor(camera, [&](AccessorDoc& a) { a.SelectFloorForItem(f, camera); });
    }
    void cameraGeometryDidChange(CameraRep* camera) override
    {
        withCameraAccessor(camera, [](AccessorDoc& a) { a.MarkTrigger(UpdateMap::CAMERA_2D_GEOMETRY); });
    }
    // Inactive while the document's navigation turns around the selection.
    bool cameraIsActive(CameraRep* camera) override
    {
        IModelDocument* d = cameraDocumentOf(camera, nullptr);
        NavController* nav = d ? fw::Seam<INavDocument>::get().navController(d) : nullptr;
        // A missing document, controller or mode controller counts as active, since the cast of
        // null gives null.
        return !(nav && dynamic_cast<ModeControllerFocus*>(nav->modeController()));
    }
    // The plan's arrow keys stop driving the camera (their flags clear, their axis moves end).
    void stopKeyMovingCamera(CameraRep* camera, AccessorServices* accessor) override
    {
        FloorView* v = cameraPlanView(camera);
        KeyMoveCamManager* keys = v ? v->keyMoveCamManager() : nullptr;
        if (!keys)
            return;
        if (AccessorDoc* a = accessor ? accessor->transaction() : nullptr) {
            keys->stopMovingCamera(*a);
            return;
        }
        withCameraAccessor(camera, [&](AccessorDoc& a) { keys->stopMovingCamera(a); });
    }
    void markDocumentChanged(CameraRep* camera) override
    {
        if (IModelDocument* d = cameraDocumentOf(camera, nullptr))
            d->updateChangeCount(0);
    }
};

CameraRep* cameraOfAccessor(AccessorServices* accessor)
{
    // The current accessor stands in only for a null argument. An accessor without a transaction
    // yields no camera, and the command is then dropped.
    AccessorDoc* t = accessor ? accessor->transaction() : GetCurrentAccessor();
    return t ? dynamic_cast<CameraRep*>(t->newCameraRep) : nullptr;
}

struct CameraActionsProvider final : ICameraActions {
    void focusSelectable(Selectable* item, AccessorServices* accessor) override
    {
        if (CameraRep* c = cameraOfAccessor(accessor))
            c->focusSelectable(item, accessor);
    }
    void flyAroundSelectable(Selectable* item, AccessorServices* accessor) override
    {
        if (CameraRep* c = cameraOfAccessor(accessor))
            c->flyAroundSelectable(item, accessor);
    }
};
}  // namespace

void connectCameraServices()
{
    // The seams are given addresses, so the providers must outlive their use; as function statics
    // they last until the program ends, and a second call installs the same objects again.
    static CameraServicesProvider services;
    static CameraActionsProvider actions;
    fw::Seam<ICameraServices>::install(&services);
    fw::Seam<ICameraActions>::install(&actions);
    fw::Seam<IPreviewCameraStates>::install(&previewCameraStatesProvider());
    fw::UserDefaults::standardUserDefaults().registerDefaults(
        *fw::Dictionary::create({{"cameraSensitivity", 1.0f}, {"autoFloorChangeAfterNavigation", 1}}));
}

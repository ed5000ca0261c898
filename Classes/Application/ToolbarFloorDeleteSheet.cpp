/*
 * Asks whether a floor is to be deleted and, on the first button, deletes it with undo.
 * askDeleteFloor makes a controller that holds itself, because a sheet is still open when the call
 * returns; sheetDidEnd takes over that hold and checks everything again before it touches the
 * building. Floor and building are held weakly, so either may disappear while the question is up.
 */
#include "Classes/Application/ToolbarFloorDeleteSheet.h"

#include "Classes/Application/MainWindowController.h"
#include "Classes/Application/MyDocument.h"
#include "Classes/Building/Building.h"
#include "Classes/Building/Floor.h"
#include "Classes/Transactions/AccessorDoc.h"

#include "Platform/Core/Bundle.h"
#include "Platform/Core/Format.h"
#include "Platform/Core/Log.h"
#include "Platform/UI/Alert.h"
#include "Platform/UI/Window.h"

FW_DEFINE_CLASS(FPDeleteSheetController, fw::Object, fw::NotArchivable)

namespace {
}  // namespace

void FPDeleteSheetController::init()
{
    fw::logf("%s - invalid initializer! ('%@')", "-[FPDeleteSheetController init]", "use askDeleteFloor:building:");
}

QString FPDeleteSheetController::questionForFloor(Floor* floor)
{
    return fw::format(fw::localizedText("STR_DO_YOU_REALLY_WANT_TO_DELETE_LEVEL"), floor ? floor->levelDescriptionAndName() : QString());
}

FPDeleteSheetController* FPDeleteSheetController::askDeleteFloor(Floor* floor, Building* building, MyDocument* document)
{
    if (!floor || !building || !document) {
        fw::logf("%s - %@ == NULL", "+[FPDeleteSheetController askDeleteFloor:building:]", !floor ? "floor" : !building ? "building" : "document");
        return nullptr;
    }
    auto controller = fw::make<FPDeleteSheetController>();
    controller->_floor = fw::WeakRef<Floor>(floor);
    controller->_building = fw::WeakRef<Building>(building);
    controller->_document = document;
    // A deliberate reference cycle: without it the controller would be destroyed with the local
    // reference, and the sheet's answer would find nobody.
    controller->_selfHold = controller;
    auto alert = fw::Alert::alert();
    alert->setMessageText(questionForFloor(floor));
    alert->setInformativeText(QString());
    alert->addButtonWithTitle(fw::localizedText("STR_OK"));
    alert->addButtonWithTitle(fw::localizedText("STR_CANCEL"));
    // The callback must not own the controller. If the controller is gone by the time the answer
    // comes, the lock fails and the answer is dropped.
    fw::WeakRef<FPDeleteSheetController> weak(controller.get());
    // The platform's default button answers 1, the other 0.
    const auto answer = [weak](int code) {
        if (const fw::Ref<FPDeleteSheetController> self = weak.lock())
            self->sheetDidEnd(code == fw::AlertFirstButtonReturn ? 1 : 0);
    };
    fw::Window* window = document->mainWindowController() ? document->mainWindowController()->window() : nullptr;
    if (window)
        alert->beginSheetModalForWindow(window, answer);
    else
        answer(alert->runModal());
    return controller.get();
}

void FPDeleteSheetController::sheetDidEnd(int returnCode)
{
    // Moving the hold into a local breaks the cycle, yet keeps the object alive until this
    // function returns, on the early returns as well.
    const fw::Ref<FPDeleteSheetController> keep = std::move(_selfHold);
    const fw::Ref<Building> building = _building.lock();
    const fw::Ref<Floor> floor = _floor.lock();
    if (returnCode != 1 || !building || !floor || !_document || _document->isClosed())
        return;
    // Counted after the answer, since floors may have changed while the question was up. With two
    // floors one remains; with one floor the test 1 < 2 stops the deletion.
    if (building->floors()->count() < 2) {
        fw::logf("%s - %@", "-[FPDeleteSheetController sheetDidEnd:returnCode:contextInfo:]", "the last floor is never deleted");
        return;
    }
    AccessorDoc accessor(_document, AccessorReason::SheetEnded, true);
    building->deleteFloorAndSetupUndo(floor.get(), accessor);
}

/*
 * Supplies do-nothing panel controllers, so that code calling absent() gets an object to talk to
 * and needs no null test. Their methods log the call and change nothing. Where a result is
 * required it is a neutral one: a factor of 0, or a ref that fetches null. Both objects are shared
 * by all callers and hold no state.
 */
#include "Classes/3D/View/INavPanelControllers.h"

#include "Platform/Core/Seam.h"

namespace {

class AbsentModeController final : public INavPanelModeController {
public:
    void connectWithEyeArea_moveArea_straveArea_buttons(GCWalkEyeArea*, GCWalkMoveArea*, GCWalkStraveArea*, GCWalkButtons*) override
    {
        // The logged name is that of the interface, not of this class, so the log tells which
        // controller was absent.
        fw::logMissing("INavPanelModeController::connectWithEyeArea_moveArea_straveArea_buttons");
    }
    void connectWithEyeArea_moveArea_heightArea_buttons(GCFlyEyeArea*, GCFlyMoveArea*, GCFlyHeightArea*, GCWalkButtons*) override
    {
        fw::logMissing("INavPanelModeController::connectWithEyeArea_moveArea_heightArea_buttons");
    }
    void didConnectToControls() override { fw::logMissing("INavPanelModeController::didConnectToControls"); }
    void willDisconnectFromControls() override { fw::logMissing("INavPanelModeController::willDisconnectFromControls"); }
    void beginGLNavigationDragging(AccessorDoc&) override { fw::logMissing("INavPanelModeController::beginGLNavigationDragging"); }
    void endGLNavigationDragging(AccessorDoc&) override { fw::logMissing("INavPanelModeController::endGLNavigationDragging"); }
};

class AbsentFocusController final : public INavPanelFocusController {
public:
    void connectWithMoveControl_autoRotateControl(GCFocusMove*, GCFocusAutoRotate*) override
    {
        fw::logMissing("INavPanelFocusController::connectWithMoveControl_autoRotateControl");
    }
    void didConnectToControls() override { fw::logMissing("INavPanelFocusController::didConnectToControls"); }
    void willDisconnectFromControls() override { fw::logMissing("INavPanelFocusController::willDisconnectFromControls"); }
    std::unique_ptr<INavPanelFocusControllerRef> createFetchRef() override
    {
        // Fetches nothing, so the areas skip every controller call.
        struct NoController final : INavPanelFocusControllerRef {
            // Fetching is silent: the log gets one entry when the ref is created, however often
            // the ref is asked afterwards.
            INavPanelFocusController* Fetch() override { return nullptr; }
        };
        fw::logMissing("INavPanelFocusController::createFetchRef");
        // The caller owns the ref. It holds no pointer to this controller, so its lifetime is
        // independent.
        return std::make_unique<NoController>();
    }
    void prepareMouseDown(AccessorDoc&) override { fw::logMissing("INavPanelFocusController::prepareMouseDown"); }
    void prepareMouseUp(AccessorDoc&) override { fw::logMissing("INavPanelFocusController::prepareMouseUp"); }
    void rotateHorizontal(float, AccessorDoc&) override { fw::logMissing("INavPanelFocusController::rotateHorizontal"); }
    void rotateVertical(float, AccessorDoc&) override { fw::logMissing("INavPanelFocusController::rotateVertical"); }
    void zoom(float, AccessorDoc&) override { fw::logMissing("INavPanelFocusController::zoom"); }
    float getAutorotateSpeedFactor() override
    {
        fw::logMissing("INavPanelFocusController::getAutorotateSpeedFactor");
        return 0;
    }
};

}  // namespace

INavPanelModeController& INavPanelModeController::absent()
{
    // Built on the first call and kept until the program ends. Callers borrow the reference and
    // must not delete the object.
    static AbsentModeController instance;
    return instance;
}

INavPanelFocusController& INavPanelFocusController::absent()
{
    // A separate static of its own type, so using one kind of controller does not build the other.
    static AbsentFocusController instance;
    return instance;
}

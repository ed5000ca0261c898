#pragma once
// Documents and events for the navigation tests: synthesized key, drag and scroll events, a
// document whose brackets are counted, panel controls that record what they are told, and the
// camera placed at once.

#include "ViewFixture.h"

#include "Classes/3D/View/GCGLView.h"
#include "Classes/3D/View/MainGLView.h"
#include "Classes/3D/View/NavController.h"
#include "Classes/3D/View/NavControllerSeams.h"
#include "Platform/Core/UserDefaults.h"
#include "Platform/UI/Event.h"

#include <cmath>

namespace navtest {

using viewtest::FakeClock;

inline fw::Ref<fw::Event> keyEvent(bool down, unsigned short code, bool repeat = false, unsigned flags = 0)
{
    return fw::Event::keyEvent(down ? fw::EventType::KeyDown : fw::EventType::KeyUp, {}, flags, 0, nullptr, "", "",
                               repeat, code);
}

inline fw::Ref<fw::Event> dragEvent(double dx, double dy, unsigned flags = 0)
{
    fw::Ref<fw::Event> e = fw::Event::mouseEvent(fw::EventType::LeftMouseDragged, {}, flags, 0, nullptr);
    e->setDeltas(dx, dy);
    return e;
}

// A control of a navigation panel as the mode controllers see it.
class FakeNavControl : public GCControl, public INavPanelControl {
public:
    void setActive(bool on) override { active = on; ++activations; }
    void doResign(AccessorDoc&) override { ++resigns; }
    void selectionDidChange(AccessorDoc&) override { ++selectionChanges; }
    bool active = false;
    int activations = 0, resigns = 0, selectionChanges = 0;
};

// The document's navigation brackets, counted; everything else as the document answers.
struct CountingNavDocument : INavDocument {
    fw::Object* documentObject(IModelDocument* d) override { return dynamic_cast<fw::Object*>(d); }
    int navMode(IModelDocument*) override { return 0; }
    void beginGLNavigationDragging(IModelDocument*, AccessorDoc&) override { ++open, ++begins; }
    void endGLNavigationDragging(IModelDocument*, AccessorDoc&) override { --open, ++ends; }
    bool inGLNavigationDragging(IModelDocument*) override { return open > 0; }
    GCGLView* glView(IModelDocument*) override { return nullptr; }
    NavController* navController(IModelDocument*) override { return nullptr; }
    int open = 0, begins = 0, ends = 0;
};

class NavDocumentTest : public viewtest::DocumentTest {
protected:
    // New documents take their modes from the defaults the bar stores: start from the factory ones.
    void SetUp() override
    {
        for (const char* key : {"navMode", "sunlightIntensityMode", "extWallForcedOpacity", "cameraSensitivity"})
            fw::UserDefaults::standardUserDefaults().removeObjectForKey(QLatin1String(key));
        viewtest::DocumentTest::SetUp();
    }
    void placeCamera(fw::Point centre, float rotation, float rotationX, float height)
    {
        camera->cancelActiveAnimations_endSuspend(nullptr, true);
        camera->beginSyncWithTargetImmediately();
        camera->setCenter(centre);
        camera->setRotation(rotation);
        camera->setRotationX(rotationX);
        camera->setHeight(height);
        camera->endSyncWithTargetImmediately();
    }
    // As the bar's segments do: through the document's key path.
    void setNavMode(int mode) { doc->setValueForKeyPath(fw::Value(mode), QStringLiteral("properties.navMode")); }
};

// A navigation controller of its own on a document whose brackets are counted.
class BracketTest : public NavDocumentTest {
protected:
    void SetUp() override
    {
        NavDocumentTest::SetUp();
        nav = fw::make<NavController>();
        nav->initWithDocument(doc.get());
        AccessorDoc a(doc.get(), AccessorReason::AdHocRead, false);
        nav->documentDidLoad(a);
    }
    void TearDown() override
    {
        nav = nullptr;
        NavDocumentTest::TearDown();
    }
    CountingNavDocument brackets;
    fw::Seam<INavDocument>::Scope bracketScope{&brackets};
    fw::Ref<NavController> nav;
};

}  // namespace navtest

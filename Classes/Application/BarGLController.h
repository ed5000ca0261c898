#pragma once
// The controller of the 3D view bar: builds the bar ("BarGL.nib"), puts it into the GL
// controller's bar container, connects the segmented controls to the document, switches the
// scene's sky between day and night with the sunlight mode, and carries the light-map progress
// from the scene's lighting thread to the indicator.

#include "Classes/3D/Containers/SceneInterfaces.h"
#include "Classes/3D/View/BarGL.h"
#include "Classes/Application/ViewController.h"

class BarGLController : public ViewController, public ILightMapProgressDisplay {
    FW_OBJECT(BarGLController, ViewController)
public:
    ~BarGLController() override;
    static void registerInterfaceFile();

    QString doGetNibName() override { return QStringLiteral("BarGL.nib"); }
    fw::View* doGetOuterContainer(IContainerSet* containerSet) override;
    bool doReplaceWhenEmbedd() override { return true; }
    void doDocumentDidLoad(AccessorDoc& accessor) override;
    void documentWillClose(AccessorDoc& accessor) override;

    // Main thread, from the building scene.
    void startProgressIndicator() override;
    void updateProgressIndicator(float progress) override;
    void finishProgressIndicator() override;

    void observeValueForKeyPath(const QString& keyPath, fw::Object* of, const fw::Dictionary& change,
                                void* context) override;

    void setOutlets(BarGLBackground* background, BarGLProgressIndicator* progressIndicator, NavSegments* navSegments,
                    SunlightSegments* sunlightSegments, ForcedOpacitySegments* forcedOpacitySegments);
    BarGLBackground* background() const { return _background; }
    BarGLProgressIndicator* progressIndicator() const { return _progressIndicator; }
    NavSegments* navSegments() const { return _navSegments; }
    SunlightSegments* sunlightSegments() const { return _sunlightSegments; }
    ForcedOpacitySegments* forcedOpacitySegments() const { return _forcedOpacitySegments; }

private:
    bool _progressTarget(const char* operation);
    void _sunlightModeDidChange();
    // Outlets (the bar's views, kept by the interface file's top-level objects).
    BarGLBackground* _background = nullptr;
    BarGLProgressIndicator* _progressIndicator = nullptr;
    NavSegments* _navSegments = nullptr;
    SunlightSegments* _sunlightSegments = nullptr;
    ForcedOpacitySegments* _forcedOpacitySegments = nullptr;
    bool _observing = false;
};

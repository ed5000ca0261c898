#include "Classes/Application/BarGLController.h"

#include "Classes/3D/Containers/BuildingScene.h"
#include "Classes/3D/Scene/SceneNode.h"
#include "Classes/3D/View/MainGLView.h"
#include "Classes/Application/MyDocument.h"
#include "Platform/Core/Log.h"
#include "Platform/UI/Nib.h"

#include <mutex>

FW_DEFINE_CLASS(BarGLController, ViewController, fw::NotArchivable)

namespace {
const QString kSunlightPath = QStringLiteral("properties.sunlightIntensityMode");
constexpr double kBarHeight = 24;
}  // namespace

BarGLController::~BarGLController()
{
    // The scene queues no further progress calls for this controller.
    if (_document)
        if (BuildingScene* scene = _document->buildingScene())
            scene->barGLControllerWillDealloc();
}

void BarGLController::registerInterfaceFile()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    fw::Nib::registerNib(QStringLiteral("BarGL.nib"), [](fw::Object* owner, fw::Nib::TopLevelObjects& objects) {
        auto* controller = dynamic_cast<BarGLController*>(owner);
        if (!controller)
            return false;
        const fw::Rect frame(0, 0, 600, kBarHeight);
        auto background = fw::View::create<BarGLBackground>(frame);
        background->setAutoresizingMask(fw::ViewWidthSizable | fw::ViewMaxYMargin);
        auto sunlight = fw::View::create<SunlightSegments>(fw::Rect(0, 0, 50, 20));
        auto opacity = fw::View::create<ForcedOpacitySegments>(fw::Rect(0, 0, 50, 20));
        auto progress = fw::View::create<BarGLProgressIndicator>(fw::Rect(0, 0, 120, 6));
        auto nav = fw::View::create<NavSegments>(fw::Rect(0, 0, 74, 20));
        for (BarGLSegments* s : {static_cast<BarGLSegments*>(sunlight.get()), static_cast<BarGLSegments*>(opacity.get()),
                                 static_cast<BarGLSegments*>(nav.get())})
            s->awakeFromNib();
        progress->awakeFromNib();
        background->addSubview(sunlight);
        background->addSubview(opacity);
        background->addSubview(progress);
        background->addSubview(nav);
        background->setOutlets(sunlight.get(), opacity.get(), progress.get(), nav.get());
        controller->setContainer(background);
        controller->setOutlets(background.get(), progress.get(), nav.get(), sunlight.get(), opacity.get());
        objects.push_back(background);
        return true;
    });
}

void BarGLController::setOutlets(BarGLBackground* background, BarGLProgressIndicator* progressIndicator,
                                 NavSegments* navSegments, SunlightSegments* sunlightSegments,
                                 ForcedOpacitySegments* forcedOpacitySegments)
{
    _background = background;
    _progressIndicator = progressIndicator;
    _navSegments = navSegments;
    _sunlightSegments = sunlightSegments;
    _forcedOpacitySegments = forcedOpacitySegments;
}

fw::View* BarGLController::doGetOuterContainer(IContainerSet*)
{
    GLController* gl = _document ? _document->glController() : nullptr;
    return gl ? gl->barContainer() : nullptr;
}

void BarGLController::doDocumentDidLoad(AccessorDoc& accessor)
{
    static const char* const function = "-[BarGLController doDocumentDidLoad:]";
    auto missing = [&](const char* outlet) { fw::logf("%s - unconnected outlet '%@' ( %@ )", function, outlet, className()); };
    if (_background)
        _background->documentDidLoad();
    else
        missing("_background");
    if (!_progressIndicator)
        missing("_progressIndicator");
    const std::pair<BarGLSegments*, const char*> segments[] = {{_navSegments, "_navSegments"},
                                                               {_sunlightSegments, "_sunlightSegments"},
                                                               {_forcedOpacitySegments, "_forcedOpacitySegments"}};
    for (const auto& [control, name] : segments) {
        if (control)
            control->documentDidLoad(accessor);
        else
            missing(name);
    }
    if (!_document) {
        fw::logf("%s - %@ == NULL", function, "_document");
        return;
    }
    _document->addObserver(this, kSunlightPath, 0);
    _observing = true;
    if (BuildingScene* scene = _document->buildingScene())
        scene->setProgressDisplay(this);
}

void BarGLController::documentWillClose(AccessorDoc&)
{
    for (BarGLSegments* control : {static_cast<BarGLSegments*>(_navSegments), static_cast<BarGLSegments*>(_sunlightSegments),
                                   static_cast<BarGLSegments*>(_forcedOpacitySegments)})
        if (control)
            control->removeFromDocument();
    if (!_document) {
        fw::logf("%s - %@ == NULL", "-[BarGLController documentWillClose:]", "_document");
        return;
    }
    if (_observing)
        _document->removeObserver(this, kSunlightPath);
    _observing = false;
    if (BuildingScene* scene = _document->buildingScene())
        scene->barGLControllerWillDealloc();
}

void BarGLController::observeValueForKeyPath(const QString& keyPath, fw::Object* of, const fw::Dictionary& change,
                                             void* context)
{
    if (keyPath == kSunlightPath) {
        _sunlightModeDidChange();
        return;
    }
    ViewController::observeValueForKeyPath(keyPath, of, change, context);
}

void BarGLController::_sunlightModeDidChange()
{
    if (!_document) {
        fw::logf("%s - %@ == NULL", "-[BarGLController observeValueForKeyPath:]", "_document");
        return;
    }
    if (BuildingScene* scene = _document->buildingScene())
        if (SceneNode* graph = scene->sceneNode())
            graph->SetActiveSkyBoxId(_document->sunlightIntensityMode());
}

bool BarGLController::_progressTarget(const char* operation)
{
    if (!_progressIndicator) {
        fw::logf("%s - unconnected outlet '%@' ( %@ )", operation, "_progressIndicator", className());
        return false;
    }
    return _document != nullptr;
}

void BarGLController::startProgressIndicator()
{
    if (!_progressTarget("-[BarGLController startProgressIndicator]"))
        return;
    std::lock_guard<std::recursive_mutex> g(_progressIndicator->lock());
    _progressIndicator->startAnimation();
}

void BarGLController::updateProgressIndicator(float progress)
{
    if (!_progressTarget("-[BarGLController updateProgressIndicator:]"))
        return;
    std::lock_guard<std::recursive_mutex> g(_progressIndicator->lock());
    _progressIndicator->setProgress(progress);
}

void BarGLController::finishProgressIndicator()
{
    if (!_progressTarget("-[BarGLController finishProgressIndicator]"))
        return;
    std::lock_guard<std::recursive_mutex> g(_progressIndicator->lock());
    _progressIndicator->stopAnimation();
}

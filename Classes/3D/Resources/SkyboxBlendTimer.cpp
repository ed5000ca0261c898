/*
 * A repeating timer drives the sky blend, with _timer doubling as the running flag. startTimer
 * retains the day and night faces and schedules the timer; each firing passes through update to
 * updateAt, which sizes a step by the time elapsed and hands it to the ISkyboxBlending provider.
 * When the provider answers false the timer stops, and the release calls follow two seconds later.
 * initWithSceneNode has to come first, because each step passes on the two nodes it stores.
 */
#include "Classes/3D/Resources/SkyboxBlendTimer.h"

#include "Classes/3D/Resources/GLDispatch.h"
#include "Classes/3D/Resources/SharedTextureContainer.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/RunLoop.h"
#include "Platform/Core/Seam.h"
#include "Platform/Core/Timer.h"

FW_DEFINE_CLASS(SkyboxBlendTimer, fw::Object, fw::NotArchivable)
FW_SEAM_NAME(ISkyboxBlending);

ISkyboxBlending& ISkyboxBlending::absent()
{
    struct Absent : ISkyboxBlending {
        // False reads as "blend complete", so without a provider the timer stops at its first
        // step.
        bool AdvanceSkyBoxBlend(ObjectNode*, SceneNode*, float) override
        {
            fw::logMissing("EnvironmentNode::AdvanceSkyBoxBlend");
            return false;
        }
    };
    static Absent a;
    return a;
}

SkyboxBlendTimer::~SkyboxBlendTimer()
{
    // The timer and the delayed release both capture a bare this, so both must be cancelled before
    // the object goes.
    if (_timer)
        _timer->invalidate();
    fw::RunLoop::main().cancelPerforms(this);
}

void SkyboxBlendTimer::initWithSceneNode(SceneNode* sceneNode, ObjectNode* environmentNode)
{
    _sceneNode = sceneNode;
    _environmentNode = environmentNode;
    _timer = {};
    _timeInterval = -1;
}

void SkyboxBlendTimer::startTimer()
{
    if (_timer)
        return;
    _beginBlending();
    _timer = fw::Timer::scheduledTimer(kInterval, true, [this](fw::Timer* t) { update(t); });
}

void SkyboxBlendTimer::update(fw::Timer*)
{
    updateAt(fw::monotonicSeconds());
}

float SkyboxBlendTimer::updateAt(double now)
{
    if (!_timer) {
        fw::logf("%s - %@", "-[SkyboxBlendTimer update:]", QStringLiteral("skip"));
        return 0;
    }
    const float base = 1.0f / 15.0f;
    float step = base;
    // Elapsed time is counted in 1/30 s ticks, each worth 1/15, so the blend advances by 2 per
    // second whatever the timer's jitter. A firing 0.1 s after the last one steps 3/15 = 0.2; the
    // first firing has no predecessor and steps 1/15.
    if (_timeInterval >= 0)
        step = float((now - _timeInterval) * 30.0) * base;
    _timeInterval = now;
    if (!fw::Seam<ISkyboxBlending>::get().AdvanceSkyBoxBlend(_environmentNode, _sceneNode, step)) {
        _timer->invalidate();
        _timer = {};
        _endBlending();
    }
    return step;
}

void SkyboxBlendTimer::_beginBlending()
{
    // A negative value means no earlier firing. Without this reset, a restarted blend would count
    // the whole idle gap as one huge step.
    _timeInterval = -1;
    _retainTextures();
}

void SkyboxBlendTimer::_endBlending()
{
    // Passing this as the key lets the destructor cancel the call while it waits.
    fw::RunLoop::main().performAfterDelay(2.0, [this] { _releaseRetainedTextures(); }, this);
}

void SkyboxBlendTimer::_retainTextures()
{
    const char* fn = "-[SkyboxBlendTimer _retainTextures]";
    if (!fw::RunLoop::isMainThread())
        fw::logf("%s - %@", fn, QStringLiteral("not on the main thread"));
    SharedTextureContainer* shared = SharedTextureContainer::Shared();
    if (!shared) {
        fw::logf("%s - %@ == NULL", fn, QStringLiteral("SharedTextureContainer"));
        return;
    }
    // The timer starts from the run loop, where no view need have its context current: the faces
    // are shared by every context, so the global one serves.
    if (!GLDispatch_EnsureContext())
        fw::logf("%s - %@", fn, QStringLiteral("no current GL context"));
    shared->RetainSkyboxTextures(0);
    shared->RetainSkyboxTextures(1);
}

void SkyboxBlendTimer::_releaseRetainedTextures()
{
    if (!fw::RunLoop::isMainThread())
        fw::logf("%s - %@", "-[SkyboxBlendTimer _releaseRetainedTextures]", QStringLiteral("not on the main thread"));
    if (SharedTextureContainer* shared = SharedTextureContainer::Shared()) {
        shared->ReleaseSkyboxTextures(0);
        shared->ReleaseSkyboxTextures(1);
    }
}

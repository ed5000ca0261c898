/*
 * Two process-wide containers are filled with GL textures here, one for the 3D views and one for
 * the sloped-ceiling marks. Retain makes the container on its first call and loads the images on
 * the first call that finds a global GL context, so earlier callers hold a container with default
 * names that is later filled in place. Sky faces are loaded apart from the rest, by kind, when
 * first asked for, or by load() if they were asked for too early. The release functions are empty,
 * so the counts only grow.
 */
#include "Classes/3D/Resources/SharedTextureContainer.h"

#include "Classes/3D/Resources/GLTexture.h"
#include "Platform/Core/Log.h"
#include "Platform/GL/GLContext.h"

#include <mutex>

namespace {

// One mutex serves both containers and is held while images load. It is not recursive, so nothing
// reached from loading may call either Retain.
std::mutex& containerMutex()
{
    static std::mutex m;
    return m;
}

std::atomic<int> gUsers{0};
// Atomic because Shared() reads it without the mutex. The pointer is stored before load() runs, so
// such a reader can see a container that still has its default names.
std::atomic<SharedTextureContainer*> gShared{nullptr};
std::atomic<int> gMarkUsers{0};
std::atomic<SCMarkTextureContainer*> gMarkShared{nullptr};

GLuint named(const char* name, bool clamp)
{
    return GLTexture::GetTextureFromImageNamed(QString::fromLatin1(name), clamp, false, true, 0);
}

void loadOverlay(SharedOverlayImage& image, const char* name)
{
    image.texture = GLTexture::GetTextureForImageName(QString::fromLatin1(name), image.size);
}

// Every view's context shares with the global one: without it a texture has nowhere to live.
bool canLoad()
{
    return fw::GLContext::globalGLContextExists();
}

}  // namespace

// Position i names overlays[i], so reordering the list changes what a reader finds at an index.
// The states follow no single pattern: FlyEyeArea precedes its highlight, while WalkEyeArea
// follows it.
const char* const SharedTextureContainer::kOverlayNames[kOverlayCount] = {
    "FlyEyeArea", "FlyEyeArea_Highlight", "FlyHeight", "FlyHeight_Highlight", "FlyMoveArea",
    "FlyMoveArea_Highlight", "FocusAutoRotate", "FocusAutoRotate_Highlight", "FocusAutoRotate_Pressed",
    "FocusMove_Highlight", "FocusMove_Disabled", "FocusMove", "WalkButtons_Highlight", "WalkButtons_Disabled",
    "WalkButtons", "WalkEyeArea_Highlight", "WalkEyeArea", "WalkMoveArea_Highlight", "WalkMoveArea",
    "WalkStrave_Highlight", "WalkStrave"};

const char* const SharedTextureContainer::kSkyFaceNames[6] = {"Top", "Left", "Right", "Front", "Back", "Bottom"};

SharedTextureContainer* SharedTextureContainer::Retain()
{
    std::lock_guard<std::mutex> lock(containerMutex());
    ++gUsers;
    if (!gShared.load())
        gShared = new SharedTextureContainer();
    SharedTextureContainer* c = gShared.load();
    // Tested on each retain, not just the first. With two retains before the context exists and
    // one after, the first makes the container, the third loads it, and gUsers ends at 3.
    if (!c->loaded && canLoad()) {
        c->load();
        c->loaded = true;
    }
    return c;
}

void SharedTextureContainer::load()
{
    groundPlane = named("InspectorGroundPlane", false);
    flare = named("Flare", true);
    glass = named("Glas_Opaque", true);
    bottom = named("Bottom_Macro", false);
    paving = named("Pflasterstein", false);
    pavingBorder = named("PflastersteinBorder", false);
    for (int i = 0; i < kOverlayCount; ++i)
        loadOverlay(overlays[i], kOverlayNames[i]);
    // Faces retained before there was a context to load them into.
    for (int kind : {0, 1})
        if ((kind == 0 ? dayRetainCount : nightRetainCount) > 0)
            loadSkyFaces(kind);
}

void SharedTextureContainer::Release() {}

SharedTextureContainer* SharedTextureContainer::Shared()
{
    return gShared.load();
}

// The number of Retain calls so far, not of users still alive, since Release does not lower it.
int SharedTextureContainer::UserCount()
{
    return gUsers.load();
}

void SharedTextureContainer::RetainSkyboxTextures(int kind)
{
    if (kind != 0 && kind != 1) {
        fw::logf("%s - unhandled case : %i", "RetainSkyboxTextures", kind);
        return;
    }
    int32_t& count = kind == 0 ? dayRetainCount : nightRetainCount;
    // The count goes up even when nothing can be loaded, which is how load() later knows that the
    // faces are wanted. Only the step from 0 to 1 loads them here.
    if (count++ != 0 || !canLoad())
        return;
    loadSkyFaces(kind);
}

void SharedTextureContainer::loadSkyFaces(int kind)
{
    GLuint* faces = kind == 0 ? daySky : nightSky;
    const QString suffix = kind == 0 ? QStringLiteral("_Day") : QStringLiteral("_Night");
    // Index 0 of the day kind loads "Top_Day". The third-argument pattern matches named(), but
    // clamp is true for the first five faces and false for index 5, the bottom.
    for (int i = 0; i < 6; ++i)
        faces[i] = GLTexture::GetTextureFromImageNamed(QString::fromLatin1(kSkyFaceNames[i]) + suffix, i != 5, false,
                                                       true, 0);
}

void SharedTextureContainer::ReleaseSkyboxTextures(int) {}

const char* const SCMarkTextureContainer::kImageNames[kImageCount] = {
    "SCUpDownL1", "SCUpDownL2", "SCWarningFramed", "SCMark", "SCMark_Highlighted",
    "SCTriSelection", "SCSnapBox", "SCSnapBox_Highlighted", "SCTriHint"};

SCMarkTextureContainer* SCMarkTextureContainer::Retain()
{
    std::lock_guard<std::mutex> lock(containerMutex());
    ++gMarkUsers;
    if (!gMarkShared.load())
        gMarkShared = new SCMarkTextureContainer();
    SCMarkTextureContainer* c = gMarkShared.load();
    if (!c->loaded && canLoad()) {
        // Loaded in this order; kept in field order.
        static const int loadOrder[kImageCount] = {3, 4, 0, 1, 2, 5, 6, 7, 8};
        // The index picks both the slot and the name, so SCMark is loaded first yet lands in
        // images[3].
        for (int i : loadOrder)
            loadOverlay(c->images[i], kImageNames[i]);
        c->loaded = true;
    }
    return c;
}

void SCMarkTextureContainer::Release() {}

SCMarkTextureContainer* SCMarkTextureContainer::Shared()
{
    return gMarkShared.load();
}

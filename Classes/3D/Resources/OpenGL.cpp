/*
 * Serialises work in OpenGL contexts behind one lock and keeps a state cache per context to spare
 * GL calls that would change nothing. EnterContext takes the lock and makes the context and its
 * cache current, the drawing calls then work through that cache, and ExitContext restores the
 * outer entry or unlocks. Answers about the driver's abilities are asked once and kept for the
 * whole process, whichever context gave them. Buffer names no longer needed are queued without
 * touching GL and deleted later in a batch.
 */
#include "Classes/3D/Resources/OpenGL.h"

#include "Classes/3D/Resources/GLDispatch.h"
#include "Classes/3D/Resources/GLStateCache.h"
#include "Platform/Core/RunLoop.h"
#include "Platform/Core/Bundle.h"
#include "Platform/Core/Log.h"
#include "Platform/GL/GLContext.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

namespace OpenGL {

namespace {

std::mutex& contextMutex()
{
    static std::mutex m;
    return m;
}

std::mutex& stateCacheListMutex()
{
    static std::mutex m;
    return m;
}

// Written only by the thread that holds the context lock.
fw::GLContext* gEnteredContext = nullptr;
int gEnteredTag = 0;

// One pointer for the process, not one per thread: it names the cache of the context last made
// current through MakeCurrentContext.
std::atomic<GLStateCache*> gCurrentCache{nullptr};

// Grown one slot per new cache, never shrunk; the caches live for the process.
std::vector<GLStateCache*>& stateCaches()
{
    static auto* list = new std::vector<GLStateCache*>();
    return *list;
}

// Here -1 means not asked yet, 0 no and 1 yes.
std::atomic<int> gFramebufferObjectProbe{-1};
std::atomic<int> gMultisampleProbe{-1};

// The first call needs a current context, because a null extension string is remembered as a no.
bool probe(std::atomic<int>& answer, const char* word)
{
    int a = answer.load();
    if (a == -1) {
        a = 0;
        const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
        if (extensions && ExtensionStringContains(extensions, word))
            a = 1;
        answer.store(a);
    }
    return a == 1;
}

}  // namespace

void InitializeMutexes()
{
    // Calling the accessors constructs their function-local statics; the references they return
    // are not needed.
    contextMutex();
    BufferObjectMutex();
}

void InitializeStateCacheMutex()
{
    stateCacheListMutex();
    stateCaches();
}

std::mutex& BufferObjectMutex()
{
    static std::mutex m;
    return m;
}

// The lock is not recursive, but the thread that holds it (a frame being drawn) may enter again:
// textures and framebuffers made while drawing bracket their work too, and waiting for ourselves
// would never end. A nested entry switches the context and the exit switches it back.
namespace {
// A default id belongs to no running thread. Comparing without the lock is sound because only the
// owner itself can find its own id here.
std::atomic<std::thread::id> gContextOwner{};
int gContextDepth = 0;  // touched by the owner only
struct EnteredFrame {
    fw::GLContext* context;
    int tag;
};
// Holds the entries that nested ones have pushed aside, so its size is one less than the depth
// while the lock is held.
std::vector<EnteredFrame>& enteredStack()
{
    static std::vector<EnteredFrame> stack;  // the owner's
    return stack;
}
}  // namespace

// Every entry needs its own exit. Entering A with tag 1 and then B with tag 2 gives depth 2 and a
// stack of {A, 1}; the first exit makes A current again at depth 1, the second reaches 0 and
// unlocks.
void EnterContext(fw::GLContext* context, int callerTag)
{
    const std::thread::id self = std::this_thread::get_id();
    if (gContextOwner.load() == self) {
        enteredStack().push_back({gEnteredContext, gEnteredTag});
        ++gContextDepth;
    } else {
        contextMutex().lock();
        // Stored only once the lock is held, so that no two threads can both take themselves for
        // the owner.
        gContextOwner.store(self);
        gContextDepth = 1;
    }
    gEnteredContext = context;
    gEnteredTag = callerTag;
    MakeCurrentContext(context);
}

void ExitContext(fw::GLContext* context, int callerTag)
{
    (void)callerTag;
    // A mismatch is only logged: the exit still undoes the latest entry, whatever context was
    // passed.
    if (context != gEnteredContext)
        fw::logf("%s - %@", "ExitContext", QStringLiteral("ExitContext doesn't match previous OpenGL::EnterContext"));
    // Unlocking a std::mutex that another thread holds is undefined behaviour, so a stray exit
    // changes nothing.
    if (gContextOwner.load() != std::this_thread::get_id()) {
        fw::logf("%s - %@", "ExitContext", QStringLiteral("the context lock is not held by this thread"));
        return;
    }
    if (--gContextDepth > 0) {
        const EnteredFrame outer = enteredStack().back();
        enteredStack().pop_back();
        gEnteredContext = outer.context;
        gEnteredTag = outer.tag;
        // An outer entry may have been made with a null context; then the inner one stays current
        // in GL.
        if (outer.context)
            MakeCurrentContext(outer.context);
        return;
    }
    // All the bookkeeping is cleared before the unlock, since the next thread may write it right
    // after. The GL context and the current cache are left as they are.
    gEnteredContext = nullptr;
    gEnteredTag = 0;
    gContextOwner.store(std::thread::id());
    contextMutex().unlock();
}

fw::GLContext* EnteredContext()
{
    return gEnteredContext;
}

int EnteredCallerTag()
{
    return gEnteredTag;
}

void MakeCurrentContext(fw::GLContext* context)
{
    // On a null context or a failed switch the previous cache stays current.
    if (!context || !context->makeCurrent())
        return;
    std::lock_guard<std::mutex> lock(stateCacheListMutex());
    for (GLStateCache* cache : stateCaches()) {
        if (cache->context == context) {
            gCurrentCache = cache;
            return;
        }
    }
    auto* cache = new GLStateCache();
    cache->context = context;
    // Enabled before ReadState, so the new cache starts from the state that drawing will find.
    // This happens once per context.
    EnableNormalize();
    cache->ReadState();
    stateCaches().push_back(cache);
    gCurrentCache = cache;
}

GLStateCache* CurrentStateCache()
{
    return gCurrentCache.load();
}

void Color4fv(const float rgba[4])
{
    // With no cache yet, the colour goes straight to GL and nothing remembers it.
    if (GLStateCache* cache = CurrentStateCache())
        cache->SetColor(rgba);
    else
        glColor4fv(rgba);
}

void Color4f(float r, float g, float b, float a)
{
    const float rgba[4] = {r, g, b, a};
    Color4fv(rgba);
}

void ForgetColor()
{
    if (GLStateCache* cache = CurrentStateCache())
        cache->ForgetColor();
}

int StateCacheCount()
{
    std::lock_guard<std::mutex> lock(stateCacheListMutex());
    return int(stateCaches().size());
}

void LogCurrentState()
{
    if (GLStateCache* cache = CurrentStateCache())
        cache->Log();
}

void GetLimits(int limits[2])
{
    // Preset to 0 because glGetIntegerv leaves its target alone when it fails.
    GLint lights = 0;
    GLint textureSize = 0;
    glGetIntegerv(GL_MAX_LIGHTS, &lights);
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &textureSize);
    limits[0] = lights;
    limits[1] = std::min<int>(textureSize, kMaxTextureSizeCap);
}

const int* SharedLimits()
{
    // Read the first time a context is current, then kept.
    static std::mutex m;
    static int values[2] = {0, 0};
    static bool read = false;
    std::lock_guard<std::mutex> lock(m);
    // Until a context is current the callers get zeros and the next call tries again. They all
    // share one array, so a pointer fetched early shows the real values later.
    if (!read && fw::GLContext::anyContextIsCurrent()) {
        GetLimits(values);
        read = true;
    }
    return values;
}

// Compares whole words, as a plain substring search would find "GL_EXT_texture" inside
// "GL_EXT_texture3D". In "GL_A GL_B" the first word ends at the space, the second at the
// terminator; a trailing space merely leaves an empty last word.
bool ExtensionStringContains(const char* extensions, const char* word)
{
    const size_t n = std::strlen(word);
    const char* p = extensions;
    while (true) {
        const char* end = std::strchr(p, ' ');
        const size_t len = end ? size_t(end - p) : std::strlen(p);
        if (len == n && std::strncmp(p, word, n) == 0)
            return true;
        if (!end)
            return false;
        p = end + 1;
    }
}

bool SupportsFramebufferObject()
{
    return probe(gFramebufferObjectProbe, "GL_EXT_framebuffer_object");
}

namespace {
std::atomic<int> gBufferObjectProbe{-1};
// -1: as the context suits (below), 0 off, 1 on.
std::atomic<int> gBufferObjectsAllowed{-1};
std::atomic<int> gSoftwareRendererProbe{-1};

// A rasteriser on the processor draws client arrays from the same memory a buffer would hold: there
// the copy into buffers costs and saves nothing (bench_view3d_growth, Frame_WholePlan_ClientArrays).
bool SoftwareRenderer()
{
    int a = gSoftwareRendererProbe.load();
    if (a != -1)
        return a == 1;
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // No answer without a current context, so nothing is stored and a later call asks again.
    if (!renderer)
        return false;
    // Lower-cased so that the names match however the driver spells them.
    const QByteArray r = QByteArray(renderer).toLower();
    a = (r.contains("llvmpipe") || r.contains("softpipe") || r.contains("swrast") || r.contains("software")) ? 1 : 0;
    gSoftwareRendererProbe.store(a);
    return a == 1;
}
std::mutex& retiredMutex()
{
    static std::mutex* m = new std::mutex;
    return *m;
}
std::vector<GLuint>& retiredNames()
{
    static auto* names = new std::vector<GLuint>;  // outlives every buffer, whatever order statics go in
    return *names;
}
// Mirrors the size of the list, so that the common case of nothing retired is seen without taking
// the lock.
std::atomic<int> gRetiredCount{0};
}  // namespace

namespace {
// A GL of at least the version or with the extension, asked of the current context once one answers.
bool versionOrExtension(std::atomic<int>& answer, int wantMajor, int wantMinor, const char* extension)
{
    int a = answer.load();
    if (a != -1)
        return a == 1;
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (!version)
        return false;  // no context current: ask again later
    // For a wanted 1.5, "2.1 Mesa" passes on its major number, while "1.4" needs the extension.
    // Text that does not parse leaves 0.0, and the extension decides alone.
    int major = 0, minor = 0;
    std::sscanf(version, "%d.%d", &major, &minor);
    a = (major > wantMajor || (major == wantMajor && minor >= wantMinor) ||
         (extensions && ExtensionStringContains(extensions, extension)))
            ? 1
            : 0;
    answer.store(a);
    return a == 1;
}
}  // namespace

bool SupportsMultiDrawArrays()
{
    // Each question keeps its own answer, as the version and the extension differ.
    static std::atomic<int> answer{-1};
    return versionOrExtension(answer, 1, 4, "GL_EXT_multi_draw_arrays");
}

bool SupportsBufferObjects() { return versionOrExtension(gBufferObjectProbe, 1, 5, "GL_ARB_vertex_buffer_object"); }

bool BufferObjectsInUse()
{
    // Permission cannot replace support: even when set to 1, a GL without buffer objects gives
    // false. The renderer matters only while the setting is -1.
    const int allowed = gBufferObjectsAllowed.load(std::memory_order_relaxed);
    if (allowed == 0 || !SupportsBufferObjects())
        return false;
    return allowed == 1 || !SoftwareRenderer();
}

void SetBufferObjectsAllowed(bool allowed) { gBufferObjectsAllowed.store(allowed ? 1 : 0); }

void ResetBufferObjectsAllowed() { gBufferObjectsAllowed.store(-1); }

void RetireArrayBuffer(GLuint name)
{
    // GL never hands out 0 as a buffer name.
    if (!name)
        return;
    bool first;
    {
        std::lock_guard<std::mutex> g(retiredMutex());
        // Only the call that finds the list empty schedules a deletion. Retiring 5, 7 and 9 in a
        // row queues one job, which takes all three.
        first = retiredNames().empty();
        retiredNames().push_back(name);
        gRetiredCount.store(int(retiredNames().size()));
    }
    // Freed soon even when nothing draws or uploads again (the last document closed).
    if (first)
        fw::RunLoop::main().performOnMainThread([] {
            // The names may have been deleted before the job runs, and with no global context
            // there is nothing to enter for them.
            if (RetiredArrayBufferCount() != 0 && fw::GLContext::existingGlobalContext())
                GLDispatch_InGlobalContext([] { DeleteRetiredArrayBuffers(); });
        });
}

void DeleteRetiredArrayBuffers()
{
    // A stale zero does no harm: the names stay listed for a later call.
    if (gRetiredCount.load(std::memory_order_relaxed) == 0)
        return;
    std::vector<GLuint> names;
    {
        std::lock_guard<std::mutex> g(retiredMutex());
        // Swapped out under the lock, so the GL call runs without it and other threads can go on
        // retiring buffers.
        names.swap(retiredNames());
        gRetiredCount.store(0);
    }
    if (names.empty())
        return;
    glDeleteBuffers(GLsizei(names.size()), names.data());
    // GL unbinds a deleted name in the current context only, and hands it out again: no cache may
    // keep believing it bound.
    std::lock_guard<std::mutex> lock(stateCacheListMutex());
    for (GLStateCache* cache : stateCaches())
        if (std::find(names.begin(), names.end(), cache->arrayBuffer) != names.end())
            cache->arrayBuffer = GLStateCache::kUnknownArrayBuffer;
}

int RetiredArrayBufferCount() { return gRetiredCount.load(); }

namespace {
std::atomic<uint64_t> gUploads{0}, gUploadedBytes{0};
}

void CountArrayBufferUpload(uint32_t bytes)
{
    // Relaxed order is enough, as these are plain statistics that guard no other data.
    gUploads.fetch_add(1, std::memory_order_relaxed);
    gUploadedBytes.fetch_add(bytes, std::memory_order_relaxed);
}

uint64_t ArrayBufferUploads() { return gUploads.load(); }
uint64_t ArrayBufferUploadedBytes() { return gUploadedBytes.load(); }

bool SupportsMultisample()
{
    return probe(gMultisampleProbe, "GL_ARB_multisample");
}

void EnableNormalize()
{
    // GL then rescales normals to unit length after the transform, without which scaled models
    // would be lit wrongly.
    glEnable(GL_NORMALIZE);
}

void GenTextures(GLsizei count, GLuint* names, const char* label)
{
    (void)label;
    glGenTextures(count, names);
}

void DeleteTextures(GLsizei count, const GLuint* names)
{
    glDeleteTextures(count, names);
}

void SetClientArrays(const ClientArrays& arrays)
{
    GLStateCache* cache = CurrentStateCache();
    if (!cache) {
        fw::logf("%s - %@ == NULL", "SetClientArrays", QStringLiteral("stateCache"));
        return;
    }
    // This mutex is not recursive, so the caller must not hold it already.
    std::lock_guard<std::mutex> lock(BufferObjectMutex());
    // With a buffer bound, the pointer calls below would take the addresses as offsets into it.
    GLStateCache::BindArrayBuffer(0);  // these are client arrays
    auto toggle = [](bool& cached, GLenum array, bool on) {
        // GL is called only when the wanted state differs from the cached one, so drawing many
        // meshes with the same set of arrays switches nothing.
        if (cached != on) {
            if (on)
                glEnableClientState(array);
            else
                glDisableClientState(array);
            cached = on;
        }
    };
    toggle(cache->vertexArrayEnabled, GL_VERTEX_ARRAY, arrays.vertex);
    // Set on every call, even if the array was already enabled, because each mesh brings its own
    // memory.
    if (arrays.vertex)
        glVertexPointer(3, GL_FLOAT, 0, arrays.vertices);
    toggle(cache->normalArrayEnabled, GL_NORMAL_ARRAY, arrays.normal);
    if (arrays.normal)
        glNormalPointer(GL_FLOAT, 0, arrays.normals);
    toggle(cache->colorArrayEnabled, GL_COLOR_ARRAY, arrays.color);
    if (arrays.color) {
        // Three bytes per vertex, packed without gaps; GL takes the absent alpha as fully opaque.
        glColorPointer(3, GL_UNSIGNED_BYTE, 0, arrays.colors);
        cache->ForgetColor();  // drawing with it leaves the current colour undefined
    }
    for (int u = 0; u < GLStateCache::kTextureUnits; ++u) {
        if (arrays.texCoord[u]) {
            // Enabling and pointing a texture coordinate array act on the selected client unit, so
            // the unit has to be chosen first. A unit that is off and stays off costs no call.
            cache->SetClientActiveTexture(u);
            toggle(cache->texCoordArrayEnabled[u], GL_TEXTURE_COORD_ARRAY, true);
            glTexCoordPointer(2, GL_FLOAT, 0, arrays.texCoords[u]);
        } else if (cache->texCoordArrayEnabled[u]) {
            cache->SetClientActiveTexture(u);
            toggle(cache->texCoordArrayEnabled[u], GL_TEXTURE_COORD_ARRAY, false);
        }
    }
}

void DrawArrays(const ClientArrays& arrays, GLenum mode, GLint first, GLsizei count)
{
    // GL only notes the addresses here and reads them while drawing, so the arrays must stay alive
    // until the draw call returns.
    SetClientArrays(arrays);
    glDrawArrays(mode, first, count);
}

void DrawElements(const ClientArrays& arrays, GLenum mode, GLsizei count, GLenum type, const void* indices)
{
    SetClientArrays(arrays);
    // The count is of indices, not of triangles: two separate triangles take 6.
    glDrawElements(mode, count, type, indices);
}

double PrefWindowExtraWidth()
{
    // Text that is no number converts to 0, so a bad entry adds no width. The conversion expects a
    // decimal point: "12.5" is read, "12,5" gives 0.
    return fw::Bundle::mainBundle()
        .localizedString(QStringLiteral("prefWindowExtraWidth"), QStringLiteral("0"), QStringLiteral("GUIConfig"))
        .toDouble();
}

}  // namespace OpenGL

/*
 * Packs light map rectangles into shared tiles, each a pair of RGB byte buffers with matching GL
 * textures, and tone maps float light into them. A request walks the binary cut trees of a shard's
 * atlases, and a new tile is made when they all refuse. The region handed out holds a retain on
 * its tile and a shared placement, whose end gives the rectangle back. Writes mark a tile invalid,
 * and the next texture query uploads it. Locks are taken in the order region mutex, manager,
 * shard, then atlas or tile.
 */
#include "Classes/3D/Resources/LightMapManager.h"

#include "Classes/3D/Resources/GLStateCache.h"
#include "Classes/3D/Resources/GLTexture.h"
#include "Classes/3D/Resources/LightingComputation.h"
#include "Classes/3D/Resources/OpenGL.h"
#include "Platform/Core/Log.h"
#include "Platform/GL/GL.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

// --- tone map ---------------------------------------------------------------------------------

namespace {
// Builds a float from its exact bit pattern, so the curve constants do not depend on how a decimal
// literal is rounded; 0x40800000 gives 4.0. The copy through memcpy avoids the aliasing rules a
// pointer cast would break.
float lmFloatBits(uint32_t bits)
{
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}
const float kTone06 = lmFloatBits(0x3F19999A);
const float kTone4 = lmFloatBits(0x40800000);
const float kTone1666 = lmFloatBits(0x3FD55555);
const float kTone17 = lmFloatBits(0x3FD9999A);
const float kTone0588 = lmFloatBits(0x3F169696);
const float kTone255 = lmFloatBits(0x437F0000);

std::mutex& lightMapRegionMutex()
{
    // Allocated once and not deleted, so a region destroyed during static destruction at exit
    // still finds a live mutex.
    static auto* m = new std::mutex;
    return *m;
}
}  // namespace

// Maps one channel of light to a diffuse byte plus a specular byte that takes the excess above 1.
// With a = 0.5 and b = 0, v is about 0.781 and diffuse becomes 199, specular 0. With a = 1, v is
// about 1.070, so diffuse saturates at 255 and specular becomes 17.
void LightMapToneMap(float a, float b, uint8_t& diffuse, uint8_t& specular)
{
    // For b from 0 upward this rises from about 0 towards 0.6, so b alone lifts v to at most about
    // 0.858 (diffuse 218) and does not reach the specular part.
    const float t = kTone06 - 1.0f / (kTone4 * b + kTone1666);
    // The stronger of the two counts; they are not added.
    const float u = std::max(t, a);
    const float v = kTone17 - 1.0f / (u + kTone0588);
    if (v > 1.0f) {
        specular = uint8_t(int((v - 1.0f) * kTone255));
        diffuse = 255;
    } else {
        specular = 0;
        // Rounding can leave v slightly below zero in the dark. Without the test a value such as
        // -2 would wrap to 254, a bright lumel.
        diffuse = v > 0 ? uint8_t(int(v * kTone255)) : 0;
    }
}

// Count is in lumels, so each of the four arrays holds 3 * count values; the channels are mapped
// independently.
void LightMapToneMapLumels(const float* direct, const float* soft, size_t count, uint8_t* diffuse, uint8_t* specular)
{
    for (size_t i = 0; i < 3 * count; ++i)
        LightMapToneMap(direct[i], soft[i], diffuse[i], specular[i]);
}

// --- atlas ------------------------------------------------------------------------------------

PackedTexture::PackedTexture(uint32_t w, uint32_t h) : areaWidth(w), areaHeight(h), refusals(w) {}

PackedTexture::~PackedTexture()
{
    // clear() removes what hangs below a node but not the node itself, which is why the root is
    // given back separately.
    std::lock_guard<std::mutex> g(mutex);
    if (root) {
        clear(root);
        freeNode(root);
        root = nullptr;
    }
}

// Nodes live in the atlas's pool and are built in place. An exhausted pool gives null, which the
// callers treat like a request that does not fit.
PackedTextureSeparator* PackedTexture::newNode(int32_t split)
{
    void* slot = pool.Alloc();
    if (!slot)
        return nullptr;
    auto* n = new (slot) PackedTextureSeparator;
    n->split = split;
    return n;
}

void PackedTexture::freeNode(PackedTextureSeparator* node)
{
    // The destructor is called by hand because the memory belongs to the pool and must not go
    // through delete.
    node->~PackedTextureSeparator();
    pool.Free(node);
}

// Places a rectangle and reports where. The size is clamped to the atlas, so the placed rectangle
// can be smaller than the request. In an empty 256x256 atlas a 64x32 request cuts at x = 64, then
// at y = 32, and ends in a leaf at (0, 0); three nodes are entered, and the count is 4 because it
// starts at 1.
bool PackedTexture::Allocate(uint32_t width, uint32_t height, PackedRect& placed)
{
    std::lock_guard<std::mutex> g(mutex);
    const uint32_t w = std::min(width, areaWidth);
    const uint32_t h = std::min(height, areaHeight);
    // Counted here and added once: an atomic add per node cost a placement as much as its walk.
    walked = 1;
    struct AddSteps {
        PackedTexture* atlas;
        ~AddSteps() { atlas->steps.fetch_add(atlas->walked, std::memory_order_relaxed); }
    } addSteps{this};
    // The record of past refusals answers first, so a full atlas costs one lookup instead of a
    // tree walk.
    if (refusals.Covers(w, h))
        return false;
    // The root cuts along x at the width of the first request; its children cut along y, their
    // children along x again.
    if (!root && !(root = newNode(int32_t(w))))
        return false;
    // Narrowed in place by the walk: after success it is the leaf's rectangle, after a refusal it
    // is the whole atlas again.
    PackedRect area{0, 0, areaWidth, areaHeight};
    if (!allocate(root, true, w, h, area)) {
        // A larger request could still fit where a smaller one did not (an area of exactly its
        // size); it goes to a later tile instead, which costs packing, never an overlap.
        lastRefusalChange = refusals.Add(w, h);
        // The changed width range is stored before the version moves. placeInShard compares
        // versions around its call to learn that the record grew, and then reads that range.
        refusalVersion.fetch_add(1, std::memory_order_release);
        return false;
    }
    placed = {area.x, area.y, w, h};
    return true;
}

AtlasRefusals PackedTexture::GetRefusals()
{
    std::lock_guard<std::mutex> g(mutex);
    return refusals;
}

void PackedTexture::JoinRefusalsInto(AtlasRefusals& into, size_t begin, size_t end)
{
    std::lock_guard<std::mutex> g(mutex);
    into.JoinWith(refusals, begin, end);
}

// Notes that w x h was refused. leastHeight[k] is the smallest height refused at width k, so every
// wider entry is lowered too. With nine free entries, Add(4, 10) sets widths 4 to 8 and returns
// {4, 9}; Add(2, 20) then sets 2 and 3, stops at 4, where 10 is already lower, and returns {2, 4}.
// The range excludes its end.
std::pair<uint32_t, uint32_t> AtlasRefusals::Add(uint32_t w, uint32_t h)
{
    // Heights never grow with the width: the first width already as low ends the walk.
    const uint16_t height = uint16_t(std::min<uint32_t>(h, kNone - 1));
    size_t k = w;
    for (; k < leastHeight.size() && leastHeight[k] > height; ++k)
        leastHeight[k] = height;
    return {w, uint32_t(k)};
}

// kNone stands for a width without a refusal; Add caps heights at kNone - 1 so that a real refusal
// cannot be mistaken for it.
void AtlasRefusals::Reset() { std::fill(leastHeight.begin(), leastHeight.end(), kNone); }

// Keeps only what both records refuse, which is the larger of the two least heights. If one
// refuses width 64 from height 32 and the other from 50, the join says 50, and a request 40 high
// must still be tried.
void AtlasRefusals::JoinWith(const AtlasRefusals& other, size_t begin, size_t end)
{
    const size_t n = std::min({leastHeight.size(), other.leastHeight.size(), end});
    // __restrict promises the compiler that the arrays do not overlap, so a record must not be
    // joined with itself.
    uint16_t* __restrict mine = leastHeight.data();
    const uint16_t* __restrict theirs = other.leastHeight.data();
    for (size_t k = begin; k < n; ++k)
        mine[k] = std::max(mine[k], theirs[k]);
}

// One routine for both axes: `along` is the extent the node cuts, `across` the other one.
bool PackedTexture::allocate(PackedTextureSeparator* node, bool alongX, uint32_t w, uint32_t h, PackedRect& area)
{
    if (!node) {
        fw::logf("%s - %@ == NULL", alongX ? "Allocate_X" : "Allocate_Y", QString("this"));
        return false;
    }
    ++walked;
    // A split of -1 marks a leaf taken by a placed rectangle.
    if (node->split == -1)
        return false;
    // A request at least as large in both directions as one already refused below this node cannot
    // fit either. A refusedWidth of 0 means that nothing is recorded.
    if (node->refusedWidth && w >= node->refusedWidth && h >= node->refusedHeight)
        return false;
    // These are upper bounds: the widest and the tallest free space may lie in different places,
    // so passing this test does not promise a fit.
    if (w > node->freeWidth || h > node->freeHeight)
        return false;
    // Kept because area is narrowed to the leaf by a successful descent, while boundFree needs the
    // extent of this node.
    const PackedRect nodeArea = area;
    if (area.width == w && area.height == h) {
        // An exact match is usable only while nothing has been cut out of it; a node with children
        // already holds something below.
        if (node->first || node->second)
            return refuseBelow(node, w, h);
        node->split = -1;
        return true;
    }
    // References into area, so a change here is what the recursion sees, and it has to be undone
    // when the child refuses.
    uint32_t& pos = alongX ? area.x : area.y;
    uint32_t& extent = alongX ? area.width : area.height;
    const uint32_t need = alongX ? w : h;         // the size along this node's cut
    const int32_t childSplit = int32_t(alongX ? h : w);  // the child's own axis
    const uint32_t split = uint32_t(node->split);
    // The first part runs up to the cut. It is tried before the second, which packs rectangles
    // towards the origin.
    if (split >= need) {
        if (!node->first)
            node->first = newNode(childSplit);
        const uint32_t saved = extent;
        extent = split;
        if (node->first && allocate(node->first, !alongX, w, h, area)) {
            boundFree(node, alongX, nodeArea);
            return true;
        }
        extent = saved;
    }
    // The second comparison guards the unsigned subtraction: an extent of 10 with a split of 20
    // would wrap to 4294967286 and pass the first one.
    if (extent - split >= need && extent >= split) {
        if (!node->second)
            node->second = newNode(childSplit);
        const uint32_t savedPos = pos, savedExtent = extent;
        pos += split;
        extent -= split;
        if (node->second && allocate(node->second, !alongX, w, h, area)) {
            boundFree(node, alongX, nodeArea);
            return true;
        }
        pos = savedPos;
        extent = savedExtent;
    }
    return refuseBelow(node, w, h);
}

// Recomputes a node's free bounds from its two parts after something below changed. After a 64x32
// placement in an empty 256x256 atlas, the root's first child offers 64x224 and the uncut second
// part 192x256, so the root keeps 192 and 256; a later request 200 wide stops right there. The
// walk calls it from the leaf upward, so the children's bounds are current when their parent reads
// them.
void PackedTexture::boundFree(PackedTextureSeparator* node, bool alongX, const PackedRect& area)
{
    const uint32_t extent = alongX ? area.width : area.height;
    // Limited to the extent so that the length of the second part cannot wrap below zero.
    const uint32_t split = std::min(uint32_t(node->split), extent);
    uint32_t fw = 0, fh = 0;
    for (const bool first : {true, false}) {
        const PackedTextureSeparator* child = first ? node->first : node->second;
        uint32_t cw, ch;
        // A missing child is space not yet cut, so its whole part counts as free.
        if (!child) {
            const uint32_t along = first ? split : extent - split;
            cw = alongX ? along : area.width;
            ch = alongX ? area.height : along;
        } else if (child->split == -1) {
            // An occupied leaf offers nothing. Its own bounds are not updated when it is taken, so
            // the mark has to be tested first.
            cw = ch = 0;
        } else {
            cw = child->freeWidth, ch = child->freeHeight;
        }
        fw = std::max(fw, cw), fh = std::max(fh, ch);
    }
    // Written only when they change: the nodes of the path stay clean in the caches of the other
    // workers, which walk the same path next.
    const uint16_t width = uint16_t(std::min<uint32_t>(fw, 0xFFFF)), height = uint16_t(std::min<uint32_t>(fh, 0xFFFF));
    if (node->freeWidth != width)
        node->freeWidth = width;
    if (node->freeHeight != height)
        node->freeHeight = height;
}

// Remembers a failed request at the node and returns false, so the walk can end with it. A node
// holds one refusal: 100x10 (area 1000) replaces 40x40 (area 1600), although neither covers the
// other. Sizes of 0xFFFF and more are not recorded, as the fields have 16 bits.
bool PackedTexture::refuseBelow(PackedTextureSeparator* node, uint32_t w, uint32_t h)
{
    // The smaller refusal is kept: it covers more of the requests to come.
    if (w < 0xFFFF && h < 0xFFFF &&
        (!node->refusedWidth || uint64_t(w) * h < uint64_t(node->refusedWidth) * node->refusedHeight)) {
        node->refusedWidth = uint16_t(w);
        node->refusedHeight = uint16_t(h);
    }
    return false;
}

// Gives back a rectangle that must match a placed one exactly, in position and size. It returns
// false, leaving the refusal record as it was, when no such leaf exists.
bool PackedTexture::Free(const PackedRect& rect)
{
    std::lock_guard<std::mutex> g(mutex);
    if (!root)
        return false;
    const bool found = free(root, true, rect, {0, 0, areaWidth, areaHeight});
    if (found) {
        // Freed space may suit requests refused before, so the whole record goes, and the reported
        // change spans every width.
        refusals.Reset();
        lastRefusalChange = {0, areaWidth + 1};
        refusalVersion.fetch_add(1, std::memory_order_release);
    }
    // A root left without children, a free leaf included, leaves the whole area free.
    if (root && !root->first && !root->second && (found || root->split != -1)) {
        freeNode(root);
        root = nullptr;
    }
    return found;
}

// Descends to the leaf whose area equals rect. The leaf itself only reports the match; its parent
// removes it, and each node left without children is removed by the next one up. Freeing the only
// rectangle therefore dissolves the tree, down to the root that Free handles.
bool PackedTexture::free(PackedTextureSeparator* node, bool alongX, const PackedRect& rect, PackedRect area)
{
    if (node->split == -1)
        return area == rect;
    // A rectangle not wholly inside this area cannot have been placed below it, so the subtree is
    // skipped.
    if (!(area.x <= rect.x && area.y <= rect.y && area.x + area.width >= rect.x + rect.width &&
          area.y + area.height >= rect.y + rect.height))
        return false;
    // Space below may come free: what this subtree refused may fit now.
    node->refusedWidth = node->refusedHeight = 0;
    // Both parts are rebuilt from the cut, just as allocate narrowed them; any difference between
    // the two would make the exact comparison at the leaf miss.
    const uint32_t split = uint32_t(node->split);
    PackedRect firstArea = area, secondArea = area;
    (alongX ? firstArea.width : firstArea.height) = split;
    (alongX ? secondArea.x : secondArea.y) += split;
    (alongX ? secondArea.width : secondArea.height) -= split;
    for (auto [child, childArea] : {std::pair{&node->first, firstArea}, std::pair{&node->second, secondArea}}) {
        if (*child && free(*child, !alongX, rect, childArea)) {
            if (!(*child)->first && !(*child)->second) {
                freeNode(*child);
                *child = nullptr;
            }
            // Runs after the child may have been removed, so a part that became empty counts as
            // uncut space again.
            boundFree(node, alongX, area);
            return true;
        }
    }
    return false;
}

// Removes all descendants, children before their parent. The node stays allocated, and its reset
// split also drops an occupied mark.
void PackedTexture::clear(PackedTextureSeparator* node)
{
    for (PackedTextureSeparator** child : {&node->first, &node->second}) {
        if (*child) {
            clear(*child);
            freeNode(*child);
            *child = nullptr;
        }
    }
    node->split = 0;
}

// Forgets all placements at once. The version moves here as well, since the dropped record no
// longer matches any join made from it.
bool PackedTexture::Clear()
{
    std::lock_guard<std::mutex> g(mutex);
    refusals.Reset();
    lastRefusalChange = {0, areaWidth + 1};
    refusalVersion.fetch_add(1, std::memory_order_release);
    if (root) {
        clear(root);
        freeNode(root);
        root = nullptr;
    }
    return true;
}

// --- tiles ------------------------------------------------------------------------------------

LightMapContainer::LightMapContainer(LightMapManager* manager, uint32_t w, uint32_t h)
    : lightMapManager(manager), width(w), height(h)
{
    std::lock_guard<std::mutex> g(mutex);
    const size_t bytes = size_t(w) * h * 3;
    diffuseBuffer = static_cast<uint8_t*>(std::malloc(bytes));
    specularBuffer = static_cast<uint8_t*>(std::malloc(bytes));
    // After a failed allocation either buffer may be null. The tile still exists, and its methods
    // test the buffers before touching lumels.
    if (!diffuseBuffer || !specularBuffer)
        return;
    // The pattern of lumel i (128, i mod 256, i mod 128) repeats every 256 lumels: one period is
    // made and copied (a tile is made under the manager's lock, while the workers wait).
    uint8_t period[256 * 3];
    // Lumel 200, for example, becomes (128, 200, 72).
    for (size_t i = 0; i < 256; ++i) {
        period[3 * i] = 128;
        period[3 * i + 1] = uint8_t(i);
        period[3 * i + 2] = uint8_t(i % 128);
    }
    // The last copy is cut to the bytes left, as the buffer need not be a multiple of 768 bytes.
    for (size_t at = 0; at < bytes; at += sizeof period)
        std::memcpy(diffuseBuffer + at, period, std::min(sizeof period, bytes - at));
    std::memcpy(specularBuffer, diffuseBuffer, bytes);
}

LightMapContainer::LightMapContainer(const LightMapContainer& o)
    : lightMapManager(o.lightMapManager), width(o.width), height(o.height), lightMapID(o.lightMapID),
      specularMapID(o.specularMapID), retainCount(0)
{
    // Reached only by mistake: the copy gets the sizes and texture names, but no lumels.
    fw::logf("%s - call forbidden! '%@'", "LightMapContainer", QString("no copy constructor"));
}

LightMapContainer& LightMapContainer::operator=(const LightMapContainer&)
{
    fw::logf("%s - call forbidden! '%@'", "operator=", QString("can't copy"));
    return *this;
}

LightMapContainer::~LightMapContainer()
{
    std::lock_guard<std::mutex> g(mutex);
    // A count other than zero means that someone still points at this tile; it is logged, and the
    // destruction goes on.
    if (retainCount != 0) {
        fw::logf("%s - %@ : %i", "~LightMapContainer", QString("this->retainCount"), retainCount);
        fw::log(" ");
    }
    std::free(diffuseBuffer);
    std::free(specularBuffer);
    diffuseBuffer = specularBuffer = nullptr;
    for (unsigned int* name : {&lightMapID, &specularMapID}) {
        if (*name != kNoTexture) {
            GLuint n = *name;
            GLTexture::DeleteTexture(&n, "~LightMapContainer");
            *name = kNoTexture;
        }
    }
}

// Returns the tile itself, so that a lookup and its retain can form one expression.
LightMapContainer* LightMapContainer::Retain()
{
    std::lock_guard<std::mutex> g(mutex);
    ++retainCount;
    return this;
}

int LightMapContainer::GetRetainCount()
{
    std::lock_guard<std::mutex> g(mutex);
    return retainCount;
}

// Drops one retain and destroys the tile at zero. The manager is locked before the shard, as in
// FreeRect and RemoveAt; the opposite order could deadlock with them. Both mutexes are recursive
// because RemoveContainer locks them again on this thread.
void LightMapContainer::Release__()
{
    // With a manager the count drops under the manager's mutex and its shard's, so that an
    // allocation handing out this tile cannot retain it between the last release and its removal.
    std::unique_lock<std::recursive_mutex> managerLock, shardLock;
    if (lightMapManager) {
        managerLock = std::unique_lock<std::recursive_mutex>(lightMapManager->mutex);
        shardLock = std::unique_lock<std::recursive_mutex>(lightMapManager->shards[size_t(atlasShard)].mutex);
    }
    int count;
    {
        // Held for the decrement alone: the destructor locks this same mutex, which is not
        // recursive.
        std::lock_guard<std::mutex> g(mutex);
        count = --retainCount;
    }
    // One release too many. The tile is not deleted a second time.
    if (count < 0) {
        fw::logf("%s - %@ : %i", "Release__", QString("LightMapContainer - invalid retain count"), count);
        return;
    }
    if (count > 0)
        return;
    if (!lightMapManager) {
        fw::logf("%s - %@ == NULL", "Release__", QString("this->lightMapManager"));
        delete this;
        return;
    }
    const bool removed = lightMapManager->RemoveContainer(this);
    // Once removed from the lists the tile can no longer be handed out, so the locks go first, and
    // freeing buffers and textures does not hold up the workers.
    shardLock.unlock();
    managerLock.unlock();
    if (removed)
        delete this;
    else
        fw::logf("%s - %@", "Release__", QString("light map can't be deallocated - leaking!"));
}

void LightMapContainer::GLInit()
{
    // Makes repeated calls harmless, while GLInit_GenerateTexture itself logs a second attempt.
    if (!didInitGLStuff) {
        GLInit_GenerateTexture();
        didInitGLStuff = true;
    }
}

// Binds the texture on unit 0 and replaces its whole image. The caller restores the earlier
// binding. A null buffer is logged, yet glTexImage2D still reserves storage with undefined
// contents; the result tells the two cases apart.
bool LightMapContainer::upload(unsigned int name, const uint8_t* buffer, const char* functionName,
                               const char* bufferName)
{
    if (!buffer)
        fw::logf("%s - %@ == NULL", functionName, QString(bufferName));
    GLStateCache* cache = OpenGL::CurrentStateCache();
    // Binding through the cache keeps its record in step with GL; the raw calls serve a context
    // without one.
    if (cache)
        cache->BindTexture(0, name);
    else {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, name);
    }
    // Rows are packed at width * 3 bytes. Under GL's default alignment of 4, a width of 5 would be
    // read with 16 bytes per row instead of 15.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, GLsizei(width), GLsizei(height), 0, GL_RGB, GL_UNSIGNED_BYTE, buffer);
    return buffer != nullptr;
}

// Creates both textures and fills them from the buffers. It needs a current GL context, and so it
// is kept apart from the making of a tile, which workers can do without one.
void LightMapContainer::GLInit_GenerateTexture()
{
    if (didInitGLStuff) {
        fw::logf("%s - %@", "GLInit_GenerateTexture", QString("init 2nd time ( didInitGLStuff==true )"));
        return;
    }
    std::lock_guard<std::mutex> g(mutex);
    GLStateCache* cache = OpenGL::CurrentStateCache();
    const GLuint previous = cache ? cache->boundTexture[0] : 0;
    const GLenum previousTarget = cache ? cache->boundTarget[0] : GLenum(GL_TEXTURE_2D);
    for (unsigned int* name : {&lightMapID, &specularMapID}) {
        GLuint n = 0;
        glGenTextures(1, &n);
        *name = n;
        const bool diffuse = name == &lightMapID;
        upload(n, diffuse ? diffuseBuffer : specularBuffer, "GLInit_GenerateTexture",
               diffuse ? "this->diffuseBuffer" : "this->specularBuffer");
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // The default minifying filter expects mipmaps, and without them the texture would be
        // incomplete and could not be sampled.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    }
    if (cache && previous)
        cache->BindTexture(0, previous, previousTarget);
    didInitGLStuff = true;
    // Left invalid, so the first GetLightMapID uploads again and picks up whatever has been
    // written by then.
    valid.store(false);
}

// Returns the diffuse texture, first uploading both buffers if lumels were written since the last
// upload. A valid tile is answered without its mutex. The name is returned even when nothing could
// be uploaded.
unsigned int LightMapContainer::GetLightMapID()
{
    if (valid.load())
        return lightMapID;
    std::lock_guard<std::mutex> g(mutex);
    if (diffuseBuffer && specularBuffer && didInitGLStuff) {
        GLStateCache* cache = OpenGL::CurrentStateCache();
        const GLuint previous = cache ? cache->boundTexture[0] : 0;
        const GLenum previousTarget = cache ? cache->boundTarget[0] : GLenum(GL_TEXTURE_2D);
        upload(lightMapID, diffuseBuffer, "GetLightMapID", "this->diffuseBuffer");
        upload(specularMapID, specularBuffer, "GetLightMapID", "this->specularBuffer");
        // The specular texture was bound last, so if it was also the earlier binding there is
        // nothing to restore.
        if (cache && previous != specularMapID)
            cache->BindTexture(0, previous, previousTarget);
        // Set while the mutex is still held. Writers clear the flag under the same mutex, so a
        // write cannot slip in between the upload and the flag and then be missed.
        valid.store(true);
    } else {
        if (!diffuseBuffer)
            fw::logf("%s - %@ == NULL", "GetLightMapID", QString("this->diffuseBuffer"));
        if (!specularBuffer)
            fw::logf("%s - %@ == NULL", "GetLightMapID", QString("this->specularBuffer"));
        valid.store(false);
    }
    return lightMapID;
}

unsigned int LightMapContainer::GetSpecularMapID()
{
    // One upload refreshes both textures.
    GetLightMapID();
    return specularMapID;
}

// Copies under the mutex, so the caller gets no half-written rows of a region; a missing buffer
// gives an empty vector.
std::vector<uint8_t> LightMapContainer::CopyDiffuseBuffer()
{
    std::lock_guard<std::mutex> g(mutex);
    return diffuseBuffer ? std::vector<uint8_t>(diffuseBuffer, diffuseBuffer + size_t(width) * height * 3)
                         : std::vector<uint8_t>();
}

std::vector<uint8_t> LightMapContainer::CopySpecularBuffer()
{
    std::lock_guard<std::mutex> g(mutex);
    return specularBuffer ? std::vector<uint8_t>(specularBuffer, specularBuffer + size_t(width) * height * 3)
                          : std::vector<uint8_t>();
}

QString LightMapContainer::Description()
{
    // The tile's mutex is not recursive, so this must not be called by a thread that already holds
    // it.
    std::lock_guard<std::mutex> g(mutex);
    QString s;
    s += fw::format("valid = %@\n", QString(valid.load() ? "YES" : "NO"));
    s += fw::format("diffuseBuffer = %p\n", static_cast<const void*>(diffuseBuffer));
    s += fw::format("specularBuffer = %p\n", static_cast<const void*>(specularBuffer));
    s += fw::format("lightMapID = %i\n", int(lightMapID));
    s += fw::format("specularMapID = %i\n", int(specularMapID));
    s += fw::format("retainCount = %i\n", retainCount);
    s += fw::format("lightMapManager = %p\n", static_cast<const void*>(lightMapManager));
    s += fw::format("width = %i\n", int(width));
    s += fw::format("height = %i\n", int(height));
    s += fw::format("mutex = %p\n", static_cast<const void*>(&mutex));
    return s;
}

// --- regions ----------------------------------------------------------------------------------

LightMapRegion::LightMapRegion(LightMapContainer* c, LightMapManager* m, uint32_t px, uint32_t py, uint32_t w,
                               uint32_t h)
    : container(c), manager(m), x(px), y(py), width(w), height(h)
{
    // Every region with a tile owns one retain. AllocateRegion passes null here because its retain
    // has already been taken.
    if (container)
        container->Retain();
}

// IsValidContainer compares addresses without reading the tile, so the question can be asked about
// a tile that is already gone. Without a manager the pointer is taken as it is.
bool LightMapRegion::holdsContainer() const { return !manager || manager->IsValidContainer(container); }

LightMapRegion::LightMapRegion(const LightMapRegion& o) : LightMapRegion(o, o.manager) {}

// Copies a region under the manager m. If m does not know the tile, the copy keeps the rectangle
// and corners but has no tile and no placement. Otherwise both regions share the placement, and
// the space is given back when the last of them goes.
LightMapRegion::LightMapRegion(const LightMapRegion& o, LightMapManager* m)
    : manager(m), x(o.x), y(o.y), width(o.width), height(o.height)
{
    std::memcpy(corners, o.corners, sizeof corners);
    if (o.container) {
        container = o.container;
        if (holdsContainer()) {
            container->Retain();
            placement = o.placement;
        } else {
            container = nullptr;
        }
    }
}

LightMapRegion::LightMapRegion(LightMapRegion&& o) noexcept
    : container(o.container), manager(o.manager), x(o.x), y(o.y), width(o.width), height(o.height),
      placement(std::move(o.placement))
{
    std::memcpy(corners, o.corners, sizeof corners);
    // The retain moves over with the pointer. Cleared here, the source has nothing left to
    // release.
    o.container = nullptr;
}

LightMapRegion& LightMapRegion::operator=(const LightMapRegion& o)
{
    if (this == &o)
        return *this;
    // The old tile is set aside and released after the new one is retained. If both regions lie in
    // the same tile, its count would otherwise touch zero and destroy it midway.
    LightMapContainer* old = container;
    LightMapManager* oldManager = manager;
    std::shared_ptr<LightMapPlacement> oldPlacement = std::move(placement);
    std::memcpy(corners, o.corners, sizeof corners);
    container = o.container;
    manager = o.manager;
    x = o.x, y = o.y, width = o.width, height = o.height;
    if (container && holdsContainer()) {
        container->Retain();
        placement = o.placement;
    }
    if (oldPlacement || old) {
        std::lock_guard<std::mutex> g(lightMapRegionMutex());
        // The space first: the tile it lies in is still held.
        oldPlacement.reset();
        if (old && (!oldManager || oldManager->IsValidContainer(old)))
            old->Release__();
    }
    return *this;
}

LightMapRegion& LightMapRegion::operator=(LightMapRegion&& o) noexcept
{
    if (this == &o)
        return *this;
    if (container || placement) {
        std::lock_guard<std::mutex> g(lightMapRegionMutex());
        // Releasing first is fine here, even for a common tile: the source still holds its own
        // retain until the pointers are taken over below.
        releaseLocked();
    }
    std::memcpy(corners, o.corners, sizeof corners);
    container = o.container;
    manager = o.manager;
    x = o.x, y = o.y, width = o.width, height = o.height;
    placement = std::move(o.placement);
    o.container = nullptr;
    return *this;
}

// The caller must hold the mutex returned by lightMapRegionMutex. Afterwards the region is empty,
// so a second call does nothing.
void LightMapRegion::releaseLocked()
{
    // The space first: the tile it lies in is still held.
    placement.reset();
    if (container && holdsContainer())
        container->Release__();
    container = nullptr;
}

LightMapRegion::~LightMapRegion()
{
    // Moved-from and empty regions skip the global mutex.
    if (!container && !placement)
        return;
    std::lock_guard<std::mutex> g(lightMapRegionMutex());
    releaseLocked();
}

LightMapPlacement::~LightMapPlacement()
{
    // Runs when the last region sharing the placement goes. FreeRect looks the tile up again, so a
    // tile removed in the meantime is no problem.
    if (manager)
        manager->FreeRect(container, rect, index);
}

// Holds back every release of a region until UnlockAll. The mutex is not recursive: the thread
// holding it must not destroy, or assign over, a region that has a tile.
void LightMapRegion::LockAll() { lightMapRegionMutex().lock(); }
void LightMapRegion::UnlockAll() { lightMapRegionMutex().unlock(); }

// Gathers the checks made before a write: a tile exists, the manager still knows it, the rectangle
// lies inside it, and both buffers are there. Any failure gives null, logged except for a region
// without a tile.
LightMapContainer* LightMapRegion::writableContainer(const char* functionName) const
{
    if (!container)
        return nullptr;
    if (manager && !manager->IsValidContainer(container)) {
        fw::logf("%s - %@", functionName, QString("attempt to access deallocated lightmap!"));
        return nullptr;
    }
    if (!fitsContainer(functionName))
        return nullptr;
    LightMapContainer& c = *container;
    bool noDiffuse, noSpecular;
    {
        // Released before the log calls below, and the caller locks it anew for its write.
        std::lock_guard<std::mutex> g(c.mutex);
        noDiffuse = !c.diffuseBuffer, noSpecular = !c.specularBuffer;
    }
    if (noDiffuse)
        fw::logf("%s - %@ == NULL", functionName, QString("diffuseBuffer"));
    if (noSpecular)
        fw::logf("%s - %@ == NULL", functionName, QString("specularBuffer"));
    return noDiffuse || noSpecular ? nullptr : &c;
}

// Tone maps the region's light straight into the tile. Both inputs hold width * height * 3 floats
// without gaps between rows.
void LightMapRegion::SetLightMapTextureData(const float* direct, const float* soft)
{
    LightMapContainer* c = writableContainer("SetLightMapTextureData");
    if (!c)
        return;
    std::lock_guard<std::mutex> g(c->mutex);
    for (uint32_t r = 0; r < height; ++r) {
        // Here m is the offset in the input and p the one in the tile. For a region 16 wide at (8,
        // 2) in a tile 256 wide, row 1 reads from 48 and writes to (3 * 256 + 8) * 3 = 2328.
        const size_t m = size_t(r) * width * 3, p = (size_t(y + r) * c->width + x) * 3;
        LightMapToneMapLumels(direct + m, soft + m, width, c->diffuseBuffer + p, c->specularBuffer + p);
    }
    c->valid.store(false);
}

bool LightMapRegion::fitsContainer(const char* functionName) const
{
    // The caller has already checked that the tile exists and is alive.
    const LightMapContainer& c = *container;
    // A tile's size never changes; the checks and their log lines stay outside the tile's mutex.
    if (x + width > c.width) {
        fw::logf("%s - %@ : %i, %i", functionName, QString("index out of bounds(x)"), int(x + width), int(c.width));
        return false;
    }
    if (y + height > c.height) {
        fw::logf("%s - %@ : %i, %i", functionName, QString("index out of bounds(y)"), int(y + height), int(c.height));
        return false;
    }
    return true;
}

// Writes many regions of ready bytes while locking each tile once per run of neighbours. Writes to
// tiles A, A, B, A make three runs, so sorting them by tile saves locks. The outcome does not
// depend on such sorting.
void LightMapRegion::SetToneMappedData(const ToneMappedData* writes, size_t count)
{
    std::vector<const ToneMappedData*> fitting;
    for (size_t i = 0; i < count;) {
        const LightMapRegion& first = *writes[i].region;
        size_t end = i + 1;
        while (end < count && writes[end].region->container == first.container &&
               writes[end].region->manager == first.manager)
            ++end;
        LightMapContainer* c = first.writableContainer("SetToneMappedData");
        fitting.clear();
        // The first write of the run had its bounds checked in writableContainer; the others are
        // checked here, and those that do not fit are left out.
        for (size_t k = i; c && k < end; ++k)
            if (k == i || writes[k].region->fitsContainer("SetToneMappedData"))
                fitting.push_back(&writes[k]);
        if (c) {
            std::lock_guard<std::mutex> g(c->mutex);
            for (const ToneMappedData* w : fitting) {
                const LightMapRegion& r = *w->region;
                const size_t row = size_t(r.width) * 3;
                for (uint32_t j = 0; j < r.height; ++j) {
                    const size_t p = (size_t(r.y + j) * c->width + r.x) * 3;
                    std::memcpy(c->diffuseBuffer + p, w->diffuse + j * row, row);
                    std::memcpy(c->specularBuffer + p, w->specular + j * row, row);
                }
            }
            // Cleared once per run, under the same mutex as the copies.
            c->valid.store(false);
        }
        i = end;
    }
}

// The form for one region: both inputs are packed rows of width * 3 bytes, copied to the region's
// place in the tile.
void LightMapRegion::SetToneMappedData(const uint8_t* diffuse, const uint8_t* specular)
{
    LightMapContainer* c = writableContainer("SetToneMappedData");
    if (!c)
        return;
    std::lock_guard<std::mutex> g(c->mutex);
    const size_t row = size_t(width) * 3;
    for (uint32_t r = 0; r < height; ++r) {
        const size_t p = (size_t(y + r) * c->width + x) * 3;
        std::memcpy(c->diffuseBuffer + p, diffuse + r * row, row);
        std::memcpy(c->specularBuffer + p, specular + r * row, row);
    }
    c->valid.store(false);
}

// --- manager ----------------------------------------------------------------------------------

LightMapManager::LightMapManager() : shards(new Shard[kShards]) {}

// Takes the tiles off the lists and deletes the atlases. The tile objects belong to their retains
// and are not deleted here.
LightMapManager::~LightMapManager() { RemoveAll(); }

ShadowOctreeCache& LightMapManager::GetShadowOctreeCache()
{
    // Created on first use without a lock, so the first call has to be over before several threads
    // share it.
    if (!shadowOctreeCache)
        shadowOctreeCache = std::make_unique<ShadowOctreeCache>();
    return *shadowOctreeCache;
}

// Finds the first tile of the shard, from index from onward, that takes the rectangle, and returns
// its index in the shard or -1. The caller holds the shard's mutex. Atlases are grouped in runs of
// kBlock, each with a joined record that can rule out the whole run in one test.
int LightMapManager::placeInShard(Shard& shard, uint32_t w, uint32_t h, PackedRect& placed, size_t from)
{
    // The same tiles in the same order as asking each in turn: a run is passed over only when
    // each of its atlases would refuse by its own record.
    std::vector<PackedTexture*>& list = shard.atlases;
    for (size_t b = from / kBlock; b * kBlock < list.size(); ++b) {
        ++shard.steps;
        if (block(shard, b).refusals.Covers(w, h))
            continue;
        const size_t end = std::min(list.size(), (b + 1) * kBlock);
        for (size_t i = std::max(b * kBlock, from); i < end; ++i) {
            // The version moves only if this Allocate adds a refusal; one answered from the
            // existing record leaves it alone, and so leaves the join valid.
            const uint32_t version = list[i]->GetRefusalVersion();
            const uint64_t before = list[i]->GetSteps();
            const bool fits = list[i]->Allocate(w, h, placed);
            shard.steps += list[i]->GetSteps() - before;
            if (fits)
                return int(i);
            if (list[i]->GetRefusalVersion() != version) {
                // A record only gains refusals here: the join is redone at the widths it changed.
                Block& k = shard.blocks[b];
                const auto [begin, end] = list[i]->GetLastRefusalChange();
                // An empty range takes over the change, otherwise the two are merged: {4, 9} and
                // {2, 4} give {2, 9}. The join itself is redone when block() next visits the run.
                if (k.staleBegin == k.staleEnd)
                    k.staleBegin = begin, k.staleEnd = end;
                else
                    k.staleBegin = std::min(k.staleBegin, begin), k.staleEnd = std::max(k.staleEnd, end);
            }
        }
    }
    return -1;
}

// Adds a tile to a shard with the rectangle already placed in it. The caller holds the manager's
// mutex and the shard's. The request was clamped to the tile size, so an empty atlas is expected
// to take it; a refusal is logged and thrown as the int 1.
LightMapContainer* LightMapManager::makeTile(Shard& shard, int shardIndex, uint32_t w, uint32_t h, PackedRect& placed,
                                             int& index)
{
    auto* atlas = new PackedTexture(tileWidth, tileHeight);
    if (!atlas->Allocate(w, h, placed)) {
        delete atlas;
        fw::logf("%s - %@", "AllocateRegion", QString("texture not found"));
        throw 1;
    }
    shard.steps += atlas->GetSteps();
    auto* container = new LightMapContainer(this, tileWidth, tileHeight);
    // Set before the tile is listed: Release__, FreeRect and RemoveAt use it to find the shard to
    // lock.
    container->atlasShard = shardIndex;
    // Atlases and containers are parallel lists, in the shard as in the manager: the same index
    // means the same tile, so they must grow and shrink together.
    shard.atlases.push_back(atlas);
    shard.containers.push_back(container);
    // Counts tiles ever made and does not fall on removal, which lets AllocateRegion notice new
    // ones.
    ++shard.made;
    shardsMade = std::max(shardsMade, shardIndex + 1);
    // The new atlas refuses nothing, so an existing join of its run would wrongly pass it over. If
    // the run has no join yet, block() builds one.
    if (shard.blocks.size() * kBlock >= shard.atlases.size())
        shard.blocks[(shard.atlases.size() - 1) / kBlock].joined = false;
    atlases.push_back(atlas);
    containers.push_back(container);
    index = int(containers.size() - 1);
    return container;
}

// Returns the joined record of run b, brought up to date first. A full join goes over all widths,
// while a stale one is redone only where records changed. The reference holds until the list of
// blocks is resized or cleared.
const LightMapManager::Block& LightMapManager::block(Shard& shard, size_t b)
{
    if (shard.blocks.size() <= b)
        shard.blocks.resize(b + 1);
    Block& k = shard.blocks[b];
    const size_t begin = b * kBlock, end = std::min(shard.atlases.size(), begin + kBlock);
    if (!k.joined) {
        // From "refuses everything" (height 0 at every width), joined with each atlas in turn.
        k.refusals.leastHeight.assign(size_t(tileWidth) + 1, 0);
        // Once the join refuses nothing, further atlases cannot change it, as joining only raises
        // heights.
        for (size_t i = begin; i < end && !k.refusals.Empty(); ++i)
            shard.atlases[i]->JoinRefusalsInto(k.refusals);
        k.joined = true;
    } else if (k.staleBegin < k.staleEnd) {
        // Back to height 0 within the stale range, because a join can raise entries but not lower
        // them, and the refusals gained may have lowered the true value.
        std::fill(k.refusals.leastHeight.begin() + std::min<size_t>(k.staleBegin, k.refusals.leastHeight.size()),
                  k.refusals.leastHeight.begin() + std::min<size_t>(k.staleEnd, k.refusals.leastHeight.size()), 0);
        for (size_t i = begin; i < end; ++i)
            shard.atlases[i]->JoinRefusalsInto(k.refusals, k.staleBegin, k.staleEnd);
    }
    k.staleBegin = k.staleEnd = 0;
    return k;
}

// Hands out a region with space in some tile, clamped to the tile size. A shard index of 0 or
// more, taken modulo kShards, confines the search to that shard, so workers with different shards
// do not wait for each other. A negative index searches all shards under the manager's mutex.
LightMapRegion LightMapManager::AllocateRegion(uint32_t width, uint32_t height, int shardIndex)
{
    const uint32_t w = std::min(width, tileWidth);
    const uint32_t h = std::min(height, tileHeight);
    PackedRect placed;
    LightMapContainer* container = nullptr;
    // Stays -1 for space in an existing tile; FreeRect then searches for the tile.
    int index = -1;
    if (shardIndex >= 0) {
        shardIndex %= kShards;
        Shard& shard = shards[size_t(shardIndex)];
        size_t seen;
        {
            // Only the shard's own mutex: the workers of one bake place side by side. A tile
            // found is retained before the mutex goes, so that its last release (under the same
            // mutex) cannot remove it in between.
            std::lock_guard<std::recursive_mutex> s(shard.mutex);
            const int i = placeInShard(shard, w, h, placed);
            if (i >= 0) {
                container = shard.containers[size_t(i)]->Retain();
            }
            // Read under the same lock as the search, so any tile made later shows up as a higher
            // count.
            seen = shard.made;
        }
        if (!container) {
            // A new tile: the manager's mutex first. Tiles the shard made meanwhile are tried.
            std::lock_guard<std::recursive_mutex> g(mutex);
            std::lock_guard<std::recursive_mutex> s(shard.mutex);
            // New tiles sit at the end of the list. With 5 tiles, made at 7 and seen at 5, the
            // search starts at index 3. The inner minimum keeps the difference from wrapping when
            // tiles were removed meanwhile.
            const size_t fresh = shard.atlases.size() - std::min(shard.atlases.size(), shard.made - seen);
            const int i = shard.made > seen ? placeInShard(shard, w, h, placed, fresh) : -1;
            if (i >= 0)
                container = shard.containers[size_t(i)]->Retain();
            else
                container = makeTile(shard, shardIndex, w, h, placed, index);  // its construction retain is the answer's
        }
    } else {
        // Held from the search through to the new tile, so no other thread can add a tile in
        // between.
        std::lock_guard<std::recursive_mutex> g(mutex);
        for (int k = 0; k < shardsMade && !container; ++k) {
            Shard& shard = shards[size_t(k)];
            std::lock_guard<std::recursive_mutex> s(shard.mutex);
            const int i = placeInShard(shard, w, h, placed);
            if (i >= 0)
                container = shard.containers[size_t(i)]->Retain();
        }
        if (!container) {
            std::lock_guard<std::recursive_mutex> s(shards[0].mutex);
            container = makeTile(shards[0], 0, w, h, placed, index);
        }
    }
    // Built without a tile so that the constructor takes no retain. The one taken above passes to
    // the region; a second would keep the tile alive for good.
    LightMapRegion region(nullptr, this, placed.x, placed.y, placed.width, placed.height);
    region.container = container;
    region.placement = std::make_shared<LightMapPlacement>(this, container, placed, index);
    return region;
}

// Returns a placement's rectangle to its atlas. The index is only a hint, since removals shift the
// lists: a tile made at index 5 sits at 4 once tile 2 is gone, and is then searched for by
// address.
void LightMapManager::FreeRect(LightMapContainer* container, const PackedRect& rect, int index)
{
    std::lock_guard<std::recursive_mutex> g(mutex);
    size_t at = size_t(index);
    if (index < 0 || at >= containers.size() || containers[at] != container) {
        const auto it = std::find(containers.begin(), containers.end(), container);
        if (it == containers.end())
            return;  // the tile went, and its atlas with it
        at = size_t(it - containers.begin());
    }
    if (at >= atlases.size())
        return;
    // Only here is the tile itself read; until it was found in the list, its address was merely
    // compared.
    Shard& shard = shards[size_t(container->atlasShard)];
    std::lock_guard<std::recursive_mutex> s(shard.mutex);
    if (!atlases[at]->Free(rect))
        return;
    // The atlas refuses nothing now: its run is joined again before it is passed over.
    const auto it = std::find(shard.atlases.begin(), shard.atlases.end(), atlases[at]);
    const size_t local = size_t(it - shard.atlases.begin());
    if (local / kBlock < shard.blocks.size())
        shard.blocks[local / kBlock].joined = false;
}

// Takes the tile off the lists and reports whether it was there. Release__ deletes the tile only
// on true.
bool LightMapManager::RemoveContainer(LightMapContainer* container)
{
    std::lock_guard<std::recursive_mutex> g(mutex);
    auto it = std::find(containers.begin(), containers.end(), container);
    if (it == containers.end())
        return false;
    RemoveAt(int(it - containers.begin()));
    return true;
}

// Removes the tile's entries from the shard and the manager and deletes its atlas. The tile object
// is left to the caller. Later indices drop by one.
void LightMapManager::RemoveAt(int index)
{
    std::lock_guard<std::recursive_mutex> g(mutex);
    if (index < 0 || size_t(index) >= containers.size())
        return;
    Shard& shard = shards[size_t(containers[size_t(index)]->atlasShard)];
    std::lock_guard<std::recursive_mutex> s(shard.mutex);
    const auto local = std::find(shard.containers.begin(), shard.containers.end(), containers[size_t(index)]);
    if (local != shard.containers.end()) {
        // The atlas goes first, since its position is computed from the iterator that the next
        // erase invalidates.
        shard.atlases.erase(shard.atlases.begin() + (local - shard.containers.begin()));
        shard.containers.erase(local);
        shard.blocks.clear();  // the runs after it hold other atlases now
    }
    if (size_t(index) < atlases.size()) {
        // By now the shard no longer lists this atlas, so no placement can reach it.
        atlases[size_t(index)]->Clear();
        delete atlases[size_t(index)];
        atlases.erase(atlases.begin() + index);
    }
    containers.erase(containers.begin() + index);
}

void LightMapManager::RemoveAll()
{
    std::lock_guard<std::recursive_mutex> g(mutex);
    // From the back, so each removal leaves the indices still to come unchanged.
    for (int i = int(containers.size()) - 1; i >= 0; --i)
        RemoveAt(i);
    for (PackedTexture* a : atlases)
        delete a;
    atlases.clear();
}

// Adds up the work of all placements. Shards are locked one at a time while others may go on
// placing, so during a bake the sum is not a snapshot of one moment.
uint64_t LightMapManager::GetAllocationSteps()
{
    std::lock_guard<std::recursive_mutex> g(mutex);
    uint64_t steps = 0;
    for (int k = 0; k < kShards; ++k) {
        std::lock_guard<std::recursive_mutex> s(shards[size_t(k)].mutex);
        steps += shards[size_t(k)].steps;
    }
    return steps;
}

// Tells whether the tile is still listed, by address alone. While allocationCount is above zero
// the answer is true without a search.
bool LightMapManager::IsValidContainer(LightMapContainer* container)
{
    if (allocationCount.load() > 0)
        return true;
    // Guarded: the workers append tiles while others test theirs.
    std::lock_guard<std::recursive_mutex> g(mutex);
    return std::find(containers.begin(), containers.end(), container) != containers.end();
}

void LightMapManager::GLInitContainers()
{
    // Needs a current GL context. Tiles made after this call have no textures until it is called
    // again.
    std::lock_guard<std::recursive_mutex> g(mutex);
    for (LightMapContainer* c : containers)
        c->GLInit();
}

int LightMapManager::GetContainerCount()
{
    std::lock_guard<std::recursive_mutex> g(mutex);
    return int(containers.size());
}

// The tile is returned without a retain, so it is valid only as long as something else holds it;
// an index out of range gives null.
LightMapContainer* LightMapManager::GetContainer(int index)
{
    std::lock_guard<std::recursive_mutex> g(mutex);
    return index >= 0 && size_t(index) < containers.size() ? containers[size_t(index)] : nullptr;
}

// Gives -1 for an unknown tile. The index holds until the next removal.
int LightMapManager::IndexOfContainer(LightMapContainer* container)
{
    std::lock_guard<std::recursive_mutex> g(mutex);
    auto it = std::find(containers.begin(), containers.end(), container);
    return it == containers.end() ? -1 : int(it - containers.begin());
}

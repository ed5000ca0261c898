// How one mesh instance is lit in a light-map run: a colour per corner (vertex lighting) or a
// light-map region per triangle filled row by row by the lights.

#include "Classes/3D/Resources/BufferObject.h"
#include "Classes/3D/Resources/LightSourceNode.h"
#include "Classes/3D/Resources/LightingComputation.h"
#include "Classes/3D/Resources/LightMapManager.h"
#include "Classes/3D/Resources/Material.h"
#include "Classes/3D/Resources/MeshNodeResource.h"
#include "Classes/3D/Resources/TriangleEdges2D.h"
#include "Classes/3D/Scene/MaterialNode.h"
#include "Classes/3D/Scene/MeshNode.h"
#include "Classes/3D/Scene/WorkManager.h"
#include "Platform/Core/Log.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <atomic>
#include <memory>
#include <chrono>
#include <thread>

namespace {
// Turns an attribute index into the address of its block in the locked bytes. Null for a buffer
// that gave no data or for an attribute the layout lacks (negative index), so callers test the
// result before they read.
const float* lightingBlock(BufferObject* buffer, void* data, int index)
{
    if (!data || index < 0 || size_t(index) >= buffer->OffsetTable().size())
        return nullptr;
    return reinterpret_cast<const float*>(static_cast<uint8_t*>(data) + buffer->OffsetTable()[size_t(index)]);
}

// A triangle without area keeps its zero vector, so nothing is divided by zero.
pilVector3D<float> lightingUnitNormal(const pilVector3D<float>& a, const pilVector3D<float>& b,
                                      const pilVector3D<float>& c)
{
    const pilVector3D<float> n = (b - a).Cross(c - a);
    const float l = std::sqrt(n.Dot(n));
    return l > 0 ? n * (1.0f / l) : n;
}

// The lights acting on a surface of the item, by class (0 dropped).
struct ClassifiedLights {
    // Indexed by the classification itself, so slot 0 stays empty. Class 2 is lit through the
    // soft-light calls, classes 1 and 3 through the ordinary ones.
    std::vector<const LightSourceNode*> byClass[4];
};

// Sorts the lights that reach the item's room by how they act on one plane, given as a normal n
// and a d with n.p + d = 0. A surface in room 0 takes only lights that say they light unassigned
// surfaces.
ClassifiedLights classifyLights(UpdateLightingWork* item, const LightPlane& plane)
{
    ClassifiedLights out;
    LightingUpdateContext* ctx = item->context;
    for (const LightSourceNode* light : ctx->LightsReaching(item->roomId)) {
        if (item->roomId == 0 && !light->LightsUnassignedSurfaces())
            continue;
        const int c = light->GetPotentialIlluminationClassification(plane, item->roomId, light->GetLightRoomId(), ctx);
        if (c >= 1 && c <= 3)
            out.byClass[c].push_back(light);
    }
    return out;
}

// One triangle's lumel rectangle to light: the map from lumel space to world, its lights and the
// place of its tone-mapped bytes in its job.
struct TrianglePlan {
    // Points into the instance's regions array, which therefore must not be resized while a job
    // holds the plan.
    LightMapRegion* region = nullptr;
    ClassifiedLights lights;
    pilVector3D<float> normal, w0, a, b;
    // Corner 0 in region-relative lumels; it is the place that maps to w0.
    float q0s = 0, q0t = 0;
    TriangleEdges2D edges;
    uint32_t width = 0, height = 0;  // the region's
    // Byte offset into the job's diffuse and specular arrays, three bytes per lumel; Add sets it.
    size_t offset = 0;
};

// Lumels a job gathers before it is lit and written: its bytes stay some 6 MiB.
constexpr size_t kJobLumels = size_t(1) << 20;
// Lumels of one band of rows: small enough that idle workers share a big mesh evenly.
constexpr uint32_t kBandLumels = 128;

// The triangles of one mesh lit together: their rows cut into bands that the mesh's own worker
// and helpers on idle workers take in turn. The mesh's worker waits for every band taken, then
// writes the regions under one write access.
class LightMapJob : public LumelBandSource {
public:
    explicit LightMapJob(UpdateLightingWork* i) : context(i->context), item(i) {}

    // Gives the plan its place behind the earlier ones: a 10 x 20 region added after a 4 x 4 one
    // starts at byte 48 and takes 600. To be called before Run, which sizes the byte arrays and
    // cuts the bands from the plans gathered so far.
    void Add(TrianglePlan plan)
    {
        plan.offset = bytes;
        bytes += 3 * size_t(plan.width) * plan.height;
        lumels += size_t(plan.width) * plan.height;
        plans.push_back(plan);
    }
    bool Empty() const { return plans.empty(); }
    size_t Lumels() const { return lumels; }

    // Lights every band (the calling worker is the mesh's); false when stopped.
    bool Run(const std::shared_ptr<LightMapJob>& self, LumelBuffer& buffer);
    // Write access held.
    void WriteRegions() const
    {
        // Valid only after Run returned true, when every byte is filled. An empty job passes a
        // count of zero, which happens when regions changed but nothing was left to light.
        std::vector<LightMapRegion::ToneMappedData> writes;
        writes.reserve(plans.size());
        for (const TrianglePlan& p : plans)
            writes.push_back({p.region, diffuse.data() + p.offset, specular.data() + p.offset});
        LightMapRegion::SetToneMappedData(writes.data(), writes.size());
    }
    // Bands taken on another worker: a helper item's, or a runner without a mesh item left.
    void Help(const Work& helper) override;
    bool HelpOnce(const Work& worker) override;

    // Kept beside item so that a helper starting late can do its bookkeeping without touching the
    // item.
    LightingUpdateContext* const context;

private:
    // Rows firstRow up to, but not including, endRow of plans[plan].
    struct Band {
        uint32_t plan, firstRow, endRow;
    };
    void takeBands(LumelBuffer* buffer, const Work* helper, const std::shared_ptr<LightMapJob>* share);
    bool lightBand(const Band& band, LumelBuffer& buffer);

    UpdateLightingWork* item;  // read by helpers only while the mesh's worker waits for their bands
    std::vector<TrianglePlan> plans;
    std::vector<Band> bands;
    std::vector<uint8_t> diffuse, specular;
    size_t bytes = 0, lumels = 0;
    // next hands out band indices and may run past the end, as each worker that finds nothing left
    // has counted it up too. done counts the bands finished or skipped and ends at exactly
    // bands.size().
    std::atomic<size_t> next{0}, done{0};
    // Once set it stays set: the remaining bands are still taken and counted, but no longer lit.
    std::atomic<bool> stopped{false};
    // Touched only by the mesh's own worker, so it needs no atomic.
    int helpers = 0;
};

// A queued helper may start after the mesh's worker has finished the job and gone on; the shared
// pointer keeps the job alive until then.
class LightMapBandWork : public Work {
public:
    explicit LightMapBandWork(std::shared_ptr<LightMapJob> j) : job(std::move(j)) {}
    void Run() override
    {
        job->context->waitingHelpers.fetch_sub(1, std::memory_order_relaxed);
        job->Help(*this);
    }

private:
    std::shared_ptr<LightMapJob> job;
};

// Sizes the byte arrays and cuts the bands, takes bands until none is left, then waits until done
// reaches their count. The arrays must be final before OpenBands, because other workers read them
// from then on without a lock. The result is false as soon as one band was skipped or broken off.
bool LightMapJob::Run(const std::shared_ptr<LightMapJob>& self, LumelBuffer& buffer)
{
    if (plans.empty())
        return !item->ShouldStop();
    diffuse.resize(bytes);
    specular.resize(bytes);
    for (uint32_t p = 0; p < plans.size(); ++p) {
        // A region 20 lumels wide gets 128 / 20 = 6 rows per band, so 15 rows become bands of 6, 6
        // and 3. One wider than 128 gets a single row per band.
        const uint32_t rows = std::max<uint32_t>(1, kBandLumels / std::max<uint32_t>(1, plans[p].width));
        for (uint32_t j = 0; j < plans[p].height; j += rows)
            bands.push_back({p, j, std::min(plans[p].height, j + rows)});
    }
    // Open to the runners that have no mesh item left, from the start: a big mesh is shared at
    // once instead of when its worker next finds workers idle.
    const bool open = bands.size() > 1;
    if (open)
        context->OpenBands(self);
    takeBands(&buffer, nullptr, &self);
    // Every band has been handed out by now, so the job has nothing more to offer; bands still
    // being lit elsewhere are waited for below.
    if (open)
        context->CloseBands(this);
    // The bands helpers took are short; meanwhile the worker lights other meshes' open bands
    // (busy, not waiting) or yields. A helper that takes long has lost its core (more threads
    // than cores): then the worker naps, so as not to keep that core from it.
    if (done.load() < bands.size()) {
        const int64_t from = context->clock.Now(), cpu = LightingRunClock::ThreadCpu();
        int64_t helped = 0, helpedCpu = 0;
        int idle = 0;
        while (done.load() < bands.size()) {
            const int64_t at = context->clock.Now(), atCpu = LightingRunClock::ThreadCpu();
            if (item->runner && context->HelpOneBand(*item->runner, this)) {
                helped += context->clock.Now() - at;
                helpedCpu += LightingRunClock::ThreadCpu() - atCpu;
                // A band lit restarts the count, so naps begin only at the 256th fruitless try in
                // a row.
                idle = 0;
            } else if (++idle < 256) {
                std::this_thread::yield();
            } else {
                std::this_thread::sleep_for(std::chrono::microseconds(50));
            }
        }
        // Only true waiting is charged to the item: 10 ms in the loop with 7 ms spent on other
        // meshes' bands adds 3 ms. The processor time is reckoned the same way.
        item->waitedNs += context->clock.Now() - from - helped;
        item->waitedCpuNs += LightingRunClock::ThreadCpu() - cpu - helpedCpu;
    }
    return !stopped.load();
}

// Runs on the worker that picked up a queued helper item and takes bands until none is left. The
// item must not be read before a band has been claimed, since only an unfinished band keeps the
// mesh's worker waiting.
void LightMapJob::Help(const Work& helper)
{
    context->runningItems.fetch_add(1, std::memory_order_relaxed);
    // The destructor does the bookkeeping, so the early returns below also report their time and
    // lower the running count.
    struct Counted {
        LightingUpdateContext& context;
        int64_t start, cpu;
        ~Counted()
        {
            context.clock.Ran(start, context.clock.Now(), LightingRunClock::ThreadCpu() - cpu, 0, 0, true);
            context.runningItems.fetch_sub(1, std::memory_order_relaxed);
        }
    } counted{*context, context->clock.Now(), LightingRunClock::ThreadCpu()};
    if (next.load() >= bands.size())
        return;
    const int index = helper.GetWorkerIndex();
    // Each worker lights into the buffer of its own index. Without one it leaves before claiming a
    // band, so the band stays for somebody else.
    if (index < 0 || index >= context->lumelBufferCount)
        return;
    takeBands(context->lumelBuffers[index], &helper, nullptr);
}

// Lights a single band and returns, so that a waiting worker can look at its own job again in
// between. True means a band was claimed, even if it was skipped because the job had stopped;
// false means there was none left or this worker has no buffer.
bool LightMapJob::HelpOnce(const Work& worker)
{
    const int index = worker.GetWorkerIndex();
    if (index < 0 || index >= context->lumelBufferCount || next.load() >= bands.size())
        return false;
    const size_t i = next.fetch_add(1);
    // The test above can be out of date: two workers may both pass it for the last band, and the
    // second then gets an index past the end.
    if (i >= bands.size())
        return false;
    // Reading item is allowed here because the claimed band is not yet counted in done, so the
    // mesh's worker is still waiting.
    if (!stopped.load() && (item->ShouldStop() || worker.IsCancelled() || !lightBand(bands[i], *context->lumelBuffers[index])))
        stopped.store(true);
    done.fetch_add(1);
    return true;
}

// The loop of both the mesh's worker (share set, helper null) and the queued helpers (helper set,
// share null). Each fetch_add gives an index to one worker, so no band is lit twice.
void LightMapJob::takeBands(LumelBuffer* buffer, const Work* helper, const std::shared_ptr<LightMapJob>* share)
{
    for (;;) {
        const size_t i = next.fetch_add(1);
        if (i >= bands.size())
            return;
        // The mesh's worker asks for help while workers are idle and no other item waits.
        if (share && context->pool && i + 1 < bands.size() && helpers < context->lumelBufferCount - 1 &&
            context->HasIdleWorkers()) {
            // At most one request per band claimed, so helpers join gradually, and no more in all
            // than there are other buffers: 8 buffers allow 7 helpers.
            ++helpers;
            context->QueueHelper(new LightMapBandWork(*share));
        }
        if (!stopped.load() && (!buffer || item->ShouldStop() || (helper && helper->IsCancelled()) ||
                                !lightBand(bands[i], *buffer)))
            stopped.store(true);
        // Counted last, after the bytes are written or stopped is set, because the mesh's worker
        // reads both once the count is complete. Skipped bands count as well, or it would wait
        // forever.
        done.fetch_add(1);
    }
}

// Lights one band into the worker's own float buffers and tone-maps it into the job's bytes. Bands
// own separate byte ranges, so workers write side by side without a lock. False when the band does
// not fit the buffer or the item stops; its bytes are then left unwritten.
bool LightMapJob::lightBand(const Band& band, LumelBuffer& lumels)
{
    const TrianglePlan& p = plans[band.plan];
    const uint32_t rw = p.width;
    auto toWorld = [&](float s, float tt) { return p.w0 + p.a * (s - p.q0s) + p.b * (tt - p.q0t); };
    // The band starts dark: lumels beside the rows are not left from what this worker lit last.
    const size_t count = size_t(rw) * (band.endRow - band.firstRow);
    // A band holds at most 128 lumels, or one row where the region is wider than that.
    if (count > size_t(lumels.capacity))
        return false;
    std::fill(lumels.direct, lumels.direct + 3 * count, 0.0f);
    std::fill(lumels.soft, lumels.soft + 3 * count, 0.0f);
    for (uint32_t j = band.firstRow; j < band.endRow; ++j) {
        // A triangle is convex, so its lumels in a row form one run, and the first and last centre
        // found inside describe it fully.
        int first = -1, last = -1;
        for (uint32_t i = 0; i < rw; ++i) {
            if (p.edges.Contains({float(i) + 0.5f, float(j) + 0.5f})) {
                if (first < 0)
                    first = int(i);
                last = int(i);
            }
        }
        if (first >= 0) {
            // Row 0 of the buffers is the band's first row, not the region's.
            float* direct = lumels.direct + 3 * size_t(j - band.firstRow) * rw;
            float* soft = lumels.soft + 3 * size_t(j - band.firstRow) * rw;
            const pilVector3D<float> start = toWorld(float(first) + 0.5f, float(j) + 0.5f);
            const pilVector3D<float> end = toWorld(float(last) + 0.5f, float(j) + 0.5f);
            LumelRow row;
            row.first = uint32_t(first);
            row.last = uint32_t(last);
            row.start = &start;
            row.end = &end;
            // Steps run from lumel centre to lumel centre: first 3 and last 7 give a span of 4 and
            // a step of a quarter of the way. A run of one lumel has no length, so its step and
            // inverse length are zero.
            const float span = float(last - first);
            row.inverseLength = span > 0 ? 1.0f / span : 0;
            const pilVector3D<float> step = span > 0 ? (end - start) * (1.0f / span) : pilVector3D<float>{};
            row.stepX = step.x, row.stepY = step.y, row.stepZ = step.z;
            LumelRowTarget target;
            target.item = item;
            target.normalX = p.normal.x, target.normalY = p.normal.y, target.normalZ = p.normal.z;
            target.direct = direct;
            target.soft = soft;
            for (const LightSourceNode* light : p.lights.byClass[1])
                light->GetLightRow(row, target);
            for (const LightSourceNode* light : p.lights.byClass[2])
                light->GetSoftLightRow(row, target);
            for (const LightSourceNode* light : p.lights.byClass[3])
                light->GetLightRow(row, target);
            lumels.lumelCount += uint32_t(last - first + 1);
        }
        if (item->ShouldStop())
            return false;
    }
    // Tone-mapped here, outside every lock.
    const size_t at = p.offset + 3 * size_t(band.firstRow) * rw;
    // The buffers begin at the band but the bytes at the region: with a width of 20 and a first
    // row of 6, the band's bytes start 360 past p.offset.
    LightMapToneMapLumels(lumels.direct, lumels.soft, count, diffuse.data() + at, specular.data() + at);
    return true;
}

// Writes the job's regions and whatever else must change with them, under one write access.
template <class Also>
void writeJob(LightingUpdateContext* ctx, const LightMapJob& job, Also&& also)
{
    // The lighting is already done, so write access is held only while the results go in. The
    // callback runs inside it and must not begin write access itself.
    ctx->BeginWriteAccess();
    job.WriteRegions();
    also();
    ctx->EndWriteAccess();
}

// Reads the resource's buffer under its read lock.
class ResourceBufferRead {
public:
    // Holds the read lock for as long as the object lives, so pointers from Block must not outlast
    // it. Without a buffer or a successful lock, Data and Block give null, and the destructor has
    // nothing to unlock.
    explicit ResourceBufferRead(MeshNodeResource* r) : resource(r)
    {
        buffer = r->GetRenderBuffer();
        if (!buffer) {
            std::printf("WARNING! renderBuffer is NULL for MeshNodeResource %p\n", static_cast<void*>(r));
            std::fflush(stdout);
            return;
        }
        data = buffer->LockRead();
    }
    ~ResourceBufferRead()
    {
        if (buffer && data)
            buffer->UnlockRead();
    }
    const float* Block(int index) const { return buffer ? lightingBlock(buffer, data, index) : nullptr; }
    void* Data() const { return data; }

private:
    MeshNodeResource* resource;
    BufferObject* buffer = nullptr;
    void* data = nullptr;
};
}  // namespace

// Lays the instance's buffer out again with one more attribute, keeping the flags it has and
// taking the vertex count from the resource. Callers hold write access, and fetch block addresses
// only afterwards.
void MeshNodeResourceInstanceData::addInstanceAttribute(uint32_t flag)
{
    const RenderBufferDescriptor& rd = GetMeshResource()->GetDescriptor();
    RenderBufferDescriptor wanted = RenderBufferDescriptor::With(rd.vertexCount, renderBufferDescriptor.flags | flag);
    renderBuffer = LayoutRenderBuffer(wanted, renderBuffer, renderBufferDescriptor, true);
}

void MeshNodeResourceInstanceData::countRegionLumels()
{
    double lumels = 0;
    for (const LightMapRegion& r : regions)
        if (r.container)
            lumels += double(r.width) * double(r.height);
    regionLumels = lumels;
}

// Fits the instance to its resource (one region per triangle, the attribute its kind of lighting
// writes), then lights it in one of two ways. False means the instance's buffer was busy. True
// does not promise a complete result: it is also returned when there was nothing to do or the run
// was stopped.
bool MeshNodeResourceInstanceData::UpdateLighting(UpdateLightingWork* item, MeshNode* node)
{
    MeshNodeResource* r = GetMeshResource();
    if (!r || !item || !item->context || !node)
        return true;
    // However the run goes, the regions it leaves are counted for the next one.
    struct Count {
        MeshNodeResourceInstanceData* data;
        ~Count() { data->countRegionLumels(); }
    } count{this};
    LightingUpdateContext* ctx = item->context;
    const uint32_t resourceTriangles = r->GetDescriptor().vertexCount / 3;
    // A mismatch is only logged; both ways of lighting go by the smaller count, so neither buffer
    // is overrun.
    if (renderBufferDescriptor.vertexCount > 2 && renderBufferDescriptor.vertexCount / 3 != resourceTriangles)
        fw::log("resourceTriangleCount != instanceTriangleCount");
    if (regions.size() != resourceTriangles) {
        ctx->BeginWriteAccess();
        // Regions are indexed by triangle. This has to come before the lighting, whose plans keep
        // pointers into the array.
        regions.resize(resourceTriangles);
        ctx->EndWriteAccess();
    }
    if (ctx->lightingMode != 2)
        return true;
    if (node->GetMeshFlags() & MeshNode::UsesVertexLighting) {
        // The index is negative until the block is first needed. Write access is given back before
        // the lighting starts, which takes the buffer's own lock.
        if (renderBufferDescriptor.colorsIndex < 0) {
            ctx->BeginWriteAccess();
            addInstanceAttribute(RenderBufferDescriptor::Colors);
            ctx->EndWriteAccess();
        }
        return UpdateLighting_VertexLighting(item, node);
    }
    if (renderBufferDescriptor.lightMapTexCoordsIndex < 0) {
        ctx->BeginWriteAccess();
        addInstanceAttribute(RenderBufferDescriptor::LightMapTexCoords);
        ctx->EndWriteAccess();
    }
    return UpdateLighting_LightMapping(item, node);
}

// Lights the three corners of each triangle straight into the instance's colour bytes. With
// normals each corner has its own plane and its own choice of lights; without them the triangle's
// normal and one choice of lights serve all three.
bool MeshNodeResourceInstanceData::UpdateLighting_VertexLighting(UpdateLightingWork* item, MeshNode* node)
{
    MeshNodeResource* r = GetMeshResource();
    ResourceBufferRead source(r);
    if (!source.Data()) {
        fw::logf("%s - %@ == NULL", "UpdateLighting_VertexLighting", QString("renderBufferData"));
        return true;
    }
    void* own = renderBuffer ? renderBuffer->TryLockReadWrite() : nullptr;
    if (!own)
        return false;  // busy: the next run tries again
    float material[3] = {1, 1, 1};
    // The diffuse colour scales the light per channel; it stays white without a material node or a
    // diffuse colour.
    if (item->materialNode) {
        SmartPointer<Material> m = item->materialNode->GetMaterial();
        if (!m)
            m = Material::GetDefaultMaterial();
        if (m && m->GetDiffuseColor())
            material[0] = m->GetDiffuseColor()->r, material[1] = m->GetDiffuseColor()->g,
            material[2] = m->GetDiffuseColor()->b;
    }
    const RenderBufferDescriptor& rd = r->GetDescriptor();
    const float* positions = source.Block(rd.verticesIndex);
    const float* normals = source.Block(rd.normalsIndex);
    // The resource's normals come first; the instance's own are used only when it has none.
    if (!normals)
        normals = lightingBlock(renderBuffer, own, renderBufferDescriptor.normalsIndex);
    auto* colors = reinterpret_cast<uint8_t*>(
        const_cast<float*>(lightingBlock(renderBuffer, own, renderBufferDescriptor.colorsIndex)));
    const pilTransform3D<float> world = node->GetWorldTransform();
    // The inverse transpose keeps normals at right angles to an unevenly scaled surface: with x
    // doubled, (1, 1, 0) becomes (0.5, 1, 0) before it is made unit length.
    pilTransform3D<float> normalMatrix = ObjectNode::Invert(world);
    normalMatrix.translation = {0, 0, 0};
    // Whole triangles held by both buffers: 300 and 200 vertices give 198.
    const uint32_t n = std::min(rd.vertexCount, renderBufferDescriptor.vertexCount) / 3 * 3;
    bool wrote = false;
    // A missing block skips the loop instead of returning, so the unlock below is still reached.
    for (uint32_t t = 0; positions && colors && t + 2 < n; t += 3) {
        pilVector3D<float> w[3];
        for (int k = 0; k < 3; ++k) {
            const float* q = positions + 3 * (t + k);
            w[k] = world.TransformPoint({q[0], q[1], q[2]});
        }
        const pilVector3D<float> tn = lightingUnitNormal(w[0], w[1], w[2]);
        LightPlane planes[3];
        for (int k = 0; k < 3; ++k) {
            pilVector3D<float> cn = tn;
            if (normals) {
                const float* q = normals + 3 * (t + k);
                // The inverse transpose: rows of the inverse as columns.
                const pilVector3D<float> v{q[0], q[1], q[2]};
                cn = {normalMatrix.xAxis.x * v.x + normalMatrix.xAxis.y * v.y + normalMatrix.xAxis.z * v.z,
                      normalMatrix.yAxis.x * v.x + normalMatrix.yAxis.y * v.y + normalMatrix.yAxis.z * v.z,
                      normalMatrix.zAxis.x * v.x + normalMatrix.zAxis.y * v.y + normalMatrix.zAxis.z * v.z};
                const float l = std::sqrt(cn.Dot(cn));
                if (l > 0)
                    cn = cn * (1.0f / l);
            }
            planes[k] = {cn, -cn.Dot(normals ? w[k] : w[0])};
        }
        float direct[3][3] = {}, soft[3][3] = {};
        for (int k = 0; k < 3; ++k) {
            // Without normals the first pass lights all three corners, and further passes would
            // only repeat it.
            if (!normals && k > 0)
                break;
            const ClassifiedLights lights = classifyLights(item, planes[k]);
            for (int c = 1; c <= 3; ++c)
                for (const LightSourceNode* light : lights.byClass[c])
                    for (int corner = normals ? k : 0; corner < (normals ? k + 1 : 3); ++corner) {
                        if (c == 2)
                            light->GetSoftLightVertex(item, planes[corner].normal, w[corner], direct[corner],
                                                      soft[corner]);
                        else
                            light->GetLightVertex(item, planes[corner].normal, w[corner], direct[corner], soft[corner]);
                    }
        }
        for (int k = 0; k < 3; ++k)
            for (int ch = 0; ch < 3; ++ch) {
                // Both curves start at 0 in the dark. Soft light alone stays under 0.6 here and so
                // under about 0.86 after the next line, while a direct value of 0.5 gives 0.78, or
                // 199 of 255 on white. Stronger direct light is cut off at 1.
                const float s = 0.6f - 1.0f / (4.0f * soft[k][ch] + 1.6666666f);
                const float v = 1.7f - 1.0f / (std::max(s, direct[k][ch]) + 0.58823526f);
                colors[3 * (t + k) + ch] = uint8_t(int(std::min(1.0f, std::max(0.0f, v)) * material[ch] * 255));
            }
        wrote = true;
        // Leaves between triangles, so none is coloured halfway; the colours written so far stay.
        if (item->context->IsRevoked())
            break;
    }
    renderBuffer->UnlockReadWrite(wrote);
    if (LumelBuffer* b = item->GetLumelBuffer())
        b->touched = true;
    return true;
}

// Projects each triangle to lumels, finds or allocates its region, writes its light-map
// coordinates and adds a plan to the current job. Jobs are lit and written when full and once more
// at the end, all while the instance's buffer stays locked.
bool MeshNodeResourceInstanceData::UpdateLighting_LightMapping(UpdateLightingWork* item, MeshNode* node)
{
    MeshNodeResource* r = GetMeshResource();
    LightingUpdateContext* ctx = item->context;
    LightMapManager* manager = ctx->lightMapManager;
    LumelBuffer* lumels = item->GetLumelBuffer();
    ResourceBufferRead source(r);
    if (!source.Data() || !manager || !lumels)
        return true;
    void* own = renderBuffer ? renderBuffer->TryLockReadWrite() : nullptr;
    if (!own)
        return false;  // busy: the next run tries again
    const RenderBufferDescriptor& rd = r->GetDescriptor();
    const float* positions = source.Block(rd.verticesIndex);
    auto* lightMapCoords =
        const_cast<float*>(lightingBlock(renderBuffer, own, renderBufferDescriptor.lightMapTexCoordsIndex));
    const pilTransform3D<float> world = node->GetWorldTransform();
    const uint32_t triangles = std::min<uint32_t>(uint32_t(regions.size()),
                                                  std::min(rd.vertexCount, renderBufferDescriptor.vertexCount) / 3);
    const float density = ctx->lumelsPerCentimetre;
    bool regionsChanged = false, stopped = false, wrote = false;
    LightMapContainer* validTile = nullptr;
    auto job = std::make_shared<LightMapJob>(item);
    // Lists for each tile the vertices to draw with it: triangle 2 adds 6, 7 and 8. Regions
    // without a tile are left out. Both callers hold write access.
    auto regroup = [&] {
        drawGroups.clear();
        for (uint32_t k = 0; k < regions.size(); ++k)
            if (regions[k].container)
                for (int c = 0; c < 3; ++c)
                    drawGroups[regions[k].container].push_back(int(3 * k + c));
    };
    // Lights the gathered plans, writes their regions and starts an empty job. On false nothing of
    // the job is written. A new job is made instead of emptying the old one, because a late helper
    // may still hold that.
    auto runAndWrite = [&](bool last) {
        if (!job->Run(job, *lumels) || item->ShouldStop())
            return false;
        // A stopped mesh stays stale: what it did not write is lit again by the next run.
        writeJob(ctx, *job, [&] {
            if (last && regionsChanged)
                regroup();
        });
        job = std::make_shared<LightMapJob>(item);
        return true;
    };
    for (uint32_t t = 0; positions && lightMapCoords && t < triangles && !stopped; ++t) {
        // A stopped run allocates no more regions: each takes the tiles' lock.
        if (item->ShouldStop()) {
            stopped = true;
            break;
        }
        pilVector3D<float> m[3], w[3];
        for (int k = 0; k < 3; ++k) {
            const float* q = positions + 9 * t + 3 * k;
            m[k] = {q[0], q[1], q[2]};
            w[k] = world.TransformPoint(m[k]);
        }
        // Corners in lumels on the plane of the dominant axis.
        const pilVector3D<float> mn = lightingUnitNormal(m[0], m[1], m[2]);
        // Dropping the axis the normal leans to most keeps the projected triangle from collapsing
        // to a line. Model space is used, so the node's scale does not change the region's size.
        const float ax = std::fabs(mn.x), ay = std::fabs(mn.y), az = std::fabs(mn.z);
        float u[3], v[3];
        for (int k = 0; k < 3; ++k) {
            if (az >= ay && az >= ax)
                u[k] = m[k].x, v[k] = m[k].y;
            else if (ay >= ax && ay >= az)
                u[k] = m[k].x, v[k] = m[k].z;
            else
                u[k] = m[k].z, v[k] = m[k].y;
            u[k] *= density, v[k] *= density;
        }
        // Two lumels of margin on each side: u from 10.3 to 20.6 gives a left edge of 8 and a
        // width of 23 - 8 + 1 = 16.
        float uMinF = std::floor(std::min({u[0], u[1], u[2]}) - 2);
        float vMinF = std::floor(std::min({v[0], v[1], v[2]}) - 2);
        int width = int(std::ceil(std::max({u[0], u[1], u[2]}) + 2) - uMinF) + 1;
        int height = int(std::ceil(std::max({v[0], v[1], v[2]}) + 2) - vMinF) + 1;
        // Too wide for 512 lumels: corners and left edge shrink by one factor, so at a width of
        // 1024 each lumel covers twice the length. Height is treated on its own, so the two
        // directions may differ in density.
        if (width > 512) {
            const float s = 512.0f / float(width);
            for (float& x : u)
                x *= s;
            uMinF = float(int(uMinF * s));
            width = 512;
        }
        if (height > 512) {
            const float s = 512.0f / float(height);
            for (float& x : v)
                x *= s;
            vMinF = float(int(vMinF * s));
            height = 512;
        }
        // The region: reused when its tile is valid and its size matches. A mesh's triangles
        // mostly share a tile, which is looked up once.
        LightMapRegion& region = regions[t];
        if (region.container && region.container != validTile) {
            // With an invalid tile the triangle is passed over in this run, coordinates included.
            if (!manager->IsValidContainer(region.container))
                continue;
            validTile = region.container;
        }
        if (!region.container || region.width != uint32_t(width) || region.height != uint32_t(height)) {
            manager->BeginAllocation();
            region = manager->AllocateRegion(uint32_t(width), uint32_t(height), item->GetAtlasShard());
            manager->EndAllocation();
            validTile = region.container;
            // The draw groups go by tile, so they are rebuilt when the run ends.
            regionsChanged = true;
        }
        float q[3][2];
        for (int k = 0; k < 3; ++k) {
            // The corner's place in its region plus the region's place in the tile, as a fraction
            // of 512: 10.5 in a region at x 100 gives 110.5 / 512, about 0.216.
            q[k][0] = u[k] - uMinF, q[k][1] = v[k] - vMinF;
            region.corners[k][0] = q[k][0], region.corners[k][1] = q[k][1];
            lightMapCoords[2 * (3 * t + k)] = (q[k][0] + float(region.x)) / 512.0f;
            lightMapCoords[2 * (3 * t + k) + 1] = (q[k][1] + float(region.y)) / 512.0f;
        }
        wrote = true;
        // Lumel space (region-relative) to world: W0 + a (s - q0s) + b (t - q0t).
        const float e1s = q[1][0] - q[0][0], e1t = q[1][1] - q[0][1];
        const float e2s = q[2][0] - q[0][0], e2t = q[2][1] - q[0][1];
        const float det = e1s * e2t - e2s * e1t;
        // det is twice the signed area in lumels. At zero the map back to world does not exist;
        // without a tile there is nowhere to write.
        if (det == 0 || !region.container)
            continue;
        TrianglePlan plan;
        plan.region = &region;
        // World plane and the lights by class.
        plan.normal = lightingUnitNormal(w[0], w[1], w[2]);
        plan.lights = classifyLights(item, {plan.normal, -plan.normal.Dot(w[0])});
        const pilVector3D<float> d1 = w[1] - w[0], d2 = w[2] - w[0];
        plan.w0 = w[0];
        // World steps per lumel along s and t, solved so that corners 1 and 2 land on w[1] and
        // w[2]. With edges (4, 0) and (0, 2), det is 8, a is d1 / 4 and b is d2 / 2.
        plan.a = (d1 * e2t - d2 * e1t) * (1.0f / det);
        plan.b = (d2 * e1s - d1 * e2s) * (1.0f / det);
        plan.q0s = q[0][0], plan.q0t = q[0][1];
        plan.edges.Set({q[0][0], q[0][1]}, {q[1][0], q[1][1]}, {q[2][0], q[2][1]}, 2);
        plan.width = region.width, plan.height = region.height;
        job->Add(plan);
        // Four regions of 512 x 512 fill a job. Writing in portions bounds the memory a big mesh
        // takes.
        if (job->Lumels() >= kJobLumels)
            stopped = !runAndWrite(false);
    }
    // An empty job still goes through when regions changed, since the draw groups are rebuilt in
    // its write.
    if (!stopped && (!job->Empty() || regionsChanged))
        runAndWrite(true);
    if (stopped && regionsChanged) {
        // The groups drawn name only the tiles the regions hold now.
        ctx->BeginWriteAccess();
        regroup();
        ctx->EndWriteAccess();
    }
    renderBuffer->UnlockReadWrite(wrote);
    lumels->touched = true;
    return true;
}


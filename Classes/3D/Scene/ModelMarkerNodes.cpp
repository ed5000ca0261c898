/*
 * Gives the marker nodes their pools, their properties by key and their part in rendering. A
 * SetProperty or GetProperty overload answers the keys its class holds and passes the rest to
 * ObjectNode. DetailMapNode puts its material's texture on unit 1 while ObjectNode::Render runs
 * and then brings back what was there. The stencil kinds read the step held in the context's
 * renderPass and call ObjectNode::Render only in the steps that concern them.
 */
#include "Classes/3D/Scene/ModelMarkerNodes.h"

#include "Classes/3D/Resources/GLStateCache.h"
#include "Classes/3D/Resources/OpenGL.h"
#include "Classes/3D/Resources/ResourceSeams.h"
#include "Classes/3D/Scene/RenderContext.h"
#include "Platform/Core/Log.h"
#include "Platform/GL/GL.h"

#include <cmath>

namespace {
// Constructs the node in memory taken from the pool, or returns null when the pool yields no slot.
// Such a node goes back through its Delete, not through a plain delete expression.
template <class T>
T* createIn(MemoryPool<T>& pool)
{
    void* slot = pool.Alloc();
    return slot ? new (slot) T() : nullptr;
}

IMaterialTable& markerMaterialTable() { return fw::Seam<IMaterialTable>::get(); }

}  // namespace

// Each pool is made on first use and never destroyed, so a node deleted late in shutdown still has
// a pool to return to. Create and Delete must name the same pool, which is why each stencil kind
// gets its own expansion and does not inherit StencilNode's.
#define DOMOVIA_MARKER_POOL(Kind)                    \
    MemoryPool<Kind>& Kind::Pool()                   \
    {                                                \
        static auto* pool = new MemoryPool<Kind>;    \
        return *pool;                                \
    }                                                \
    Kind* Kind::Create() { return createIn(Pool()); } \
    void Kind::Delete() { DeleteInto(this, Pool()); }
DOMOVIA_MARKER_POOL(AnchorNode)
DOMOVIA_MARKER_POOL(FlapNode)
DOMOVIA_MARKER_POOL(DetailMapNode)
DOMOVIA_MARKER_POOL(DayLightTagNode)
DOMOVIA_MARKER_POOL(StencilNode)
DOMOVIA_MARKER_POOL(StencilNode_Stencil)
DOMOVIA_MARKER_POOL(StencilNode_Frame)
DOMOVIA_MARKER_POOL(StencilNode_Model)
#undef DOMOVIA_MARKER_POOL

// --- AnchorNode ----------------------------------------------------------------------------

ObjectNode* AnchorNode::GetAnchorNode(const QString& n)
{
    // The node's own name is compared before the base class is asked, so this anchor wins over a
    // match found there.
    if (name == n)
        return this;
    return ObjectNode::GetAnchorNode(n);
}

bool AnchorNode::SetProperty(const QString& key, const QString& value)
{
    // A key held here returns false after the value is stored, so false does not mean the key was
    // refused. The other setters below do the same.
    if (key == "name") {
        name = value;
        return false;
    }
    return ObjectNode::SetProperty(key, value);
}

QString AnchorNode::GetProperty(const QString& key) const
{
    if (key == "name")
        return name;
    return ObjectNode::GetProperty(key);
}

// --- FlapNode ------------------------------------------------------------------------------

bool FlapNode::SetProperty(const QString& key, const pilVector3D<float>& value)
{
    if (key == "pos") {
        properties.pos = value;
        return false;
    }
    if (key == "size") {
        properties.size = value;
        return false;
    }
    return ObjectNode::SetProperty(key, value);
}

// A key counts only together with its value type: "direction" given as a float lands in the float
// overload, which does not know it and passes it to ObjectNode.
bool FlapNode::SetProperty(const QString& key, int value)
{
    if (key == "direction") {
        properties.direction = value;
        return false;
    }
    return ObjectNode::SetProperty(key, value);
}

bool FlapNode::SetProperty(const QString& key, float value)
{
    if (key == "maxAngle") {
        properties.maxAngle = value;
        return false;
    }
    return ObjectNode::SetProperty(key, value);
}

// The default matters only for keys passed on to ObjectNode; "pos" and "size" return the stored
// value whatever default is given.
pilVector3D<float> FlapNode::GetProperty(const QString& key, const pilVector3D<float>& defaultValue) const
{
    if (key == "pos")
        return properties.pos;
    if (key == "size")
        return properties.size;
    return ObjectNode::GetProperty(key, defaultValue);
}

int FlapNode::GetProperty(const QString& key, int defaultValue) const
{
    if (key == "direction")
        return properties.direction;
    return ObjectNode::GetProperty(key, defaultValue);
}

float FlapNode::GetProperty(const QString& key, float defaultValue) const
{
    if (key == "maxAngle")
        return properties.maxAngle;
    return ObjectNode::GetProperty(key, defaultValue);
}

void* FlapNode::GetProperty(const QString& key, void* defaultValue) const
{
    // A new heap copy on each call: the caller owns it and must cast it back to FlapNodeProperties
    // before deleting it. Changing the copy does not change the node.
    if (key == "properties")
        return new FlapNodeProperties(properties);
    return ObjectNode::GetProperty(key, defaultValue);
}

// --- DetailMapNode -------------------------------------------------------------------------

DetailMapNode::~DetailMapNode()
{
    if (materialConfig) {
        // The config is found again by the material's id within materialConfig, so its use has to
        // be released before either of the two is let go.
        const QString id = material ? material->GetConfigID() : QString();
        if (MConfig* config = id.isEmpty() ? nullptr : markerMaterialTable().ConfigForID(materialConfig.get(), id))
            ReleaseIn3DUseOnMainThread(markerMaterialTable(), config);
        materialConfig = MaterialConfigRef();
    } else {
        fw::logf("%s - %@", "~DetailMapNode", QString("missing material config"));
    }
    if (material && !material.HasCounter())
        fw::logf("%s - %@", "Release", QString("no retain count but data"));
    material.Release();
}

bool DetailMapNode::SetProperty(const QString& key, MaterialConfig* value)
{
    if (key == "materialConfig") {
        materialConfig = MaterialConfigRef(value);
        return false;
    }
    return ObjectNode::SetProperty(key, value);
}

bool DetailMapNode::SetProperty(const QString& key, MConfig* config)
{
    if (key != "mconfig")
        return ObjectNode::SetProperty(key, config);
    // The new config is retained before the old one is released, so setting the same config again
    // does not let its use count drop in between.
    if (config)
        markerMaterialTable().RetainIn3DUse(config);
    if (material && materialConfig) {
        const QString id = material->GetConfigID();
        if (MConfig* old = id.isEmpty() ? nullptr : markerMaterialTable().ConfigForID(materialConfig.get(), id))
            markerMaterialTable().ReleaseIn3DUse(old);
    }
    if (!config) {
        fw::logf("%s - %@ == NULL", "SetProperty", QString("mconfig"));
        return false;
    }
    material = markerMaterialTable().MaterialOf(config);
    return false;
}

void DetailMapNode::Render(RenderContext& context)
{
    // The attribute stack saves GL's own state and the cache copy saves what the program believes
    // that state to be. Both are brought back at the end; restoring only one would leave them
    // disagreeing, and later state changes could be wrongly left out.
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    std::unique_ptr<GLStateCache> saved = OpenGL::CurrentStateCache() ? GLStateCache::Save() : nullptr;
    GLStateAccess& state = context.StateCache();
    if (context.skipMaterialNodes || !material || !material->HasTexture()) {
        ObjectNode::Render(context);
    } else {
        // Detail nodes can nest: the enclosing node's material is kept so that its texture can go
        // back on unit 1 once this subtree is drawn.
        const SmartPointer<Material> outer = context.detailMaterial;
        context.detailMaterial = material;
        state.SetTexture2D(1, true);
        state.BindTexture2D(1, material->GetTextureID(context.document));
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_DECAL);
        ObjectNode::Render(context);
        // Drawing the subtree may have left another unit active, and glTexEnvi acts on the active
        // one.
        state.ActiveTexture(1);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        context.detailMaterial = outer;
        if (outer && outer->HasTexture()) {
            state.SetTexture2D(1, true);
            state.BindTexture2D(1, outer->GetTextureID(context.document));
        } else {
            state.SetTexture2D(1, false);
        }
    }
    if (saved)
        GLStateCache::Restore(std::move(saved));
    glPopAttrib();
    // glPopAttrib also puts back GL's current colour, so a colour remembered from the drawing
    // above may no longer hold.
    OpenGL::ForgetColor();
}

// --- Stencil nodes -------------------------------------------------------------------------

StencilNode* StencilNode::CreateOfKind(int kind)
{
    // Any number other than 1 to 3, 0 and negatives included, gives a plain StencilNode.
    switch (kind) {
    case 1: return StencilNode_Stencil::Create();
    case 2: return StencilNode_Frame::Create();
    case 3: return StencilNode_Model::Create();
    default: return StencilNode::Create();
    }
}

namespace {
// Leaves only the step bits of the pass. Step 0 draws frame and model, step 1 the frame, step 2
// the stencil and step 3 the model.
uint32_t stencilStepOf(const RenderContext& context) { return context.renderPass & RenderContext::StencilStepMask; }
}  // namespace

void StencilNode_Stencil::Render(RenderContext& context)
{
    if (stencilStepOf(context) == 2)
        ObjectNode::Render(context);
}

// Its meshes go into the scene's stencil meshes, which the ray visitors and bakers do not take as
// surfaces, however it was inserted.
void StencilNode_Stencil::OnAddedToScene(SceneNode* scene, bool notify) { OnStencilAddedToScene(scene, notify); }
// Has to mirror the insertion: the meshes were entered as stencil meshes, so they must leave by
// the same route whichever one the caller took.
void StencilNode_Stencil::OnRemovedFromScene(SceneNode* scene, bool notify) { OnStencilRemovedFromScene(scene, notify); }

// Left empty so that a collection of ordinary meshes gets nothing from this node.
void StencilNode_Stencil::CollectMeshNodes(pilMutableArray<ObjectNode*>&) {}

void StencilNode_Stencil::CollectStencilReferences(pilMutableArray<ObjectNode*>& into)
{
    // The base version is named explicitly, since an unqualified call would reach the empty
    // override above and collect nothing.
    ObjectNode::CollectMeshNodes(into);
}

void StencilNode_Frame::Render(RenderContext& context)
{
    const uint32_t step = stencilStepOf(context);
    if (step == 1) {
        ObjectNode::Render(context);
    } else if (step == 0) {
        // This tests the whole pass word, not just the step, so a pass with step 0 and other bits
        // set draws the frame once. In the plain pass the faces normally culled are drawn first;
        // the second toggle restores culling for the usual draw after it.
        if (context.renderPass == 0) {
            RenderContext::ToggleCullFace();
            ObjectNode::Render(context);
            RenderContext::ToggleCullFace();
        }
        ObjectNode::Render(context);
    }
}

void StencilNode_Model::Render(RenderContext& context)
{
    const uint32_t step = stencilStepOf(context);
    if (step == 0 || step == 3)
        ObjectNode::Render(context);
}

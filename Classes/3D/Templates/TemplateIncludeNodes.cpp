/*
 * Places another template's instance or a loaded model file among a node's children, at the
 * visitor's cursor. An include evaluates its arguments, has the model manager supply the instance,
 * takes return values into the visitor's variables and only then computes its own matrix. An
 * import loads the model, inserts it and scales its turned bounding box to the wanted size. Both
 * raise transformAlreadySet, since they have set the final transform themselves.
 */
#include "Classes/3D/Templates/TemplateIncludeNodes.h"

#include "Classes/3D/Resources/MeshMath.h"
#include "Classes/3D/Resources/ModelResource.h"
#include "Classes/3D/Resources/UpdateSceneObjectParams.h"
#include "Classes/3D/Scene/ObjectNode.h"
#include "Classes/3D/Templates/ModelManager.h"
#include "Classes/Base/FormulaContainer.h"
#include "Platform/Core/Log.h"

#include <cmath>
#include <functional>

namespace {

// Rotation transposed, translation −Rᵀt.
pilTransform3D<float> inverseRigid(const pilTransform3D<float>& m)
{
    // Holds only for rotation plus translation: the transpose of a scaled axis is not its inverse.
    // The axes are filled first because they turn the translation; with no rotation, a translation
    // of (5, 0, 0) becomes (-5, 0, 0).
    pilTransform3D<float> r;
    r.xAxis = {m.xAxis.x, m.yAxis.x, m.zAxis.x};
    r.yAxis = {m.xAxis.y, m.yAxis.y, m.zAxis.y};
    r.zAxis = {m.xAxis.z, m.yAxis.z, m.zAxis.z};
    const Vertex3f t = r.TransformVector(m.translation);
    r.translation = {-t.x, -t.y, -t.z};
    return r;
}

// Visits a node before its children. The next sibling is read after the recursion returns, so fn
// must not unlink the node it is given.
void forEachMeshNode(ObjectNode* node, const std::function<void(ObjectNode*)>& fn)
{
    if (!node)
        return;
    if (node->GetType() == 5)
        fn(node);
    for (ObjectNode* c = node->GetSubNodes().GetFirst(); c; c = c->GetNext())
        forEachMeshNode(c, fn);
}

}  // namespace

// ---- include

void TemplateIncludeNode::InstantiateChildren(ObjectNode* target, ObjectNode*, TemplateVisitor& visitor)
{
    auto args = fw::Dictionary::create();
    auto returns = fw::Dictionary::create();
    // Arguments are worked out with the caller's variables, so the included template gets plain
    // numbers: 2*a with a = 3 arrives as 6. An entry without a formula is passed as 0, not left
    // out.
    for (const auto& entry : *arguments) {
        auto* c = entry.second.as<FormulaContainer>();
        TemplateValues::StoreNumber(*args, entry.first,
                                    c && c->formula() ? c->formula()->Evaluate(visitor.variables.get()) : 0.0f);
    }
    ObjectNode* result = nullptr;
    if (!path.isEmpty() && visitor.modelManager)
        result = visitor.modelManager->CreateInstance(visitor.cursor, visitor.document, path, args, returns,
                                                      visitor.materialMappings, visitor.instancingFlag,
                                                      visitor.cacheType, visitor.limits);
    ObjectNode* atCursor = visitor.cursor;
    // With no cursor the result goes at the end. If the manager gave back the cursor's own node,
    // it is already in the tree and only the cursor moves on. Any other node goes in front of the
    // old one, which the cursor keeps pointing at.
    if (result) {
        if (!atCursor) {
            if (target)
                visitor.writeContext.InsertSubNode(target, result);
        } else if (result == atCursor) {
            visitor.cursor = atCursor->GetNext();
        } else if (target) {
            visitor.writeContext.InsertSubNodeBefore(target, result, atCursor);
        }
    }
    // Only names listed in returnDefaults are taken over. A returned value without a usable
    // formula leaves the variable as it was; a name that was not returned gets its default. This
    // runs before the exit for a missing result, so a failed include still sets its defaults, and
    // before ComputeMatrix, so the node's own transform can use returned values.
    for (const auto& entry : *returnDefaults) {
        const fw::Value returned = returns->objectForKey(entry.first);
        if (!returned.isNull()) {
            auto* c = returned.as<FormulaContainer>();
            if (c && c->formula() && c->formula()->HasRoot())
                visitor.variables->setObject(returned, entry.first);
        } else {
            visitor.variables->setObject(entry.second, entry.first);
        }
    }
    if (!result)
        return;
    pilTransform3D<float> m = GetTransform().ComputeMatrix(visitor.variables.get());
    // Shifts the instance so that its anchor, not its origin, lands on the node's transform:
    // without rotation, a node at x = 10 and an anchor at x = 3 put the instance at 7. An anchor
    // that isn't found leaves the plain matrix.
    if (!anchor.isEmpty())
        if (ObjectNode* a = visitor.writeContext.GetAnchorNode(result, anchor)) {
            pilTransform3D<float> placed;
            Matrix4Multiply(placed, m, inverseRigid(a->GetTransform()));
            m = placed;
        }
    visitor.writeContext.SetTransform(result, m);
    visitor.transformAlreadySet = true;
    if (!canCastShadows)
        forEachMeshNode(result, [&](ObjectNode* n) {
            visitor.writeContext.SetProperty(n, QStringLiteral("canCastShadows"), false);
        });
}

void TemplateIncludeNode::Debug_Rec_Internal(TemplateObjectNodeVisitor_Debug& counter)
{
    TemplateObjectRootNode* root = ModelManager::GetSharedInstance().GetTemplateRootNode(path, nullptr, true);
    if (!root) {
        fw::logf("%s - %@ == NULL", "Debug_Rec_Internal", QStringLiteral("templateObject"));
        return;
    }
    root->Debug_Rec(counter);
}

// ---- import

ObjectNode* TemplateImportNode::UpdateInstance_Internal_Collada(ObjectNode*, TemplateVisitor& visitor)
{
    // Uses the model handed over by the visitor without going to the cache. A mapping table or the
    // instancing flag rules this out; the cache call below takes both as arguments.
    if (const TemplateModelHandOver* given = visitor.handOver;
        given && given->resource && given->path == path && !visitor.materialMappings && !visitor.instancingFlag) {
        // The model's materials are found by the refs of the configurations they became, as a
        // read through this node's refs finds them.
        UpdateSceneObjectParams params(1, visitor.document, false, given->materials);
        params.importedMaterialRefs = importedRefs.isEmpty() ? nullptr : &importedRefs;
        return given->resource->UpdateSceneObject(&params);
    }
    uint32_t options = uint32_t(texCoordImportMode);
    // The instance's table chooses first; the node's own mappings name the configurations the
    // import made, by ref, where the model's material names may repeat another model's.
    return ModelResourceCache::Shared().LoadModelFromFile(0, path, visitor.instancingFlag, visitor.materialMappings,
                                                          &options, visitor.document, visitor.cacheType,
                                                          importedRefs.isEmpty() ? nullptr : &importedRefs);
}

ObjectNode* TemplateImportNode::UpdateInstance_Internal_3DS(ObjectNode*, TemplateVisitor& visitor)
{
    uint32_t options = uint32_t(texCoordImportMode);
    ObjectNode* loaded = ModelResourceCache::Shared().LoadModelFromFile(0, path, visitor.instancingFlag, nullptr, &options,
                                                                        visitor.document, visitor.cacheType);
    if (!loaded)
        return nullptr;
    // Written whether on or off, while an include only ever switches shadows off and otherwise
    // leaves its meshes their own setting.
    forEachMeshNode(loaded, [&](ObjectNode* n) {
        visitor.writeContext.SetProperty(n, QStringLiteral("canCastShadows"), canCastShadows);
        visitor.writeContext.SetProperty(n, QStringLiteral("useMinLuminance"), useMinLuminance);
    });
    visitor.writeContext.SetProperty(loaded, QStringLiteral("flipFaces"), flipNormals);
    return loaded;
}

void TemplateImportNode::InstantiateChildren(ObjectNode* target, ObjectNode*, TemplateVisitor& visitor)
{
    if (format < 0 || path.isEmpty())
        return;
    const fw::Dictionary* vars = visitor.variables.get();
    const Vertex3f r = GetTransform().rot.Evaluate(vars);
    auto rad = [](float d) { return float(double(d) * 0.017453292519943295); };
    const pilTransform3D<float> R =
        TemplateValues::RotationAbout('x', rad(r.x)) * TemplateValues::RotationAbout('y', rad(r.y)) * TemplateValues::RotationAbout('z', rad(r.z));
    // Any format from 0 up other than 1 takes the 3DS path; negative values have left above.
    ObjectNode* loaded = format == 1 ? UpdateInstance_Internal_Collada(nullptr, visitor)
                                     : UpdateInstance_Internal_3DS(nullptr, visitor);
    if (!loaded)
        return;
    if (visitor.cursor)
        visitor.writeContext.InsertSubNodeBefore(target, loaded, visitor.cursor);
    else if (target)
        visitor.writeContext.InsertSubNode(target, loaded);
    const Vertex3f p = GetTransform().pos.Evaluate(vars);
    const Vertex3f s = size.Evaluate(vars);
    // Must come before SetTransform, as it reads the transform the model was loaded with.
    const pilTransform3D<float> placed = FitIntoBox(loaded, R, p, s);
    visitor.writeContext.SetTransform(loaded, placed);
    loaded->UpdateTexCoordProjection(pilTransform3D<float>::Identity());
    visitor.transformAlreadySet = true;
}

pilTransform3D<float> TemplateImportNode::FitIntoBox(ObjectNode* loaded, const pilTransform3D<float>& R, const Vertex3f& p,
                                                     const Vertex3f& s)
{
    AABB box;
    pilTransform3D<float> turned;
    // The model's own transform is about to be replaced, so its inverse takes it out of the
    // measured box and only the new rotation counts.
    Matrix4Multiply(turned, R, inverseRigid(loaded->GetTransform()));
    loaded->AddToAABB_Recursive(box, turned);
    float factor[3], offset[3];
    const float lo[3] = {box.minX, box.minY, box.minZ}, hi[3] = {box.maxX, box.maxY, box.maxZ};
    const float size3[3] = {s.x, s.y, s.z}, pos3[3] = {p.x, p.y, p.z};
    // A box from 2 to 6 on one axis, with size 8 and position 1, gives factor 8 / 4 = 2 and offset
    // 1 - 2 * 2 = -3, so 2 maps to 1 and 6 to 9. Counting a flat axis as 1 long avoids a division
    // by zero.
    for (int i = 0; i < 3; ++i) {
        float extent = hi[i] - lo[i];
        if (extent == 0 || !std::isfinite(extent))
            extent = 1;
        factor[i] = size3[i] / extent;
        offset[i] = std::isfinite(lo[i]) ? pos3[i] - lo[i] * factor[i] : pos3[i];
    }
    pilTransform3D<float> S = pilTransform3D<float>::Scale({factor[0], factor[1], factor[2]});
    S.translation = {offset[0], offset[1], offset[2]};
    pilTransform3D<float> placed;
    Matrix4Multiply(placed, S, R);
    return placed;
}

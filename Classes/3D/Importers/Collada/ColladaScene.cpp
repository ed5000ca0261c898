/*
 * Reads the nodes, visual scenes, lights, skins and controllers of a Collada document and builds a
 * resource tree from the nodes. Reading and building are separate: BeginElement turns tags into
 * child objects, transforms and unresolved references, and ColladaElement_Node::CreateResource
 * looks the references up through frame.importer while it descends into instanced and nested
 * nodes. The frame is shared by the whole descent and holds the stack of nodes being built, the
 * geometries already built and a running triangle count. Skinned meshes end up as static geometry.
 */
#include "Classes/3D/Importers/Collada/ColladaScene.h"

#include "Classes/3D/Importers/Collada/ColladaText.h"
#include "Classes/3D/Importers/Collada/ModelImporter_Collada.h"
#include "Classes/3D/Resources/MeshMath.h"
#include "Classes/3D/Scene/ObjectNodeResource.h"
#include "Classes/Base/pilException.h"
#include "Platform/Archive/XMLElement.h"

#include <cmath>

// ---- controller instance

bool ColladaElement_ControllerInstance::BeginElement(XMLParserContext& context, const fw::XMLElement* element, ColladaElement*,
                                                     const XMLAttributes&, bool& handled)
{
    if (context.ElementName() != QLatin1String("skeleton"))
        return true;
    // Trimmed because CreateResource passes the text to FindNode as it stands, and surrounding
    // white space would become part of the id.
    skeletons.push_back(ColladaText::GetRequiredTagContent(*element).trimmed());
    handled = true;
    return false;
}

// ---- node transforms

namespace {
using Matrix = pilTransform3D<float>;
using V3 = pilVector3D<float>;

V3 normalised(const V3& v) { return NormalizedUnlessZeroOrUnit(v); }

V3 cross(const V3& a, const V3& b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
float dot(const V3& a, const V3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// Returns exactly the expected number of values or throws MalformedData, which lets the callers
// index the result without checks of their own.
std::vector<float> values(const fw::XMLElement& element, size_t expected, const char* message)
{
    std::vector<float> v;
    ColladaText::ReadFloatList(element, int(expected), v);
    if (v.size() != expected)
        throw pilException(pilException::MalformedData, QString::fromLatin1(message));
    return v;
}

// The three numbers at a are the axis, used at the length given; the formula is a rotation for an
// axis of length 1. With axis (0, 0, 1) and 90 degrees, c is 0 while s and t are 1, so xAxis
// becomes (0, 1, 0) and yAxis (-1, 0, 0).
Matrix rotation(const float* a, float degrees)
{
    const double theta = double(degrees) * M_PI / 180.0;
    const float c = float(std::cos(theta)), s = float(std::sin(theta)), t = 1 - c;
    const float x = a[0], y = a[1], z = a[2];
    Matrix m;
    // Columns of cos θ · I + (1 − cos θ) · a aᵀ + sin θ · [a]×.
    m.xAxis = {c + t * x * x, t * x * y + s * z, t * x * z - s * y};
    m.yAxis = {t * x * y - s * z, c + t * y * y, t * y * z + s * x};
    m.zAxis = {t * x * z + s * y, t * y * z - s * x, c + t * z * z};
    return m;
}

// v holds an angle in degrees, then a, then the direction n. The result moves points along e, the
// part of a at right angles to n, in proportion to their extent along n. For 45 degrees, a = (1,
// 0, 0) and n = (0, 1, 0), e is (1, 0, 0), p is 1, q is 0 and o is 1, so yAxis becomes (1, 1, 0).
Matrix skew(const std::vector<float>& v)
{
    const double theta = double(v[0]) * M_PI / 180.0;
    const V3 a{v[1], v[2], v[3]};
    const V3 n = normalised({v[4], v[5], v[6]});
    const float an = dot(a, n);
    const V3 e = normalised({a.x - an * n.x, a.y - an * n.y, a.z - an * n.z});
    const double p = dot(a, e), q = dot(a, n);
    // p and q are the parts of a along e and n; u is what p becomes when that pair is turned by
    // theta. With p = 1 and q = 0, 120 degrees gives -0.5, a turn past n that is refused below.
    const double u = std::cos(theta) * p - q * std::sin(theta);
    if (u < 0)
        throw pilException(pilException::InvalidData, QStringLiteral("Angle too large for skew operation"));
    // The shear is the change that the turn makes to the slope q / p. If a is parallel to n, p is
    // 0 and the division must be avoided; o = 0 then yields the identity.
    const double o = p != 0 ? (std::cos(theta) * q + std::sin(theta) * p) / u - q / p : 0;
    Matrix m;
    // K = I + o · e nᵀ: column j gains o · n_j · e.
    const float of = float(o);
    m.xAxis = {1 + of * n.x * e.x, of * n.x * e.y, of * n.x * e.z};
    m.yAxis = {of * n.y * e.x, 1 + of * n.y * e.y, of * n.y * e.z};
    m.zAxis = {of * n.z * e.x, of * n.z * e.y, 1 + of * n.z * e.z};
    return m;
}
}  // namespace

void ColladaElement_Node::applyTransform(const fw::XMLElement& element, const QString& kind)
{
    if (kind == QLatin1String("matrix")) {
        transform = ColladaText::ReadMatrix(element);
    } else if (kind == QLatin1String("lookat")) {
        // The nine numbers are eye, interest point and up. zAxis points from eye to interest, and
        // the order of the factors in the cross products sets the handedness. Eye (0, 0, -5),
        // interest (0, 0, 0) and up (0, 1, 0) give unit axes and the translation (0, 0, -5).
        const std::vector<float> v = values(element, 9, "Invalid number of lookat elements");
        const V3 eye{v[0], v[1], v[2]}, interest{v[3], v[4], v[5]};
        const V3 up = normalised({v[6], v[7], v[8]});
        const V3 d = normalised({interest.x - eye.x, interest.y - eye.y, interest.z - eye.z});
        const V3 s = cross(up, d);
        const V3 u = cross(d, s);
        Matrix m;
        m.xAxis = s;
        m.yAxis = u;
        m.zAxis = d;
        m.translation = eye;
        transform = m;
    } else if (kind == QLatin1String("rotate")) {
        const std::vector<float> v = values(element, 4, "Invalid number of rotate elements");
        // The axis comes first, then the angle. The new factor goes on the right, as for scale,
        // skew and translate, so document order matters: translate followed by rotate gives T * R,
        // not R * T.
        transform = transform * rotation(v.data(), v[3]);
    } else if (kind == QLatin1String("scale")) {
        const std::vector<float> v = values(element, 3, "Invalid number of scale elements");
        transform = transform * Matrix::Scale({v[0], v[1], v[2]});
    } else if (kind == QLatin1String("skew")) {
        transform = transform * skew(values(element, 7, "Invalid number of skew elements"));
    } else if (kind == QLatin1String("translate")) {
        const std::vector<float> v = values(element, 3, "Invalid number of translate elements");
        transform = transform * Matrix::Translation({v[0], v[1], v[2]});
    }
}

// ---- node

ColladaElement_Node::~ColladaElement_Node() = default;

bool ColladaElement_Node::BeginElement(XMLParserContext& context, const fw::XMLElement* element, ColladaElement*,
                                       const XMLAttributes& attributes, bool& handled)
{
    const QString name = context.ElementName();
    // isNull is true for a null string but not for an empty one, so an empty type is kept as it
    // is.
    auto orNode = [&](const QString& type) { return type.isNull() ? QStringLiteral("NODE") : type; };
    if (name == QLatin1String("node")) {
        // Nested nodes need no id or name: exporters leave them out, and the format allows it.
        auto child = std::make_unique<ColladaElement_Node>(attributes.Value("id"), attributes.Value("name"),
                                                           attributes.Value("sid"), orNode(attributes.Value("type")),
                                                           attributes.Value("layer"));
        ReadChild(context, *element, *child);
        children.push_back(std::move(child));
    } else if (name == QLatin1String("lookat") || name == QLatin1String("matrix") || name == QLatin1String("rotate") ||
               name == QLatin1String("scale") || name == QLatin1String("skew") || name == QLatin1String("translate")) {
        applyTransform(*element, name);
    } else if (name == QLatin1String("instance_camera")) {
    } else if (name == QLatin1String("instance_controller")) {
        const QString url = ColladaText::GetRequiredAttribute(context, "url");
        auto instance = std::make_unique<ColladaElement_ControllerInstance>(url);
        ReadChild(context, *element, *instance);
        // The same element is read a second time by another reader: the controller instance took
        // the skeletons, this one takes the material bindings. CreateResource later passes it to
        // the geometry in place of a geometry instance.
        auto bindings = std::make_unique<ColladaElement_GeometryInstance>(url, QString(), QString());
        ReadChild(context, *element, *bindings);
        instance->SetBindings(std::move(bindings));
        controllerInstances.push_back(std::move(instance));
    } else if (name == QLatin1String("instance_geometry")) {
        auto instance = std::make_unique<ColladaElement_GeometryInstance>(
            ColladaText::GetRequiredAttribute(context, "url"), attributes.Value("name"), attributes.Value("sid"));
        ReadChild(context, *element, *instance);
        geometryInstances.push_back(std::move(instance));
    } else if (name == QLatin1String("instance_node")) {
        // Kept as a reference until CreateResource, so the target may come later in the document.
        nodeInstances.emplace_back(ColladaText::GetRequiredAttribute(context, "url"), attributes.Value("sid"),
                                   attributes.Value("name"), attributes.Value("proxy"));
    } else if (name == QLatin1String("instance_light")) {
        lightInstances.emplace_back(ColladaText::GetRequiredAttribute(context, "url"), attributes.Value("sid"),
                                    attributes.Value("name"));
    } else {
        return true;
    }
    // The empty instance_camera branch arrives here too, so cameras are consumed without effect.
    handled = true;
    return false;
}

ColladaElement_Node* ColladaElement_Node::FindChild(const QString& childId) const
{
    for (const auto& child : children)
        if (child->id == childId)
            return child.get();
    return nullptr;
}

// This node itself is not tested. If several descendants share the id, the shallowest wins, and
// within a level the first in order.
ColladaElement_Node* ColladaElement_Node::FindDescendant(const QString& wanted)
{
    // Breadth first without recursion: documents may nest deeply.
    std::vector<ColladaElement_Node*> level{this};
    while (!level.empty()) {
        std::vector<ColladaElement_Node*> next;
        for (ColladaElement_Node* n : level)
            for (const auto& child : n->children) {
                if (child->id == wanted)
                    return child.get();
                next.push_back(child.get());
            }
        level.swap(next);
    }
    return nullptr;
}

ObjectNodeResource* ColladaElement_Node::CreateResource(ColladaBuildFrame& frame)
{
    // building lists the nodes open on the current path. If A instances B and B instances A, the
    // second visit to A finds it here; the recursion would not end otherwise. One node instanced
    // twice side by side passes, as it has left the list in between.
    for (const ColladaElement_Node* open : frame.building)
        if (open == this)
            throw pilException(pilException::MalformedData, QStringLiteral("Node '%1' instances itself").arg(id));
    // Chains of instance_node can run deeper than the elements nest in the document, so the
    // recursion needs its own limit.
    if (frame.building.size() >= size_t(XMLDocumentWalker::MaxElementDepth))
        throw pilException(pilException::MalformedData, QStringLiteral("Node instances nested too deep"));
    frame.Place();
    frame.building.push_back(this);
    // Takes the node off again on return and on a throw alike. It must stand after push_back, or a
    // failed push would remove another node's entry.
    struct Leave {
        std::vector<const ColladaElement_Node*>& building;
        ~Leave() { building.pop_back(); }
    } leave{frame.building};

    std::unique_ptr<ObjectNodeResource> node(new ObjectNodeResource);
    node->SetTransform(transform);
    for (const auto& instance : geometryInstances)
        if (ColladaElement_Geometry* geometry = frame.importer->FindGeometry(instance->GetReference())) {
            // The key pairs the geometry with its instance, since the instance carries the
            // materials: two instances of one geometry are built apart, while a node reached again
            // through instance_node reuses the earlier result.
            ObjectNodeResource*& built = frame.builtGeometries[{geometry, instance.get()}];
            if (!built) {
                // Building raises the running count, so the difference is this geometry's share:
                // 100 before and 112 after record 12. It is stored because a reuse skips the build
                // but must still report 12 to Place.
                const uint64_t before = frame.builtTriangles;
                built = geometry->CreateResource(frame, instance.get());
                frame.geometryTriangles[built] = frame.builtTriangles - before;
            }
            frame.Place(frame.geometryTriangles[built]);
            node->AddChild(built);
        }
    for (const ColladaElement_NodeReference& reference : nodeInstances)
        if (ColladaElement_Node* instanced = frame.importer->FindNode(reference.GetId(), frame))
            node->AddChild(instanced->CreateResource(frame));
    for (const ColladaElement_NamedReference& reference : lightInstances)
        frame.importer->FindLight(reference);
    for (const auto& child : children)
        node->AddChild(child->CreateResource(frame));
    for (const auto& instance : controllerInstances) {
        ColladaElement_Controller* controller = frame.importer->FindController(instance->GetUrl());
        if (!controller)
            continue;
        // A skinned mesh shows in its bind pose: the geometry the skin deforms, placed by the
        // bind-shape matrix, with the instance's materials.
        for (const auto& skin : controller->GetSkins())
            if (ColladaElement_Geometry* geometry =
                    frame.importer->FindGeometry(ColladaElement_Reference(skin->GetSkinSource(), QString()))) {
                // A node of its own carries the bind-shape matrix, so that it acts on the skinned
                // geometry and not on the other children.
                std::unique_ptr<ObjectNodeResource> placed(new ObjectNodeResource);
                placed->SetTransform(skin->GetBindShapeMatrix());
                // Skinned geometry is built afresh each time and not kept in builtGeometries, so
                // the difference goes straight to Place.
                const uint64_t before = frame.builtTriangles;
                placed->AddChild(geometry->CreateResource(frame, instance->GetBindings()));
                frame.Place(frame.builtTriangles - before);
                node->AddChild(placed.release());
            }
        for (const QString& skeleton : instance->GetSkeletons())
            if (frame.importer->FindNode(skeleton, frame)) {
                // ReadControllerJointNames takes the controller from the frame, so it is set for
                // the call and the previous one is put back afterwards.
                ColladaElement_Controller* saved = frame.controller;
                frame.controller = controller;
                ReadControllerJointNames(frame);
                frame.controller = saved;
            }
    }
    return node.release();
}

// ---- visual scene

bool ColladaElement_VisualScene::BeginElement(XMLParserContext& context, const fw::XMLElement* element, ColladaElement*,
                                              const XMLAttributes& attributes, bool& handled)
{
    if (context.ElementName() != QLatin1String("node"))
        return true;
    // Top-level nodes are created without sid and layer; nested ones, read by ColladaElement_Node,
    // get both.
    const QString type = attributes.Value("type");
    auto node = std::make_unique<ColladaElement_Node>(attributes.Value("id"), attributes.Value("name"), QString(),
                                                      type.isNull() ? QStringLiteral("NODE") : type, QString());
    ReadChild(context, *element, *node);
    nodes.push_back(std::move(node));
    handled = true;
    return false;
}

// ---- lights

bool ColladaElement_LightSource::BeginElement(XMLParserContext& context, const fw::XMLElement* element, ColladaElement*,
                                              const XMLAttributes&, bool& handled)
{
    if (context.ElementName() != QLatin1String("color"))
        return true;
    color = ColladaText::ReadColorRGB(*element);
    handled = true;
    return false;
}

bool ColladaElement_Light::BeginElement(XMLParserContext& context, const fw::XMLElement* element, ColladaElement*,
                                        const XMLAttributes&, bool& handled)
{
    const QString name = context.ElementName();
    // Outside technique_common tags are entered without effect, so that the flag can be set once
    // it opens; point and spot count only inside it.
    if (!inTechniqueCommon) {
        if (name == QLatin1String("technique_common"))
            inTechniqueCommon = true;
        return true;
    }
    if (name == QLatin1String("point") || name == QLatin1String("spot")) {
        // A later point or spot replaces an earlier one. Other light kinds do not get here, so a
        // light with none of these two keeps a null source.
        source = std::make_unique<ColladaElement_LightSource>(name == QLatin1String("point") ? ColladaElement_LightSource::Point
                                                                                             : ColladaElement_LightSource::Spot);
        ReadChild(context, *element, *source);
        handled = true;
    }
    return false;
}

bool ColladaElement_Light::EndElement(XMLParserContext& context, const fw::XMLElement* element, ColladaElement*, const XMLAttributes&)
{
    if (element && context.ElementName() == QLatin1String("technique_common"))
        inTechniqueCommon = false;
    return true;
}

// ---- skins and controllers

bool ColladaElement_Joints::BeginElement(XMLParserContext& context, const fw::XMLElement* element, ColladaElement*,
                                         const XMLAttributes&, bool& handled)
{
    if (context.ElementName() != QLatin1String("input"))
        return true;
    inputs.push_back({ColladaText::GetRequiredAttribute(context, "source"), ColladaText::GetRequiredAttribute(context, "semantic")});
    handled = true;
    return false;
}

bool ColladaElement_Skin::BeginElement(XMLParserContext& context, const fw::XMLElement* element, ColladaElement*,
                                       const XMLAttributes& attributes, bool& handled)
{
    const QString name = context.ElementName();
    if (name == QLatin1String("bind_shape_matrix")) {
        bindShapeMatrix = ColladaText::ReadMatrix(*element);
    } else if (name == QLatin1String("source")) {
        const QString id = ColladaText::GetRequiredAttribute(context, "id");
        const QString sourceName = attributes.Contains("name") ? attributes.Value("name") : QStringLiteral("");
        // A skin's source belongs to no mesh, hence the null; it is found through the skin's own
        // FindSource.
        auto source = std::make_unique<ColladaElement_Source>(nullptr, id, sourceName);
        ReadChild(context, *element, *source);
        sources.push_back(std::move(source));
    } else if (name == QLatin1String("joints")) {
        joints = std::make_unique<ColladaElement_Joints>();
        ReadChild(context, *element, *joints);
    } else {
        // The vertex weights are not read: the model is static.
        return true;
    }
    handled = true;
    return false;
}

const ColladaElement_Source* ColladaElement_Skin::FindSource(const QString& sourceId) const
{
    // One leading # is dropped, so #joints and joints both find the id joints.
    const QString wanted = sourceId.startsWith(QLatin1Char('#')) ? sourceId.mid(1) : sourceId;
    for (const auto& source : sources)
        if (source->GetId() == wanted)
            return source.get();
    return nullptr;
}

void ColladaElement_Skin::ReadJointNames() const
{
    if (!joints)
        return;
    const ColladaElement_Accessor* accessor = nullptr;
    // The loop does not stop at a match: with several JOINT inputs, the last one whose source is
    // found decides, even if that source has no accessor.
    for (const ColladaElement_Input& input : joints->GetInputs())
        if (input.semantic == QLatin1String("JOINT"))
            if (const ColladaElement_Source* source = FindSource(input.source))
                accessor = source->GetAccessor();
    if (!accessor)
        return;
    // A count of zero or less runs no pass. Each pass requests a single name into a slot preset to
    // null.
    for (int32_t i = 0; i < accessor->GetCount(); ++i) {
        const QString* name[1] = {};
        accessor->GetElement(uint32_t(i), name, 1);
    }
}

// The controller comes from the frame, so the caller must set frame.controller first; with null
// nothing happens.
void ReadControllerJointNames(ColladaBuildFrame& frame)
{
    if (!frame.controller)
        return;
    for (const auto& skin : frame.controller->GetSkins())
        skin->ReadJointNames();
}

bool ColladaElement_Controller::BeginElement(XMLParserContext& context, const fw::XMLElement* element, ColladaElement*,
                                             const XMLAttributes& attributes, bool& handled)
{
    if (context.ElementName() != QLatin1String("skin"))
        return true;
    // The source names the geometry that the skin deforms. CreateResource looks it up by this
    // value, so it is demanded before the skin is made.
    if (!attributes.Contains("source"))
        throw pilException(pilException::MalformedData, QStringLiteral("Attribute missing in controller element"));
    auto skin = std::make_unique<ColladaElement_Skin>(attributes.Value("source"));
    ReadChild(context, *element, *skin);
    skins.push_back(std::move(skin));
    handled = true;
    return false;
}

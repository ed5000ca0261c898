/*
 * Turns a template's XML document into a tree of template nodes. ReadData parses the bytes,
 * ReadDocument makes the root and a fresh reader, and Read walks the elements recursively, calling
 * beginElement, then the children, then endElement. The stack of open nodes, the depth counters of
 * the editor, attributes and data sections and the current target are shared by these steps and
 * decide how an element is read, so begin and end must stay paired. A bad attribute value mostly
 * falls back to a default, while broken or too deep nesting fails the whole read.
 */
#include "Classes/3D/Templates/ModelImporter_DVT.h"

#include "Classes/3D/Templates/ModelManager.h"
#include "Classes/3D/Templates/TemplateControlNodes.h"
#include "Classes/3D/Templates/TemplateGeometryNodes.h"
#include "Classes/3D/Templates/TemplateIncludeNodes.h"
#include "Classes/3D/Templates/TemplateMeshBuilderNodes.h"
#include "Classes/3D/Templates/TemplateSceneObjectNodes.h"
#include "Classes/Base/FormulaContainer.h"
#include "Platform/Archive/XMLDocument.h"
#include "Platform/Core/Log.h"

#include <algorithm>

// The attributes of one element, looked up by exact name.
class DVTAttributes {
public:
    explicit DVTAttributes(const fw::XMLElement& element) : list(element.attributes()) {}
    // An attribute that is present but empty counts as present, so callers can tell it from a
    // missing one.
    bool Has(const char* name) const { return find(name) != nullptr; }
    // Null when absent.
    QString Get(const char* name) const
    {
        const QString* v = find(name);
        return v ? *v : QString();
    }
    const std::vector<fw::XMLElement::Attribute>& All() const { return list; }

private:
    // Case matters here, unlike in element names. The pointer leads into this object's own list
    // and is valid as long as the object lives.
    const QString* find(const char* name) const
    {
        const QLatin1String key(name);
        for (const auto& a : list)
            if (a.first == key)
                return &a.second;
        return nullptr;
    }
    std::vector<fw::XMLElement::Attribute> list;
};

namespace {

// Blanks and tabs off both ends; line breaks stay.
QString dvtTrim(const QString& s)
{
    // Text made of blanks alone ends with b equal to e and gives an empty string.
    int b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t'))
        ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t'))
        --e;
    return s.mid(b, e - b);
}

bool dvtBool(const DVTAttributes& a, const char* name, bool fallback)
{
    // The fallback is for a missing attribute alone: "TRUE" is true, while "1", "yes" or an empty
    // text is false even where the fallback is true.
    if (!a.Has(name))
        return fallback;
    return a.Get(name).compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

// Three trimmed formulas separated by ";"; false (with a log line) when absent or malformed.
bool dvtVector(const DVTAttributes& a, const char* name, TemplateVector& out)
{
    // A missing attribute returns quietly; the log line comes just for a wrong number of parts.
    if (!a.Has(name))
        return false;
    const QString text = a.Get(name);
    const QStringList parts = text.split(';');
    // The text "10; W/2 ;0" gives the formulas "10", "W/2" and "0"; "1;2" has two parts and is
    // refused. The output is untouched on refusal, so a caller's earlier value survives.
    if (parts.size() != 3) {
        fw::logf("Invalid Vector (%@ = '%@')", QString::fromLatin1(name), text);
        return false;
    }
    out.x = pilFormula(dvtTrim(parts[0]));
    out.y = pilFormula(dvtTrim(parts[1]));
    out.z = pilFormula(dvtTrim(parts[2]));
    return true;
}

// For vectors that must have a value: a missing or malformed one becomes 0;0;0.
TemplateVector dvtVectorOrZero(const DVTAttributes& a, const char* name)
{
    TemplateVector v(0, 0, 0);
    TemplateVector read;
    if (dvtVector(a, name, read))
        v = read;
    return v;
}

pilFormula dvtFormula(const DVTAttributes& a, const char* name, float fallback)
{
    // The fallback replaces a missing attribute, not a faulty one: whatever text is present
    // becomes the formula.
    return a.Has(name) ? pilFormula(a.Get(name)) : TemplateValues::Constant(fallback);
}

int32_t dvtFaceMask(const DVTAttributes& a, const char* name)
{
    // Without the attribute each bit is set, so no face is left out. This differs from a text that
    // names no known face, which gives 0.
    if (!a.Has(name))
        return -1;
    static const std::pair<const char*, int32_t> faces[] = {{"BACK", 1},    {"FRONT", 2}, {"LEFT", 4},  {"RIGHT", 8},
                                                            {"BOTTOM", 16}, {"TOP", 32},  {"HULL", 64}};
    int32_t mask = 0;
    // Example: "front,Top" becomes "FRONT,TOP" and gives 2 | 32 = 34. An unknown piece adds no
    // bit.
    for (const QString& piece : a.Get(name).toUpper().split(','))
        for (const auto& f : faces)
            if (piece == QLatin1String(f.first))
                mask |= f.second;
    return mask;
}

// lightMap 1, vertex 2, none 0; any other text leaves the value.
void dvtLightingType(const DVTAttributes& a, int32_t& value)
{
    // An absent attribute gives a null string, which matches none of the three texts, so the value
    // the node was built with stays.
    const QString t = a.Get("lightingType");
    if (t == QLatin1String("lightMap"))
        value = 1;
    else if (t == QLatin1String("vertex"))
        value = 2;
    else if (t == QLatin1String("none"))
        value = 0;
}

// The first child element of that name, ignoring case and blanks around it; a null reference when
// there is none. Deeper descendants are not searched.
fw::Ref<fw::XMLElement> dvtChild(const fw::XMLElement& element, const char* name)
{
    for (const auto& c : element.childElements())
        if (dvtTrim(c->name()).compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return c;
    return {};
}

// The first text or CDATA node directly under the element; later ones are ignored. Null when there
// is none, which dvtFaceTable reads as a face that was not given.
QString dvtFirstText(const fw::XMLElement& element)
{
    for (const auto& n : element.children())
        if (n->kind() == fw::XMLNode::Kind::Text || n->kind() == fw::XMLNode::Kind::CData)
            return n->stringValue();
    return QString();
}

// Reads per-face formula lists from a child element such as texcoords, keyed by the same bits as
// dvtFaceMask but without HULL. A front element holding "0, 0, W, 1" gives key 2 with four trimmed
// formulas.
std::unique_ptr<FaceCoordTable> dvtFaceTable(const fw::XMLElement& element, const char* childName)
{
    fw::Ref<fw::XMLElement> table = dvtChild(element, childName);
    if (!table)
        return nullptr;
    static const std::pair<const char*, int> faces[] = {{"back", 1},    {"front", 2}, {"left", 4},
                                                        {"right", 8},   {"bottom", 16}, {"top", 32}};
    auto out = std::make_unique<FaceCoordTable>();
    for (const auto& f : faces) {
        fw::Ref<fw::XMLElement> face = dvtChild(*table, f.first);
        const QString text = face ? dvtFirstText(*face) : QString();
        // A face without text gets no entry at all, so a lookup can tell it from a face that has a
        // list.
        if (text.isNull()) {
            out->erase(f.second);
            continue;
        }
        std::vector<pilFormula> list;
        for (const QString& piece : text.split(','))
            list.emplace_back(dvtTrim(piece));
        (*out)[f.second] = std::move(list);
    }
    // A table without a single face is treated like a missing table.
    if (out->empty())
        return nullptr;
    return out;
}

void dvtTransform(const DVTAttributes& a, TemplateTransform& t)
{
    // Attributes that are missing or malformed leave the matching part of the transform at its
    // default. The pos attribute wins over center, which is tried just when pos could not be read.
    TemplateVector v;
    if (dvtVector(a, "pos", v))
        t.pos = v;
    else if (dvtVector(a, "center", v))
        t.pos = v;
    if (dvtVector(a, "rotCenter", v)) {
        // The flag records that a rotation centre was given, since its value alone can't tell an
        // explicit 0;0;0 from a missing one.
        t.rotCenter = v;
        t.rotCenterSet = true;
    }
    if (dvtVector(a, "rot", v))
        t.rot = v;
    if (a.Has("rotOrder"))
        t.rotOrder = a.Get("rotOrder");
}

template <class T>
ModelImporter_DVT::Factory dvtFactory()
{
    // Each call makes a new node that the caller owns until push adds it to the tree.
    return [] { return static_cast<TemplateObjectNode*>(new T()); };
}

// The code of a set element, whose name must already be in lower case. Codes 5 and 6 take vectors
// and the others a single formula; 0 means unknown.
int dvtSetKind(const QString& n)
{
    static const std::pair<const char*, int> kinds[] = {{"set", 1},    {"setmin", 2},
                                                        {"setmax", 3}, {"setround", 4},
                                                        {"settoanglebetweenvectors", 5},
                                                        {"settovectorlength", 6},
                                                        {"setreturn", 7}};
    for (const auto& k : kinds)
        if (n == QLatin1String(k.first))
            return k.second;
    return 0;
}

// Codes 0 and 1 take one operand and codes from 2 up take two, which readElementAttributes relies
// on when it tests the range. Unknown names give -1, because 0 already stands for ifodd.
int dvtConditionalOperation(const QString& n)
{
    static const std::pair<const char*, int> ops[] = {{"ifodd", 0},   {"ifeven", 1},           {"ifequal", 2},
                                                      {"ifnequal", 3}, {"ifgreater", 4},       {"ifless", 5},
                                                      {"ifgreaterorequal", 6}, {"iflessorequal", 7}};
    for (const auto& o : ops)
        if (n == QLatin1String(o.first))
            return o.second;
    return -1;
}

void readGeometryAttributes(const QString& name, const fw::XMLElement& element, TemplateGeometryNode& g,
                            const DVTAttributes& a)
{
    // Chosen by element name, not by class: for other shapes the sides attribute is ignored and
    // the node keeps its own default mask.
    if (name == "cube" || name == "roundcube" || name == "roundcuboid" || name == "cylinder" || name == "prism" ||
        name == "toroid")
        g.sides = dvtFaceMask(a, "sides");
    dvtLightingType(a, g.lightingType);
    g.invert = dvtBool(a, "invert", false);
    g.visible = dvtBool(a, "visible", true);
    g.excludeInSketch = !dvtBool(a, "excludeInSketch", false);
    g.canCastShadows = dvtBool(a, "canCastShadows", true);
    g.canReflect = dvtBool(a, "canReflect", true);
    g.useMinLuminance = dvtBool(a, "useMinLuminance", true);
    // Both setters receive null when the element has no such table or the table is empty.
    g.SetTexCoords(dvtFaceTable(element, "texcoords"));
    g.SetDetailCoords(dvtFaceTable(element, "detailcoords"));
    // Reused by the branches below. A failed dvtVector leaves the previous value in it, so it may
    // be copied only after a call that returned true.
    TemplateVector v;
    // The first cast that succeeds ends the chain. A class that derives from another one tested
    // here and has attributes of its own must therefore come before its base.
    if (auto* c = dynamic_cast<TemplateGeometryNode_Cube*>(&g)) {
        if (dvtVector(a, "size", v))
            c->size = v;
    } else if (auto* p = dynamic_cast<TemplateGeometryNode_Prism*>(&g)) {
        if (dvtVector(a, "size", v))
            p->size = v;
    } else if (auto* rc = dynamic_cast<TemplateGeometryNode_RoundCube*>(&g)) {
        if (dvtVector(a, "size", v))
            rc->size = v;
        rc->radius = dvtFormula(a, "radius", 1);
    } else if (auto* rq = dynamic_cast<TemplateGeometryNode_RoundCuboid*>(&g)) {
        if (dvtVector(a, "size", v))
            rq->size = v;
        rq->radius = dvtFormula(a, "radius", 1);
        rq->resolution = dvtFormula(a, "resolution", 10);
    } else if (auto* s = dynamic_cast<TemplateGeometryNode_Sphere*>(&g)) {
        s->radius = dvtFormula(a, "radius", 1);
        // Fixed at 40 each; the element has no say in how finely a sphere is divided.
        s->rings = s->segments = 40;
    } else if (auto* cy = dynamic_cast<TemplateGeometryNode_Cylinder*>(&g)) {
        if (dvtVector(a, "size", v))
            cy->size = v;
        cy->res = dvtFormula(a, "res", 20);
        cy->outeroffset = dvtFormula(a, "outeroffset", 0);
        cy->startAngle = dvtFormula(a, "startAngle", 0);
        cy->endAngle = dvtFormula(a, "endAngle", 0);
        cy->connectStartEnd = dvtFormula(a, "connectStartEnd", 1);
    } else if (auto* pl = dynamic_cast<TemplateGeometryNode_Plane*>(&g)) {
        if (dvtVector(a, "size", v))
            pl->size = v;
        // The hole's offset is looked at just when a valid hole size was read, since it has no
        // meaning without a hole.
        if (dvtVector(a, "holeSize", v)) {
            pl->holeSize = v;
            if (dvtVector(a, "holeOffset", v))
                pl->holeOffset = v;
        }
    } else if (auto* d = dynamic_cast<TemplateGeometryNode_Disc*>(&g)) {
        d->radius = dvtFormula(a, "radius", 1);
        d->res = dvtFormula(a, "res", 12);
        d->inneroffset = dvtFormula(a, "inneroffset", 0);
        d->outeroffset = dvtFormula(a, "outeroffset", 0);
    } else if (auto* t = dynamic_cast<TemplateGeometryNode_Toroid*>(&g)) {
        if (dvtVector(a, "size", v))
            t->size = v;
        // Must be set before the next two lines, which fall back to it. With innerRadius "5" and
        // innerRadiusWidth "8" the width is 8 and the depth 5; with none of the three given, each
        // is an empty formula.
        t->innerRadius = a.Has("innerRadius") ? pilFormula(a.Get("innerRadius")) : pilFormula();
        t->innerRadiusWidth = a.Has("innerRadiusWidth") ? pilFormula(a.Get("innerRadiusWidth")) : t->innerRadius;
        t->innerRadiusDepth = a.Has("innerRadiusDepth") ? pilFormula(a.Get("innerRadiusDepth")) : t->innerRadius;
        t->topRadiusFactor = dvtFormula(a, "topRadiusFactor", 1);
        t->bottomRadiusFactor = dvtFormula(a, "bottomRadiusFactor", 1);
        t->startAngle = dvtFormula(a, "startAngle", 0);
        t->endAngle = dvtFormula(a, "endAngle", 0);
        t->res = dvtFormula(a, "res", 20);
        // A valid common offset takes the place of the separate top and bottom ones, which are
        // then not read. The outer offset below follows the same rule.
        if (dvtVector(a, "innerOffset", v)) {
            t->innerOffset = v;
        } else {
            if (dvtVector(a, "innerTopOffset", v))
                t->innerTopOffset = v;
            if (dvtVector(a, "innerBottomOffset", v))
                t->innerBottomOffset = v;
        }
        if (dvtVector(a, "outerOffset", v)) {
            t->outerOffset = v;
        } else {
            if (dvtVector(a, "outerTopOffset", v))
                t->outerTopOffset = v;
            if (dvtVector(a, "outerBottomOffset", v))
                t->outerBottomOffset = v;
        }
    }
}

// The leading integer after white space and an optional sign; 0 when there is none.
int dvtLeadingInt(const QString& text)
{
    int i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    qint64 v = 0;
    // Stops growing once the value reaches 2^31, so it can't exceed 21474836479 and stays well
    // inside 64 bits however many digits follow. The clamp below then gives 2147483647 for
    // "99999999999", while "-12abc" gives -12.
    while (i < text.size() && text[i].isDigit() && v < 2147483648LL)
        v = v * 10 + text[i++].digitValue();
    v = negative ? -v : v;
    return int(std::max<qint64>(std::min<qint64>(v, 2147483647LL), -2147483648LL));
}

}  // namespace

// ---- registry

QStringList ModelImporter_DVT::RegisteredElementNames()
{
    // The same names as the constructor registers, kept as a second list: a new element must be
    // added to both. Elements such as data, value and vertex are missing on purpose of the lookup,
    // because they make no node.
    return {"material", "editor", "attributes", "ifequal", "ifnequal", "ifgreater", "ifgreaterorequal", "ifless",
            "iflessorequal", "ifodd", "ifeven", "object", "set", "setround", "setmin", "setmax", "settovectorlength",
            "settoanglebetweenvectors", "setreturn", "meshlist", "cube", "roundcube", "sphere", "plane", "toroid",
            "cuboid", "roundcuboid", "cylinder", "disc", "prism", "reflectionplane", "repeater", "poly3ds", "collada",
            "lathe", "extruder", "daylighttag", "stencil", "frame", "stencilmodel", "anchor", "detailmap", "light",
            "flap", "print"};
}

ModelImporter_DVT::ModelImporter_DVT()
{
    // Stores one factory under several names. Elements that share a class are told apart later by
    // the name passed to readElementAttributes. Names must be in lower case, as walk lowers the
    // element's name before the lookup.
    auto reg = [this](std::initializer_list<const char*> names, Factory f) {
        for (const char* n : names)
            registry[QString::fromLatin1(n)] = f;
    };
    reg({"material"}, dvtFactory<TemplateMaterialNode>());
    reg({"editor"}, dvtFactory<TemplateEditorNode>());
    reg({"attributes"}, dvtFactory<TemplateAttributesNode>());
    reg({"ifequal", "ifnequal", "ifgreater", "ifgreaterorequal", "ifless", "iflessorequal", "ifodd", "ifeven"},
        dvtFactory<TemplateConditionalNode>());
    reg({"object"}, dvtFactory<TemplateIncludeNode>());
    reg({"set", "setround", "setmin", "setmax", "settovectorlength", "settoanglebetweenvectors", "setreturn"},
        dvtFactory<TemplateSetNode>());
    reg({"meshlist"}, dvtFactory<TemplateMeshListNode>());
    reg({"cube"}, dvtFactory<TemplateGeometryNode_Cube>());
    reg({"roundcube"}, dvtFactory<TemplateGeometryNode_RoundCube>());
    reg({"sphere"}, dvtFactory<TemplateGeometryNode_Sphere>());
    reg({"plane"}, dvtFactory<TemplateGeometryNode_Plane>());
    reg({"toroid"}, dvtFactory<TemplateGeometryNode_Toroid>());
    reg({"cuboid"}, dvtFactory<TemplateGeometryNode_Cuboid>());
    reg({"roundcuboid"}, dvtFactory<TemplateGeometryNode_RoundCuboid>());
    reg({"cylinder"}, dvtFactory<TemplateGeometryNode_Cylinder>());
    reg({"disc"}, dvtFactory<TemplateGeometryNode_Disc>());
    reg({"prism"}, dvtFactory<TemplateGeometryNode_Prism>());
    reg({"reflectionplane"}, dvtFactory<TemplateReflectionPlaneNode>());
    reg({"repeater"}, dvtFactory<TemplateRepeaterNode>());
    reg({"poly3ds", "collada"}, dvtFactory<TemplateImportNode>());
    reg({"lathe"}, dvtFactory<TemplateLatheNode>());
    reg({"extruder"}, dvtFactory<TemplateExtruderNode>());
    reg({"daylighttag"}, dvtFactory<TemplateDaylightTagNode>());
    reg({"stencil", "frame", "stencilmodel"}, dvtFactory<TemplateStencilNode>());
    reg({"anchor"}, dvtFactory<TemplateAnchorNode>());
    reg({"detailmap"}, dvtFactory<TemplateDetailMapNode>());
    reg({"light"}, dvtFactory<TemplateLightSourceNode>());
    reg({"flap"}, dvtFactory<TemplateFlapNode>());
    reg({"print"}, dvtFactory<TemplatePrintNode>());
}

ModelImporter_DVT::~ModelImporter_DVT() = default;

// Null for an unregistered name, which is no error: such elements are section markers or data for
// the node around them. The caller owns the new node.
TemplateObjectNode* ModelImporter_DVT::CreateElementObject(const QString& name) const
{
    auto it = registry.find(name);
    return it == registry.end() ? nullptr : it->second();
}

// ---- walk

bool ModelImporter_DVT::Read(const fw::XMLElement& documentElement, TemplateObjectRootNode& root)
{
    // All state is reset first, so one reader can read several documents in turn. The root sits at
    // the bottom of the stack and must stay there for the whole walk; on failure it keeps whatever
    // nodes were already added.
    stack.clear();
    editorDepth = attributesDepth = dataDepth = 0;
    target = nullptr;
    stack.push_back(&root);
    const bool ok = walk(documentElement, 0);
    stack.clear();
    target = nullptr;
    return ok;
}

// Reads one element and its subtree. The document element has depth 0, and false travels up
// through the callers, each of which stops at its failed child.
bool ModelImporter_DVT::walk(const fw::XMLElement& element, int depth)
{
    // The walk is recursive, so this bound also limits how much call stack a deeply nested
    // document can use.
    if (depth >= MaxElementDepth) {
        fw::logf("%s - %@ : %i", "ModelImporter_DVT::Read", QStringLiteral("elements nested too deep"), depth);
        return false;
    }
    // Made before it is known whether the element will be used: inside an editor or attributes
    // section a registered name also gets a node, which is never pushed and is deleted at the end
    // of this call.
    TemplateObjectNode* node = CreateElementObject(element.name().toLower());
    const DVTAttributes attributes(element);
    beginElement(element, node, attributes);
    bool ok = true;
    for (const auto& child : element.childElements())
        if (!walk(*child, depth + 1)) {
            ok = false;
            break;
        }
    // Skipped after a failed child, whose open nodes may still lie on the stack above this one;
    // Read clears the stack afterwards.
    if (ok)
        ok = endElement(element, node);
    // Elements of editor and attributes sections, and a broken read's last, belong to no tree.
    if (node && !node->GetParent() && std::find(stack.begin(), stack.end(), node) == stack.end())
        delete node;
    return ok;
}

void ModelImporter_DVT::push(TemplateObjectNode* node)
{
    // The current top becomes the parent, and the new node then takes its place for the children
    // that follow. The stack owns nothing, so popping a node later leaves it in the tree.
    if (TemplateObjectNode* t = top())
        t->AddChild(node);
    stack.push_back(node);
}

void ModelImporter_DVT::beginElement(const fw::XMLElement& element, TemplateObjectNode* node, const DVTAttributes& a)
{
    // Elements inside an editor section are not pushed, so the editor node stays on top and
    // receives an entry for each descendant, nested ones included. The entry holds the element's
    // attributes under their own names.
    if (editorDepth > 0) {
        if (auto* editor = dynamic_cast<TemplateEditorNode*>(top())) {
            auto dict = fw::Dictionary::create();
            for (const auto& attr : a.All())
                dict->setObject(attr.second, attr.first);
            editor->SetEntry(element.name(), dict);
        }
        return;
    }
    if (attributesDepth > 0) {
        if (!a.Has("name"))
            return;
        if (auto* attrs = dynamic_cast<TemplateAttributesNode*>(top())) {
            QString def = a.Get("defaultvalue");
            // The lower-case spelling is the right one; the other is accepted with a warning when
            // the first is missing, so that such a template keeps its default value.
            if (def.isNull()) {
                def = a.Get("defaultValue");
                if (!def.isNull())
                    fw::log(QStringLiteral("WARNING: incorrect syntax for 'defaultvalue'"));
            }
            attrs->AddEntry(a.Get("name"), def, a.Get("min"), a.Get("max"), a.Get("editor"), a.Get("enumgroup"),
                            a.Get("unique"));
        }
        return;
    }
    const QString name = dvtTrim(element.name()).toLower();
    // Decides how much is read: inside data a node gets its transform and its own attributes,
    // outside it just the transform.
    if (dataDepth > 0) {
        beginElementData(name, element, node, a);
        return;
    }
    if (node) {
        TemplateTransform t;
        dvtTransform(a, t);
        node->SetTransform(t);
        // Pushed before the counter below goes up, so that the section's entries find their editor
        // or attributes node on top.
        push(node);
        if (name == QLatin1String("editor"))
            ++editorDepth;
        else if (name == QLatin1String("attributes"))
            ++attributesDepth;
        return;
    }
    // The data element makes no node and leaves the stack alone; it just switches the reading mode
    // for the elements inside it.
    if (name == QLatin1String("data"))
        ++dataDepth;
}

bool ModelImporter_DVT::endElement(const fw::XMLElement& element, TemplateObjectNode* node)
{
    const QString name = dvtTrim(element.name()).toLower();
    auto mismatch = [&] {
        fw::logf("%s - %@ : %@", "ModelImporter_DVT::EndElement", QStringLiteral("element nesting broken"), name);
        return false;
    };
    // Inside the section nothing but the section's own node was pushed, so its inner elements end
    // without a pop.
    if (editorDepth > 0) {
        if (name == QLatin1String("editor")) {
            --editorDepth;
            // The root has to stay at the bottom, so a pop that would take it counts as broken
            // nesting.
            if (stack.size() <= 1)
                return mismatch();
            stack.pop_back();
        }
        return true;
    }
    if (attributesDepth > 0) {
        if (name == QLatin1String("attributes")) {
            --attributesDepth;
            if (stack.size() <= 1)
                return mismatch();
            stack.pop_back();
        }
        return true;
    }
    if (dataDepth > 0) {
        if (name == QLatin1String("data")) {
            --dataDepth;
            return true;
        }
        if (node) {
            // Tested before the pop, while the closing node is still on top. After a lathe or
            // extruder closes, later vertex elements find no target and are dropped by
            // readDataChild.
            if (TemplateObjectNode* t = top())
                if (t->GetTemplateType() == 16 || t->GetTemplateType() == 17)
                    target = nullptr;
            if (node != top())
                return mismatch();
            stack.pop_back();
        }
        return true;
    }
    if (node) {
        // The closing element must be the one pushed last. Any other node on top means that begin
        // and end went out of step, and the read fails rather than attach children to the wrong
        // parent.
        if (node != top())
            return mismatch();
        stack.pop_back();
    }
    return true;
}

void ModelImporter_DVT::beginElementData(const QString& name, const fw::XMLElement& element, TemplateObjectNode* node,
                                         const DVTAttributes& a)
{
    // Without a node the element is a piece of data for the include on top of the stack or for the
    // current target.
    if (!node) {
        readDataChild(name, element, a);
        return;
    }
    TemplateTransform t;
    dvtTransform(a, t);
    node->SetTransform(t);
    // Pushed before its attributes are read, so the node already has its parent by then and
    // belongs to the tree even if the read fails later.
    push(node);
    readElementAttributes(name, element, node, a);
}

void ModelImporter_DVT::readElementAttributes(const QString& name, const fw::XMLElement& element,
                                              TemplateObjectNode* node, const DVTAttributes& a)
{
    TemplateVector v;
    // The case numbers are the nodes' template types, and the static casts rest on them: a class
    // must answer the number of the case that casts to it. Attributes that are missing mostly
    // leave a field at its default.
    switch (node->GetTemplateType()) {
    case 0:
        if (a.Has("name"))
            static_cast<TemplateAnchorNode*>(node)->name = a.Get("name");
        break;
    case 22:
        if (a.Has("name"))
            static_cast<TemplatePrintNode*>(node)->name = a.Get("name");
        break;
    case 2: {
        auto* m = static_cast<TemplateMaterialNode*>(node);
        m->name = a.Has("name") ? a.Get("name") : QStringLiteral("MaterialNode");
        m->ref = a.Has("ref") ? pilFormula(a.Get("ref")) : pilFormula(QStringLiteral("-9999"));
        // Three outcomes: a missing attribute leaves the node's own setting, an empty one clears
        // it, and any other text becomes the formula.
        if (a.Has("forcedOpacity")) {
            const QString text = a.Get("forcedOpacity");
            if (text.isEmpty())
                m->forcedOpacity.reset();
            else
                m->forcedOpacity = std::make_unique<pilFormula>(text);
        }
        break;
    }
    case 4: {
        auto* c = static_cast<TemplateConditionalNode*>(node);
        const int op = dvtConditionalOperation(name);
        // The one-operand tests. Without a value the node keeps the operation and operands it was
        // built with.
        if (op == 0 || op == 1) {
            if (!a.Has("value"))
                break;
            c->operation = op;
            c->operands.clear();
            c->operands.emplace_back(a.Get("value"));
        } else if (op >= 2) {
            c->operation = op;
            c->operands.clear();
            // A missing operand counts as 0, so ifgreater with just value1 "3" gets the operands 3
            // and 0. The order matters, as value1 must come first.
            c->operands.push_back(a.Has("value1") ? pilFormula(a.Get("value1")) : pilFormula(QStringLiteral("0")));
            c->operands.push_back(a.Has("value2") ? pilFormula(a.Get("value2")) : pilFormula(QStringLiteral("0")));
        }
        break;
    }
    case 5: {
        auto* r = static_cast<TemplateReflectionPlaneNode*>(node);
        // The distance is read together with the normal; without a valid normal the node keeps its
        // own plane whole.
        if (dvtVector(a, "normal", v)) {
            r->normal = v;
            r->d = dvtFormula(a, "d", 0);
        }
        break;
    }
    case 6: {
        auto* r = static_cast<TemplateRepeaterNode*>(node);
        r->counter = a.Has("counter") ? a.Get("counter") : QStringLiteral("counter");
        r->from = dvtFormula(a, "from", 0);
        r->to = dvtFormula(a, "to", 0);
        break;
    }
    case 9: {
        auto* inc = static_cast<TemplateIncludeNode*>(node);
        if (a.Has("path"))
            inc->path = a.Get("path");
        if (a.Has("anchor"))
            inc->anchor = a.Get("anchor");
        if (a.Has("name"))
            inc->name = a.Get("name");
        inc->canCastShadows = dvtBool(a, "canCastShadows", true);
        break;
    }
    case 10: {
        auto* s = static_cast<TemplateSetNode*>(node);
        // A set element without a name has nothing to assign to, so the rest of it is not read.
        if (!a.Has("name"))
            break;
        s->name = a.Get("name");
        const int kind = dvtSetKind(name);
        // The angle between two vectors needs a pair and the vector length a single one; a vector
        // that can't be read counts as 0;0;0. The remaining kinds pass their value on as text.
        if (kind == 5) {
            s->SetVectorPair(5, dvtVectorOrZero(a, "vector1"), dvtVectorOrZero(a, "vector2"));
        } else if (kind == 6) {
            s->SetVector(6, dvtVectorOrZero(a, "vector"));
        } else if (kind != 0 && a.Has("value")) {
            s->SetFormulaText(kind, a.Get("value"));
        }
        break;
    }
    case 11:
        readGeometryAttributes(name, element, *static_cast<TemplateGeometryNode*>(node), a);
        break;
    case 12: {
        auto* f = static_cast<TemplateFlapNode*>(node);
        // The pos attribute has already gone into the node's transform; here it also fills the
        // flap's own field, which falls back to 100;100;100 instead of zero.
        f->pos = dvtVector(a, "pos", v) ? v : TemplateVector(100, 100, 100);
        f->size = dvtVector(a, "size", v) ? v : TemplateVector(100, 100, 100);
        // Two spellings are accepted: maxAngle wins over maxangle, and 90 applies when neither is
        // there.
        if (a.Has("maxAngle"))
            f->maxAngle = pilFormula(a.Get("maxAngle"));
        else
            f->maxAngle = dvtFormula(a, "maxangle", 90);
        f->direction = dvtFormula(a, "direction", 1);
        break;
    }
    case 13: {
        auto* im = static_cast<TemplateImportNode*>(node);
        // Without a path there is no file to import, and the other attributes and the material
        // mappings are skipped too.
        if (!a.Has("path"))
            break;
        im->path = a.Get("path");
        im->format = name == QLatin1String("collada") ? 1 : 0;
        // The scale mode is set just along with a valid size; otherwise the node's own mode stays.
        if (dvtVector(a, "size", v)) {
            im->size = v;
            im->scaleMode = a.Get("scaleMode") == QLatin1String("circular") ? 2 : 1;
        }
        if (dvtVector(a, "scaleVector", v))
            im->scaleVector = v;
        im->canCastShadows = dvtBool(a, "canCastShadows", true);
        im->useMinLuminance = dvtBool(a, "useMinLuminance", true);
        im->flipNormals = dvtBool(a, "flipNormals", false);
        im->transformFix = dvtBool(a, "transformFix", false);
        const QString lt = a.Get("lightingType");
        // Unlike dvtLightingType, a missing or unknown text sets 0 here instead of leaving the
        // value.
        im->lightingType = lt == QLatin1String("lightMap") ? 1 : lt == QLatin1String("vertex") ? 2 : 0;
        im->scale = dvtFormula(a, "scale", 1);
        const QString mode = a.Get("texCoordImportMode");
        im->texCoordImportMode = mode == QLatin1String("detail") ? 1
                                 : mode == QLatin1String("both") ? 2
                                 : mode == QLatin1String("auto") ? 3
                                                                 : 0;
        std::vector<TemplateMaterialMapping> mappings;
        for (const auto& c : element.childElements()) {
            if (dvtTrim(c->name()).compare(QLatin1String("mapmaterial"), Qt::CaseInsensitive) != 0)
                continue;
            const DVTAttributes ca(*c);
            TemplateMaterialMapping m;
            m.originalID = ca.Get("originalID");
            m.name = ca.Has("name") ? ca.Get("name") : QString(QLatin1String(""));
            m.mappedID = dvtLeadingInt(ca.Get("mappedID"));
            // A positive ID is reported but still used.
            if (m.mappedID > 0)
                fw::logf("%s - %@", "GetMaterialMapping", QStringLiteral("fpConfigRef has config id value!"));
            // The list below keeps each mapping in document order, while this table holds those
            // with a name and an ID other than 0. A mapping named "door" with ID "-12" is entered
            // as door with -12; a later one of the same name replaces it.
            if (m.mappedID != 0 && !m.name.isEmpty())
                im->importedRefs.insert(m.name, m.mappedID);
            mappings.push_back(m);
        }
        if (!mappings.empty())
            im->materialMappings = std::move(mappings);
        break;
    }
    case 14: {
        auto* ml = static_cast<TemplateMeshListNode*>(node);
        dvtLightingType(a, ml->lightingType);
        ml->canCastShadows = dvtBool(a, "canCastShadows", true);
        ml->canReflect = dvtBool(a, "canReflect", true);
        ml->useMinLuminance = dvtBool(a, "useMinLuminance", true);
        // From here on the vertex and cube elements met in the walk go to this node, until another
        // geometry builder takes over as target.
        target = ml;
        break;
    }
    case 16: {
        auto* l = static_cast<TemplateLatheNode*>(node);
        if (dvtVector(a, "size", v))
            l->size = v;
        // The same attribute has already set the rotation centre of the node's transform; the
        // lathe keeps a copy of its own.
        if (dvtVector(a, "rotCenter", v))
            l->rotCenter = v;
        l->canCastShadows = dvtBool(a, "canCastShadows", true);
        l->res = dvtFormula(a, "res", 12);
        target = l;
        break;
    }
    case 17: {
        auto* e = static_cast<TemplateExtruderNode*>(node);
        e->canCastShadows = dvtBool(a, "canCastShadows", true);
        e->canReflect = dvtBool(a, "canReflect", true);
        e->invert = dvtBool(a, "invert", false);
        e->hasCap = dvtBool(a, "hasCap", true);
        e->supportConcavePolygons = dvtBool(a, "supportConcavePolygons", false);
        e->useMinLuminance = dvtBool(a, "useMinLuminance", true);
        target = e;
        break;
    }
    // Nothing to read beyond the transform; the empty case keeps the type away from the log line
    // of the default.
    case 18:
        break;
    case 19: {
        auto* s = static_cast<TemplateStencilNode*>(node);
        // The three element names share one class, and this number is what tells them apart:
        // stencil 1, frame 2, stencilmodel 3.
        s->kind = name == QLatin1String("stencil") ? 1 : name == QLatin1String("frame") ? 2 : 3;
        break;
    }
    case 20:
        if (a.Has("ref"))
            static_cast<TemplateDetailMapNode*>(node)->ref = pilFormula(a.Get("ref"));
        break;
    case 21: {
        auto* l = static_cast<TemplateLightSourceNode*>(node);
        const QString type = a.Get("type").toLower();
        // The same codes that the scene's light nodes are created by; a missing or unknown type
        // gives 0, an omni light.
        l->kind = type == QLatin1String("rectangular") ? 2 : type == QLatin1String("circular") ? 1 : 0;
        const QString lum = a.Get("luminance");
        // The luminance goes first, and an empty one counts as missing. The intensity attribute is
        // the second choice and 0.5 the last.
        if (!lum.isEmpty())
            l->luminance = pilFormula(lum);
        else
            l->luminance = dvtFormula(a, "intensity", 0.5f);
        l->colour = dvtVector(a, "color", v) ? v : TemplateVector(1, 1, 1);
        l->hasFlare = dvtBool(a, "hasFlare", true);
        // Keeps the attributes that can be single formulas under their own names. A luminance of
        // "0.8" is stored, while a colour of "1;1;1" is left out because of its separators.
        for (const auto& attr : a.All())
            if (!attr.second.contains(',') && !attr.second.contains(';'))
                l->parameters->setObject(FormulaContainer::containerWithText(attr.second), attr.first);
        break;
    }
    default:
        fw::logf("%s - %@ : %@", "BeginElement_Data", QStringLiteral("not implemented"), name);
        break;
    }
}

void ModelImporter_DVT::readDataChild(const QString& name, const fw::XMLElement& element, const DVTAttributes& a)
{
    // Null unless the innermost open node is an include, so value and return elements elsewhere
    // are ignored.
    auto* include = dynamic_cast<TemplateIncludeNode*>(top());
    if (name == QLatin1String("value") || name == QLatin1String("return")) {
        if (!include || !a.Has("name"))
            return;
        // A value goes to the include's arguments and a return to its return defaults, both keyed
        // by name. A missing value attribute still makes an entry, built from a null text.
        auto c = FormulaContainer::containerWithText(a.Has("value") ? a.Get("value") : QString());
        (name == QLatin1String("value") ? include->arguments : include->returnDefaults)->setObject(c, a.Get("name"));
        return;
    }
    // Geometry data outside a mesh list, lathe or extruder has nowhere to go and is dropped
    // without a log line.
    if (!target)
        return;
    if (name == QLatin1String("vertices") || name == QLatin1String("path")) {
        // The element's children are walked after this call, so the mode is already set when the
        // vertices inside it arrive.
        target->SetMode(name);
    } else if (name == QLatin1String("vertex")) {
        TemplateVector v;
        if (dvtVector(a, "pos", v))
            target->AddVertexEntry(v);
    } else if (name == QLatin1String("vertexfunction")) {
        // A function that is missing or has other than three parts drops the entry silently,
        // unlike dvtVector, which logs. Start, step and step count default to 0, 1 and 0.
        const QStringList parts = a.Get("function").split(';');
        if (!a.Has("function") || parts.size() != 3)
            return;
        TemplateVector f;
        f.x = pilFormula(parts[0]);
        f.y = pilFormula(parts[1]);
        f.z = pilFormula(parts[2]);
        target->AddVertexFunctionEntry(f, dvtFormula(a, "start", 0), dvtFormula(a, "step", 1),
                                       dvtFormula(a, "stepCount", 0));
    } else if (name == QLatin1String("cube_entry") || name == QLatin1String("repeated_cube_entry") ||
               name == QLatin1String("conditional_cube_entry")) {
        const bool invert = dvtBool(a, "invert", false);
        const int32_t sides = dvtFaceMask(a, "sides");
        TemplateVector pos, size;
        // Both are read before either is tested, so a malformed size is logged even when the
        // position is missing too. An entry needs both.
        const bool hasPos = dvtVector(a, "pos", pos);
        const bool hasSize = dvtVector(a, "size", size);
        if (!hasPos || !hasSize)
            return;
        if (name == QLatin1String("cube_entry")) {
            target->AddCubeEntry(pos, size, invert, sides, dvtFaceTable(element, "texcoords"),
                                 dvtFaceTable(element, "detailcoords"));
        } else if (name == QLatin1String("repeated_cube_entry")) {
            // A missing count is passed on as an empty formula, and a missing step as 0;0;0.
            const pilFormula count = a.Has("count") ? pilFormula(a.Get("count")) : pilFormula();
            target->AddRepeatedCubeEntry(pos, size, invert, sides, dvtFaceTable(element, "texcoords"),
                                         dvtFaceTable(element, "detailcoords"), count, dvtVectorOrZero(a, "step"));
        }
    }
}

// ---- documents

std::unique_ptr<TemplateObjectRootNode> ModelImporter_DVT::ReadDocument(const fw::XMLDocument& document,
                                                                       const QString& label)
{
    fw::Ref<fw::XMLElement> element = document.rootElement();
    if (!element) {
        fw::logf("%s - %@ : %@", "ModelImporter_DVT::ReadDocument", QStringLiteral("no document element"), label);
        return nullptr;
    }
    // Held by a unique pointer from the start, so a failed read drops the partly filled tree and
    // the caller sees either a complete one or null.
    std::unique_ptr<TemplateObjectRootNode> root(TemplateObjectRootNode::Create());
    ModelImporter_DVT reader;
    if (!reader.Read(*element, *root)) {
        fw::logf("%s - %@ : %@", "ModelImporter_DVT::ReadDocument", QStringLiteral("template not read"), label);
        return nullptr;
    }
    return root;
}

std::unique_ptr<TemplateObjectRootNode> ModelImporter_DVT::ReadData(const QByteArray& data, const QString& label)
{
    QString error;
    // A document that does not parse gives null, and the parser's message is logged with the
    // label, which serves the log alone.
    fw::Ref<fw::XMLDocument> doc = fw::XMLDocument::documentWithData(data, &error);
    if (!doc) {
        fw::logf("%s - %@ : %@", "ModelImporter_DVT::ReadData", error, label);
        return nullptr;
    }
    return ReadDocument(*doc, label);
}

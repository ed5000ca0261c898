/*
 * Turns library items into pictures and flap data: thumbnails for the library, top-view sketches
 * for the plan, and the properties of the flap nodes in an item's tree. Each loader has a renderer
 * build the item's object tree, reads or draws it, and deletes the tree itself before returning.
 * Pictures are drawn into framebuffers shared by all callers and returned as images of their own.
 * At the end, one shared object offers the sketches, with a cache, and the flaps to the plan
 * through IPlanSymbols.
 */
#include "Classes/Materials/SideViewRenderer.h"

#include "Classes/Materials/LibraryDefinitions.h"
#include "Classes/Materials/MaterialDocument.h"
#include "Classes/Model/PlanSymbolSeams.h"

#include "Classes/3D/Resources/FramebufferObject.h"
#include "Classes/3D/Resources/ImageFBOContainer.h"
#include "Classes/3D/Resources/OpenGL.h"
#include "Classes/3D/Scene/NodeImage.h"
#include "Classes/3D/Scene/ObjectNode.h"
#include "Classes/3D/Scene/ObjectNodeReadContext.h"
#include "Classes/3D/Templates/ModelManager.h"
#include "Classes/3D/Templates/TemplateSeams.h"

#include "Platform/Core/Log.h"
#include "Platform/Core/Seam.h"
#include "Platform/GL/GLContext.h"
#include "Platform/Graphics/BezierPath.h"

#include <QtGui/QImage>

#include <algorithm>
#include <cmath>

namespace {
constexpr int kFlapNodeType = 19;

// A missing attribute gives 0 and so looks like one whose default is 0; where the difference
// matters, call Find() first, as the stair's ModelHeight() does.
float attributeDefault(const TemplateInstanceAttributes& attributes, const char* name)
{
    const TemplateAttribute* a = attributes.Find(QString::fromLatin1(name));
    return a ? a->defaultValue : 0.0f;
}

// The pictures are drawn on the main thread into the shared targets; a caller that has no context
// current (a cell drawn before any view made one) draws with the global one.
void ensureDrawingContext()
{
    // A context that is already current is left alone. Without a global one nothing changes here,
    // and the caller goes on all the same.
    if (fw::GLContext::anyContextIsCurrent())
        return;
    if (fw::GLContext* global = fw::GLContext::globalGLContext())
        OpenGL::MakeCurrentContext(global);
}

// The node's picture comes upright already (its camera's vertical axis is mirrored).
fw::Ref<fw::Image> imageFromGL(const QImage& rows, double pointWidth, double pointHeight)
{
    // A null picture gives a null reference, which loadSketch() replaces with its fallback and
    // RenderLibraryThumbnail() returns as it is.
    if (rows.isNull())
        return {};
    return fw::Image::imageWithQImage(rows, fw::Size(pointWidth, pointHeight));
}
}  // namespace

// ---------------------------------------------------------------------------
// Renderers

ObjectNode* SideViewRenderer_Default::MakeObject3D(const QString& incompletePath, const fw::Dictionary* arguments,
                                                   DocumentHandle* templateDocument, int cacheType)
{
    // Null means that no object could be made, and the callers test for it. Any other result is
    // the caller's to end with Delete().
    if (incompletePath.isEmpty())
        return nullptr;
    ODPInstanceRequest request;
    request.arguments = arguments;
    request.rootNodeType = 4;
    request.document = templateDocument;
    request.cacheType = cacheType;
    return ODPUtils::objFromIncompletePath(incompletePath, request);
}

float SideViewRenderer_Default::ModelHeight(const TemplateInstanceAttributes& attributes) const
{
    return attributeDefault(attributes, "height");
}

float SideViewRenderer_Stair::ModelHeight(const TemplateInstanceAttributes& attributes) const
{
    // A stair as high as the storeys it spans; one without a span is as high as its own height.
    if (!attributes.Find(QStringLiteral("floorSpan")))
        return SideViewRenderer_Default::ModelHeight(attributes);
    // Negative spans are raised to 0 first, since converting a negative float to unsigned is
    // undefined. A fraction is cut off, so 1.9 counts as 1.
    const auto span = unsigned(std::max(0.0f, attributeDefault(attributes, "floorSpan")));
    // A span of 0 gives 230, 1 gives 488 and 2 gives 746.
    return float(span * 258 + 230);
}

// The renderers are made on first use and shared from then on, so callers must not delete them. An
// unknown type is logged and gives null, which the loaders treat like an object that could not be
// made.
SideViewRenderer_Default* GetSideViewRenderer(int sideViewType)
{
    switch (sideViewType) {
    case 0:
    case 1: {
        static SideViewRenderer_Default* renderer = new SideViewRenderer_Default();
        return renderer;
    }
    case 2: {
        static SideViewRenderer_Stair* renderer = new SideViewRenderer_Stair();
        return renderer;
    }
    case 3: {
        static SideViewRenderer_Composite* renderer = new SideViewRenderer_Composite();
        return renderer;
    }
    default:
        fw::logf("%s - unhandled case : %i", "GetSideViewRenderer", sideViewType);
        return nullptr;
    }
}

// ---------------------------------------------------------------------------
// Thumbnails

std::array<float, 3> MakeVectorForExtent(float d, const QString& text)
{
    // The root moves small extents away from zero: 0.25 becomes 0.5. An extent of 0 stays 0, and a
    // negative one is taken by its size, so -4 gives 2.
    if (d < 1)
        d = std::sqrt(std::fabs(d));
    if (!text.isEmpty()) {
        const QStringList parts = text.split(QLatin1Char(';'));
        // With an extent of 100 the text "1;0.5;2" gives (170, 85, 340). A part that is not a
        // number counts as 0.
        if (parts.size() == 3)
            return {parts[0].toFloat() * d * 1.7f, parts[1].toFloat() * d * 1.7f, parts[2].toFloat() * d * 1.7f};
        fw::logf("%s - %@ : %@", "MakeVectorForObject", QStringLiteral("invalid view vector (using fallback)"), text);
    }
    // Without a usable text an extent of 100 gives (170, 204, 170).
    return {d * 1.7f, d * 1.2f * 1.7f, d * 1.7f};
}

std::array<float, 3> MakeVectorForObject(ObjectNode* node, const QString& incompletePath)
{
    // Without a node, or with an empty box, the extent stays 0 and so does the whole vector.
    float d = 0;
    if (node) {
        const AABB box = node->GetAABB_Recursive();
        // The longest side counts: a box of 80 by 200 by 40 gives 200.
        if (!box.IsEmpty())
            d = std::max({box.maxX - box.minX, box.maxY - box.minY, box.maxZ - box.minZ});
    }
    return MakeVectorForExtent(d, CategoryDefinition::shared().viewVectorForIncompletePath(incompletePath));
}

fw::Ref<fw::Image> RenderLibraryThumbnail(SideViewRenderer_Default* renderer, IMaterialDocument* document,
                                          const QString& incompletePath, const MConfigIDMapping&, int cacheType)
{
    if (!renderer)
        return {};
    auto arguments = fw::make<fw::Dictionary>();
    // The ceiling height is fixed for thumbnails, so the picture does not depend on the storeys of
    // the open plan.
    arguments->setObject(fw::Value(230), QStringLiteral("$ceilingheight"));
    DocumentHandle* templates = document ? document->templateDocument() : nullptr;
    ObjectNode* node = renderer->MakeObject3D(incompletePath, arguments.get(), templates, cacheType);
    if (!node)
        return {};
    // A context has to be current before the shared target is fetched and drawn into.
    ensureDrawingContext();
    NodeImageRequest request;
    request.document = templates;
    const std::array<float, 3> v = MakeVectorForObject(node, incompletePath);
    request.viewDirection = pilVector3D<float>(v[0], v[1], v[2]);
    ImageFBOContainer* container = ImageFBOContainer::GetSharedThumbnail();
    FramebufferObject* target = container ? container->GetFramebufferObject() : nullptr;
    fw::Ref<fw::Image> image;
    if (target)
        image = imageFromGL(ObjectNode::GetImage(node, request, *target), target->GetWidth(), target->GetHeight());
    // The tree is deleted on this path even when there was no target and the image is null.
    node->Delete();
    return image;
}

// ---------------------------------------------------------------------------
// Sketches

SketchRequest SketchRequest::forLibData(LibData* libData, float zoomFactor, float backingScale, unsigned previewType,
                                        int requestType, bool forceSizeToFit)
{
    SketchRequest r;
    // Without library data the item's fields keep their defaults. The properties and the template
    // document are not set here at all, so loadSketch() gets the templates through the document.
    if (libData) {
        r.incompletePath = libData->incompletePath();
        r.mconfigIDMapping = libData->mconfigIDMapping();
        const LibSize size = libData->sizeInEditor();
        r.itemWidth = size.width;
        r.itemHeight = size.height;
        r.document = libData->document();
    }
    r.zoomFactor = zoomFactor;
    // A scale of 0 or less counts as 1, so the render target never gets a size of zero from it.
    r.backingScaleFactor = backingScale > 0 ? backingScale : 1;
    r.previewType = previewType;
    r.requestType = requestType;
    r.forceSizeToFit = forceSizeToFit;
    return r;
}

std::array<int, 2> SketchLoader::sketchPixelSize(const SketchRequest& request)
{
    int w = int(std::lround(double(request.zoomFactor) * request.itemWidth));
    int h = int(std::lround(double(request.zoomFactor) * request.itemHeight));
    return {std::max(w, 12), std::max(h, 12)};
}

fw::Color SketchLoader::selectionTint()
{
    fw::Color c = fw::Color::selectedControlColor();
    // The system colour may be translucent; only this copy is made opaque.
    c.alpha = 1;
    return c;
}

// Draws a white box with a red frame and a diagonal in place of an item that can't be drawn. It
// takes the size asked for, so the caller's layout stays the same.
fw::Ref<fw::Image> SketchLoader::_loadSketch_Fallback(const SketchRequest&, int width, int height)
{
    fw::Ref<fw::Image> image = fw::Image::imageWithSize(fw::Size(width, height));
    image->lockFocus();
    // One less than the size keeps the right and top or bottom frame lines within the image.
    const fw::Rect r(0, 0, width - 1, height - 1);
    fw::Color::whiteColor().set();
    fw::BezierPath::fillRect(r);
    fw::Color::redColor().set();
    fw::BezierPath::strokeRect(r);
    fw::BezierPath::strokeLineFromPoint(fw::Point(0, 0), fw::Point(width, height));
    image->unlockFocus();
    return image;
}

fw::Ref<fw::Image> SketchLoader::loadSketch(const SketchRequest& request)
{
    const std::array<int, 2> size = sketchPixelSize(request);
    const int type = CategoryDefinition::shared().sideViewTypeForIncompletePath(request.incompletePath);
    SideViewRenderer_Default* renderer = GetSideViewRenderer(type);
    // A template document given directly wins over the one of the materials' document: the plan's
    // symbols set the first, forLibData() the second.
    DocumentHandle* templates = request.templateDocument ? request.templateDocument
                            : request.document  ? request.document->templateDocument()
                                                : nullptr;
    ObjectNode* node =
        renderer ? renderer->MakeObject3D(request.incompletePath, request.properties.get(), templates, 0) : nullptr;
    // This also covers an unknown side view type, as a null renderer leaves the node null.
    if (!node) {
        fw::logf("%s - %@ == NULL ( %@ )", "+[SketchLoader loadSketch:]", QStringLiteral("obj"), request.incompletePath);
        return _loadSketch_Fallback(request, size[0], size[1]);
    }
    NodeImageRequest r;
    r.topView = true;
    r.sketchMode = int(request.previewType);
    r.document = templates;  // the materials' textures load from its cache
    // Declared outside the condition because the request refers to this array, which must last
    // until GetImage() has drawn. The highlight is set only for request type 2, the selected look.
    float tint[4] = {0, 0, 0, 1};
    if (request.requestType == 2) {
        const fw::Color c = selectionTint();
        tint[0] = float(c.red);
        tint[1] = float(c.green);
        tint[2] = float(c.blue);
        r.highlightColor = tint;
    }
    ensureDrawingContext();
    ImageFBOContainer* container = ImageFBOContainer::GetShared(size[0], size[1], request.backingScaleFactor);
    FramebufferObject* target = container ? container->GetFramebufferObject() : nullptr;
    fw::Ref<fw::Image> image;
    if (target)
        image = imageFromGL(ObjectNode::GetImage(node, r, *target), size[0], size[1]);
    // The tree goes before the fallback is considered, so neither way out leaks it.
    node->Delete();
    if (!image)
        return _loadSketch_Fallback(request, size[0], size[1]);
    // Sets the point size to the pixel count: a picture of 160 pixels shown at 80 points grows to
    // 160 points.
    if (request.forceSizeToFit)
        image->setSize(fw::Size(image->pixelsWide(), image->pixelsHigh()));
    return image;
}

fw::Ref<fw::Image> SketchImageCache::imageForKey(const QString& key, const SketchRequest& request)
{
    // The key alone decides. The request is not compared, so whatever changes the picture has to
    // be part of the key.
    auto it = _cache.find(key);
    if (it != _cache.end())
        return it.value();
    fw::Ref<fw::Image> image = SketchLoader::loadSketch(request);
    // A fallback picture is stored like any other and is returned for this key from then on.
    _cache.insert(key, image);
    return image;
}

// ---------------------------------------------------------------------------
// Flaps

std::vector<FlapNodeProperties> FlapLoader::loadFlapProperties(const FlapRequest& request)
{
    std::vector<FlapNodeProperties> flaps;
    const int type = CategoryDefinition::shared().sideViewTypeForIncompletePath(request.incompletePath);
    SideViewRenderer_Default* renderer = GetSideViewRenderer(type);
    DocumentHandle* templates = request.templateDocument ? request.templateDocument
                            : request.document  ? request.document->templateDocument()
                                                : nullptr;
    ObjectNode* node =
        renderer ? renderer->MakeObject3D(request.incompletePath, request.properties.get(), templates, 0) : nullptr;
    if (!node) {
        fw::logf("%s - %@ == NULL ( %@ )", "+[FlapLoader loadFlapProperties:]", QStringLiteral("obj"),
                 request.incompletePath);
        // A failed load gives the same empty list as an item without flaps; only the log tells
        // them apart.
        return flaps;
    }
    {
        // The inner block ends the read context before the tree is deleted, so it never outlives
        // the nodes it reads.
        ObjectNodeReadContext read(node->GetSceneNode());
        // Depth first, in tree order.
        std::vector<ObjectNode*> stack{node};
        while (!stack.empty()) {
            ObjectNode* n = stack.back();
            stack.pop_back();
            if (n->GetType() == kFlapNodeType) {
                FlapNodeProperties f;
                // A property the node lacks reads as zero, so a flap with incomplete data is still
                // listed.
                f.pos = n->GetProperty(QStringLiteral("pos"), pilVector3D<float>(0, 0, 0));
                f.size = n->GetProperty(QStringLiteral("size"), pilVector3D<float>(0, 0, 0));
                f.direction = n->GetProperty(QStringLiteral("direction"), 0);
                f.maxAngle = n->GetProperty(QStringLiteral("maxAngle"), 0.0f);
                flaps.push_back(f);
            }
            std::vector<ObjectNode*> children;
            for (ObjectNode* c = n->GetSubNodes().GetFirst(); c; c = c->GetNext())
                children.push_back(c);
            // The children go on in reverse because the stack is read from its end: for children A
            // and B it holds B, A, so A and everything below it comes before B.
            stack.insert(stack.end(), children.rbegin(), children.rend());
        }
        read.Clear();
    }
    node->Delete();
    return flaps;
}

// ---------------------------------------------------------------------------
// The plan's symbols

namespace {
class RendererPlanSymbols final : public IPlanSymbols {
public:
    fw::Ref<fw::Image> furnitureSketch(const PlanSketchRequest& r) override
    {
        // The key lists everything that alters the picture, including the document's address,
        // since all documents share this cache. The caller's key comes first, followed by a bar,
        // which forgetSketches() relies on. It is joined on after the numbers are filled in, so a
        // percent sign in it does no harm.
        const QString key = r.cacheKey + QStringLiteral("|%1|%2|%3|%4|%5|%6|%7")
                                             .arg(quintptr(r.document))
                                             .arg(r.width)
                                             .arg(r.height)
                                             .arg(double(r.zoomFactor))
                                             .arg(double(r.backingScale))
                                             .arg(r.previewType)
                                             .arg(r.selected ? 2 : 1);
        // A request without a cache key is drawn anew each time and never stored.
        if (!r.cacheKey.isEmpty())
            if (auto it = _sketches.constFind(key); it != _sketches.constEnd())
                return it.value();
        SketchRequest request;
        request.incompletePath = r.incompletePath;
        // The reference type needs a non-const pointer, but loadSketch() passes the dictionary on
        // as const. It is shared here, not copied.
        if (r.properties)
            request.properties = fw::Ref<fw::Dictionary>(const_cast<fw::Dictionary*>(r.properties));
        request.itemWidth = r.width;
        request.itemHeight = r.height;
        request.zoomFactor = r.zoomFactor;
        request.backingScaleFactor = r.backingScale;
        request.previewType = r.previewType;
        request.requestType = r.selected ? 2 : 1;
        request.templateDocument = r.document;
        fw::Ref<fw::Image> image = SketchLoader::loadSketch(request);
        if (!r.cacheKey.isEmpty()) {
            // The whole cache is emptied at once, not just its oldest entries. Pictures already
            // handed out live on through their own references.
            if (_sketches.size() > 1024)  // zooming makes new sizes: the old ones go
                _sketches.clear();
            _sketches.insert(key, image);
        }
        return image;
    }
    std::vector<FlapNodeProperties> flaps(const QString& incompletePath, const fw::Dictionary& properties,
                                          DocumentHandle* document) override
    {
        FlapRequest request;
        request.incompletePath = incompletePath;
        // The request gets a dictionary of its own, filled key by key, because the caller's is
        // only lent as a const reference.
        request.properties = fw::make<fw::Dictionary>();
        for (const QString& k : properties.allKeys())
            request.properties->setObject(properties.objectForKey(k), k);
        request.templateDocument = document;
        return FlapLoader::loadFlapProperties(request);
    }
    void forgetSketches(const QString& cacheKey) override
    {
        // erase() already returns the next position, so the loop has no step of its own. The bar
        // in the prefix keeps "chair1" from also dropping the sketches of "chair10".
        for (auto it = _sketches.begin(); it != _sketches.end();)
            it = it.key().startsWith(cacheKey + QLatin1Char('|')) ? _sketches.erase(it) : std::next(it);
    }

private:
    QHash<QString, fw::Ref<fw::Image>> _sketches;
};
}  // namespace

IPlanSymbols& planSymbolsOfRenderers()
{
    // Made at the first call and kept until the program ends, so the sketches last as long unless
    // they are forgotten or the cache fills up.
    static RendererPlanSymbols symbols;
    return symbols;
}

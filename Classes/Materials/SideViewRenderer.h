#pragma once
// Library models built stand-alone, outside the building scene, to be pictured or measured: the
// thumbnails of the furniture library, the plan symbols ("sketches") of furniture, the drag
// images, the tooltip's sizes and the flaps (door and window leaves) the plan draws arcs from.
// Main thread only: rendering uses the shared GL context and the shared render targets.

#include "Classes/Materials/LibData.h"
#include "Classes/Base/FlapNodeProperties.h"

#include "Platform/Core/Dictionary.h"
#include "Platform/Graphics/Color.h"
#include "Platform/Graphics/Image.h"

#include <QtCore/QHash>

#include <array>
#include <vector>

class IMaterialDocument;
class DocumentHandle;
class ObjectNode;
class TemplateInstanceAttributes;

// One shared instance per kind, made on first use, never destroyed.
class SideViewRenderer_Default {
public:
    virtual ~SideViewRenderer_Default() = default;
    // A new object root the caller deletes (ObjectNode::Delete); null when the model cannot be built.
    // The document is the one templates complete their paths in (imported models in its package).
    virtual ObjectNode* MakeObject3D(const QString& incompletePath, const fw::Dictionary* arguments,
                                     DocumentHandle* templateDocument, int cacheType);
    // The model's height from its attributes: "height".
    virtual float ModelHeight(const TemplateInstanceAttributes& attributes) const;
};

// Composite furniture: the template brings its default fronts along as included parts, so it is
// built as it stands.
class SideViewRenderer_Composite : public SideViewRenderer_Default {};

// Stairs: floor span × 258 + 230 when the model has a floor span, else its height.
class SideViewRenderer_Stair : public SideViewRenderer_Default {
public:
    float ModelHeight(const TemplateInstanceAttributes& attributes) const override;
};

// 3 composite, 2 stair, 0 and 1 ordinary; any other type is logged and has none.
SideViewRenderer_Default* GetSideViewRenderer(int sideViewType);

// The vector from the model towards the eye of its thumbnail: the category definition's
// "a;b;c" scaled by the model's largest extent d × 1.7, else (1.7 d, 2.04 d, 1.7 d).
std::array<float, 3> MakeVectorForObject(ObjectNode* node, const QString& incompletePath);
std::array<float, 3> MakeVectorForExtent(float extent, const QString& viewVectorText);

// The thumbnail of a library model, seen from its view vector, in the shared 192-pixel target.
fw::Ref<fw::Image> RenderLibraryThumbnail(SideViewRenderer_Default* renderer, IMaterialDocument* document,
                                          const QString& incompletePath, const MConfigIDMapping& mapping,
                                          int cacheType);

// What a plan symbol is asked for.
struct SketchRequest {
    QString incompletePath;
    fw::Ref<fw::Dictionary> properties;  // the plan object's values, or null
    MConfigIDMapping mconfigIDMapping;
    double itemWidth = 0, itemHeight = 0;  // on the plan, in centimetres
    float zoomFactor = 1;                  // points per centimetre
    float backingScaleFactor = 1;
    IMaterialDocument* document = nullptr;
    DocumentHandle* templateDocument = nullptr;  // when null, the document's
    int requestType = 1;        // 1 grey, 2 tinted in the selection colour
    unsigned previewType = 1;   // the plan's current 2D render style's
    bool forceSizeToFit = false;

    static SketchRequest forLibData(LibData* libData, float zoomFactor, float backingScale, unsigned previewType,
                                    int requestType, bool forceSizeToFit);
};

class SketchLoader {
public:
    // Never null: a model that cannot be built gives the red-crossed fallback.
    static fw::Ref<fw::Image> loadSketch(const SketchRequest& request);
    // Pixel size: zoom × item size, each at least 12.
    static std::array<int, 2> sketchPixelSize(const SketchRequest& request);
    // The tint of selected symbols.
    static fw::Color selectionTint();

private:
    static fw::Ref<fw::Image> _loadSketch_Fallback(const SketchRequest& request, int width, int height);
};

// Sketches kept by a key (the furniture's unique), for printing.
class SketchImageCache {
public:
    fw::Ref<fw::Image> imageForKey(const QString& key, const SketchRequest& request);
    void flushImages() { _cache.clear(); }
    int count() const { return int(_cache.size()); }

private:
    QHash<QString, fw::Ref<fw::Image>> _cache;
};

struct FlapRequest {
    QString incompletePath;
    fw::Ref<fw::Dictionary> properties;
    IMaterialDocument* document = nullptr;
    DocumentHandle* templateDocument = nullptr;  // when null, the document's
};

// The plan's symbols (IPlanSymbols, Classes/Model/PlanSymbolSeams.h) made by these renderers.
struct IPlanSymbols;
IPlanSymbols& planSymbolsOfRenderers();

class FlapLoader {
public:
    // The flap nodes of the built model in tree order; empty when it cannot be built.
    static std::vector<FlapNodeProperties> loadFlapProperties(const FlapRequest& request);
};

#pragma once
// The plan symbols of template objects, made from their models by the library's side-view
// renderers (above the plan): the top-view picture ("sketch") of a piece of furniture and the
// flaps (door and window leaves) an opening's arcs are drawn from.

#include "Classes/Base/DocumentHandle.h"
#include "Classes/Base/FlapNodeProperties.h"

#include "Platform/Core/Dictionary.h"
#include "Platform/Core/Seam.h"
#include "Platform/Graphics/Image.h"

#include <QtCore/QString>

#include <vector>


struct PlanSketchRequest {
    QString incompletePath;
    const fw::Dictionary* properties = nullptr;  // the item's values
    double width = 0, height = 0;                // on the plan, in centimetres
    float zoomFactor = 1;
    float backingScale = 1;
    unsigned previewType = 1;  // the plan's current 2D render style's
    bool selected = false;     // tinted in the selection colour
    DocumentHandle* document = nullptr;
    QString cacheKey;  // the item's unique: one picture per item, zoom and look
};

struct IPlanSymbols {
    virtual ~IPlanSymbols() = default;
    // Never null while the provider is there (a model that cannot be built gives a crossed box).
    virtual fw::Ref<fw::Image> furnitureSketch(const PlanSketchRequest& request) = 0;
    // The model's flaps with the item's values as its variables; empty when none.
    virtual std::vector<FlapNodeProperties> flaps(const QString& incompletePath, const fw::Dictionary& properties,
                                                  DocumentHandle* document) = 0;
    // Forgets the pictures of an item (its model or size changed).
    virtual void forgetSketches(const QString& cacheKey) = 0;
    static IPlanSymbols& absent();
};

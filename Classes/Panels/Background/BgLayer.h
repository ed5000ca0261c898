#pragma once
// The plan images of one floor, in drawing order (later ones lie above earlier ones), and the
// hint items the background editor shows of the floor's plan.

#include "Classes/Transactions/AccessorBG.h"

#include "Platform/Archive/Coding.h"
#include "Platform/Core/Array.h"
#include "Platform/Core/Object.h"
#include "Platform/Graphics/Geometry.h"

#include <memory>

class BgContainer;
class BgLayerCPDesc;
class GraphicsView;

struct BgLayerInternals {
    fw::Ref<fw::Array> bgStubItems;                        // null until hint items are enabled
    fw::Ref<fw::Array> bgItems = fw::make<fw::Array>();    // BgItem, drawing order
};

class BgLayer : public fw::Object, public fw::Coding, public IBgLayer {
    FW_OBJECT(BgLayer, fw::Object)
public:
    BgLayer();
    ~BgLayer() override;
    BgLayer* init();  // not to be used
    BgLayer* initWithContainer(BgContainer* container, const QString& unique);
    bool initWithCoder(fw::KeyedUnarchiver& coder) override;
    void encodeWithCoder(fw::KeyedArchiver& coder) override;

    BgLayerInternals* bgLayerInternals() const { return _bgLayerInternals.get(); }
    BgContainer* bgContainer() const { return _bgContainer; }
    void setBgContainer(BgContainer* container) { _bgContainer = container; }
    QString unique() const { return _unique; }
    static fw::Ref<fw::Array> uniquesFromBgItems(const fw::Array& items);
    fw::Ref<BgLayerCPDesc> cpdesc();
    QString descriptionForLogging(AccessorBG& accessor);

    // Each item whose bounds at the view's zoom meet the rectangle, in the order given; with
    // editable items on the editor's canvas also their size arrows and handles.
    static void drawInClipRect(fw::Rect clipRect, GraphicsView* view, float maxOpacity, bool itemsAreEditable,
                               const fw::Array& bgItems);

    // IBgLayer.
    fw::Object* bgLayerObject() override { return this; }
    QString bgLayerUnique() override { return _unique; }
    IBgContainer* bgLayerContainer() override;
    bool hasBgLayerInternals() override { return bool(_bgLayerInternals); }
    fw::Array* storedBgItems() override { return _bgLayerInternals ? _bgLayerInternals->bgItems.get() : nullptr; }
    fw::Array* storedBgStubItems() override
    {
        return _bgLayerInternals ? _bgLayerInternals->bgStubItems.get() : nullptr;
    }
    void setStoredBgStubItems(const fw::Ref<fw::Array>& items) override
    {
        if (_bgLayerInternals)
            _bgLayerInternals->bgStubItems = items;
    }

private:
    BgContainer* _bgContainer = nullptr;  // not retained
    QString _unique;
    std::unique_ptr<BgLayerInternals> _bgLayerInternals;
};

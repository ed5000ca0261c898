#pragma once
// One plan image laid under a floor: a box on the plan (origin, size, rotation) showing an image
// file of the document's package, cropped, tinted and faded by its properties.

#include "Classes/Model/SelectableBox.h"
#include "Classes/Transactions/AccessorBG.h"

class BgContainer;
class BgItemCPDesc;
class BgItemRep;
class BgLayer;
class GraphicsView;
class IModelDocument;
namespace fw {
class Image;
}

class BgItem : public SelectableBox, public IBgSortable {
    FW_OBJECT(BgItem, SelectableBox)
public:
    BgItem();
    ~BgItem() override;

    BgItem* initWithLayer(BgLayer* layer, const BgItemCPDesc* cpdesc, bool identicalID);
    bool initWithCoder(fw::KeyedUnarchiver& coder) override;
    void encodeWithCoder(fw::KeyedArchiver& coder) override;
    void addStandardProperties() override;

    IModelDocument* bgDocument() const;
    BgContainer* bgContainer() const;
    BgLayer* bgLayer() const { return _layer; }
    void setBgLayer(BgLayer* layer) { _layer = layer; }
    QString unique() override { return _unique; }
    void setUnique(const QString& unique) { _unique = unique; }
    QString incompletePath() const { return _incompletePath; }
    void setIncompletePath(const QString& path) { _incompletePath = path; }

    // Typed accessors; each writes "properties.<key>" only when the value changes.
    QString name();
    void setName(const QString& name);
    void setOrigin(fw::Point origin);
    void setSize(fw::Size size);
    void setRotation(float rotation);
    float opacity();
    void setOpacity(float opacity);
    int filterMode();
    void setFilterMode(int mode);
    float cropPercentsLeft();
    void setCropPercentsLeft(float value);
    float cropPercentsRight();
    void setCropPercentsRight(float value);
    float cropPercentsTop();
    void setCropPercentsTop(float value);
    float cropPercentsBottom();
    void setCropPercentsBottom(float value);
    float proportionalMode();
    void setProportionalMode(float value);
    void translateAbout(fw::Point vector) override;

    fw::Value valueForKeyPath(const QString& keyPath) override;
    void setValueForKeyPath(const fw::Value& value, const QString& keyPath) override;

    fw::Ref<BgItemCPDesc> bgItemCPDesc();
    fw::Ref<fw::Object> cpdesc() override;
    int doGetDesiredACClass() override { return 2; }
    int doGetDesiredUndoCmdSelectionMode() override { return 5; }
    fw::Ref<fw::Array> undoPropertiesDescsForKey(const QString& key, AccessorServices* accessor) override;

    // Sorting: 100000 + 1000 * 0.1 / max(0.1, width * depth) + the unique as a number.
    void calculateBgSortLevel(AccessorDoc& accessor) override;
    float bgSortLevel() override { return sortLevel(); }

    // Drawing.
    void invalidateBgItemInViews();
    void zoomIndexDidChange();
    BgItemRep* rep() const { return _rep.get(); }
    void drawInClipRect(fw::Rect clipRect, GraphicsView* view, float maxOpacity);
    void drawBgItemDetailsInClipRect(fw::Rect clipRect, GraphicsView* view);
    // The image of a file dragged over a view: at the origin, unrotated, a quarter opaque.
    static void previewDraggedImage(const fw::Image& image, fw::Rect clipRect, fw::Point origin, fw::Size size);

    // While set, writes of the opacity and the filter mode leave the user's defaults alone (an
    // item filled from a description is no choice of the user's).
    static bool rebuildingFromDescriptions();
    // The look a new import gets: the last one the user gave an image (0.5 and 0 at first).
    static float defaultOpacity();
    static int defaultFilterMode();
    struct RebuildScope {
        RebuildScope();
        ~RebuildScope();
    };

private:
    void _writeIfChanged(const fw::Value& value, const QString& key);
    void _ensureRepExists();

    BgLayer* _layer = nullptr;  // not retained
    QString _unique;
    QString _incompletePath;
    fw::Ref<BgItemRep> _rep;
};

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

    // Geometry and handles (BgItem+Geometry.cpp): the compass points of the rotated box, its size
    // limits, the hit of a rubber band, and the hooks the canvas's gestures call.
    fw::Size minimumFrameSize() override { return fw::Size(50, 50); }
    fw::Size maximumFrameSize() override { return fw::Size(10000, 10000); }
    SBDimension minimumBoxSize() override { return SBDimension{50, 0, 50}; }
    SBDimension maximumBoxSize() override { return SBDimension{10000, 0, 10000}; }
    bool isWNCSelectable() override { return false; }
    fw::Point north() override { return northForOrigin(origin()); }
    fw::Point south() override { return southForOrigin(origin()); }
    fw::Point west() override { return westForOrigin(origin()); }
    fw::Point east() override { return eastForOrigin(origin()); }
    fw::Point northwest() override { return northwestForOrigin(origin()); }
    fw::Point northeast() override { return northeastForOrigin(origin()); }
    fw::Point southwest() override { return southwestForOrigin(origin()); }
    fw::Point southeast() override { return southeastForOrigin(origin()); }
    fw::Point northForOrigin(fw::Point o) override { return northForOrigin(o, size()); }
    fw::Point southForOrigin(fw::Point o) override { return southForOrigin(o, size()); }
    fw::Point westForOrigin(fw::Point o) override { return westForOrigin(o, size()); }
    fw::Point eastForOrigin(fw::Point o) override { return eastForOrigin(o, size()); }
    fw::Point northwestForOrigin(fw::Point o) override { return northwestForOrigin(o, size()); }
    fw::Point northeastForOrigin(fw::Point o) override { return northeastForOrigin(o, size()); }
    fw::Point southwestForOrigin(fw::Point o) override { return southwestForOrigin(o, size()); }
    fw::Point southeastForOrigin(fw::Point o) override { return southeastForOrigin(o, size()); }
    fw::Point northForOrigin(fw::Point o, fw::Size s) override { return _turned(o, s, 0.5, 0); }
    fw::Point southForOrigin(fw::Point o, fw::Size s) override { return _turned(o, s, 0.5, 1); }
    fw::Point westForOrigin(fw::Point o, fw::Size s) override { return _turned(o, s, 0, 0.5); }
    fw::Point eastForOrigin(fw::Point o, fw::Size s) override { return _turned(o, s, 1, 0.5); }
    fw::Point northwestForOrigin(fw::Point o, fw::Size s) override { return _turned(o, s, 0, 0); }
    fw::Point northeastForOrigin(fw::Point o, fw::Size s) override { return _turned(o, s, 1, 0); }
    fw::Point southwestForOrigin(fw::Point o, fw::Size s) override { return _turned(o, s, 0, 1); }
    fw::Point southeastForOrigin(fw::Point o, fw::Size s) override { return _turned(o, s, 1, 1); }
    void setNorth(fw::Point p) override { _moveHandleTo(north(), p); }
    void setSouth(fw::Point p) override { _moveHandleTo(south(), p); }
    void setWest(fw::Point p) override { _moveHandleTo(west(), p); }
    void setEast(fw::Point p) override { _moveHandleTo(east(), p); }
    void setNorthwest(fw::Point p) override { _moveHandleTo(northwest(), p); }
    void setNortheast(fw::Point p) override { _moveHandleTo(northeast(), p); }
    void setSouthwest(fw::Point p) override { _moveHandleTo(southwest(), p); }
    void setSoutheast(fw::Point p) override { _moveHandleTo(southeast(), p); }
    fw::Rect closeBounds();
    fw::Rect bounds(float zoomFactor) override;
    ViewRegion boundsForViewFrameCheck(float zoomFactor) override;
    bool checkObjectInRect(fw::Rect rect) override;
    float rotateHandleAtIndex(int index, float byDegree, AccessorServices* accessor) override;
    void beginRotateObject(AccessorServices* accessor) override;
    void endRotateObject(AccessorServices* accessor) override;
    void beginResizeObject(AccessorServices* accessor) override;
    fw::Rect doGetMoveHandleInvalRect(float zoomFactor) override;
    bool doGetWantsToBeProportional(int axisMask) override;
    SBRatio doGetDesiredRatio(int baseAxis) override;
    fw::Ref<fw::Dictionary> uiPropertiesForKey(const QString& key) override;
    QStringList uiPropertiesSortOrder() override;
    QStringList undoPropertyKeysForKey(const QString& key) override;
    // The inspector's crop button: opens the crop editor of the open background editor.
    void editCropPercents(fw::Object* sender);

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
    void _addInspectorFields();
    fw::Point _turned(fw::Point origin, fw::Size size, double fx, double fy);
    void _moveHandleTo(fw::Point handle, fw::Point target);
    void _writeIfChanged(const fw::Value& value, const QString& key);
    void _ensureRepExists();

    BgLayer* _layer = nullptr;  // not retained
    QString _unique;
    QString _incompletePath;
    fw::Ref<BgItemRep> _rep;
};

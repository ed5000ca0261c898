/*
 * Declares the abstract box that concrete kinds derive from, together with the small record of its
 * gesture and selection state. The public entry points are gestures, key-path reads and writes,
 * and geometry queries; the protected writers carry a changed box to the stored properties. Kinds
 * steer this through virtual hooks: whether a ratio applies, which ratio, where the compass points
 * lie and what to redraw. One of the two init methods must succeed before gestures or
 * multi-selection calls, as it creates the record they use.
 */
#pragma once
// A rotated box on the plan: an origin, a plan size (width along x, depth along y), a height
// and a rotation about its centre. Corner resize handles drag a corner against the opposite,
// fixed one within the frame-size limits; edge rotate handles turn it; the inspector's width,
// depth and height sliders write it; proportional kinds keep a ratio by a clip strategy.

#include "Classes/Model/ISBClip.h"
#include "Classes/Model/Selectable.h"

class MultiSelectionRep;

// State that lives apart from the stored properties and starts out empty after each init, decoded
// boxes included.
struct SelectableBoxRefs {
    // Whoever attaches a rep must detach it before it is destroyed, as origin, rotation and size
    // writes go on reporting to it.
    MultiSelectionRep* attachedMultiSelectionRep = nullptr;  // not retained
    bool isBeingRotated = false;
    bool isBeingResized = false;
};

class SelectableBox : public Selectable {
    FW_OBJECT(SelectableBox, Selectable)
public:
    // The largest finite double, used for x and y alike.
    static constexpr double NoDragCoordinate = 1.7976931348623157e308;

    SelectableBox();
    ~SelectableBox() override;

    SelectableBox* initWithGraphicsLayer(GraphicsLayer* layer);
    bool initWithCoder(fw::KeyedUnarchiver& coder) override;
    void addStandardProperties() override;

    // Geometry.
    SBDimension box();
    fw::Point centerPoint() override;
    fw::Rect bounds(float zoomFactor) override;
    bool checkPointInObject(fw::Point point) override;
    fw::Point connectionPointFromPoint(fw::Point point) override;
    // Static, so bounds can be worked out for an origin, size and rotation that no box holds yet.
    // The rotation is in degrees.
    static fw::Rect sbo_boundsIncludingHandles(bool withHandles, fw::Point origin, fw::Size size, double rotation,
                                               double zoomFactor);
    static fw::Rect sbo_boundsIncludingHandles(bool withHandles, fw::Point origin, fw::Size size, double rotation);
    virtual fw::Rect doGetMoveHandleInvalRect(float zoomFactor);

    // Handles.
    bool isResizeable();
    std::vector<fw::Point> resizeHandlePositions(float zoomFactor) override;
    std::vector<fw::Point> rotateHandlePositions(float zoomFactor) override;
    // Takes the size as an argument, so handle positions can be had without a box.
    static std::vector<fw::Point> rotateHandlePositions(float zoomFactor, fw::Size size);
protected:
    fw::Point _edgeAtIndex(int index);
    friend struct SelectableBoxTestPeer;  // the tests ask a handle's opposite corner directly
    // Valid for indexes 0 to 3, numbered as in _edgeAtIndex.
    fw::Point _oppositeEdgeAtIndex(int index);
public:
    // The corner that stays put during a drag, in turned plan coordinates. Meaningful only between
    // the begin and end of a handle move.
    fw::Point anchorPoint() const { return _anchorPoint; }
    fw::Point targetPoint() const { return _targetPoint; }

    // Gestures.
    void beginMoveHandleAtIndex(int index, fw::Point withPoint) override;
    void moveHandleAtIndex(int index, fw::Point toPoint, AccessorServices* accessor) override;
    void endMoveHandleAtIndex(int index) override;
    void performBeginResizeObject(int handleIndex, const fw::Value& wrappedAccessor) override;
    void performEndResizeObject(const fw::Value& wrappedAccessor) override;
    void performBeginRotateObject(const fw::Value& wrappedAccessor) override;
    void performEndRotateObject(const fw::Value& wrappedAccessor) override;
    // Tests the record first, so asking before init has created it gives false.
    bool isBeingResized() const override { return _selectableBoxRefs && _selectableBoxRefs->isBeingResized; }
    bool isBeingRotated() const override { return _selectableBoxRefs && _selectableBoxRefs->isBeingRotated; }
    float rotateHandleAtIndex(int index, float byDegree, AccessorServices* accessor) override;

    // Multi-selection membership.
    void setAttachedMultiSelectionRep(MultiSelectionRep* rep) { _selectableBoxRefs->attachedMultiSelectionRep = rep; }
    // Dereferences the record directly, as the setter does, so both need a completed init.
    bool isPartOfMultiSelectionRep() const { return _selectableBoxRefs->attachedMultiSelectionRep != nullptr; }

    // Key paths: the slider keys and the limits are answered, several writes are turned into
    // consistent sets of writes.
    fw::Value valueForKeyPath(const QString& keyPath) override;
    void setValueForKeyPath(const fw::Value& value, const QString& keyPath) override;
    // Applies the ratio to width, depth and height writes, which setValueForKeyPath does not do
    // for the slider keys.
    void fiePutValue(const fw::Value& value, const QString& keyPath) override;
    float whdWidthMin();
    float whdWidthMax();
    float whdHeightMin();
    float whdHeightMax();
    float whdDepthMin();
    float whdDepthMax();
protected:
    // The smallest box that the ratio for this axis allows; the whd limits take one component from
    // it.
    SBDimension _minDim(int axis);
    SBDimension _maxDim(int axis);
public:
    // Call it after anything that alters the ratio or its use, or observers keep showing the old
    // slider ranges.
    void whdMinMaxWillChange();
    QStringList undoPropertyKeysForKey(const QString& key) override;

protected:
    // Writing a box.
    void _setRotatedBoxAndPreserveOrigin(const SBDimension& dimension);
    // Stores what it is given, with no clipping and no correction of the origin; callers must have
    // done both.
    void _setRotatedBox(const SBDimension& dimension, fw::Point andOrigin);
    void _pushDimension(const SBDimension& dimension, int baseAxis, int flags);
    // Used for corner drags: it relies on _anchorPoint from beginMoveHandleAtIndex and on
    // handleIndex being 0 to 3 whenever a ratio applies.
    void _pushDimension(const SBDimension& dimension, fw::Point andOrigin, int baseAxis, int flags, int handleIndex);
    void _adjustToProportionalModeChange();
public:
    // Proportional mode, supplied by the kinds.
    virtual bool doGetWantsToBeProportional(int axisMask);
    virtual SBRatio doGetDesiredRatio(int baseAxis);

    // Compass points, supplied by the kinds.
    virtual fw::Point north();
    virtual fw::Point south();
    virtual fw::Point west();
    virtual fw::Point east();
    virtual fw::Point northwest();
    virtual fw::Point northeast();
    virtual fw::Point southwest();
    virtual fw::Point southeast();
    virtual fw::Point northForOrigin(fw::Point origin);
    virtual fw::Point southForOrigin(fw::Point origin);
    virtual fw::Point westForOrigin(fw::Point origin);
    virtual fw::Point eastForOrigin(fw::Point origin);
    virtual fw::Point northwestForOrigin(fw::Point origin);
    virtual fw::Point northeastForOrigin(fw::Point origin);
    virtual fw::Point southwestForOrigin(fw::Point origin);
    virtual fw::Point southeastForOrigin(fw::Point origin);
    virtual fw::Point northForOrigin(fw::Point origin, fw::Size size);
    virtual fw::Point southForOrigin(fw::Point origin, fw::Size size);
    virtual fw::Point westForOrigin(fw::Point origin, fw::Size size);
    virtual fw::Point eastForOrigin(fw::Point origin, fw::Size size);
    // For a corner drag the results must be in turned plan coordinates, because _pushDimension
    // subtracts them from _anchorPoint.
    virtual fw::Point northwestForOrigin(fw::Point origin, fw::Size size);
    virtual fw::Point northeastForOrigin(fw::Point origin, fw::Size size);
    virtual fw::Point southwestForOrigin(fw::Point origin, fw::Size size);
    virtual fw::Point southeastForOrigin(fw::Point origin, fw::Size size);
    virtual void setNorth(fw::Point p);
    virtual void setSouth(fw::Point p);
    virtual void setWest(fw::Point p);
    virtual void setEast(fw::Point p);
    virtual void setNorthwest(fw::Point p);
    virtual void setNortheast(fw::Point p);
    virtual void setSouthwest(fw::Point p);
    virtual void setSoutheast(fw::Point p);

private:
    // Reads the plain property, without the ratio that the whd methods may apply.
    float _storedLimit(const char* key);
    SBDimension _clipped(const SBDimension& d, int baseAxis);

    // Owned by the box and null until an init method creates it.
    std::unique_ptr<SelectableBoxRefs> _selectableBoxRefs;
    fw::Point _anchorPoint;
    // The dragged corner after clamping to the size limits, not the mouse position.
    fw::Point _targetPoint;
    // Mouse position minus corner at the start of the drag, subtracted from each later mouse
    // position.
    fw::Point _resizeAnchorDelta;
};

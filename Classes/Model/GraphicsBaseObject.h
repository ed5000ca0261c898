#pragma once
// The root of every object that a 2D graphics layer holds: the property dictionaries, the
// membership in a layer, the object side of the move, resize and rotate gestures, the
// selection handles and the archived form of the properties ("propertiesData").

#include "Classes/Base/PropertyAccessOverrides.h"
#include "Classes/Model/ISBClip.h"
#include "Platform/Archive/Coding.h"
#include "Platform/Core/Dictionary.h"
#include "Platform/Core/Object.h"
#include "Platform/Graphics/Geometry.h"

#include <QtCore/QByteArray>
#include <memory>
#include <vector>

#include <unordered_set>

class GraphicsLayer;
class GraphicsView;
class AccessorServices;
namespace fw {
class KeyedArchiver;
class KeyedUnarchiver;
class GraphicsContext;
}

struct GraphicsBaseObjectRefs {
    GraphicsLayer* hostGraphicsLayer = nullptr;  // not retained: the layer or its owner keeps the object
    bool isMemberOfGraphicsLayer = false;
    bool isSelected = false;
    bool isBeingDragged = false;
};

// The extent an object or a layer needs in a 2D view.
struct ViewRegion {
    bool isEmpty = true;
    fw::Rect rect;
};

class GraphicsBaseObject : public fw::Object, public PropertyAccessOverrides, public fw::Coding {
    FW_OBJECT(GraphicsBaseObject, fw::Object)
public:
    GraphicsBaseObject();
    ~GraphicsBaseObject() override;

    // Creation. Neither adds the standard keys: the kinds' initialisers call addStandardProperties.
    GraphicsBaseObject* initWithGraphicsLayer(GraphicsLayer* layer);
    bool initWithCoder(fw::KeyedUnarchiver& coder) override;
    virtual void addStandardProperties();

    void setHostGraphicsLayer(GraphicsLayer* layer);
    void disconnectFromGraphicsLayer();
    GraphicsLayer* hostGraphicsLayer() const { return _gboRefs ? _gboRefs->hostGraphicsLayer : nullptr; }
    GraphicsBaseObjectRefs* gboRefs() const { return _gboRefs.get(); }
    bool isValid() const { return _gboRefs && _gboRefs->isMemberOfGraphicsLayer; }
    fw::Dictionary* properties() const { return _properties.get(); }
    fw::Dictionary* userInterfaceProperties() const { return _userInterfaceProperties.get(); }
    bool isBeingDragged() const { return _gboRefs && _gboRefs->isBeingDragged; }
    // Every item whose move began and did not end (main thread), so that a question about the
    // dragged items of a large plan does not ask each item.
    static const std::unordered_set<const GraphicsBaseObject*>& itemsBeingDragged();
    void markAsSelected();
    void markAsDeselected();

    // Geometry.
    fw::Point origin() const;
    fw::Value originWrap() const;
    fw::Value sizeWrap() const;
    fw::Value rotationWrap() const;
    fw::Size size();
    float rotation() const;
    fw::Point center();
    void setCenter(fw::Point center);
    virtual fw::Point centerPoint();
    virtual fw::Point connectionPointFromPoint(fw::Point point);
    fw::Value originBeforeDragging() const;
    void setOriginBeforeDragging(const fw::Value& origin);  // null removes the key
    fw::Value originAtBeginMoveObject() const;
    void setOriginAtBeginMoveObject(const fw::Value& origin);
    int currentResizeHandleIndex() const;

    // Typed property reads: a missing key, or a value of another kind, reads as the neutral value.
    bool boolForPropertyKey(const QString& key) override;
    int intForPropertyKey(const QString& key) override;
    float floatForPropertyKey(const QString& key) override;
    fw::Point pointForPropertyKey(const QString& key) override;
    fw::Size sizeForPropertyKey(const QString& key) override;
    fw::Rect rectForPropertyKey(const QString& key) override;
    QString stringForPropertyKey(const QString& key) override;
    fw::Value colorForPropertyKey(const QString& key) override;
    QByteArray dataForPropertyKey(const QString& key) override;
    static QString propertyKeyPath(const QString& key);  // "properties.%@"

    // Gestures. The perform… operations take the accessor wrapped in a pointer value.
    virtual void performBeginMoveObject(const fw::Value& wrappedAccessor);
    virtual void performEndMoveObject(const fw::Value& wrappedAccessor);
    virtual void performBeginRotateObject(const fw::Value& wrappedAccessor);
    virtual void performEndRotateObject(const fw::Value& wrappedAccessor);
    virtual void performBeginResizeObject(int handleIndex, const fw::Value& wrappedAccessor);
    virtual void performEndResizeObject(const fw::Value& wrappedAccessor);
    virtual void beginMoveObject(AccessorServices* accessor);
    virtual void endMoveObject(AccessorServices* accessor);
    virtual void beginResizeObject(AccessorServices* accessor);
    virtual void endResizeObject(AccessorServices* accessor);
    virtual void beginRotateObject(AccessorServices* accessor);
    virtual void endRotateObject(AccessorServices* accessor);
    virtual bool moveObjectTo(fw::Point newOrigin, fw::Point localCor, AccessorServices* accessor);
    virtual void rotateObjectBy(float degrees, AccessorServices* accessor);
    virtual void beginMoveHandleAtIndex(int index, fw::Point withPoint);
    virtual void endMoveHandleAtIndex(int index);
    virtual void moveHandleAtIndex(int index, fw::Point toPoint, AccessorServices* accessor);
    virtual float rotateHandleAtIndex(int index, float byDegree, AccessorServices* accessor);
    // The camera and the plan editor's multi-selection stand for other items and never count as
    // selected themselves.
    virtual bool standsForOtherItems() const { return false; }
    virtual bool isBeingRotated() const { return false; }
    virtual bool isBeingResized() const { return false; }

    // Handles: centres relative to the origin in the object's unrotated frame.
    virtual std::vector<fw::Point> resizeHandlePositions(float zoomFactor);
    virtual std::vector<fw::Point> rotateHandlePositions(float zoomFactor);
    virtual fw::Point centerPointForRotateHandle(int index);
    int checkPointInHandle(fw::Point point, fw::Point* andOffset, GraphicsView* inView, AccessorServices* accessor);
    int checkPointInRotateHandle(fw::Point point, fw::Point* andOffset, GraphicsView* inView, AccessorServices* accessor);
    // Draws both kinds of handle into the current graphics context, in the object's local space.
    void drawSelectionHandlesInView(GraphicsView* view, bool flipped);

    // Bounds and hit tests.
    virtual fw::Rect bounds(float zoomFactor);
    virtual ViewRegion boundsForViewFrameCheck(float zoomFactor);
    virtual void invalidateBounds();
    virtual bool checkPointInObject(fw::Point point);
    virtual bool checkObjectInRect(fw::Rect rect);
    virtual bool isBackgroundObject() const { return false; }
    virtual fw::Size minimumFrameSize();
    virtual fw::Size maximumFrameSize();
    virtual SBDimension minimumBoxSize();
    virtual SBDimension maximumBoxSize();

    // Archived form: the whole properties dictionary, sequentially archived, under "propertiesData".
    void encodeWithCoder(fw::KeyedArchiver& coder) override;
    void setPropertiesFromDecoder(fw::KeyedUnarchiver& decoder);
    QByteArray propertiesData() const;
    // Copies every key of the decoded dictionary over the present ones; broken data changes nothing.
    bool setPropertiesFromData(const QByteArray& data);

protected:
    // Whether this is the first item of the staged selection, whose count goes to count: asked for
    // every item under the pointer or moved, so the selection is not copied.
    bool isFirstOfNewSelection(AccessorServices* accessor, size_t* count);
    // Logs "%s - has to be overwritten by subclasses! ('%@')".
    void _logHasToBeOverwritten(const char* operation) const;
    void _logUnimplemented(const char* operation) const;
    fw::Value _stored(const QString& key) const;
    int _checkPointInHandles(const std::vector<fw::Point>& positions, fw::Point point, fw::Point* andOffset, float zoom);

    std::unique_ptr<GraphicsBaseObjectRefs> _gboRefs;
    fw::Ref<fw::Dictionary> _properties;
    fw::Ref<fw::Dictionary> _userInterfaceProperties;
};

// The origin of a plan object; the zero point for anything else or null.
fw::Point originOf(const fw::Object* object);
// Whether a plan object is hit at the point; false for anything else or null.
bool objectContainsPoint(fw::Object* object, fw::Point point);

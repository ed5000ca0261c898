#pragma once
// A scrolling grid of thumbnail cells in titled groups (one per sub-category), used by the
// furniture library and the material gallery. The delegate hands the content over; the gallery
// lays it out to the width of its scroll view, again whenever its panel changes size, reloads
// keeping the relative scroll position, and knows while one of its cells is being dragged.

#include "Classes/Base/ListenerList.h"

#include "Platform/Core/Object.h"
#include "Platform/Graphics/Image.h"
#include "Platform/Graphics/StringDrawing.h"
#include "Platform/UI/DragAndDrop.h"
#include "Platform/UI/View.h"

#include <QtCore/QString>

#include <vector>

class IMaterialDocument;
class Gallery;
class GalleryItem;

// The layout values of one gallery width.
class GroupGeometrics {
public:
    GroupGeometrics(float galleryWidth, float preferredItemSize, int itemCount, int groupCount);
    static int calculateItemsPerLine(float width, float preferredItemSize);
    int itemsPerLine() const { return _itemsPerLine; }
    fw::Size itemSize() const { return _itemSize; }
    int itemCount() const { return _itemCount; }
    int groupCount() const { return _groupCount; }
    bool forIsolatedSubcat() const { return _groupCount < 2; }
    // The groups' heights at the width plus 8 between two groups.
    double galleryHeight(const std::vector<int>& childCounts, double width) const;

private:
    int _itemsPerLine = 0;
    fw::Size _itemSize;
    int _itemCount = 0, _groupCount = 0;
};

struct GalleryGroupDesc {
    QString name;
    std::vector<fw::Ref<fw::Object>> itemReps;
};

class GalleryGroupDescCollection {
public:
    GalleryGroupDescCollection() = default;
    static GalleryGroupDescCollection withSingleDesc(const QString& name, std::vector<fw::Ref<fw::Object>> itemReps);
    void addDescWithName(const QString& name, std::vector<fw::Ref<fw::Object>> itemReps);
    const std::vector<GalleryGroupDesc>& groupDescs() const { return _groupDescs; }
    int countItems() const;
    // Every object once, in order.
    std::vector<fw::Object*> plainEntries() const;

private:
    std::vector<GalleryGroupDesc> _groupDescs;
};

class GalleryResizeParent;

// Who hears that the panel holding a gallery moved or changed size (its controller lays the panel
// out, then the gallery its cells). Not retained; each stops listening before it goes.
class IGalleryResizeParentListener {
public:
    virtual ~IGalleryResizeParentListener() = default;
    virtual void resizeParentFrameDidChange(GalleryResizeParent* parent) = 0;
};

// The panel a gallery lays itself out in: it tells its listeners of every new frame, in the order
// they started listening.
class GalleryResizeParent : public fw::View {
    FW_OBJECT(GalleryResizeParent, fw::View)
public:
    void setFrame(const fw::Rect& frame) override;
    void addFrameListener(IGalleryResizeParentListener* l) { _frameListeners.add(l); }
    void removeFrameListener(IGalleryResizeParentListener* l) { _frameListeners.remove(l); }

private:
    ListenerList<IGalleryResizeParentListener> _frameListeners;
};

class IGalleryDelegate {
public:
    virtual ~IGalleryDelegate() = default;
    virtual GalleryGroupDescCollection galleryItemInitizalistionData() = 0;
    // The objects the current cells stand for.
    virtual std::vector<fw::Object*> galleryItemCurrentStateData() = 0;
    virtual fw::Ref<GalleryItem> createItem(fw::Object* object) = 0;
    // The view whose frame changes lay the gallery out again.
    virtual GalleryResizeParent* galleryResizeParent() = 0;
};

// Text looks of every gallery: cell names, and the grey of group and panel captions.
const fw::TextAttributes& GalleryTextAttributes();
const fw::TextAttributes& GalleryGreyTextAttributes();

class GalleryGroup : public fw::View {
    FW_OBJECT(GalleryGroup, fw::View)
public:
    static fw::Rect makeBounds(const GroupGeometrics& geometry, double width, int childCount);
    void initWithFrame_name(const fw::Rect& frame, const QString& name, int childCount, bool forIsolatedSubcat);
    int childCount() const { return _childCount; }
    const QString& name() const { return _name; }
    bool forIsolatedSubcat() const { return _forIsolatedSubcat; }
    void drawRect(const fw::Rect& dirty) override;

private:
    friend class Gallery;  // the gallery lays its groups out
    void _reorderItems(const GroupGeometrics& geometry);
    QString _name;
    int _childCount = 0;
    bool _forIsolatedSubcat = false;
};

class Gallery : public fw::View, public IGalleryResizeParentListener {
    FW_OBJECT(Gallery, fw::View)
public:
    ~Gallery() override;
    void initWithDelegate(IGalleryDelegate* delegate, IMaterialDocument* document);
    void documentDidLoad();
    void documentWillClose();
    void reloadGallery();
    void reloadGallery_IfNecessary();
    void reorderItems();
    // The panel it lays itself out in moved or changed size.
    void resizeParentFrameDidChange(GalleryResizeParent* parent) override;
    void resetPreferredItemSize() { _preferredItemSize = doFindPreferredItemSize(); }
    double availableWidth() const;
    int itemsPerLine() const;
    float preferredItemSize() const { return _preferredItemSize; }
    const std::vector<fw::Ref<GalleryGroup>>& groups() const { return _groups; }
    const std::vector<fw::Ref<GalleryItem>>& items() const { return _items; }
    virtual void beginDragSession() { _isInDragSession = true; }
    virtual void endDragSession() { _isInDragSession = false; }
    bool isInDragSession() const { return _isInDragSession; }
    void scrollToRevealTop();
    void scrollToRevealItem(GalleryItem* item);
    // The gallery and its delegate part when the delegate's owner leaves the document.
    void releaseDelegate();
    IGalleryDelegate* delegate() const { return _delegate; }
    IMaterialDocument* document() const { return _document; }
    void drawRect(const fw::Rect& dirty) override;

    // The hooks.
    virtual float doFindPreferredItemSize();
    virtual void doBeginReloadGallery();
    virtual void doEndReloadGallery();

protected:
    void _initSubviews();
    void _reorderItems();
    void _removeCells();
    IMaterialDocument* _document = nullptr;

private:
    void _stopObservingResizeParent();
    IGalleryDelegate* _delegate = nullptr;  // not owned: the delegate owns the gallery
    fw::WeakRef<GalleryResizeParent> _resizeParent;
    float _preferredItemSize = 128;
    bool _isInDragSession = false;
    std::vector<fw::Ref<GalleryGroup>> _groups;
    std::vector<fw::Ref<GalleryItem>> _items;
};

// A gallery that takes one importable file dropped on it.
class DraggableGallery : public Gallery, public fw::DraggingDestinationEnd {
    FW_OBJECT(DraggableGallery, Gallery)
public:
    void initWithDelegate(IGalleryDelegate* delegate, IMaterialDocument* document);
    unsigned draggingEntered(fw::DraggingInfo* info) override;
    void draggingExited(fw::DraggingInfo* info) override;
    void draggingEnded(fw::DraggingInfo*) override {}
    bool performDragOperation(fw::DraggingInfo* info) override;
    void drawRect(const fw::Rect& dirty) override;
    bool isHighlighting() const { return _highlighting; }

    virtual QString doGetPboardType();
    // What the dropped file is handed to (the model import).
    virtual void doImportFile(const QString& path);

private:
    // The single importable file the pasteboard holds, or empty.
    QString _droppableFile(fw::DraggingInfo* info);
    bool _highlighting = false;
};

// The base of every cell: a square icon above the name, and the cell as the source of a drag.
class GalleryItem : public fw::View, public fw::DraggingSource {
    FW_OBJECT(GalleryItem, fw::View)
public:
    void initWithCustomData(fw::Object* customData);
    fw::Object* customData() const { return _customData.get(); }
    virtual IMaterialDocument* document() const;
    // Withdraws the cell's pending thumbnail request.
    virtual void documentWillClose();
    Gallery* gallery() const;
    void drawRect(const fw::Rect& dirty) override;
    virtual QString fileLocation() const { return {}; }
    void mouseDown(fw::Event* e) override;
    void mouseDragged(fw::Event* e) override;
    void mouseUp(fw::Event*) override {}
    bool acceptsFirstMouse(fw::Event*) override { return true; }
    unsigned draggingSourceOperationMaskForLocal(bool) override { return fw::DragOperationCopy; }
    void draggingSessionEnded(const fw::Point& screenPoint, unsigned operation) override;

    virtual fw::Ref<fw::Image> doMakeImageForDragging(fw::Event* e);
    fw::Point doGetHotspot(fw::Event* e, const fw::Size& imageSize) const;
    virtual QString doGetPboardType();
    // Data written for the type (the base writes none).
    virtual void doWritePasteboard(fw::Pasteboard*) {}
    // The vertical distance of the cell's centre from the centre of its gallery's visible part (the
    // thumbnail queue serves the smallest first); the largest float outside a gallery.
    float distanceFromVisibleCentre() const;
    // Whether a drag of this cell runs now.
    bool isBeingDragged() const { return _dragging; }

protected:
    void _getIconBounds(fw::Rect* icon, fw::Rect* name, const QString& str) const;
    virtual bool _startDragAndDropAtMouseDown() const { return true; }
    void _startDrag(fw::Event* e);

private:
    bool _allowsDragAndDrop() const;
    fw::Ref<fw::Object> _customData;
    bool _dragging = false;
};

fw::Ref<fw::Image> halfTransparentCopyOfImage(fw::Image* image);

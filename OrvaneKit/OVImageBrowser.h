#pragma once
// A grid of square thumbnails with a title under each, filled by a data source. Selection is a
// bindable property; images come from a cache keyed by item identifier and, for items named by a
// file path, from a loader thread of the browser's own, newest request first.

#include "Platform/Core/Array.h"
#include "Platform/Core/Dictionary.h"
#include "Platform/Core/IndexSet.h"
#include "Platform/Graphics/Image.h"
#include "Platform/Graphics/Shadow.h"
#include "Platform/Graphics/StringDrawing.h"
#include "Platform/UI/DragAndDrop.h"
#include "Platform/UI/View.h"

#include <mutex>
#include <optional>
#include <unordered_map>
#include <unordered_set>

namespace fw {
class BezierPath;
class Pasteboard;
}  // namespace fw

class OVImageBrowser;

// What fills a browser. The first four are required; the others answer nullopt when the data
// source does not take them (the default), which leaves the feature off.
class OVImageBrowserDataSource {
public:
    virtual ~OVImageBrowserDataSource() = default;
    virtual quint32 numberOfItemsInImageBrowser(OVImageBrowser* browser) = 0;
    virtual fw::Value imageBrowserItemIDAtIndex(OVImageBrowser* browser, quint32 index) = 0;
    // Fills the image, or the path of the item's image file, or neither.
    virtual void imageBrowserImageOrPathOfItemAtIndex(OVImageBrowser* browser, fw::Ref<fw::Image>* image,
                                                      QString* path, quint32 index) = 0;
    virtual QString imageBrowserTitleOfItemAtIndex(OVImageBrowser* browser, quint32 index) = 0;
    virtual std::optional<bool> imageBrowserRemoveItemsAtIndexes(OVImageBrowser*, fw::IndexSet*) { return std::nullopt; }
    virtual std::optional<bool> imageBrowserWriteItemsAtIndexesToPasteboard(OVImageBrowser*, fw::IndexSet*,
                                                                           fw::Pasteboard*)
    {
        return std::nullopt;
    }
    virtual std::optional<bool> imageBrowserMoveItemsAtIndexesToIndex(OVImageBrowser*, fw::IndexSet*, quint32)
    {
        return std::nullopt;
    }
};

// User actions the browser reports. Each answers whether the delegate takes the message; the
// defaults do not.
class OVImageBrowserDelegate {
public:
    virtual ~OVImageBrowserDelegate() = default;
    virtual bool imageBrowserItemWasDoubleClickedAtIndex(OVImageBrowser*, quint32) { return false; }
    // The context menu is asked for only when the delegate says it gives menus.
    virtual bool givesMenuForEvent() const { return false; }
    virtual fw::Ref<fw::Menu> imageBrowserMenuForEvent(OVImageBrowser*, fw::Event*) { return {}; }
    virtual bool imageBrowserKeyPressed(OVImageBrowser*, quint16) { return false; }
};

// Takes drops that did not start in the browser; each message answers nullopt (or false) when
// it is not taken.
class OVImageBrowserDraggingDelegate : public fw::Object {
    FW_OBJECT(OVImageBrowserDraggingDelegate, fw::Object)
public:
    OVImageBrowserDraggingDelegate() = default;
    virtual std::optional<unsigned> draggingEntered(fw::DraggingInfo*) { return std::nullopt; }
    virtual std::optional<unsigned> draggingUpdated(fw::DraggingInfo*) { return std::nullopt; }
    virtual bool draggingExited(fw::DraggingInfo*) { return false; }
    virtual std::optional<bool> prepareForDragOperation(fw::DraggingInfo*) { return std::nullopt; }
    virtual std::optional<bool> performDragOperation(fw::DraggingInfo*) { return std::nullopt; }
    virtual bool concludeDragOperation(fw::DraggingInfo*) { return false; }
    virtual bool draggingEnded(fw::DraggingInfo*) { return false; }
    virtual std::optional<bool> wantsPeriodicDraggingUpdates() { return std::nullopt; }
};

class OVImageBrowser : public fw::View, public fw::DraggingDestinationEnd {
    FW_OBJECT(OVImageBrowser, fw::View)
public:
    static const QString InternalDragDropType;     // "ImageBrowserInternalDragDropType"
    static const QString SelectedIndexesBinding;   // "selectedIndexes"
    static constexpr quint64 NotFound = quint64(fw::Range::NotFound);

    OVImageBrowser() = default;
    ~OVImageBrowser() override;
    static fw::Ref<OVImageBrowser> browserWithFrame(const fw::Rect& frame);

    // Made in code: start, then the grid. From an interface file: start only, then awakeFromNib.
    void initWithFrame(const fw::Rect& frame) override;
    void initFromInterfaceFile(const fw::Rect& frame);
    void awakeFromNib();
    void start();
    void dispose();
    bool acceptsFirstResponder() override { return true; }

    // Properties.
    float imageWidth() const { return imageWidth_; }
    void setImageWidth(float w);
    float itemWidth() const { return itemWidth_; }
    void setItemWidth(float w);
    float interItemSpacing() const { return interItemSpacing_; }
    quint32 numberOfRows() const { return numberOfRows_; }
    quint32 numberOfColumns() const { return numberOfColumns_; }
    quint32 numberOfItems() const { return numberOfItems_; }
    void setFont(const fw::Ref<fw::Font>& font);
    const fw::TextAttributes& fontAttributes() const { return fontAttributes_; }
    fw::Color backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(const fw::Color& c);
    fw::Color selectionColor() const { return selectionColor_; }
    void setSelectionColor(const fw::Color& c);
    fw::Color selectionBorderColor() const { return selectionBorderColor_; }
    void setSelectionBorderColor(const fw::Color& c);
    float selectionBorderThickness() const { return selectionBorderThickness_; }
    void setSelectionBorderThickness(float t);
    bool selectionIncludesTitle() const { return selectionIncludesTitle_; }
    void setSelectionIncludesTitle(bool on);
    fw::Shadow* shadow() const { return shadow_.get(); }
    void setShadow(const fw::Ref<fw::Shadow>& s);
    bool allowsMultipleSelection() const { return allowsMultipleSelection_; }
    void setAllowsMultipleSelection(bool on) { allowsMultipleSelection_ = on; }
    bool allowsReordering() const { return allowsReordering_; }
    void setAllowsReordering(bool on) { allowsReordering_ = on; }
    bool allowsDeleting() const { return allowsDeleting_; }
    void setAllowsDeleting(bool on) { allowsDeleting_ = on; }
    bool autoresizesHeight() const { return autoresizesHeight_; }
    void setAutoresizesHeight(bool on) { autoresizesHeight_ = on; }
    bool avoidEmptySelection() const { return avoidEmptySelection_; }
    void setAvoidEmptySelection(bool on) { avoidEmptySelection_ = on; }
    bool selectItemWhenShowingMenu() const { return selectItemWhenShowingMenu_; }
    void setSelectItemWhenShowingMenu(bool on) { selectItemWhenShowingMenu_ = on; }
    bool lazyImageLoading() const { return lazyImageLoading_; }
    void setLazyImageLoading(bool on) { lazyImageLoading_ = on; }
    OVImageBrowserDataSource* dataSource() const { return dataSource_; }
    void setDataSource(OVImageBrowserDataSource* d) { dataSource_ = d; }
    OVImageBrowserDelegate* delegate() const { return delegate_; }
    void setDelegate(OVImageBrowserDelegate* d) { delegate_ = d; }
    OVImageBrowserDraggingDelegate* draggingDelegate() const { return draggingDelegate_.get(); }
    void setDraggingDelegate(const fw::Ref<OVImageBrowserDraggingDelegate>& d) { draggingDelegate_ = d; }
    bool isPositionedDirectlyInScrollView() const { return isPositionedDirectlyInScrollView_; }
    quint64 indexOfItemForMenu() const { return indexOfItemForMenu_; }
    qint32 currentDragDestinationIndex() const { return currentDragDestinationIndex_; }
    bool currentlyShowsDragDestination() const { return currentlyShowsDragDestination_; }
    qint32 lastAddedIndex() const { return lastAddedIndex_; }

    // Contents and grid.
    void reloadData();
    void recomputeRowsAndColumns();
    void setFrame(const fw::Rect& frame) override;
    double contentHeight() const;
    fw::Rect rectForRowColumn(quint32 row, quint32 column) const;
    fw::Rect rectForIndex(quint32 index) const;
    void rowColumnFromIndex(quint32* row, quint32* column, quint32 index) const;
    quint32 indexFromRowColumn(quint32 row, quint32 column) const;
    void rowColumnFromPoint(quint32* row, quint32* column, const fw::Point& p) const;
    quint32 indexFromPoint(const fw::Point& p) const;
    // The cell's image area, and an image of (w, h) fitted into it as drawn.
    static fw::Rect imageAreaOfCell(const fw::Rect& cell);
    static fw::Rect fittedImageRect(const fw::Rect& area, const fw::Size& imageSize);

    // Selection: every change the browser makes is announced for "selectedIndexes" and pushed
    // to the binding. selectedIndexes is the browser's own set.
    fw::IndexSet* selectedIndexes() const { return selectedIndexes_.get(); }
    void setSelectedIndexes(const fw::IndexSet* indexes);
    void clearSelection();
    void shiftSelectedIndexesHigherThan(quint32 index, quint32 by);
    void informSelectedIndexesBinding();
    // The "selectedIndexes" binding: the browser observes the bound value and writes the
    // selection back to it; options may name a value transformer.
    static QStringList exposedBindings() { return {SelectedIndexesBinding}; }
    void bind(const QString& binding, fw::Object* observable, const QString& keyPath,
              const fw::Ref<fw::Dictionary>& options = {});
    void unbind(const QString& binding);
    fw::Ref<fw::Dictionary> infoForBinding(const QString& binding) const;
    void observeValueForKeyPath(const QString& keyPath, fw::Object* of, const fw::Dictionary& change,
                                void* context) override;

    // Drawing.
    void drawRect(const fw::Rect& dirty) override;
    void drawLabel(const QString& text, const fw::Rect& rect);
    static fw::Ref<fw::BezierPath> bezierPathWithRoundedCorners(double radius, const fw::Rect& rect);
    static fw::Rect labelRect(const fw::Rect& strip, const fw::Size& textSize);

    // Cache.
    void startCaching();
    void stopCaching();
    void flushCache();
    fw::Ref<fw::Image> imageWithID(const fw::Value& itemID);
    void cacheImageWithItemId(const fw::Ref<fw::Image>& image, const fw::Value& itemID);
    bool hasCache() const { return hasCache_; }

    // Image lookup and background loading.
    fw::Ref<fw::Image> imageAtIndex(quint32 index);
    // Reads an image file; runs on the loader thread with lazy loading.
    virtual fw::Ref<fw::Image> loadImageAtPath(const QString& path);
    void startLoading();
    void stopLoading();
    bool isCurrentlyLoadingImageWithID(const fw::Value& itemID) const;
    void loadAtPathWithItemIdAtIndex(const QString& path, const fw::Value& itemID, quint32 index);
    void didLoadItem(const fw::Ref<fw::Dictionary>& request);
    void didLoadImage(const fw::Ref<fw::Image>& image, const fw::Value& itemID, quint32 index);
    bool isLoaderRunning() const;
    qint64 queuedLoadCount() const;

    // Input.
    void mouseDown(fw::Event* e) override;
    void mouseDragged(fw::Event* e) override;
    void mouseUp(fw::Event* e) override;
    void keyDown(fw::Event* e) override;
    fw::Menu* menuForEvent(fw::Event* e) override;
    void selectAll(fw::Object* sender);
    void deleteItems(fw::Object* sender);  // the "delete:" action
    void deleteSelectedItems();
    bool validateUserInterfaceItem(fw::Object* item) override;
    void scrollToRectInView(const fw::Rect& rect, fw::View* view);
    fw::Ref<fw::Image> currentDragImage(fw::Point* origin);

    // Drop destination.
    unsigned draggingEntered(fw::DraggingInfo* info) override;
    unsigned draggingUpdated(fw::DraggingInfo* info) override;
    void draggingExited(fw::DraggingInfo* info) override;
    bool prepareForDragOperation(fw::DraggingInfo* info) override;
    bool performDragOperation(fw::DraggingInfo* info) override;
    void concludeDragOperation(fw::DraggingInfo* info) override;
    void draggingEnded(fw::DraggingInfo* info) override;
    bool wantsPeriodicDraggingUpdates() override;

private:
    void _recomputeGrid(double width);
    void _changeSelection(const std::function<void()>& change);
    void _loaderRun(fw::Ref<fw::Array> queue);
    bool _isOwnDrag(fw::DraggingInfo* info) const;
    unsigned _dragOperation(fw::DraggingInfo* info, bool entered);
    quint32 _dropIndex(fw::DraggingInfo* info) const;
    bool _commandDown(fw::Event* e) const;
    bool _shiftDown(fw::Event* e) const;

    bool autoresizesHeight_ = false;
    bool allowsDeleting_ = false;
    bool allowsReordering_ = false;
    bool lazyImageLoading_ = true;
    fw::Ref<fw::IndexSet> selectedIndexes_ = fw::IndexSet::indexSet();
    std::unordered_map<fw::Value, fw::Ref<fw::Image>, fw::ValueHash> imageCache_;
    bool hasCache_ = false;
    float itemWidth_ = 162;
    float imageWidth_ = 150;
    float interItemSpacing_ = 0;
    quint32 numberOfRows_ = 0;
    quint32 numberOfColumns_ = 1;
    quint32 numberOfItems_ = 0;
    bool loadThreadStarted_ = false;        // under lock_
    fw::Ref<fw::Array> loadQueue_;          // under lock_
    std::unordered_set<fw::Value, fw::ValueHash> loadingIDs_;
    bool hasLoadingSet_ = false;
    // Items whose file could not be read: not tried again until the cache is flushed.
    std::unordered_set<fw::Value, fw::ValueHash> failedIDs_;
    mutable std::mutex lock_;
    bool allowsMultipleSelection_ = true;
    fw::Ref<fw::Shadow> shadow_;
    fw::TextAttributes fontAttributes_;
    fw::Color selectionColor_;
    fw::Color selectionBorderColor_;
    fw::Color backgroundColor_;
    float selectionBorderThickness_ = 2.5f;
    bool selectionIncludesTitle_ = false;
    bool currentlyShowsDragDestination_ = false;
    qint32 currentDragDestinationIndex_ = 0;
    bool hasWrittenDataToPasteboard_ = false;
    bool avoidEmptySelection_ = false;
    bool selectItemWhenShowingMenu_ = true;
    OVImageBrowserDelegate* delegate_ = nullptr;      // not owned
    OVImageBrowserDataSource* dataSource_ = nullptr;  // not owned
    fw::Ref<OVImageBrowserDraggingDelegate> draggingDelegate_;
    qint32 lastAddedIndex_ = 0;
    fw::Point mouseDownPoint_;
    bool isPositionedDirectlyInScrollView_ = false;
    quint64 indexOfItemForMenu_ = NotFound;
    fw::Ref<fw::Menu> menuForEvent_;
    bool started_ = false;
    struct Binding {
        fw::WeakRef<fw::Object> observed;
        fw::Object* observedKey = nullptr;
        QString keyPath;
        fw::Ref<fw::Dictionary> options;
    };
    std::optional<Binding> binding_;
    bool applyingBinding_ = false;
};

#pragma once
// The background editor's canvas: the selected floor's plan images over a drawing of that floor's
// plan (the hints), at one of seven zoom steps shared by every canvas ("bgPreviewZoomIndex").
// Clicks, rubber bands, drags and the handles are the graphics view's over the current layer's
// images; the canvas adds its drawing, its edit commands, keys, context menus and file drops.

#include "Classes/Base/PreferenceListeners.h"
#include "Classes/FloorPlan/ForwardedMouseMoves.h"
#include "Classes/Model/GraphicsView.h"
#include "Classes/Transactions/AccessorBG.h"

#include <QtCore/QStringList>
#include <functional>
#include <vector>

class BgContainer;
class BgItem;
class BgCopyPasteManager;
class BgKeyMoveManager;
class BgModifierManager;
class BgMultiSelectionSnapManager;
class BgRotateManager;
class IModelDocument;
class StandardPerspective;
namespace fw {
class Image;
class Menu;
}

// One image file dragged over the canvas.
struct BgPreviewDragSession {
    QString filePath;
    fw::Ref<fw::Image> image;  // the picture, flipped to draw upright
    fw::Point pos;             // window point of the picture's upper-left corner
    float zoomFactor = 1;
    void updateWithDraggingLocation(fw::Point windowPoint);
};

DOMOVIA_PREFERENCE(BackgroundZoomPreference, "bgPreviewZoomIndex");  // the canvases' shared zoom step
DOMOVIA_PREFERENCE(BackgroundHintModePreference, "bgHintMode");      // which hints the canvas shows

class BgPreview : public GraphicsView, public IBgPreview, public IForwardedMouseMovedEventListener,
                  public IPreferenceListener<BackgroundZoomPreference>, public IPreferenceListener<BackgroundHintModePreference>,
                  public IPreferenceListener<PerspectiveIndexPreference> {
    FW_OBJECT(BgPreview, GraphicsView)
public:
    BgPreview();
    ~BgPreview() override;
    BgPreview* initWithDocument(IModelDocument* document, BgContainer* container);
    void documentDidLoad(AccessorBG& accessor);
    void documentWillClose();

    BgContainer* bgContainer() const;
    IModelDocument* modelDocument() const { return _document; }
    BgModifierManager* modifierManager() const { return _modifierManager.get(); }
    BgCopyPasteManager* getCopyPasteManager() const { return _copyPasteManager.get(); }
    BgRotateManager* rotateManager() const { return _rotateManager.get(); }
    BgMultiSelectionSnapManager* multiSelectionSnapManager() const { return _multiSelectionSnapManager.get(); }
    BgKeyMoveManager* keyMoveManager() const { return _keyMoveManager.get(); }
    const QStringList& zoomNames() const { return _zoomNames; }
    // The current layer's hint items made anew (in the background accessor in effect, else one of
    // its own); nothing before the canvas is loaded.
    void rebuildHintItems();
    // The editor's fields follow a gesture in progress.
    void itemValuesDidChange();
    // Tells the window that the canvas hears its mouse moves (the panel, while it is set up).
    void setReceivesForwardedMouseMoves(bool on) { _receivesForwardedMouseMoves = on; }

    // Zoom.
    int zoomIndex() const;
    float zoomFactorOfStep() const;
    void changeZoomIndex(int index);
    void zoomIndexDidChange();
    void zoomIn() override { changeZoomIndex(zoomIndex() + 1); }
    void zoomOut() override { changeZoomIndex(zoomIndex() - 1); }
    void zoomDefault() override { changeZoomIndex(3); }
    bool canZoomIn() const { return zoomIndex() < int(_zooms.size()) - 1; }
    bool canZoomOut() const { return zoomIndex() > 0; }

    // The current layer's staged images: all the base may hit, drag or give a cursor.
    std::vector<fw::Ref<GraphicsBaseObject>> doGetItemsInCurrentLayer_Drag(AccessorServices* accessor) override;
    std::vector<fw::Ref<GraphicsBaseObject>> doGetItemsInCurrentLayer_Cursor(AccessorServices* accessor) override;
    std::vector<fw::Ref<GraphicsBaseObject>> doGetItemsInCurrentLayer_OptRect(AccessorServices* accessor) override;
    bool doGetAllowsSelectionRect(AccessorServices* accessor) override;

    // Edit commands, each in the live background accessor or one of its own (reason 22).
    void selectAll() override;
    void deselectAll() override;
    void cut() override;
    void copy() override;
    void paste() override;
    void delete_() override;
    void duplicate() override;
    bool validateUserInterfaceItem(fw::Object* item) override;
    bool validateAction(const QString& action, AccessorBG& accessor);

    // Drawing.
    void drawRect(const fw::Rect& dirtyRect) override;

    // Input.
    void mouseDown(fw::Event* event) override;
    void mouseDragged(fw::Event* event) override;
    void mouseUp(fw::Event* event) override;
    void rightMouseDown(fw::Event* event) override;
    void keyDown(fw::Event* event) override;
    void keyUp(fw::Event* event) override;
    void flagsChanged(fw::Event* event) override;
    bool resignFirstResponder() override;
    void forwardMouseMovedInWindow(fw::Event* event, AccessorDoc& accessor) override;
    unsigned draggingEntered(fw::DraggingInfo* info) override;
    unsigned draggingUpdated(fw::DraggingInfo* info) override;
    void draggingExited(fw::DraggingInfo* info) override;
    bool performDragOperation(fw::DraggingInfo* info) override;
    const std::vector<BgPreviewDragSession>& dragSessions() const { return _dragSessions; }
    // The context menu for the items under a model point (they become the selection).
    fw::Ref<fw::Menu> contextMenuAtPoint(fw::Point localCor, AccessorBG& accessor);
    GVEvent makeGVEvent(fw::Event* event) const;
    void preferenceDidChange(BackgroundZoomPreference) override;
    void preferenceDidChange(BackgroundHintModePreference) override;
    void preferenceDidChange(PerspectiveIndexPreference) override;

    // IBgPreview.
    GraphicsView* bgPreviewView() override { return this; }
    IBgContainer* bgPreviewContainer() override;
    float bgPreviewZoomFactor() override { return zoomFactor(); }
    void bgItemCountDidChange(int count) override;
    void optimalRectDidChange(AccessorDoc& accessor) override;
    void itemWillBeDeleted(fw::Object* item, AccessorDoc& accessor) override;
    void updateBgCursor(AccessorDoc& accessor) override;

    // Where dropped files go: the panel imports them (set by the panel).
    using DropHandler = std::function<bool(const QStringList& paths, fw::Point origin, AccessorBG& accessor)>;
    void setDropHandler(DropHandler handler) { _dropHandler = std::move(handler); }

private:
    void _drawRect(const fw::Rect& dirtyRect, AccessorBG& accessor);
    StandardPerspective* _currentPerspective() const;
    template <class Work>
    void _withAccessor(int reason, Work work);
    fw::Ref<fw::Array> _currentItems(AccessorServices* accessor) const;
    void _drawHints(fw::Rect modelClip, const fw::AffineTransform& transform, StandardPerspective* style, int mode);
    void _setCursorAt(fw::Point localCor, AccessorBG& accessor);
    unsigned _dragOperation() const;
    void _stopObserving();

    IModelDocument* _document = nullptr;  // not retained
    std::vector<fw::Ref<StandardPerspective>> _perspectives;
    fw::Ref<BgKeyMoveManager> _keyMoveManager;
    fw::Ref<BgModifierManager> _modifierManager;
    fw::Ref<BgCopyPasteManager> _copyPasteManager;
    fw::Ref<BgRotateManager> _rotateManager;
    fw::Ref<BgMultiSelectionSnapManager> _multiSelectionSnapManager;
    std::vector<BgPreviewDragSession> _dragSessions;
    std::vector<double> _zooms;
    QStringList _zoomNames;
    bool _receivesForwardedMouseMoves = false;
    bool _loaded = false;
    bool _observing = false;
    bool _fittedOnce = false;  // fitted to a region with something in it
    DropHandler _dropHandler;
};

BgRotateManager* bgRotateManagerOf(BgItem* item);

#pragma once
// The crop sheet over the background editor: one image's picture, through its colour filter, with
// the crop rectangle the user draws, moves and resizes by a side or a corner. Each drag is one step
// on the sheet's undo level; OK and Apply write the four crop fractions to the image as one step
// of the editor, Cancel leaves the image as it was.

#include "Classes/GUIUtilities/ExtPanelController.h"

#include "Platform/Core/Dictionary.h"
#include "Platform/Graphics/Geometry.h"

#include <array>
#include <functional>

class AccessorDoc;
class BackgroundEditorController;
class BgCropPercentsController;
class BgItem;
namespace fw {
class Image;
}

// The regions of the crop rectangle S a press can fall in (the compass names count from S's origin
// corner: N is the edge at S's minimum y).
enum BgCropRegion : int {
    BgCropRegionUndefined = 0, BgCropRegionOutsideOfEditor = 1, BgCropRegionOutsideOfSelection = 2,
    BgCropRegionInsideOfSelection = 3, BgCropRegionN = 4, BgCropRegionS = 5, BgCropRegionW = 6, BgCropRegionE = 7,
    BgCropRegionNW = 8, BgCropRegionSW = 9, BgCropRegionNE = 10, BgCropRegionSE = 11,
};
// Corners within 7 points win over the side bands, the bands over the inside.
int BgCropRegionAtPoint(fw::Point p, fw::Rect selection);
// The region a press or the pointer is in, in the editor: while nothing is cropped the rectangle is
// the whole picture and cannot be moved, so a press inside the picture (near its sides and corners
// too) begins a new rectangle; the sides and corners are taken from just outside the picture.
int BgCropRegionForPress(fw::Point p, fw::Rect selection, fw::Rect picture);

// The sheet's copy of the four fractions, addressed as "properties.cropPercentsLeft" and so on.
class EditingCropPercents : public fw::Object {
    FW_OBJECT(EditingCropPercents, fw::Object)
public:
    EditingCropPercents* initWithBgItem(BgItem* item, BgCropPercentsController* controller);
    float cropPercentsLeft() const;
    float cropPercentsRight() const;
    float cropPercentsTop() const;
    float cropPercentsBottom() const;
    // The undo step of a change on the sheet's level, registered before it.
    void beginEditingCPs(AccessorDoc& accessor);
    void setEditingCPs(float left, float right, float top, float bottom);
    fw::Value valueForKeyPath(const QString& keyPath) override;
    void setValueForKeyPath(const fw::Value& value, const QString& keyPath) override;
    void setDidChange(std::function<void()> didChange) { _didChange = std::move(didChange); }

private:
    fw::Ref<fw::Dictionary> _properties = fw::make<fw::Dictionary>();
    BgCropPercentsController* _controller = nullptr;  // not retained
    BgItem* _item = nullptr;                          // not retained
    std::function<void()> _didChange;
};

// One mouse drag in the crop editor: draws a new rectangle, moves it, or resizes it by a side or a
// corner, always from the rectangle at the press.
class BgCropOperation {
public:
    enum Kind { Create, Drag, ResizeByEdge, ResizeBySide };
    // Null for a region no operation starts in.
    static std::unique_ptr<BgCropOperation> operationForRegion(int region, fw::Rect originalSelection);
    void beginOp(fw::Point p);
    // The rectangle the drag gives at the point (view coordinates), or none for Create's two points.
    fw::Rect continueOp(fw::Point p, bool* spansTwoPoints, fw::Point* start);
    Kind kind() const { return _kind; }

private:
    BgCropOperation(Kind kind, int region, fw::Rect original) : _kind(kind), _region(region), _original(original) {}
    Kind _kind;
    int _region;
    fw::Rect _original;
    fw::Point _start, _current, _anchor1, _anchor2;
};

class BgCropPercentsEditor : public fw::View {
    FW_OBJECT(BgCropPercentsEditor, fw::View)
public:
    ~BgCropPercentsEditor() override;
    void initWithController(BgCropPercentsController* controller);
    bool isFlipped() const override { return true; }
    bool acceptsFirstResponder() override { return true; }
    void documentDidLoad();
    bool inMouseDown_() const { return bool(_operation); }
    fw::Image* image() const { return _image.get(); }
    void setImage(const fw::Ref<fw::Image>& image) { _image = image; }
    fw::Rect editableRect() const;
    fw::Rect selectionPercentsRect() const { return _selectionPercentsRect; }
    fw::Rect selectionViewRect() const;
    void setSelectionFromViewRect(fw::Rect r);
    void setSelectionFromViewPt1(fw::Point a, fw::Point b);
    void cropPercentsDidChange();
    QString instruction() const { return _instruction; }
    void drawRect(const fw::Rect& dirty) override;
    // The press, drag and release at a view point (the mouse events convert theirs).
    void pressAt(fw::Point p);
    void dragTo(fw::Point p);
    void releaseAt(fw::Point p);
    void mouseDown(fw::Event* e) override;
    void mouseDragged(fw::Event* e) override;
    void mouseUp(fw::Event* e) override;
    void selectAll();

private:
    fw::Point _pointOf(fw::Event* e) const;
    std::array<float, 4> _currentValues() const;
    void _recordStepFrom(const std::array<float, 4>& before);
    void _updateCursor(int region);

    BgCropPercentsController* _controller = nullptr;  // not retained
    fw::Ref<fw::Image> _image;
    std::unique_ptr<BgCropOperation> _operation;
    fw::Rect _selectionPercentsRect;
    QString _instruction;
    std::array<float, 4> _valuesAtPress{};
};

class BgCropPercentsController : public ExtPanelController {
    FW_OBJECT(BgCropPercentsController, ExtPanelController)
public:
    BgCropPercentsController* initWithDocument(IExtPanelDocument* document, BackgroundEditorController* editor,
                                               BgItem* item);
    BgItem* item() const { return _item; }
    EditingCropPercents* editingCropPercents() const { return _editingCropPercents.get(); }
    BgCropPercentsEditor* editor() const { return _editor.get(); }
    fw::Window* doGetParentWindow() override;
    bool doGetApplyButtonIsHidden() override { return false; }
    fw::Size doGetMinWindowSize() override { return fw::Size(500, 450); }

protected:
    fw::Size doGetContainerSize() override { return fw::Size(640, 560); }
    std::vector<fw::ScrollView*> doGetAllInspectorScrollViews() override { return {}; }
    void doAlignCustomElementsInBox(const fw::Rect& box, float controlDist) override;
    void doDocumentDidLoad(AccessorServices* accessor) override;
    void doTriggerShutdownPanel(AccessorServices* accessor) override;
    void doRegisterKVO() override {}
    void doUnregisterKVO() override {}
    fw::Ref<fw::Object> _keepCurrentStateForFinalUndo(AccessorServices* accessor) override;
    void _applyAndSetupFinalUndo(bool hasChanges, fw::Object* states, AccessorServices* accessor) override;
    void _cleanUpEditingData(AccessorServices*) override {}

private:
    fw::Ref<BgCropPercentsEditor> _editor;
    BackgroundEditorController* _backgroundEditorController = nullptr;  // not retained
    BgItem* _item = nullptr;                                            // not retained
    fw::Ref<EditingCropPercents> _editingCropPercents;
};

// The action name of the crop steps: "Change" with the crop title.
QString BgCropActionName();

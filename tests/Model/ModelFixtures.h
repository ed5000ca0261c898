/*
 * Drives a view with made-up mouse events and keeps what it reports in plain fields that a test
 * can read. Plan turns a model point into an event and hands it to the view together with its
 * accessor. The view gets its boxes from the items list of the layer, which boxIn fills as boxes
 * are made. Selection changes collect in the accessor's staged list and reach the boxes when
 * commit runs at mouse up, so until then the list and the boxes' own marks may differ.
 */
#pragma once
// A small plan for the model tests: a staged-selection accessor, a layer of boxes and a view
// over it that hands out the layer's items, driven by synthetic events.

#include "Classes/Model/AccessorServices.h"
#include "Classes/Model/GraphicsLayer.h"
#include "Classes/Model/GraphicsView.h"
#include "Classes/Model/SelectableBox.h"
#include "Classes/Model/GraphicsUtilities.h"
#include "Platform/UI/ClipView.h"
#include "Platform/UI/ScrollView.h"

#include <QtCore/QStringList>
#include <algorithm>
#include <cmath>

// A registry whose current accessor the test sets, installed while it lives; the rest is absent.
class CurrentAccessorScope : public IAccessorRegistry {
public:
    explicit CurrentAccessorScope(AccessorServices* current) : current(current) {}
    AccessorServices* current;
    AccessorServices* currentAccessor() override { return current; }
    AccessorServices* currentAccessorFloor() override { return IAccessorRegistry::absent().currentAccessorFloor(); }
    std::unique_ptr<AccessorServices> makeDocumentAccessor(DocumentHandle* d, int reason, bool withUpdates) override
    {
        return IAccessorRegistry::absent().makeDocumentAccessor(d, reason, withUpdates);
    }
    std::unique_ptr<AccessorServices> makeFloorAccessor(Floor* f, int reason, bool withUpdates) override
    {
        return IAccessorRegistry::absent().makeFloorAccessor(f, reason, withUpdates);
    }
    std::unique_ptr<AccessorServices> makeAccessorOnModelDocument(IModelDocument* d, int reason, bool withUpdates) override
    {
        return IAccessorRegistry::absent().makeAccessorOnModelDocument(d, reason, withUpdates);
    }

private:
    // Declared after current, so the registry is installed once current is set and taken out
    // before the object's fields go.
    fw::Seam<IAccessorRegistry>::Scope installed_{this};
};

// An accessor that stages the selection and records what it is told; commit() applies the
// staged selection to the objects as the transaction layer does.
class TestAccessor : public AccessorServices {
public:
    std::vector<fw::Ref<GraphicsBaseObject>> staged;
    QStringList triggers;
    std::vector<fw::Point> cursorLocations;
    GraphicsBaseObject* representative = nullptr;  // the multi-selection representative
    float zoom = 1;
    bool fullUpdate = false;
    int rebuilds = 0;
    QStringList updateLabels;

    std::vector<fw::Ref<GraphicsBaseObject>> newSelection() const override { return staged; }
    bool isStaged(GraphicsBaseObject* item) const
    {
        return std::any_of(staged.begin(), staged.end(), [item](const auto& s) { return s.get() == item; });
    }
    void SetSelection(GraphicsBaseObject* item) override
    {
        staged.clear();
        staged.emplace_back(item);
    }
    void AddToSelection(GraphicsBaseObject* item) override
    {
        // A second add of the same object is dropped, which keeps size() at 1 for
        // GetSelectionRepresentative when one object is added twice.
        if (!isStaged(item))
            staged.emplace_back(item);
    }
    void RemoveFromSelection(GraphicsBaseObject* item) override
    {
        staged.erase(std::remove_if(staged.begin(), staged.end(), [item](const auto& s) { return s.get() == item; }),
                     staged.end());
    }
    void ClearSelection() override { staged.clear(); }
    GraphicsBaseObject* GetSelectionRepresentative() override
    {
        // One staged object represents itself; with two or more the answer is the preset
        // representative, which is null until a test sets it.
        if (staged.size() == 1)
            return staged.front().get();
        return staged.empty() ? nullptr : representative;
    }
    DocumentHandle* document() const override { return nullptr; }
    Building* building() const override { return nullptr; }
    float zoomFactor() const override { return zoom; }
    bool hasUpdateMap() const override { return true; }
    void invalidateTrigger(const QString& t) override { triggers << t; }
    void setCursorLocation(fw::Point p) override { cursorLocations.push_back(p); }
    void setFullUpdateRequested() override { fullUpdate = true; }
    void RebuildFieldEditors() override { ++rebuilds; }
    void BeginUpdateItems(const std::vector<fw::Ref<GraphicsBaseObject>>&, const QString& label) override
    {
        // Begin and end labels go into one list, so a test can check both their pairing and their
        // order.
        updateLabels << "begin " + label;
    }
    void EndUpdateItems(const std::vector<fw::Ref<GraphicsBaseObject>>&, const QString& label) override
    {
        updateLabels << "end " + label;
    }

    // Marks both ways: with only a staged out of a and b, a is selected and b deselected. Objects
    // staged but absent from the given list are left alone.
    void commit(const std::vector<fw::Ref<GraphicsBaseObject>>& all)
    {
        for (const auto& o : all)
            if (isStaged(o.get()))
                o->markAsSelected();
            else
                o->markAsDeselected();
    }
};

// A box kind with fixed limits, corner positions and an optional proportional mode.
class TestBox : public SelectableBox {
    FW_OBJECT(TestBox, SelectableBox)
public:
    int proportionalAxes = 0;  // axes kept in ratio
    SBDimension ratio{100, 50, 30};
    bool background = false;

    static fw::Ref<TestBox> boxIn(GraphicsLayer* layer, fw::Point origin, fw::Size size);

    QString unique() override { return "box"; }
    bool isWNCSelectable() override { return false; }
    bool isBackgroundObject() const override { return background; }
    fw::Rect closeBounds() override { return bounds(1); }
    QStringList uiPropertiesSortOrder() override { return {"rotation", "geometryTopic"}; }
    fw::Size minimumFrameSize() override { return fw::Size(10, 10); }
    fw::Size maximumFrameSize() override { return fw::Size(500, 400); }
    SBDimension minimumBoxSize() override { return SBDimension{10, 10, 10}; }
    // The order is width, height, depth: the frame maximum of 400 matches depth, and 300 limits
    // the height that a plan does not show.
    SBDimension maximumBoxSize() override { return SBDimension{500, 300, 400}; }
    fw::Rect doGetMoveHandleInvalRect(float zoom) override { return bounds(zoom); }
    // Overlap is not enough: the whole bounds at zoom 1 must lie in the rectangle.
    bool checkObjectInRect(fw::Rect r) override { return fw::containsRect(r, bounds(1)); }
    // One shared axis is enough. With proportionalAxes at 3, mask 1 gives true and mask 4 gives
    // false; at 0 the result is false for every mask.
    bool doGetWantsToBeProportional(int mask) override { return proportionalAxes && (mask & proportionalAxes) != 0; }
    SBRatio doGetDesiredRatio(int baseAxis) override;
    // fx and fy are fractions of the size, 0 for the near edge and 1 for the far one. The point is
    // found unrotated and then turned about the box centre: origin (100, 100), size 100 by 50 and
    // fractions 1, 0 give (200, 100) at rotation 0.
    fw::Point corner(fw::Point origin, fw::Size size, double fx, double fy)
    {
        const fw::Point c(origin.x + size.width / 2, origin.y + size.height / 2);
        return GraphicsUtilities::rotatePoint(fw::Point(origin.x + fx * size.width, origin.y + fy * size.height), c,
                                              rotation());
    }
    fw::Point northwestForOrigin(fw::Point o, fw::Size s) override { return corner(o, s, 0, 0); }
    fw::Point northeastForOrigin(fw::Point o, fw::Size s) override { return corner(o, s, 1, 0); }
    fw::Point southwestForOrigin(fw::Point o, fw::Size s) override { return corner(o, s, 0, 1); }
    fw::Point southeastForOrigin(fw::Point o, fw::Size s) override { return corner(o, s, 1, 1); }
    bool initWithCoder(fw::KeyedUnarchiver& coder) override;
};

class TestLayer : public GraphicsLayer {
    FW_OBJECT(TestLayer, GraphicsLayer)
public:
    // Boxes in the order they were made; Plan::up also walks this list to commit the selection.
    std::vector<fw::Ref<GraphicsBaseObject>> items;
    int begins = 0;
    int ends = 0;
    void beginMoveObjects(const std::vector<fw::Ref<GraphicsBaseObject>>& objects, fw::Point, fw::Point,
                          AccessorServices* a) override
    {
        ++begins;
        for (const auto& o : objects)
            o->performBeginMoveObject(a->wrapped());
    }
    void endMoveObjects(const std::vector<fw::Ref<GraphicsBaseObject>>& objects, fw::Point, AccessorServices* a) override
    {
        ++ends;
        for (const auto& o : objects)
            o->performEndMoveObject(a->wrapped());
    }
};

class TestView : public GraphicsView {
    FW_OBJECT(TestView, GraphicsView)
public:
    // The cast is unchecked, so the view must have been set up with a TestLayer, as Plan does.
    TestLayer* layer() const { return static_cast<TestLayer*>(graphicsLayer()); }
    std::vector<fw::Ref<GraphicsBaseObject>> doGetItemsInCurrentLayer_Drag(AccessorServices*) override
    {
        return layer()->items;
    }
    std::vector<fw::Ref<GraphicsBaseObject>> doGetItemsInCurrentLayer_OptRect(AccessorServices*) override
    {
        return layer()->items;
    }
    int zoomIns = 0, zoomOuts = 0;
    void zoomIn() override { ++zoomIns; }
    void zoomOut() override { ++zoomOuts; }
};

// A view over a layer with two boxes, and the event helpers that drive it.
struct Plan {
    fw::Ref<TestLayer> layer = fw::make<TestLayer>();
    fw::Ref<TestView> view = fw::make<TestView>();
    fw::Ref<fw::ScrollView> scrollView = fw::View::create<fw::ScrollView>(fw::Rect(0, 0, 1000, 1000));
    TestAccessor accessor;
    fw::Ref<TestBox> a, b;

    // Layer and view are linked to each other before the boxes are made. Box a covers x 100 to 200
    // and y 100 to 150, b covers x 400 to 460 and y 100 to 160, so (300, 125) lies in neither.
    Plan()
    {
        view->initWithGraphicsLayer(layer.get());
        layer->setGraphicsView(view.get());
        scrollView->setBorderType(fw::BorderType::None);
        scrollView->setHasVerticalScroller(false);
        scrollView->setHasHorizontalScroller(false);
        scrollView->setDocumentView(view);
        a = TestBox::boxIn(layer.get(), fw::Point(100, 100), fw::Size(100, 50));
        b = TestBox::boxIn(layer.get(), fw::Point(400, 100), fw::Size(60, 60));
    }
    GVEvent event(fw::Point model, quint64 flags = 0, qint64 clicks = 1) const
    {
        GVEvent e;
        // The window position goes through the view's current mapping, so an event has to be built
        // after the viewport is changed, not before.
        e.locationInWindow = view->convertPointToView(view->modelPointToViewPoint(model), nullptr);
        e.localCor = model;
        e.modifierFlags = flags;
        e.clickCount = clicks;
        return e;
    }
    void down(fw::Point p, quint64 flags = 0) { view->doMouseDown(event(p, flags), accessor); }
    void drag(fw::Point p, quint64 flags = 0) { view->doMouseDragged(event(p, flags), accessor); }
    void up(fw::Point p, quint64 flags = 0)
    {
        view->doMouseUp(event(p, flags), accessor);
        // Runs last because doMouseUp can still change the staged list.
        accessor.commit(layer->items);
    }
    void click(fw::Point p, quint64 flags = 0)
    {
        down(p, flags);
        up(p, flags);
    }
    // Reads the staged list, not the box's own mark, so it can be true between down and up.
    bool selected(const fw::Ref<TestBox>& box) const { return accessor.isStaged(box.get()); }
    // The visible part: the scroll view's size and the clip view's scroll position.
    void setViewport(fw::Rect r)
    {
        scrollView->setFrameSize(r.size);
        scrollView->contentView()->scrollToPoint(r.origin);
    }
};

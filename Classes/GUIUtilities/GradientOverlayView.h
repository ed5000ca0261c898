#pragma once
// A shading laid over the upper or lower edge of a scroll view so that the scrolled content fades out
// there. It never takes clicks: the scroll view below gets them.

#include "Platform/UI/ScrollView.h"
#include "Platform/UI/View.h"

class GradientOverlayView : public fw::View {
    FW_OBJECT(GradientOverlayView, fw::View)
public:
    static const QString ImageName;  // "LibBorder"

    // Positions 0 to 4: where the overlay goes and how it is drawn (see the table in the source).
    static fw::Ref<GradientOverlayView> insertGradientOverlayViewAboveView(fw::ScrollView* scrollView, int ovPosition);
    static bool positionIsAtLowerEdge(int ovPosition);
    static bool positionIsDarkened(int ovPosition);
    static bool positionIsTop(int ovPosition);

    fw::ScrollView* scrollView() const { return _scrollView; }
    bool isTop() const { return _isTop; }
    bool isDarkened() const { return _isDarkened; }
    float opacity() const { return _isDarkened ? 0.65f : 0.43329f; }
    fw::View* hitTest(const fw::Point&) override { return nullptr; }
    void drawRect(const fw::Rect& dirtyRect) override;

protected:
    virtual bool _shouldDraw() const { return true; }
    void _insert(fw::ScrollView* scrollView, int ovPosition);
    fw::ScrollView* _scrollView = nullptr;  // not retained
    bool _isTop = false;
    bool _isDarkened = false;
};

// What the inspector's overlay asks of its controller.
class IInspectorVisibility {
public:
    virtual ~IInspectorVisibility() = default;
    virtual bool inspectorIsVisible() = 0;
};

// The inspector's overlay: follows its scroll view's frame to the upper edge and draws only while the
// inspector is visible.
class InspectorGradientOverlayView : public GradientOverlayView {
    FW_OBJECT(InspectorGradientOverlayView, GradientOverlayView)
public:
    ~InspectorGradientOverlayView() override;
    static fw::Ref<InspectorGradientOverlayView> insertGradientOverlayViewAboveView(
        fw::ScrollView* scrollView, int ovPosition, IInspectorVisibility* inspectorController);
    void sizeDidChange();

protected:
    bool _shouldDraw() const override { return _inspectorController && _inspectorController->inspectorIsVisible(); }

private:
    IInspectorVisibility* _inspectorController = nullptr;  // not retained
    bool _observing = false;
};

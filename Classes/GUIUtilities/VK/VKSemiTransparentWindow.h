#pragma once
// A borderless floating window on a clear background whose content is a panel with rounded corners and a
// pointer triangle on one edge, pointing at a spot on screen (typically a view's edge).
// Pointer directions: 1 top edge, 2 bottom edge, 3 right edge, 4 left edge (also for 0), 5 none.

#include "Platform/Graphics/BezierPath.h"
#include "Platform/UI/View.h"
#include "Platform/UI/Window.h"

class VKSemiTransparentWindowContentView : public fw::View {
    FW_OBJECT(VKSemiTransparentWindowContentView, fw::View)
public:
    static constexpr float PointerSize = 16;

    void initWithFrame(const fw::Rect& frame, int fromDirection);
    int openTriangleDirection() const { return _openTriangleDirection; }
    void setOpenTriangleDirection(int d)
    {
        _openTriangleDirection = d;
        _shapeChanged();
    }
    void setFrame(const fw::Rect& frame) override;
    float triangleSize() const { return _openTriangleDirection == 0 ? 0 : PointerSize; }
    bool drawsCloseWidget() const { return _drawsCloseWidget; }
    void setDrawsCloseWidget(bool on);
    // The area for the content: the bounds inset by 6, less 16 on the pointer's side (the right without one).
    fw::Rect contentFrame() const;
    // The panel's outline with its pointer.
    fw::Ref<fw::BezierPath> path() const;
    // What of the window shows (the rest is cut away).
    virtual fw::Ref<fw::BezierPath> shapePath() const { return path(); }
    void fixTriangle();
    void moveTriangleYBy(float dy)
    {
        _fixedTriangleY += dy;
        _shapeChanged();
    }
    void moveTriangleXBy(float dx);
    bool hasFixedTrianglePoint() const { return _hasFixedTrianglePoint; }
    float fixedTriangleY() const { return _fixedTriangleY; }

protected:
    // Whether a left or right pointer's box lies on the window's screen (it is drawn only then).
    virtual bool _sidePointerIsOnScreen(const fw::Rect& boxInView) const;

    // The window shows the panel's outline only: its clear margin is cut away.
    void _shapeChanged();

private:
    int _openTriangleDirection = 4;
    float _fixedTriangleY = 0;
    float _xTriangleDelta = 0;
    bool _hasFixedTrianglePoint = false;
    bool _drawsCloseWidget = true;
};

// The inspector's panel: a vertical gradient, a dark outline, a gloss over the top and a round close widget.
class VKInspectorWindowContentView : public VKSemiTransparentWindowContentView {
    FW_OBJECT(VKInspectorWindowContentView, VKSemiTransparentWindowContentView)
public:
    fw::Color gradientStartColor() const { return _gradientStartColor; }
    fw::Color gradientEndColor() const { return _gradientEndColor; }
    void setGradientStartColor(const fw::Color& c);
    void setGradientEndColor(const fw::Color& c);
    fw::Rect disclosureWidgetRect() const;
    // The outline and the close widget, which stands out over its corner.
    fw::Ref<fw::BezierPath> shapePath() const override;
    void drawRect(const fw::Rect& dirtyRect) override;
    // A press on the panel outside the close widget moves the window while the mouse is dragged.
    void mouseDown(fw::Event* e) override;
    void mouseDragged(fw::Event* e) override;
    void mouseUp(fw::Event* e) override;
    // What a click in the close widget does (the inspector window closes itself).
    std::function<void()> onClose;

private:
    bool _movingWindow = false;
    fw::Point _moveStartMouse, _moveStartOrigin;
    fw::Color _gradientStartColor = fw::Color::deviceRGB(213 / 255.0, 219 / 255.0, 226 / 255.0, 1);
    fw::Color _gradientEndColor = fw::Color::deviceRGB(233 / 255.0, 236 / 255.0, 241 / 255.0, 1);
};

class VKSemiTransparentWindow : public fw::Window {
    FW_OBJECT(VKSemiTransparentWindow, fw::Window)
public:
    // The frame for a content of that size pointing at the point from the direction (0 counts as 4).
    static fw::Rect frameForContentSize(const fw::Size& size, const fw::Point& originPoint, int direction);
    template <class W = VKSemiTransparentWindow, class ContentView = VKSemiTransparentWindowContentView>
    static fw::Ref<W> windowWithContentView(const fw::Ref<fw::View>& view, const fw::Size& size,
                                            const fw::Point& originPoint, int fromDirection)
    {
        const int d = fromDirection == 0 ? 4 : fromDirection;
        const fw::Rect frame = frameForContentSize(size, originPoint, d);
        auto w = fw::Window::create<W>(frame, fw::WindowStyleBorderless);
        auto content = fw::make<ContentView>();
        w->_setUp(frame, originPoint, content, d, view);
        return w;
    }

    VKSemiTransparentWindowContentView* myContentView() const { return _myContentView.get(); }
    fw::Point currentOriginPoint() const { return _initialOriginPoint; }
    fw::Size mySize() const { return _mySize; }
    void addAsChildToWindow(fw::Window* parent);
    bool canBecomeKeyWindow() const override { return true; }
    void fixTriangle() { _myContentView->fixTriangle(); }
    void moveTriangleYBy(float dy) { _myContentView->moveTriangleYBy(dy); }
    void moveOriginPointTo(const fw::Point& p, bool animated = true);
    void setTransparentContentView(const fw::Ref<fw::View>& view);

private:
    void _setUp(const fw::Rect& frame, const fw::Point& originPoint, const fw::Ref<VKSemiTransparentWindowContentView>& content,
                int direction, const fw::Ref<fw::View>& view);
    fw::Ref<VKSemiTransparentWindowContentView> _myContentView;
    fw::Point _initialOriginPoint;
    fw::Size _mySize;
};

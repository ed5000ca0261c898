#pragma once
// A control drawn with GL over a 3D view: a light object in a tree of controls that one
// overlay-hosting view (GCGLView, the host) prepares, draws after the scene, hit-tests, and
// routes mouse and key events to. The base draws nothing: it holds the tree, the host, the
// active flag, the fraction (how visible it is) and the highlight, animates them through the
// host's animator, and offers the do-hooks that the controls override.

#include "Classes/3D/View/GCAnimator.h"
#include "Platform/Core/Object.h"
#include "Platform/Graphics/Geometry.h"

#include <vector>

class AccessorDoc;
class GCGLView;
class RenderContext;

class GCControl : public fw::Object {
    FW_OBJECT(GCControl, fw::Object)
public:
    GCControl();
    ~GCControl() override;
    GCControl* init() { return this; }

    // Lifecycle: the host prepares a control when it (or its parent) is added and unprepares it
    // when it is removed.
    virtual void prepareWithGLView(GCGLView* view, AccessorDoc* accessor);
    virtual void unprepare();
    GCGLView* host() const { return _glView; }
    bool didUnprepare() const { return _didUnprepare; }

    // Tree.
    GCControl* parent() const { return _parent; }
    void setParent(GCControl* parent) { _parent = parent; }
    const std::vector<fw::Ref<GCControl>>& subcontrols() const { return _subcontrols; }
    std::vector<GCControl*> parentsIncludingSelf();
    void addSubcontrol(GCControl* control, AccessorDoc* accessor);
    void removeSubcontrol(GCControl* control);
    void flushSubcontrols();
    void recursiveCallViewSizeDidChange(fw::Size size);

    // State.
    float fraction() const { return _fraction; }
    float highlight() const { return _highlight; }
    bool active() const { return _active; }
    double backingScaleFactor() const { return _backingScaleFactor; }
    bool hasFocus() const;
    virtual void setActive(bool active);
    void setActiveRecursively(bool active);
    void setFractionRecursively(float fraction);
    void _setHighlight(float highlight);
    // Fades out to 0 or in to 1: a hidden control is one whose fraction is 0.
    void setHidden(bool hidden);
    void backingScaleFactorDidChange(double scale);

    // Animation through the host's animator: |target - initial| x speed factor seconds.
    void animateFractionTo(float target, float speedFactor = 1.0f);
    void customAnimateTo(float target, GCAnimationAction action, float initialValue, float speedFactor = 1.0f);
    void animateHighlight();
    static const GCAnimationAction kSetFractionRecursively;
    static const GCAnimationAction kSetHighlight;

    // Draw order: ascending sort offset, then the larger z offset first. -1, 0 or 1.
    int compareToGCControl(GCControl* other);
    static bool drawsBefore(GCControl* a, GCControl* b) { return a->compareToGCControl(b) < 0; }

    // Keys, called by the host on every top-level control: the subcontrols first, then the
    // receiver; every control sees the key.
    bool outerKeyDown(unsigned short keyCode, AccessorDoc& accessor);
    void outerKeyUp(unsigned short keyCode, AccessorDoc& accessor);
    void outerFlagsChanged(unsigned flags, AccessorDoc& accessor);

    // Hooks.
    virtual void doBecomeFocusedGCControl(AccessorDoc&) {}
    virtual void doResignFocusedGCControl() {}
    virtual void doViewSizeDidChange(fw::Size) {}
    virtual bool doGetHitByCursor(fw::Point p);
    virtual int doGetSortOffset();
    virtual float doGetZOffset() { return 0; }
    virtual bool doGetWantsMouseMovedEvents() { return false; }
    virtual void doPrepareForDrawing(RenderContext& context);
    virtual void doDraw(RenderContext& context);
    virtual void mouseDown(fw::Point, AccessorDoc&) {}
    virtual void mouseDragged(fw::Point, AccessorDoc&) {}
    virtual void mouseUp(fw::Point, AccessorDoc&) {}
    virtual void forwardMouseMoved(fw::Point p, AccessorDoc& accessor);
    virtual bool keyDown(unsigned short, AccessorDoc&) { return false; }
    virtual void keyUp(unsigned short, AccessorDoc&) {}
    virtual void flagsChanged(unsigned, AccessorDoc&) {}

protected:
    void logMustOverride(const char* operation) const;
    void setNeedsDisplay();

    GCGLView* _glView = nullptr;  // the host, not retained
    double _backingScaleFactor = 1.0;
    bool _active = true;
    float _fraction = 1.0f;
    float _highlight = 0;

private:
    GCControl* _parent = nullptr;  // not retained
    std::vector<fw::Ref<GCControl>> _subcontrols;
    bool _didUnprepare = false;
};

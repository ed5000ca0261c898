/*
 * Replaces a view's tracking rectangle whenever the frame notification arrives. The tag doubles as
 * state: -1 means nothing is registered, which lets viewDidMoveToWindow set up only once and
 * clearCursorRects run twice without harm.
 */
#include "Classes/Base/CursorRectUtils.h"

#include "Platform/Core/Log.h"
#include "Platform/Core/NotificationCenter.h"
#include "Platform/UI/View.h"
#include "Platform/UI/Window.h"

FW_DEFINE_CLASS(CursorRectUtils, fw::Object, fw::NotArchivable)

CursorRectUtils::~CursorRectUtils() { clearCursorRects(); }

void CursorRectUtils::initWithView(fw::View* view)
{
    _view = view;
    _trackTag = -1;
}

void CursorRectUtils::init() { fw::logf("%s - invalid initializer! ('%@')", "-[CursorRectUtils init]", className()); }

void CursorRectUtils::viewDidMoveToWindow()
{
    if (_trackTag != -1 || !_view)
        return;
    if (fw::Window* w = _view->window())
        w->setAcceptsMouseMovedEvents(true);
    fw::NotificationCenter::defaultCenter().addObserver(this, fw::ViewFrameDidChangeNotification, _view,
                                                        [this](const fw::Notification& n) { resetCursorRects(&n); });
    resetCursorRects();
}

void CursorRectUtils::resetCursorRects(const fw::Notification*)
{
    if (!_view)
        return;
    // The old rectangle goes first, since overwriting the tag would lose the handle needed to
    // remove it.
    if (_trackTag != -1)
        _view->removeTrackingRect(_trackTag);
    _trackTag = _view->addTrackingRect(_view->bounds(), _view, fw::Value(), false);
}

void CursorRectUtils::clearCursorRects()
{
    if (_trackTag == -1)
        return;
    if (_view)
        _view->removeTrackingRect(_trackTag);
    _trackTag = -1;
    // After clearing, initWithView must run again before tracking can restart.
    _view = nullptr;
    // The observer's lambda captures this, so it must be gone before the object is; the destructor
    // gets here through clearCursorRects.
    fw::NotificationCenter::defaultCenter().removeObserver(this);
}

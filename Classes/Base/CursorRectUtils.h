#pragma once
// Keeps one mouse tracking rectangle over a view's bounds, re-made when the view's frame changes.
// The view owns this object and forwards its move-to-window notice here.

#include "Platform/Core/Object.h"

namespace fw {
struct Notification;
class View;
}

class CursorRectUtils : public fw::Object {
    FW_OBJECT(CursorRectUtils, fw::Object)
public:
    ~CursorRectUtils() override;
    void initWithView(fw::View* view);
    void init();  // not for use: logs

    void viewDidMoveToWindow();
    void resetCursorRects(const fw::Notification* notification = nullptr);
    void clearCursorRects();

    fw::View* view() const { return _view; }
    qint64 trackTag() const { return _trackTag; }

private:
    fw::View* _view = nullptr;  // not retained: the view owns this object
    qint64 _trackTag = -1;
};

#pragma once
// A window manager's frames for tests on a bare X server: the root window announces frame extents
// and a window given a frame reports it, as a window manager that draws a title bar would. Qt then
// tells the frame as it would under one. Under a real window manager (or with no X server) it
// changes nothing and the frames are the real ones.
#include <QtCore/QMargins>

class QWidget;

class WindowFrames {
public:
    WindowFrames();
    ~WindowFrames();
    WindowFrames(const WindowFrames&) = delete;
    WindowFrames& operator=(const WindowFrames&) = delete;

    // Whether frames are given here (a bare X server).
    bool active() const { return active_; }
    // The window's frame from now on (its X window is made when it has none); waits until Qt has it.
    void frame(QWidget* window, const QMargins& margins);

private:
    bool active_ = false;
};

#pragma once
// The Qt widgets behind views and windows (internal to the UI layer).

#include <QtWidgets/QWidget>

class QVBoxLayout;

namespace fw {

class View;
class Window;

// Hosts one view: paints it and turns Qt's input into events for its window.
class ViewHost : public QWidget {
public:
    explicit ViewHost(View* view);
    View* view() const { return view_; }
    void detach() { view_ = nullptr; }

    // Shared by the hosts of views and of controls: Qt input into events.
    static bool forwardMouse(View* view, QWidget* from, QMouseEvent* e);
    static bool forwardKey(View* view, QKeyEvent* e);

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dragLeaveEvent(QDragLeaveEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    View* view_;
};

// The top-level widget of a window: menu bar, toolbar and the content area.
class WindowHost : public QWidget {
public:
    WindowHost(Window* window, Qt::WindowFlags flags);
    Window* fwWindow() const { return window_; }
    void detach() { window_ = nullptr; }
    QWidget* contentArea() const { return content_; }
    QVBoxLayout* layoutBox() const { return layout_; }

protected:
    bool event(QEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void leaveEvent(QEvent* e) override;

private:
    Window* window_;
    QWidget* content_;
    QVBoxLayout* layout_;
};

}  // namespace fw

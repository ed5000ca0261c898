#pragma once
// A window's toolbar: items with a label, image, action and target or a view, validated like
// menu items.

#include "Platform/UI/Responder.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>
#include <QtGui/QImage>
#include <vector>

class QToolBar;
class QAction;

namespace fw {

// The identifier of the item that takes the free width between its neighbours.
extern const QString ToolbarFlexibleSpaceItemIdentifier;

class Toolbar;
class View;

class ToolbarItem : public Object, public UserInterfaceItem {
    FW_OBJECT(ToolbarItem, Object)
public:
    ToolbarItem() = default;
    ~ToolbarItem() override;
    static Ref<ToolbarItem> itemWithItemIdentifier(const QString& identifier);

    QString itemIdentifier() const { return identifier_; }
    QString label() const { return label_; }
    void setLabel(const QString& s);
    QString paletteLabel() const { return paletteLabel_; }
    void setPaletteLabel(const QString& s) { paletteLabel_ = s; }
    QString toolTip() const { return toolTip_; }
    void setToolTip(const QString& s);
    QImage image() const { return image_; }
    void setImage(const QImage& img);
    Selector action() const override { return action_; }
    void setAction(Selector a) { action_ = a; }
    Object* target() const { return target_.lock().get(); }
    void setTarget(Object* t) { target_ = WeakRef<Object>(t); }
    qint64 tag() const override { return tag_; }
    void setTag(qint64 t) { tag_ = t; }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool on);
    bool autovalidates() const { return autovalidates_; }
    void setAutovalidates(bool on) { autovalidates_ = on; }
    View* view() const { return view_.get(); }
    void setView(const Ref<View>& v) { view_ = v; }
    Toolbar* toolbar() const { return toolbar_; }

    // Validation as for menu items; items with a view are left alone.
    virtual void validate();
    bool performAction();

    QAction* _action();
    void _setToolbar(Toolbar* t) { toolbar_ = t; }
    void _sync();

private:
    QString identifier_, label_, paletteLabel_, toolTip_;
    QImage image_;
    Selector action_;
    WeakRef<Object> target_;
    qint64 tag_ = 0;
    bool enabled_ = true;
    bool autovalidates_ = true;
    Ref<View> view_;
    Toolbar* toolbar_ = nullptr;
    QAction* qaction_ = nullptr;
};

class Window;

class Toolbar : public Object {
    FW_OBJECT(Toolbar, Object)
public:
    Toolbar() = default;
    ~Toolbar() override;
    static Ref<Toolbar> toolbarWithIdentifier(const QString& identifier);

    QString identifier() const { return identifier_; }
    const std::vector<Ref<ToolbarItem>>& items() const { return items_; }
    void insertItem(const Ref<ToolbarItem>& item, qint64 atIndex);
    void removeItemAtIndex(qint64 index);
    bool isVisible() const { return visible_; }
    void setVisible(bool on);
    void validateVisibleItems();
    // The item shown as selected (panes of a preferences window); empty for none.
    QString selectedItemIdentifier() const { return selected_; }
    void setSelectedItemIdentifier(const QString& identifier);
    Window* window() const { return window_; }

    QWidget* _widget();
    void _attach(Window* w) { window_ = w; }

private:
    void _rebuild();
    QString identifier_;
    std::vector<Ref<ToolbarItem>> items_;
    bool visible_ = true;
    QString selected_;
    Window* window_ = nullptr;
    QPointer<QToolBar> bar_;
};

}  // namespace fw

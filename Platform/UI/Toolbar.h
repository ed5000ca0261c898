#pragma once
// A window's toolbar: items with a label, image, action and target or a view, validated like
// menu items.

#include "Platform/Graphics/Geometry.h"
#include "Platform/UI/Responder.h"

#include <QtCore/QPointer>
#include <QtCore/QStringList>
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
class Button;
class Menu;
class MenuItem;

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
    // What the overflow menu shows for this item (none: an entry with its label and action).
    MenuItem* menuFormRepresentation() const { return menuForm_.get(); }
    void setMenuFormRepresentation(const Ref<MenuItem>& item);
    Size minSize() const { return minSize_; }
    void setMinSize(const Size& s) { minSize_ = s; }
    Size maxSize() const { return maxSize_; }
    void setMaxSize(const Size& s) { maxSize_ = s; }
    // The width the item takes in the bar (flexible spaces: none).
    double widthInToolbar() const;

    // Validation as for menu items; items with a view are left alone.
    virtual void validate();
    bool performAction();

    QAction* _action();
    void _setToolbar(Toolbar* t) { toolbar_ = t; }
    void _sync();

protected:
    void _setIdentifier(const QString& identifier) { identifier_ = identifier; }

private:
    QString identifier_, label_, paletteLabel_, toolTip_;
    QImage image_;
    Selector action_;
    WeakRef<Object> target_;
    qint64 tag_ = 0;
    bool enabled_ = true;
    bool autovalidates_ = true;
    Ref<View> view_;
    Ref<MenuItem> menuForm_;
    Size minSize_, maxSize_;
    // The width the label was last measured to need, and for which label (with or without image).
    mutable QString measuredLabel_;
    mutable bool measuredWithImage_ = false;
    mutable double measuredWidth_ = -1;
    Toolbar* toolbar_ = nullptr;
    QAction* qaction_ = nullptr;
};

// An item made of sub-items (the choices of a segmented control): the bar shows the group's view, the
// overflow menu lists the sub-items under the group's label.
class ToolbarItemGroup : public ToolbarItem {
    FW_OBJECT(ToolbarItemGroup, ToolbarItem)
public:
    static Ref<ToolbarItemGroup> groupWithItemIdentifier(const QString& identifier);
    const std::vector<Ref<ToolbarItem>>& subitems() const { return subitems_; }
    void setSubitems(const std::vector<Ref<ToolbarItem>>& items) { subitems_ = items; }
    // Chooses a sub-item: its own action if it has one, else a click on the view's segment of its index.
    bool performSubitem(qint64 index);

private:
    std::vector<Ref<ToolbarItem>> subitems_;
};

class Window;

// Who makes the toolbar's items: the identifiers it allows and starts with, and a fresh item for one.
class ToolbarDelegate {
public:
    virtual ~ToolbarDelegate() = default;
    virtual QStringList toolbarAllowedItemIdentifiers(Toolbar* toolbar) = 0;
    virtual QStringList toolbarDefaultItemIdentifiers(Toolbar* toolbar) = 0;
    virtual Ref<ToolbarItem> toolbarItemForItemIdentifier(Toolbar* toolbar, const QString& identifier) = 0;
};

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

    // The items that do not fit into a bar of that width: items stay from the first while they fit
    // (with room for the overflow button once one does not), the rest go to the overflow menu.
    static constexpr double ItemSpacing = 8, OverflowButtonWidth = 28;
    std::vector<ToolbarItem*> overflowItems(double width) const;
    // As shown now, in the bar's own width.
    std::vector<ToolbarItem*> overflowItems() const;
    // One entry per item that does not fit: its menu form, or its label with its action (a group: its
    // label over a submenu of its sub-items).
    Ref<Menu> overflowMenu(double width) const;
    Ref<Menu> overflowMenu() const;

    void setDelegate(ToolbarDelegate* d) { delegate_ = d; }  // not owned
    ToolbarDelegate* delegate() const { return delegate_; }
    // The customization palette, as a sheet on the window: one check box per allowed item (by its
    // palette label), on while the item is in the bar; turning one on puts a fresh item from the
    // delegate where the allowed order places it. "Use Default Set" and "Done" under them.
    void runCustomizationPalette(Window* window);
    Window* customizationPalette() const { return palette_.get(); }
    void setItemShown(const QString& identifier, bool shown);
    void useDefaultItems();
    bool isItemShown(const QString& identifier) const;

    QWidget* _widget();
    void _layoutOverflow();
    void _attach(Window* w) { window_ = w; }

private:
    void _rebuild();
    QString identifier_;
    std::vector<Ref<ToolbarItem>> items_;
    bool visible_ = true;
    QString selected_;
    Window* window_ = nullptr;
    QPointer<QToolBar> bar_;
    void _syncPalette();
    ToolbarDelegate* delegate_ = nullptr;
    Ref<Window> palette_;
    std::vector<std::pair<QString, Ref<Button>>> paletteBoxes_;
    std::vector<Ref<Object>> paletteTargets_;
    std::vector<QAction*> barActions_;  // one per item, in item order
    QAction* overflowAction_ = nullptr;
};

}  // namespace fw

#pragma once
// One item of a menu: title, action and target, key equivalent, tag, represented object,
// state, submenu.

#include "Platform/Core/Object.h"
#include "Platform/Core/Value.h"
#include "Platform/Graphics/Image.h"
#include "Platform/UI/Responder.h"

class QAction;

namespace fw {

class Image;
class Menu;

enum : int { MixedState = -1, OffState = 0, OnState = 1 };

class MenuItem : public Object, public UserInterfaceItem {
    FW_OBJECT(MenuItem, Object)
public:
    MenuItem() = default;
    ~MenuItem() override;
    static Ref<MenuItem> itemWithTitle(const QString& title, Selector action = {}, const QString& keyEquivalent = {});
    static Ref<MenuItem> separatorItem();

    QString title() const { return title_; }
    void setTitle(const QString& t);
    Selector action() const override { return action_; }
    void setAction(Selector a) { action_ = a; }
    // Not retained; a null target sends the action along the responder chain.
    Object* target() const { return target_.lock().get(); }
    void setTarget(Object* t) { target_ = WeakRef<Object>(t); }
    QString keyEquivalent() const { return keyEquivalent_; }
    void setKeyEquivalent(const QString& k);
    unsigned keyEquivalentModifierMask() const { return keyMask_; }
    void setKeyEquivalentModifierMask(unsigned mask);
    qint64 tag() const override { return tag_; }
    void setTag(qint64 t) { tag_ = t; }
    Value representedObject() const { return represented_; }
    void setRepresentedObject(const Value& v) { represented_ = v; }
    int state() const { return state_; }
    void setState(int s);
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool on);
    bool isHidden() const { return hidden_; }
    void setHidden(bool on);
    bool isSeparatorItem() const { return separator_; }
    QString toolTip() const { return toolTip_; }
    void setToolTip(const QString& t);
    // Shown before the title (in menus and in a pop-up button's list).
    Image* image() const { return image_.get(); }
    void setImage(const Ref<Image>& image);
    Menu* submenu() const { return submenu_.get(); }
    void setSubmenu(const Ref<Menu>& m);
    bool hasSubmenu() const { return bool(submenu_); }
    Menu* menu() const { return menu_; }

    // Sends the action as a click on the item would.
    bool performAction();
    // Whether a key event matches the key equivalent.
    bool matchesKeyEquivalent(Event* e) const;

    QAction* _action();
    void _setMenu(Menu* m) { menu_ = m; }
    void _syncAction();

private:
    QString title_;
    Selector action_;
    WeakRef<Object> target_;
    QString keyEquivalent_;
    unsigned keyMask_ = CommandKeyMask;
    qint64 tag_ = 0;
    Value represented_;
    int state_ = OffState;
    bool enabled_ = true;
    bool hidden_ = false;
    bool separator_ = false;
    QString toolTip_;
    Ref<Image> image_;
    Ref<Menu> submenu_;
    Menu* menu_ = nullptr;
    QAction* qaction_ = nullptr;
};

}  // namespace fw

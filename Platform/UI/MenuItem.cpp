/*
 * Holds the state of one menu item and copies it to a QAction that is created on demand. The
 * setters that affect the display store their value and call _syncAction, which does nothing until
 * _action has made the QAction. A click on the QAction and a matching key event found by Menu both
 * end in performAction, which hands the action to the application. The key equivalent is read by
 * keyOf for two uses, matching events and building the Qt shortcut, so that both agree on the
 * implied Shift.
 */
#include "Platform/UI/MenuItem.h"

#include "Platform/UI/Application.h"
#include "Platform/UI/Menu.h"

#include <QtGui/QAction>
#include <QtGui/QIcon>
#include <QtGui/QPixmap>
#include <QtGui/QKeySequence>
#include <QtWidgets/QMenu>

namespace fw {

FW_DEFINE_CLASS(MenuItem, Object, fw::NotArchivable)

MenuItem::~MenuItem()
{
    // The action has no Qt parent, so the item has to delete it; a QAction being destroyed takes
    // itself off the menus that show it.
    delete qaction_;
}

Ref<MenuItem> MenuItem::itemWithTitle(const QString& title, Selector action, const QString& keyEquivalent)
{
    auto item = make<MenuItem>();
    item->title_ = title;
    item->action_ = action;
    item->keyEquivalent_ = keyEquivalent;
    return item;
}

Ref<MenuItem> MenuItem::separatorItem()
{
    auto item = make<MenuItem>();
    item->separator_ = true;
    // Menu::update skips separators, so this stays false and the key search passes over them.
    item->enabled_ = false;
    return item;
}

void MenuItem::setTitle(const QString& t)
{
    title_ = t;
    _syncAction();
}

void MenuItem::setKeyEquivalent(const QString& k)
{
    keyEquivalent_ = k;
    _syncAction();
}

void MenuItem::setKeyEquivalentModifierMask(unsigned mask)
{
    keyMask_ = mask;
    _syncAction();
}

void MenuItem::setState(int s)
{
    state_ = s;
    _syncAction();
}

void MenuItem::setEnabled(bool on)
{
    enabled_ = on;
    _syncAction();
}

void MenuItem::setHidden(bool on)
{
    hidden_ = on;
    _syncAction();
}

void MenuItem::setToolTip(const QString& t)
{
    toolTip_ = t;
    _syncAction();
}

void MenuItem::setImage(const Ref<Image>& image)
{
    image_ = image;
    _syncAction();
}

void MenuItem::setSubmenu(const Ref<Menu>& m)
{
    // The old link is cut before the new one is made. In the other order, setting the same submenu
    // again would leave it without a supermenu. If the item is in no menu yet, menu_ is null and
    // Menu::insertItem sets the link later.
    if (submenu_)
        submenu_->_setSupermenu(nullptr);
    submenu_ = m;
    if (submenu_)
        submenu_->_setSupermenu(menu_);
    _syncAction();
}

bool MenuItem::performAction()
{
    if (!enabled_ || separator_ || action_.isNull())
        return false;
    // The action may remove this item from its menu and drop the last reference while it is still
    // the sender.
    Ref<MenuItem> keep(this);
    return Application::sharedApplication()->sendAction(action_, target(), this);
}

// The key a key equivalent names and the modifiers it needs (an upper-case letter adds Shift).
static void keyOf(const QString& eq, unsigned mask, QString& key, unsigned& need)
{
    key = eq;
    // With the Command mask, "s" gives key "s" and Command, while "S" gives key "s" and Command
    // plus Shift. Strings longer than one character keep their case.
    need = mask & (ShiftKeyMask | ControlKeyMask | OptionKeyMask | CommandKeyMask);
    if (key.size() == 1 && key.at(0).isUpper()) {
        need |= ShiftKeyMask;
        key = key.toLower();
    }
}

bool MenuItem::matchesKeyEquivalent(Event* e) const
{
    if (!e || keyEquivalent_.isEmpty() || e->type() != EventType::KeyDown)
        return false;
    QString key;
    unsigned need;
    keyOf(keyEquivalent_, keyMask_, key, need);
    // Only these four modifiers are compared, so other flags in the event cannot prevent a match.
    unsigned have = e->modifierFlagsOfEvent() & (ShiftKeyMask | ControlKeyMask | OptionKeyMask | CommandKeyMask);
    const bool sameKey = e->charactersIgnoringModifiers().toLower() == key || e->characters() == keyEquivalent_;
    // A character without case that takes Shift to type ("+" on most layouts) matches with or
    // without Shift; Shift is part of a letter's equivalent only.
    const bool caseless = key.size() == 1 && key.at(0).toUpper() == key.at(0).toLower();
    // For "+" with Command, an event with Command and Shift is reduced to Command and matches. For
    // "S" the key is "s", which has case, so Shift stays required. A mask that names Shift itself
    // also keeps it.
    if (sameKey && caseless && !(need & ShiftKeyMask))
        have &= ~unsigned(ShiftKeyMask);
    return have == need && sameKey;
}

// The Qt key of a function-key character other than F1 to F35; 0 for none.
static int namedFunctionKey(ushort c)
{
    switch (c) {
    case FunctionKey::UpArrow: return Qt::Key_Up;
    case FunctionKey::DownArrow: return Qt::Key_Down;
    case FunctionKey::LeftArrow: return Qt::Key_Left;
    case FunctionKey::RightArrow: return Qt::Key_Right;
    case FunctionKey::Delete: return Qt::Key_Delete;
    case FunctionKey::Home: return Qt::Key_Home;
    case FunctionKey::End: return Qt::Key_End;
    case FunctionKey::PageUp: return Qt::Key_PageUp;
    case FunctionKey::PageDown: return Qt::Key_PageDown;
    default: return 0;
    }
}

static QKeySequence sequenceFor(const QString& eq, unsigned mask)
{
    if (eq.isEmpty())
        return QKeySequence();
    QString key;
    unsigned need;
    keyOf(eq, mask, key, need);
    int k;
    // The emptiness test above makes this access valid, and only the first character counts. F1 to
    // F35 are consecutive, so the character F1 + 3 maps to Qt::Key_F1 + 3, which is F4.
    const QChar c = key.at(0);
    if (c == QChar('\r'))
        k = Qt::Key_Return;
    else if (c == QChar(0x1b))
        k = Qt::Key_Escape;
    else if (c == QChar(0x7f) || c == QChar(0x08))
        k = Qt::Key_Backspace;
    else if (c.unicode() >= FunctionKey::F1 && c.unicode() < FunctionKey::F1 + 35)
        k = Qt::Key_F1 + (c.unicode() - FunctionKey::F1);
    else if (const int named = namedFunctionKey(c.unicode()))
        k = named;
    else
        k = QKeySequence(QString(c.toUpper()))[0].key();
    return QKeySequence(QKeyCombination(Qt::KeyboardModifiers(Event::qtModifiersFromFlags(need)), Qt::Key(k)));
}

QAction* MenuItem::_action()
{
    if (!qaction_) {
        qaction_ = new QAction();
        // The lambda's context is the action itself, which this item deletes, so the captured
        // pointer does not outlive the item.
        QObject::connect(qaction_, &QAction::triggered, qaction_, [this](bool) { performAction(); });
        _syncAction();
    }
    return qaction_;
}

void MenuItem::_syncAction()
{
    if (!qaction_)
        return;
    qaction_->setSeparator(separator_);
    qaction_->setText(title_);
    // An item with a submenu stays enabled in Qt so that the submenu can be opened; performAction
    // still goes by enabled_.
    qaction_->setEnabled(enabled_ || bool(submenu_));
    qaction_->setVisible(!hidden_);
    qaction_->setToolTip(toolTip_);
    qaction_->setIcon(image_ ? QIcon(QPixmap::fromImage(image_->qimage())) : QIcon());
    // Checkable is set first because Qt ignores setChecked on an action that is not checkable.
    // MixedState (-1) comes out checkable but unchecked.
    qaction_->setCheckable(state_ != OffState);
    qaction_->setChecked(state_ == OnState);
    // Shown in the menu; the menu's own key handling sends it after validation.
    qaction_->setShortcut(sequenceFor(keyEquivalent_, keyMask_));
    // Qt's default context covers the whole window and could trigger the action without going
    // through Menu::performKeyEquivalent.
    qaction_->setShortcutContext(Qt::WidgetShortcut);
    // Asking for the submenu's QMenu builds it and, through its items, the menus below it.
    if (submenu_)
        qaction_->setMenu(submenu_->_qmenu());
}

}  // namespace fw

#include "Platform/UI/Toolbar.h"

#include "Platform/UI/Application.h"
#include "Platform/UI/View.h"

#include <QtGui/QAction>
#include <QtGui/QPixmap>
#include <QtWidgets/QToolBar>

#include <cmath>

namespace fw {

const QString ToolbarFlexibleSpaceItemIdentifier = QStringLiteral("ToolbarFlexibleSpaceItem");

FW_DEFINE_CLASS(ToolbarItem, Object, fw::NotArchivable)
FW_DEFINE_CLASS(Toolbar, Object, fw::NotArchivable)

ToolbarItem::~ToolbarItem()
{
    delete qaction_;
}

Ref<ToolbarItem> ToolbarItem::itemWithItemIdentifier(const QString& identifier)
{
    auto item = make<ToolbarItem>();
    item->identifier_ = identifier;
    return item;
}

void ToolbarItem::setLabel(const QString& s) { label_ = s; _sync(); }
void ToolbarItem::setToolTip(const QString& s) { toolTip_ = s; _sync(); }
void ToolbarItem::setImage(const QImage& img) { image_ = img; _sync(); }
void ToolbarItem::setEnabled(bool on) { enabled_ = on; _sync(); }

void ToolbarItem::validate()
{
    if (view_ || !autovalidates_ || action_.isNull())
        return;
    Object* t = target();
    if (t && !t->respondsToSelector(action_))
        t = nullptr;
    if (!target())
        t = Application::sharedApplication()->targetForAction(action_);
    setEnabled(t && Responder::validateItemForTarget(t, this));
}

bool ToolbarItem::performAction()
{
    if (!enabled_ || action_.isNull())
        return false;
    Ref<ToolbarItem> keep(this);
    return Application::sharedApplication()->sendAction(action_, target(), this);
}

QAction* ToolbarItem::_action()
{
    if (!qaction_) {
        qaction_ = new QAction();
        QObject::connect(qaction_, &QAction::triggered, qaction_, [this](bool) { performAction(); });
        _sync();
    }
    return qaction_;
}

void ToolbarItem::_sync()
{
    if (!qaction_)
        return;
    qaction_->setText(label_);
    qaction_->setToolTip(toolTip_.isEmpty() ? label_ : toolTip_);
    qaction_->setEnabled(enabled_);
    if (!image_.isNull())
        qaction_->setIcon(QIcon(QPixmap::fromImage(image_)));
    const bool selected = toolbar_ && !identifier_.isEmpty() && toolbar_->selectedItemIdentifier() == identifier_;
    qaction_->setCheckable(selected);
    qaction_->setChecked(selected);
}

Toolbar::~Toolbar()
{
    for (auto& i : items_) {
        i->_setToolbar(nullptr);
        // An item's view may outlive the bar: its widget is not the bar's to delete.
        if (View* v = i->view(); v && v->widget() && bar_ && bar_->isAncestorOf(v->widget()))
            v->widget()->setParent(nullptr);
    }
    delete bar_.data();
}

Ref<Toolbar> Toolbar::toolbarWithIdentifier(const QString& identifier)
{
    auto t = make<Toolbar>();
    t->identifier_ = identifier;
    return t;
}

void Toolbar::insertItem(const Ref<ToolbarItem>& item, qint64 atIndex)
{
    if (!item)
        return;
    atIndex = std::clamp<qint64>(atIndex, 0, qint64(items_.size()));
    items_.insert(items_.begin() + atIndex, item);
    item->_setToolbar(this);
    _rebuild();
}

void Toolbar::removeItemAtIndex(qint64 index)
{
    if (index < 0 || index >= qint64(items_.size()))
        return;
    items_[size_t(index)]->_setToolbar(nullptr);
    items_.erase(items_.begin() + index);
    _rebuild();
}

void Toolbar::setVisible(bool on)
{
    visible_ = on;
    if (bar_)
        bar_->setVisible(on);
}

void Toolbar::setSelectedItemIdentifier(const QString& identifier)
{
    selected_ = identifier;
    for (auto& i : items_)
        i->_sync();
}

void Toolbar::validateVisibleItems()
{
    for (auto& i : items_)
        i->validate();
}

QWidget* Toolbar::_widget()
{
    if (!bar_) {
        bar_ = new QToolBar();
        bar_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        _rebuild();
    }
    return bar_;
}

void Toolbar::_rebuild()
{
    if (!bar_)
        return;
    // Clearing deletes the holders the toolbar owns; the views' own widgets leave them first.
    for (auto& i : items_)
        if (View* v = i->view(); v && v->widget() && v->widget()->parentWidget() &&
                                 v->widget()->parentWidget()->property("fwToolbarHolder").toBool())
            v->widget()->setParent(nullptr);
    bar_->clear();
    for (auto& i : items_) {
        if (i->itemIdentifier() == ToolbarFlexibleSpaceItemIdentifier) {
            auto* spacer = new QWidget;
            spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
            spacer->setProperty("fwToolbarFlexibleSpace", true);
            bar_->addWidget(spacer);
        } else if (View* v = i->view()) {
            if (QWidget* w = v->widget()) {
                auto* holder = new QWidget;
                holder->setProperty("fwToolbarHolder", true);
                const Size size = v->frame().size;
                holder->setFixedSize(int(std::ceil(size.width)), int(std::ceil(size.height)));
                w->setParent(holder);
                w->move(0, 0);
                w->show();
                holder->setToolTip(i->toolTip());
                bar_->addWidget(holder);
            }
        } else {
            bar_->addAction(i->_action());
        }
    }
}

}  // namespace fw

/*
 * Shows a Menu through a Qt combo box and keeps the chosen index in selected_. Item changes go to
 * the menu first, then synchronizeTitleAndSelectedItem refills the combo and
 * updateControlFromValue sets its current row. Menu index and combo row must stay equal,
 * separators included. A user's choice comes back through the activated signal to
 * userSelectedItemAtIndex, while a selection made from code runs no action and pushes no binding.
 */
#include "Platform/UI/PopUpButton.h"

#include "Platform/UI/Application.h"

#include <QtGui/QPixmap>
#include <QtCore/QSet>
#include <QtGui/QIcon>
#include <QtGui/QPixmap>
#include <QtWidgets/QComboBox>

namespace fw {

FW_DEFINE_CLASS(PopUpButton, Control, fw::NotArchivable)

Ref<PopUpButton> PopUpButton::popUpButton(const Rect& frame, bool pullsDown)
{
    auto p = make<PopUpButton>();
    p->pullsDown_ = pullsDown;
    p->initWithFrame(frame);
    return p;
}

QComboBox* PopUpButton::_combo() const
{
    return qobject_cast<QComboBox*>(controlWidget());
}

namespace {
// Tells its pop-up button before the list opens.
class PopUpComboBox : public QComboBox {
public:
    PopUpComboBox(PopUpButton* owner, QWidget* host) : QComboBox(host), owner_(owner) {}
    void showPopup() override
    {
        // Runs first, so that a handler can still change the items the list is about to show.
        owner_->menuWillOpen();
        QComboBox::showPopup();
    }

private:
    PopUpButton* owner_;
};
}  // namespace

QWidget* PopUpButton::makeControlWidget(QWidget* host)
{
    auto* c = new PopUpComboBox(this, host);
    QObject::connect(c, &QComboBox::activated, c, [this](int i) {
        if (!syncing_)
            userSelectedItemAtIndex(i);
    });
    return c;
}

void PopUpButton::setMenu(const Ref<Menu>& m)
{
    // Null becomes an empty menu, since the other methods use menu_ without a check.
    menu_ = m ? m : Menu::menuWithTitle(QString());
    selected_ = menu_->numberOfItems() > 0 ? 0 : -1;
    synchronizeTitleAndSelectedItem();
}

void PopUpButton::addItemWithTitle(const QString& title)
{
    // Titles are unique in a pop-up: an existing one moves to the end.
    if (MenuItem* old = menu_->itemWithTitle(title))
        menu_->removeItem(old);
    menu_->addItemWithTitle(title, Selector(), QString());
    if (selected_ < 0)
        selected_ = 0;
    synchronizeTitleAndSelectedItem();
}

void PopUpButton::addItemsWithTitles(const QStringList& titles)
{
    if (titles.isEmpty())
        return;
    // As one add after another leaves them: of equal titles the last stands, an existing one moves
    // to the end; the control is filled once.
    QSet<QString> seen;
    QStringList added;
    // Walking backwards keeps the last of equal titles: for A, B, A it takes A, puts B in front
    // and skips the first A, leaving B, A.
    for (qsizetype i = titles.size() - 1; i >= 0; --i)
        if (!seen.contains(titles[i])) {
            seen.insert(titles[i]);
            added.prepend(titles[i]);
        }
    // Collected first, so that nothing is removed while the item list is being walked.
    std::vector<MenuItem*> moved;
    for (const auto& item : menu_->itemArray())
        if (seen.contains(item->title()))
            moved.push_back(item.get());
    for (MenuItem* item : moved)
        menu_->removeItem(item);
    for (const QString& t : added)
        menu_->addItemWithTitle(t, Selector(), QString());
    if (selected_ < 0)
        selected_ = 0;
    synchronizeTitleAndSelectedItem();
}

// The selection stays with its item: with index 2 selected, inserting at 1 or 2 moves it to 3, and
// inserting at 3 leaves it. Unlike addItemWithTitle, this does not remove an item of equal title.
void PopUpButton::insertItemWithTitle(const QString& title, qint64 atIndex)
{
    menu_->insertItem(MenuItem::itemWithTitle(title), atIndex);
    if (selected_ < 0)
        selected_ = 0;
    else if (atIndex <= selected_)
        ++selected_;
    synchronizeTitleAndSelectedItem();
}

void PopUpButton::removeItemAtIndex(qint64 i)
{
    if (i < 0 || i >= numberOfItems())
        return;
    menu_->removeItemAtIndex(i);
    // With the last of three items selected, removing one gives index 1; removing a sole item
    // gives -1. When a selected item in the middle goes, the next one takes its place and is
    // selected.
    if (selected_ >= numberOfItems())
        selected_ = numberOfItems() - 1;
    else if (i < selected_)
        --selected_;
    synchronizeTitleAndSelectedItem();
}

void PopUpButton::removeAllItems()
{
    menu_->removeAllItems();
    selected_ = -1;
    synchronizeTitleAndSelectedItem();
}

// An index out of range clears the selection. The states are rewritten for the whole menu, so that
// just the selected item is on.
void PopUpButton::selectItemAtIndex(qint64 i)
{
    selected_ = i >= 0 && i < numberOfItems() ? i : -1;
    for (qint64 k = 0; k < numberOfItems(); ++k)
        itemAtIndex(k)->setState(k == selected_ ? OnState : OffState);
    updateControlFromValue();
}

// An unknown title clears the selection and returns false; selectItemWithTag treats an unknown tag
// the same way.
bool PopUpButton::selectItemWithTitle(const QString& t)
{
    const qint64 i = menu_->indexOfItem(menu_->itemWithTitle(t));
    selectItemAtIndex(i);
    return i >= 0;
}

bool PopUpButton::selectItemWithTag(qint64 tag)
{
    const qint64 i = menu_->indexOfItemWithTag(tag);
    selectItemAtIndex(i);
    return i >= 0;
}

QString PopUpButton::titleOfSelectedItem() const
{
    MenuItem* item = selectedItem();
    return item ? item->title() : QString();
}

qint64 PopUpButton::selectedTag() const
{
    MenuItem* item = selectedItem();
    return item ? item->tag() : -1;
}

void PopUpButton::userSelectedItemAtIndex(qint64 i)
{
    if (i < 0 || i >= numberOfItems())
        return;
    // Keeps the button alive through the pushes below, as the item's action may release the last
    // other reference. The selection is set before that action, which can therefore read it.
    Ref<PopUpButton> keep(this);
    selectItemAtIndex(i);
    MenuItem* item = itemAtIndex(i);
    if (!item->action().isNull())
        item->performAction();
    pushBindingValue(SelectedIndexBinding);
    pushBindingValue(SelectedTagBinding);
    pushBindingValue(SelectedObjectBinding);
    userChangedValue(true);
}

void PopUpButton::synchronizeTitleAndSelectedItem()
{
    QComboBox* c = _combo();
    if (!c)
        return;
    syncing_ = true;
    c->clear();
    // Plain titles go in by runs: one insertion each run, not one per item.
    QStringList plain;
    // Has to run before a separator or image item goes in, to keep the order, and once after the
    // loop, or the trailing titles would be missing.
    const auto flush = [&] {
        if (!plain.isEmpty())
            c->addItems(plain);
        plain.clear();
    };
    for (auto& item : menu_->itemArray()) {
        if (item->isSeparatorItem()) {
            flush();
            // A separator takes a combo row of its own, just as it takes a menu index.
            c->insertSeparator(c->count());
        } else if (Image* image = item->image()) {
            flush();
            c->addItem(QIcon(QPixmap::fromImage(image->qimage())), item->title());
        } else {
            plain.append(item->title());
        }
    }
    flush();
    syncing_ = false;
    updateControlFromValue();
}

void PopUpButton::updateControlFromValue()
{
    QComboBox* c = _combo();
    if (!c)
        return;
    // The counts differ when the menu was changed directly. The refill calls back here with equal
    // counts, so the mutual call ends.
    if (c->count() != numberOfItems()) {
        synchronizeTitleAndSelectedItem();
        return;
    }
    syncing_ = true;
    c->setCurrentIndex(int(selected_));
    syncing_ = false;
}

void PopUpButton::setValueForBinding(const QString& binding, const Value& v)
{
    if (binding == SelectedIndexBinding)
        selectItemAtIndex(v.toInt());
    else if (binding == SelectedTagBinding)
        selectItemWithTag(v.toInt());
    else if (binding == SelectedObjectBinding)
        selectItemAtIndex(indexOfItemWithRepresentedObject(v));
    else
        Control::setValueForBinding(binding, v);
}

Value PopUpButton::valueForBinding(const QString& binding) const
{
    if (binding == SelectedIndexBinding)
        return Value(selected_);
    if (binding == SelectedTagBinding)
        return Value(selectedTag());
    if (binding == SelectedObjectBinding)
        return selectedItem() ? selectedItem()->representedObject() : Value();
    return Control::valueForBinding(binding);
}

}  // namespace fw

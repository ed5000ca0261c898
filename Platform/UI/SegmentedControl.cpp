/*
 * Shows a row of tool buttons drawn from segments_, which holds the real state; the buttons keep
 * none of their own. Most setters change a segment and have updateControlFromValue copy everything
 * to the buttons, while a new count or width rebuilds the row. A click goes through
 * performClickOnSegment, which changes the selection by the tracking mode, then pushes the
 * bindings and reports the change.
 */
#include "Platform/UI/SegmentedControl.h"

#include <algorithm>

#include <QtCore/QEvent>
#include <QtGui/QPixmap>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QToolButton>

namespace fw {

FW_DEFINE_CLASS(SegmentedControl, Control, fw::NotArchivable)

Ref<SegmentedControl> SegmentedControl::segmentedControl(const Rect& frame, const QStringList& labels,
                                                         SegmentSwitchTracking mode)
{
    auto c = make<SegmentedControl>();
    c->mode_ = mode;
    // The segments are filled before initWithFrame, so that any refresh during it already finds
    // the labels.
    c->segments_.resize(size_t(labels.size()));
    for (qsizetype i = 0; i < labels.size(); ++i)
        c->segments_[size_t(i)].label = labels[i];
    c->initWithFrame(frame);
    return c;
}

namespace {
// The row of segment buttons. Callers size segments from their labels measured in the control's
// size as the platform's fonts mean it (a point to a pixel); a tool button takes the style's own
// font rather than its parent's. So once the control's size is set, the row hands each button
// its font at that size in pixels, and the label fits the segment measured for it.
class SegmentRow final : public QWidget {
public:
    using QWidget::QWidget;
    void applyFont(QToolButton* button) const
    {
        // A font set on the row has its point size reused as pixels: 13 points become 13 pixels.
        // An inherited font passes unchanged. The minimum of 1 is there because Qt rejects pixel
        // sizes of zero or less.
        QFont f = font();
        if (testAttribute(Qt::WA_SetFont))
            f.setPixelSize(std::max(1, qRound(font().pointSizeF())));
        button->setFont(f);
    }

protected:
    void changeEvent(QEvent* e) override
    {
        if (e->type() == QEvent::FontChange)
            for (QToolButton* b : findChildren<QToolButton*>(Qt::FindDirectChildrenOnly))
                applyFont(b);
        QWidget::changeEvent(e);
    }
};
}  // namespace

QWidget* SegmentedControl::makeControlWidget(QWidget* host)
{
    auto* row = new SegmentRow(host);
    auto* layout = new QHBoxLayout(row);
    // Without margins or gaps the segments touch, and their widths add up to the row's.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return row;
}

void SegmentedControl::_rebuildButtons()
{
    QWidget* row = controlWidget();
    if (!row)
        return;
    auto* layout = static_cast<QHBoxLayout*>(row->layout());
    // takeAt only removes the item from the layout; the button and the item must each be deleted.
    while (QLayoutItem* item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (qint64 i = 0; i < segmentCount(); ++i) {
        auto* b = new QToolButton(row);
        static_cast<SegmentRow*>(row)->applyFont(b);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        // The captured index stays right because a change of count through setSegmentCount makes
        // all buttons anew.
        QObject::connect(b, &QToolButton::clicked, b, [this, i](bool) { performClickOnSegment(i); });
        // Segments with a set width don't stretch and the rest share what is left: in a row of
        // 300, widths 100, 0 and 0 give three segments of 100.
        layout->addWidget(b, segments_[size_t(i)].width > 0 ? 0 : 1);
    }
    updateControlFromValue();
}

void SegmentedControl::updateControlFromValue()
{
    QWidget* row = controlWidget();
    if (!row)
        return;
    auto* layout = static_cast<QHBoxLayout*>(row->layout());
    // The rebuild calls this method again at its end; the counts agree by then, so it goes no
    // further.
    if (layout->count() != segmentCount()) {
        _rebuildButtons();
        return;
    }
    for (qint64 i = 0; i < segmentCount(); ++i) {
        auto* b = static_cast<QToolButton*>(layout->itemAt(int(i))->widget());
        const Segment& s = segments_[size_t(i)];
        b->setText(s.label);
        if (!s.image.isNull())
            b->setIcon(QIcon(QPixmap::fromImage(s.image)));
        b->setToolTip(s.toolTip);
        b->setEnabled(s.enabled && isEnabled());
        b->setCheckable(true);
        b->setChecked(s.selected);
        b->setCheckable(false);
        // The pressed look marks the selection. Qt lifts a button before it emits clicked, so this
        // has to be set again after each click; the button is left uncheckable so that it doesn't
        // toggle by itself.
        b->setDown(s.selected);
        if (s.width > 0)
            b->setFixedWidth(int(s.width));
    }
}

void SegmentedControl::setSegmentCount(qint64 n)
{
    // A negative count becomes zero. Shrinking drops the last segments with their selection, and
    // the others keep their settings.
    segments_.resize(size_t(std::max<qint64>(0, n)));
    _rebuildButtons();
}

// The getters answer an index out of range with an empty, zero or false value.
QString SegmentedControl::labelForSegment(qint64 s) const { return _valid(s) ? segments_[size_t(s)].label : QString(); }
QImage SegmentedControl::imageForSegment(qint64 s) const { return _valid(s) ? segments_[size_t(s)].image : QImage(); }
double SegmentedControl::widthForSegment(qint64 s) const { return _valid(s) ? segments_[size_t(s)].width : 0; }
QString SegmentedControl::toolTipForSegment(qint64 s) const { return _valid(s) ? segments_[size_t(s)].toolTip : QString(); }
qint64 SegmentedControl::tagForSegment(qint64 s) const { return _valid(s) ? segments_[size_t(s)].tag : 0; }
bool SegmentedControl::isEnabledForSegment(qint64 s) const { return _valid(s) && segments_[size_t(s)].enabled; }
bool SegmentedControl::isSelectedForSegment(qint64 s) const { return _valid(s) && segments_[size_t(s)].selected; }

// An invalid index is ignored; a valid one refreshes the whole row.
#define FW_SEGMENT_SETTER(fn, Type, field)           \
    void SegmentedControl::fn(Type v, qint64 s)       \
    {                                                 \
        if (!_valid(s))                               \
            return;                                   \
        segments_[size_t(s)].field = v;               \
        updateControlFromValue();                     \
    }
FW_SEGMENT_SETTER(setLabel, const QString&, label)
FW_SEGMENT_SETTER(setImage, const QImage&, image)
FW_SEGMENT_SETTER(setToolTip, const QString&, toolTip)
FW_SEGMENT_SETTER(setTag, qint64, tag)
FW_SEGMENT_SETTER(setEnabled, bool, enabled)
#undef FW_SEGMENT_SETTER

void SegmentedControl::setWidth(double width, qint64 s)
{
    if (!_valid(s))
        return;
    segments_[size_t(s)].width = width;
    // updateControlFromValue fixes a button's width but never frees it, and the stretch is given
    // when a button is added, so a new width needs new buttons.
    _rebuildButtons();
}

void SegmentedControl::setSelected(bool on, qint64 s)
{
    if (!_valid(s))
        return;
    // Only selecting clears the others; deselecting the sole selected segment leaves none, even in
    // SelectOne.
    if (on && mode_ == SegmentSwitchTracking::SelectOne)
        for (auto& seg : segments_)
            seg.selected = false;
    segments_[size_t(s)].selected = on;
    updateControlFromValue();
}

// Gives the lowest selected index: 1 when segments 1 and 3 are selected, -1 when none is.
qint64 SegmentedControl::selectedSegment() const
{
    for (qint64 i = 0; i < segmentCount(); ++i)
        if (segments_[size_t(i)].selected)
            return i;
    return -1;
}

void SegmentedControl::setSelectedSegment(qint64 s)
{
    // Any index out of range, such as -1, clears the selection in every mode. A valid index under
    // SelectAny adds to the selection instead of replacing it.
    if (!_valid(s)) {
        for (auto& seg : segments_)
            seg.selected = false;
        updateControlFromValue();
        return;
    }
    setSelected(true, s);
}

// The first segment with the tag wins when several share it; an unknown tag leaves the selection
// as it was.
bool SegmentedControl::selectSegmentWithTag(qint64 tag)
{
    for (qint64 i = 0; i < segmentCount(); ++i)
        if (segments_[size_t(i)].tag == tag) {
            setSelectedSegment(i);
            return true;
        }
    return false;
}

void SegmentedControl::performClickOnSegment(qint64 s)
{
    if (!_valid(s) || !isEnabled() || !segments_[size_t(s)].enabled)
        return;
    // Code run by the bindings or the change report may release the control, so it is held until
    // the end.
    Ref<SegmentedControl> keep(this);
    clicked_ = s;
    switch (mode_) {
    case SegmentSwitchTracking::SelectOne: setSelectedSegment(s); break;
    case SegmentSwitchTracking::SelectAny: setSelected(!segments_[size_t(s)].selected, s); break;
    // Momentary leaves the selection alone; the refresh only restores the button's look.
    case SegmentSwitchTracking::Momentary: updateControlFromValue(); break;
    }
    // Pushed after the selection has changed, since the values are read from it, and before the
    // change is reported, so receivers find the bindings up to date.
    pushBindingValue(SelectedIndexBinding);
    pushBindingValue(SelectedTagBinding);
    userChangedValue(true);
}

// A value from a binding sets the selection without the click path, so it is neither pushed back
// nor reported as a user's change. An index out of range clears the selection, but an unknown tag
// keeps it.
void SegmentedControl::setValueForBinding(const QString& binding, const Value& v)
{
    if (binding == SelectedIndexBinding)
        setSelectedSegment(v.toInt());
    else if (binding == SelectedTagBinding)
        selectSegmentWithTag(v.toInt());
    else
        Control::setValueForBinding(binding, v);
}

Value SegmentedControl::valueForBinding(const QString& binding) const
{
    if (binding == SelectedIndexBinding)
        return Value(selectedSegment());
    if (binding == SelectedTagBinding)
        return Value(selectedTag());
    return Control::valueForBinding(binding);
}

}  // namespace fw

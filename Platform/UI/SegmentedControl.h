/*
 * Treats the selection as the control's value: objectValue() hands out selectedSegment(), and
 * setObjectValue() passes the integer on to setSelectedSegment(). What belongs to one segment sits
 * in a record in segments_, addressed by a zero-based index, while the tracking mode and the last
 * clicked index are kept once for the whole control.
 */
#pragma once
// A row of segments, each with a label or image, a tag and a tool tip; one, several or none
// selected as the tracking mode says.

#include "Platform/UI/Control.h"

#include <QtGui/QImage>

namespace fw {

enum class SegmentSwitchTracking { SelectOne = 0, SelectAny = 1, Momentary = 2 };

class SegmentedControl : public Control {
    FW_OBJECT(SegmentedControl, Control)
public:
    SegmentedControl() = default;
    static Ref<SegmentedControl> segmentedControl(const Rect& frame, const QStringList& labels,
                                                  SegmentSwitchTracking mode = SegmentSwitchTracking::SelectOne);

    using Control::setEnabled;
    using View::setTag;
    using View::setToolTip;

    qint64 segmentCount() const { return qint64(segments_.size()); }
    void setSegmentCount(qint64 n);
    QString labelForSegment(qint64 s) const;
    void setLabel(const QString& label, qint64 forSegment);
    QImage imageForSegment(qint64 s) const;
    void setImage(const QImage& image, qint64 forSegment);
    double widthForSegment(qint64 s) const;
    void setWidth(double width, qint64 forSegment);
    QString toolTipForSegment(qint64 s) const;
    // The using-declarations above keep the base versions of setEnabled, setTag and setToolTip
    // callable; these overloads with a segment index would otherwise hide them.
    void setToolTip(const QString& tip, qint64 forSegment);
    qint64 tagForSegment(qint64 s) const;
    void setTag(qint64 tag, qint64 forSegment);
    bool isEnabledForSegment(qint64 s) const;
    void setEnabled(bool on, qint64 forSegment);
    bool isSelectedForSegment(qint64 s) const;
    void setSelected(bool on, qint64 forSegment);
    qint64 selectedSegment() const;
    void setSelectedSegment(qint64 s);
    bool selectSegmentWithTag(qint64 tag);
    // Without a selection this gives -1, the same answer as for a selected segment whose own tag
    // is -1.
    qint64 selectedTag() const { return selectedSegment() >= 0 ? tagForSegment(selectedSegment()) : -1; }
    SegmentSwitchTracking trackingMode() const { return mode_; }
    // Stores the mode and leaves the segments' selected flags as they are.
    void setTrackingMode(SegmentSwitchTracking m) { mode_ = m; }

    // A click on a segment, as the user's.
    void performClickOnSegment(qint64 s);
    // The segment last clicked (for momentary controls).
    qint64 clickedSegment() const { return clicked_; }

    Value objectValue() const override { return Value(selectedSegment()); }
    void setObjectValue(const Value& v) override { setSelectedSegment(v.toInt()); }

protected:
    QWidget* makeControlWidget(QWidget* host) override;
    void updateControlFromValue() override;
    void setValueForBinding(const QString& binding, const Value& v) override;
    Value valueForBinding(const QString& binding) const override;

private:
    // A new record is enabled, unselected and tagged 0, so new segments share a tag until they are
    // given their own.
    struct Segment {
        QString label;
        QImage image;
        double width = 0;
        QString toolTip;
        qint64 tag = 0;
        bool enabled = true;
        bool selected = false;
    };
    // With three segments 0 to 2 pass; with none, every index is refused.
    bool _valid(qint64 s) const { return s >= 0 && s < segmentCount(); }
    void _rebuildButtons();
    std::vector<Segment> segments_;
    SegmentSwitchTracking mode_ = SegmentSwitchTracking::SelectOne;
    // Starts at -1, so that no click yet differs from a click on segment 0.
    qint64 clicked_ = -1;
};

}  // namespace fw

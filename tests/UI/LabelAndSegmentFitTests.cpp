// A label too narrow for its text shows the text's start, and knows the width that holds it whole;
// a segment sized from its label measured in the control's size shows the whole label.
#include "Platform/Graphics/Font.h"
#include "Platform/Graphics/StringDrawing.h"
#include "Platform/UI/SegmentedControl.h"
#include "Platform/UI/TextField.h"
#include "Platform/UI/Window.h"

#include <QtGui/QImage>

#include <cmath>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QWidget>
#include <gtest/gtest.h>

using namespace fw;

namespace {
// The label as the window shows it, 20 high from its window's bottom-left corner.
QImage lafShownLabel(const QString& text, double width, bool editableFirst)
{
    auto w = Window::create(Rect(0, 0, 300, 40), WindowStyleTitled);
    w->setBackgroundColor(Color::calibratedWhite(1.0));
    Ref<TextField> label;
    if (editableFirst) {
        // A field that becomes a label after its text is set.
        label = TextField::textField(Rect(0, 0, width, 20), text);
        label->setBezeled(false);
        label->setDrawsBackground(false);
        label->setEditable(false);
    } else {
        label = TextField::labelWithString(text, Rect(0, 0, width, 20));
    }
    label->setFontSize(11);
    w->contentView()->addSubview(label);
    w->makeKeyAndOrderFront(nullptr);
    return w->grabContents().convertToFormat(QImage::Format_RGB32).copy(0, 20, int(width), 20);
}

int lafInkColumns(const QImage& img)
{
    int columns = 0;
    for (int x = 0; x < img.width(); ++x)
        for (int y = 0; y < img.height(); ++y)
            if (qGray(img.pixel(x, y)) < 128) {
                ++columns;
                break;
            }
    return columns;
}
}  // namespace

TEST(LabelFit, ALabelNarrowerThanItsTextShowsItsStart)
{
    for (bool editableFirst : {false, true}) {
        SCOPED_TRACE(editableFirst ? "made editable, then a label" : "made as a label");
        const QString text = QStringLiteral("Proportions of the selected furniture");
        const QImage wide = lafShownLabel(text, 280, editableFirst);
        const QImage narrow = lafShownLabel(text, 60, editableFirst);
        ASSERT_GT(lafInkColumns(wide.copy(0, 0, 60, 20)), 20) << "the text's start is drawn";
        // The narrow label's pixels are the wide one's first 60 columns: the same start, cut at the end.
        EXPECT_EQ(narrow, wide.copy(0, 0, 60, 20));
    }
    // A label as wide as its fitting width holds its whole text: nothing of it lies beyond.
    auto label = TextField::labelWithString(QStringLiteral("Proportions"), Rect(0, 0, 280, 20));
    label->setFontSize(11);
    const int fitting = int(std::ceil(label->fittingWidth()));
    const QImage whole = lafShownLabel(QStringLiteral("Proportions"), 280, false);
    EXPECT_GT(lafInkColumns(whole.copy(0, 0, fitting, 20)), 30);
    EXPECT_EQ(lafInkColumns(whole.copy(fitting, 0, 280 - fitting, 20)), 0);
    EXPECT_LT(lafInkColumns(whole.copy(0, 0, fitting - 8, 20)), lafInkColumns(whole));
}

TEST(SegmentFit, ASegmentSizedFromItsLabelInTheControlsSizeShowsTheWholeLabel)
{
    auto w = Window::create(Rect(0, 0, 400, 60), WindowStyleTitled);
    const QStringList labels = {QStringLiteral("Hinges on the left"), QStringLiteral("Hinges on the right")};
    auto control = SegmentedControl::segmentedControl(Rect(10, 10, 380, 24), {}, SegmentSwitchTracking::SelectOne);
    control->setFontSize(10);
    control->setSegmentCount(labels.size());
    TextAttributes attributes;
    attributes.font = Font::systemFontOfSize(control->fontSize());
    for (qsizetype i = 0; i < labels.size(); ++i) {
        control->setLabel(labels[i], i);
        control->setWidth(StringDrawing::sizeWithAttributes(labels[i], attributes).width + 17, i);
    }
    w->contentView()->addSubview(control);
    w->makeKeyAndOrderFront(nullptr);
    const QList<QToolButton*> buttons = control->controlWidget()->findChildren<QToolButton*>();
    ASSERT_EQ(buttons.size(), labels.size());
    for (QToolButton* b : buttons) {
        SCOPED_TRACE(b->text().toStdString());
        EXPECT_GE(b->width(), b->fontMetrics().horizontalAdvance(b->text()) + 8);
    }
    // A size set after the segments were made reaches them too.
    const int before = buttons.front()->fontMetrics().horizontalAdvance(labels.front());
    control->setFontSize(20);
    EXPECT_GT(buttons.front()->fontMetrics().horizontalAdvance(labels.front()), before);
}

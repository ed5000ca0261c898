// Numeric fields: the edit notifications to the delegate and their accessors, formatting, the tool-tip
// square, the unit label and length fields in every length unit.
#include "GUIFixtures.h"

#include "Classes/Base/Metrics.h"
#include "Classes/GUIUtilities/AlertTextField.h"
#include "Classes/GUIUtilities/AlertTextFieldSnapRoundPrefs.h"
#include "Classes/GUIUtilities/CurrentFormatterFloat.h"
#include "Classes/GUIUtilities/MetricsField.h"
#include "Classes/GUIUtilities/MetricsLabel.h"

#include "Platform/Core/Log.h"
#include "Platform/Core/UserDefaults.h"

#include <gtest/gtest.h>

namespace {

// Writes down each notification in order, so a test can compare whole sequences and an extra call
// shows up too. With doc left null the field has no document to open an accessor on. The fields
// under test are not continuous, and the expected lists contain no "change".
class RecordingDelegate : public AlertTextFieldDelegate {
public:
    QStringList calls;
    // Kept for comparing addresses. An accessor opened for one notification may be gone by the
    // time a test looks, so these pointers are not to be dereferenced.
    std::vector<AccessorServices*> accessors;
    std::vector<DocumentHandle*> accessorDocuments;  // taken while the accessor lives
    DocumentHandle* doc = nullptr;
    bool floats = true;

    DocumentHandle* document() override { return doc; }
    bool alrtAllowsFloats() override { return floats; }
    float alrtGetMinimum() override { return 0; }
    float alrtGetMaximum() override { return 100; }
    void alrtTextDidBeginEditing(AccessorServices* a) override
    {
        calls << QStringLiteral("begin");
        accessors.push_back(a);
        accessorDocuments.push_back(a ? a->document() : nullptr);
    }
    void alrtTextDidEndEditing(float value, AccessorServices* a) override
    {
        calls << QStringLiteral("end %1").arg(double(value));
        accessors.push_back(a);
    }
    void alrtTextDidChange(float, AccessorServices*) override { calls << QStringLiteral("change"); }
};

}  // namespace

TEST(AlertTextField, TellsTheDelegateTheFirstChangeOnceAndTheEndWithTheValue)
{
    AccessorRegistryScope registry;
    RecordingDelegate delegate;
    auto field = AlertTextField::alertTextField(fw::Rect(0, 0, 100, 22), &delegate);
    EXPECT_FALSE(field->isContinuous());
    EXPECT_FALSE(field->drawsBackground());

    // An edit without a change tells nothing.
    field->controlTextDidBeginEditing(field.get());
    EXPECT_TRUE(field->alrtIsEditing());
    // The end stays silent here because no begin was sent: the delegate hears of an edit at its
    // first change, not when the field gets the focus.
    field->controlTextDidEndEditing(field.get());
    EXPECT_TRUE(delegate.calls.isEmpty());
    EXPECT_FALSE(field->alrtIsEditing());

    field->userTyped(QStringLiteral("1"));
    field->userTyped(QStringLiteral("12"));
    field->userTyped(QStringLiteral("12.5"));
    // Three changes, one begin. The value reaches the delegate with the end, as the parsed 12.5.
    EXPECT_EQ(delegate.calls, QStringList{QStringLiteral("begin")});
    EXPECT_TRUE(field->alrtIsEditing());
    ASSERT_TRUE(field->endEditing());
    EXPECT_EQ(delegate.calls, (QStringList{QStringLiteral("begin"), QStringLiteral("end 12.5")}));
    EXPECT_FALSE(field->alrtIsEditing());
    // No accessor in effect and no document: the delegate gets a null accessor.
    EXPECT_EQ(delegate.accessors, (std::vector<AccessorServices*>{nullptr, nullptr}));
    EXPECT_TRUE(registry.events.isEmpty());

    // The next edit begins afresh.
    field->userTyped(QStringLiteral("7"));
    field->endEditing();
    // Skips the two entries of the first edit. A second begin shows that ending an edit resets the
    // first-change state.
    EXPECT_EQ(delegate.calls.mid(2), (QStringList{QStringLiteral("begin"), QStringLiteral("end 7")}));
}

TEST(AlertTextField, NotificationsRunUnderTheAccessorInEffectOrADocumentAccessorOfTheirOwn)
{
    AccessorRegistryScope registry;
    RecordingDelegate delegate;
    // With a document to work on, the field opens its own accessor whenever none is in effect.
    delegate.doc = fakeDocument();
    auto field = AlertTextField::alertTextField(fw::Rect(0, 0, 100, 22), &delegate);

    field->userTyped(QStringLiteral("3"));
    ASSERT_EQ(delegate.accessors.size(), 1u);
    EXPECT_NE(delegate.accessors[0], nullptr);
    EXPECT_EQ(delegate.accessorDocuments, std::vector<DocumentHandle*>{fakeDocument()});
    // One accessor for the change, one for should-end, one for the end; each committed at once.
    field->endEditing();
    EXPECT_EQ(registry.events, (QStringList{"open 24", "commit 24", "open 24", "commit 24", "open 24", "commit 24"}));

    // Now an accessor is in effect. The field passes it on and neither opens nor commits anything,
    // so the event list, cleared below, stays empty.
    RecordingAccessor live(nullptr, 2, &registry.events);
    registry.current = &live;
    registry.events.clear();
    field->userTyped(QStringLiteral("4"));
    field->endEditing();
    EXPECT_TRUE(registry.events.isEmpty());
    EXPECT_EQ(delegate.accessors.back(), &live);
    // live is destroyed before the field and the registry, as it was declared after them. Clearing
    // the pointer keeps it from dangling meanwhile.
    registry.current = nullptr;
}

TEST(AlertTextField, FormatsDecimalsToThreeDigitsAndRefusesDecimalsInWholeNumberFields)
{
    RecordingDelegate decimal;
    auto field = AlertTextField::alertTextField(fw::Rect(0, 0, 100, 22), &decimal);
    field->userTyped(QStringLiteral("12.3456"));
    ASSERT_TRUE(field->endEditing());
    // Rounding touches the text alone: it shows 12.346 while the value keeps all of 12.3456. The
    // expected text comes from a formatter, so it follows the same decimal separator.
    EXPECT_EQ(field->text(), fw::NumberFormatter().stringFromNumber(12.346));
    EXPECT_NEAR(field->doubleValue(), 12.3456, 1e-9);

    RecordingDelegate whole;
    whole.floats = false;
    auto intField = AlertTextField::alertTextField(fw::Rect(0, 0, 100, 22), &whole);
    intField->userTyped(QStringLiteral("1.5"));
    // The refused end leaves the field open for a correction: the next text, 15, replaces 1.5 and
    // is accepted.
    EXPECT_FALSE(intField->endEditing());
    intField->userTyped(QStringLiteral("15"));
    EXPECT_TRUE(intField->endEditing());
    EXPECT_EQ(intField->intValue(), 15);
    EXPECT_EQ(whole.calls.last(), QStringLiteral("end 15"));
}

TEST(AlertTextField, FormattersAreNewEachTimeAndLimitFractionDigits)
{
    auto a = CurrentFormatterFloat::currentFormatterFloat();
    auto b = CurrentFormatterFloat::currentFormatterFloat();
    // Separate objects, so a caller that changes the digits of one does not affect another field.
    EXPECT_NE(a.get(), b.get());
    EXPECT_EQ(a->maximumFractionDigits(), 3);
    EXPECT_EQ(CurrentFormatterFloat::currentFormatterFloat(1)->maximumFractionDigits(), 1);
    EXPECT_FALSE(CurrentFormatterInt::currentFormatterInt()->allowsFloats());
    fw::LogCapture log;
    auto forbidden = fw::make<CurrentFormatterFloat>();
    // The forbidden initializer still returns the object itself. The log message is the sign of
    // the misuse, not a null result.
    EXPECT_EQ(forbidden->init(), forbidden.get());
    EXPECT_TRUE(log.contains("call forbidden! 'use system formatter instead'"));
}

TEST(AlertTextField, WithoutADelegateStaysAPlainFieldAndPlainInitLogs)
{
    fw::LogCapture log;
    auto field = AlertTextField::alertTextField(fw::Rect(0, 0, 100, 22), nullptr);
    // The missing delegate is logged, but a usable field comes back, without a formatter and
    // without a control delegate.
    EXPECT_TRUE(log.contains("_initAlertTextField - _alertTextFieldDelegate == NULL"));
    EXPECT_EQ(field->formatter(), nullptr);
    EXPECT_EQ(field->delegate(), nullptr);
    auto plain = fw::make<AlertTextField>();
    plain->initWithFrame(fw::Rect(0, 0, 10, 10));
    EXPECT_TRUE(log.contains("AlertTextField::initWithFrame - invalid initializer! ('AlertTextField')"));
}

TEST(AlertTextField, TheToolTipSquareSitsAtTheRightEnd)
{
    // The square has a side of 16 and a margin of 3: x = 100 - 16 - 3 = 81, and y = (22 - 16) / 2
    // = 3.
    EXPECT_EQ(AlertTextField::alertRectForBounds(fw::Rect(0, 0, 100, 22)), fw::Rect(81, 3, 16, 16));
    RecordingDelegate delegate;
    auto field = AlertTextField::alertTextField(fw::Rect(10, 10, 100, 22), &delegate);
    // The field sits at (10, 10) but the result is the same, so the square is given in the field's
    // own coordinates. The point below lies inside it, between 81 and 97 across and 3 and 19 down.
    EXPECT_EQ(field->alertRect(), fw::Rect(81, 3, 16, 16));
    EXPECT_EQ(field->toolTipAtPoint(fw::Point(85, 8)), QString());
}

TEST(AlertTextField, SnapRoundPrefsFieldIsItsOwnDelegate)
{
    auto field = AlertTextFieldSnapRoundPrefs::snapRoundPrefsField(fw::Rect(0, 0, 80, 22));
    // The field supplies its own limits and number kind, so it needs no outside delegate. The
    // pointer refers to itself and holds no other object.
    EXPECT_EQ(field->alertTextFieldDelegate(), field.get());
    EXPECT_EQ(field->alrtGetMaximum(), 1000);
    EXPECT_TRUE(field->alrtAllowsFloats());
    field->userTyped(QStringLiteral("2.5"));
    EXPECT_TRUE(field->endEditing());
    EXPECT_DOUBLE_EQ(field->doubleValue(), 2.5);
}

TEST(MetricsField, ShowsAndReadsLengthsInEveryLengthUnit)
{
    auto& defaults = fw::UserDefaults::standardUserDefaults();
    // The unit index is a setting shared by the whole process. It is read here and put back at the
    // end, so that later tests see the unit they expect.
    const fw::Value saved = defaults.objectForKey(Metrics::MetricsIndexKey);
    auto field = MetricsField::metricsField(fw::Rect(0, 0, 80, 22));
    auto label = MetricsLabel::metricsLabel(fw::Rect(90, 0, 30, 22));
    for (int unit = 0; unit < Metrics::UnitCount; ++unit) {
        // The unit has to be switched before it is fetched: Metrics looks up the current index,
        // and the label already follows the change.
        defaults.setInteger(unit, Metrics::MetricsIndexKey);
        IMUnit* u = Metrics::shared()->lengthUnit();
        ASSERT_EQ(u, Metrics::shared()->unitAtIndex(unit));
        // The label followed the change at once.
        EXPECT_EQ(label->stringValue(), u->textFieldAbbreviation()) << unit;
        field->setLengthValue(254);
        // Stored lengths are divided by the unit's scale for display and multiplied when read.
        // With a scale of 10, 254 would show as 25.4, and a typed 2 would read back as 20.
        const double shown = 254.0 / u->textFieldScale();
        EXPECT_EQ(field->text(), CurrentFormatterFloat::currentFormatterFloat()->stringFromNumber(shown)) << unit;
        // What the user types is read in the unit.
        field->userTyped(CurrentFormatterFloat::currentFormatterFloat()->stringFromNumber(2));
        ASSERT_TRUE(field->endEditing()) << unit;
        EXPECT_NEAR(field->lengthValue(), 2 * u->textFieldScale(), 1e-4) << unit;
    }
    defaults.setObject(saved, Metrics::MetricsIndexKey);
}

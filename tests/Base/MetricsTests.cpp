/*
 * Checks how lengths and areas held in centimetres are turned into text, read back and scaled for
 * display, and how bindings transform values. The chosen units live in two integers of the shared
 * user defaults, one for lengths and one for areas, so a test first picks units with the fixture's
 * helper and then asks the shared Metrics object. That object follows the defaults at the time of
 * each call. The fixture puts the default locale back and removes both keys afterwards, so that
 * one test's units do not reach the next.
 */
#include "Classes/Base/MValueTransformerFacade.h"
#include "Classes/Base/Metrics.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/UserDefaults.h"

#include <QtCore/QLocale>
#include <cmath>
#include <gtest/gtest.h>

namespace {

class MetricsTest : public testing::Test {
protected:
    fw::UserDefaults& defaults = fw::UserDefaults::standardUserDefaults();
    QLocale savedLocale = QLocale();
    // Without a second argument the area unit follows the length unit. The marker for that is -2
    // rather than -1, because -1 is itself passed on as an out-of-range index further down.
    void use(int lengthIndex, int areaIndex = -2)
    {
        defaults.setInteger(lengthIndex, Metrics::MetricsIndexKey);
        defaults.setInteger(areaIndex == -2 ? lengthIndex : areaIndex, Metrics::SquareMetricsIndexKey);
    }
    void TearDown() override
    {
        QLocale::setDefault(savedLocale);
        defaults.removeObjectForKey(Metrics::MetricsIndexKey);
        defaults.removeObjectForKey(Metrics::SquareMetricsIndexKey);
    }
    QString line(float cm, fw::FormatLocale l = fw::FormatLocale::C) { return Metrics::shared()->lineStringFromValue(cm, l); }
    QString area(float cm2, fw::FormatLocale l = fw::FormatLocale::C) { return Metrics::shared()->areaStringFromValue(cm2, l); }
};

}  // namespace

TEST_F(MetricsTest, LengthsInEveryUnit)
{
    struct Case {
        int index;
        float cm;
        const char* text;
    };
    // Index 9 splits a length into whole feet, rounded down, and inches that are never negative.
    // So -10 cm is -0.328 ft, which gives -1 ft and 0.672 * 12 = 8.06 in: -12 + 8.06 = -3.94 in.
    // Index 3 is an entry of the unit list that formats as a fixed word, whatever the value.
    const Case cases[] = {
        {0, 250, "2.50 m"},    {1, 250, "250.0 cm"},   {2, 250, "2500 mm"},     {0, -0.4f, "0.00 m"},
        {4, 91.44f, "1.00 yd"}, {5, 45.72f, "1.50 ft"}, {6, 2.54f, "1.0 in"},   {8, 121.92f, "1 yd 1.00 ft"},
        {9, 100, "3' 3.37\""}, {9, 30.48f, "1' 0.00\""}, {9, -10, "-1' 8.06\""}, {3, 5, "separator"},
    };
    for (const Case& c : cases) {
        use(c.index);
        EXPECT_EQ(line(c.cm), c.text) << c.index << " " << c.cm;
    }
    use(0);
    // The clamp only hides values that would show a negative zero; -0.6 cm stays negative.
    EXPECT_TRUE(line(-0.6f).startsWith("-0.01"));
}

TEST_F(MetricsTest, AreasFollowTheirOwnUnit)
{
    // Lengths in feet and inches with areas in square metres: each format reads its own key. 20000
    // cm² is 2 m².
    use(9, 0);
    EXPECT_EQ(area(20000), "2.00 m²");
    EXPECT_EQ(line(100), "3' 3.37\"");
    use(9);
    // 929.0304 is 30.48 * 30.48, exactly one square foot in cm², so no square inches are left
    // over.
    EXPECT_EQ(area(929.0304f), "1 sq ft 0.0 sq in");
    use(1);
    EXPECT_EQ(area(250), "250 cm²");
}

TEST_F(MetricsTest, UserLocaleAndReadingBack)
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    use(0);
    EXPECT_EQ(line(250, fw::FormatLocale::User), "2,50 m");
    // Unit index and half the last digit its line format shows, in centimetres.
    const std::pair<int, double> indexes[] = {{0, 0.5}, {1, 0.05}, {2, 0.05}, {4, 0.4572}, {5, 0.1524},
                                              {6, 0.127}, {8, 0.1524}, {9, 0.0127}};
    const float values[] = {250, 12.5f, -10, 3048, 0};
    // Half a digit is the most that rounding can take away. Index 0 shows 0.01 m, which is 1 cm,
    // so 0.5; index 5 shows 0.01 ft, which is 0.3048 cm, so 0.1524. Index 3 is left out because
    // its text holds no number to read back.
    for (auto [index, halfDigit] : indexes) {
        use(index);
        for (float v : values) {
            for (auto locale : {fw::FormatLocale::C, fw::FormatLocale::User}) {
                QString shown = Metrics::shared()->lineStringFromValue(v, locale);
                float back = -1;
                // Text must be read with the locale it was written in, since the decimal sign
                // differs: the German form has a comma.
                ASSERT_TRUE(Metrics::shared()->lineValueFromString(shown, &back, locale)) << shown.toStdString();
                // Exact to the precision the format shows.
                EXPECT_NEAR(back, v, halfDigit + 1e-3) << index << " " << shown.toStdString();
            }
        }
        float a = 0;
        ASSERT_TRUE(Metrics::shared()->areaValueFromString(Metrics::shared()->areaStringFromValue(40000), &a));
        // 40000 cm² is 4 m²; one percent allows 400 cm² for the digits that the area formats drop.
        EXPECT_NEAR(a, 40000, 40000 * 0.01) << index;
    }
    float none;
    // A unit without a number is refused rather than read as zero.
    EXPECT_FALSE(Metrics::shared()->lineValueFromString("ft", &none));
}

TEST_F(MetricsTest, TypedValuesTooLargeToShowAreRefused)
{
    // Each was taken as infinity (or shown as "inf"), and could not be read back.
    const char* texts[] = {"11e38", "1e300", "3.5e37 mm", "-2e38", "1e19 1e19", "3e36"};
    // Whether some of these texts fit depends on the unit: -2e38 fits a float as centimetres but
    // overflows as metres, at -2e40 cm. The loop therefore accepts a refusal as well as a finite
    // value, but an accepted value must survive being shown and read again.
    for (int index : {0, 1, 2, 4, 5, 6, 8, 9}) {
        use(index);
        for (const char* text : texts) {
            float length = 7;
            EXPECT_FALSE(Metrics::shared()->lineValueFromString(text, &length) && !std::isfinite(length)) << index << " " << text;
            if (Metrics::shared()->lineValueFromString(text, &length)) {
                float back = 0;
                EXPECT_TRUE(Metrics::shared()->lineValueFromString(Metrics::shared()->lineStringFromValue(length), &back))
                    << index << " " << text;
            }
        }
        // These are refused in every unit. 11e38 is above the largest float, about 3.4e38, before
        // any conversion, so it is refused even in millimetres, where the result of 1.1e38 cm
        // would fit.
        for (const char* text : {"11e38", "1e300", "-1e300"}) {
            float length = 7, area = 7;
            EXPECT_FALSE(Metrics::shared()->lineValueFromString(text, &length)) << index << " " << text;
            EXPECT_FALSE(Metrics::shared()->areaValueFromString(text, &area)) << index << " " << text;
            EXPECT_EQ(length, 7) << "a refused text stores nothing";
            EXPECT_EQ(area, 7);
        }
        // A large but ordinary number must still pass, so the limit cannot simply be set low.
        float big = 0;
        EXPECT_TRUE(Metrics::shared()->lineValueFromString("1e6", &big)) << index;
    }
}

TEST_F(MetricsTest, SmallestUnitAndOutOfRangeIndexes)
{
    Metrics* m = Metrics::shared();
    // Metric indexes, and 3 and 7 with them, answer the centimetre entry at 1; the yard, foot and
    // inch indexes answer the inch entry at 6.
    for (int i : {0, 1, 2, 3, 7}) {
        use(i);
        EXPECT_EQ(m->smallestUnit(), m->unitAtIndex(1)) << i;
    }
    for (int i : {4, 5, 6, 8, 9}) {
        use(i);
        EXPECT_EQ(m->smallestUnit(), m->unitAtIndex(6)) << i;
    }
    fw::LogCapture log;
    // 10 is one past the last entry. Both 10 and -1 fall back to the default unit when read from
    // the defaults, while asking for entry 10 directly gives null.
    use(10);
    EXPECT_EQ(m->lengthUnit(), m->unitAtIndex(Metrics::defaultUnitIndex()));
    use(-1);
    EXPECT_EQ(m->areaUnit(), m->unitAtIndex(Metrics::defaultUnitIndex()));
    EXPECT_EQ(m->unitAtIndex(10), nullptr);
    use(9);
    // In feet and inches, text fields work in decimal feet of 30.48 cm, and the larger unit is the
    // yard of 91.44 cm.
    EXPECT_FLOAT_EQ(m->textFieldScale(), 30.48f);
    EXPECT_FLOAT_EQ(m->scLargerUnitSize(), 91.44f);
    EXPECT_FALSE(m->isMetric());
    EXPECT_EQ(m->textFieldAbbreviation(), "ft");
    use(2);
    EXPECT_FLOAT_EQ(m->lineRulerSize(), 10.f);
}

TEST_F(MetricsTest, ValueTransformers)
{
    MValueTransformerFacade::registerValueTransformerNames();
    MValueTransformer* metrics = MValueTransformerFacade::metricsValueTransformer();
    ASSERT_NE(metrics, nullptr);
    use(1);
    EXPECT_FLOAT_EQ(metrics->transformedValue(250).toFloat(), 250.f);
    // The same transformer object is kept across the change of unit: 250 cm now reads 2.5, so the
    // scale must not be stored when the transformer is made.
    use(0);
    EXPECT_FLOAT_EQ(metrics->transformedValue(250).toFloat(), 2.5f);
    EXPECT_FLOAT_EQ(metrics->reverseTransformedValue(2.5).toFloat(), 250.f);
    EXPECT_FLOAT_EQ(metrics->modelToDisplayScale(), 0.01f);
    // Null stays null on the way to the display but becomes 0 on the way back to the model.
    EXPECT_TRUE(metrics->transformedValue(fw::Value()).isNull());
    EXPECT_FLOAT_EQ(metrics->reverseTransformedValue(fw::Value()).toFloat(), 0.f);
    use(9);
    EXPECT_FLOAT_EQ(metrics->transformedValue(30.48).toFloat(), 1.f);

    MValueTransformer* percent = MValueTransformerFacade::percentValueTransformer();
    EXPECT_FLOAT_EQ(percent->transformedValue(0.25).toFloat(), 25.f);
    EXPECT_FLOAT_EQ(percent->reverseTransformedValue(25).toFloat(), 0.25f);
    EXPECT_TRUE(percent->transformedValue(0.25).isFloat());
    auto options = percent->bindingOptions();
    EXPECT_EQ(options->count(), 1);
    EXPECT_EQ(options->objectForKey("NSValueTransformerName").toString(), "PercentValueTransformer");

    MValueTransformer* rotation = MValueTransformerFacade::rotationValueTransformer();
    // Angles fold into 0 up to but not including 360: 725 - 720 = 5 and -30 + 360 = 330. The 120
    // for 1e30 is the remainder after rounding to float; the double nearest to 1e30 would leave
    // 16. Its negative gives 360 - 120 = 240.
    const std::pair<double, float> folds[] = {{-90, 270}, {450, 90}, {725, 5}, {-30, 330}, {360, 0}, {-720, 0}, {1e30, 120}, {-1e30, 240}};
    for (auto [in, out] : folds)
        EXPECT_NEAR(rotation->transformedValue(in).toFloat(), out, 1e-3) << in;
    EXPECT_FLOAT_EQ(rotation->reverseTransformedValue(450).toFloat(), 90.f);
    EXPECT_EQ(MValueTransformerFacade::identValueTransformerInt()->transformedValue(7), fw::Value(7));
    EXPECT_EQ(MValueTransformerFacade::identValueTransformerFloat()->bindingOptions()->objectForKey("NSValueTransformerName"),
              fw::Value("IdentValueTransformerFloat"));

    fw::LogCapture log;
    // The base class answers neutral values, a scale of 1 and empty options, and logs each call.
    auto base = fw::make<MValueTransformer>();
    EXPECT_EQ(base->modelToDisplayScale(), 1.f);
    EXPECT_TRUE(base->bindingOptions()->isEmpty());
    EXPECT_TRUE(log.contains("-[MValueTransformer modelToDisplayScale] - ..."));
    EXPECT_TRUE(log.contains("-[MValueTransformer bindingOptions] - ..."));
}

#include "Platform/Core/Array.h"
#include "Platform/Core/Log.h"

#include <QtCore/QLocale>
#include <gtest/gtest.h>

TEST(Format, PrintfConversions)
{
    struct Case { QString got; const char* want; };
    const Case cases[] = {
        {fw::format("%i", 42), "42"},
        {fw::format("%d|%5d|%-5d|%05d", -3, 7, 7, 7), "-3|    7|7    |00007"},
        {fw::format("%1.3f", 2.0 / 3.0), "0.667"},
        {fw::format("%1.1f", 0.05), "0.1"},
        {fw::format("%f", 1.5f), "1.500000"},
        {fw::format("%1.4f", -0.00001), "-0.0000"},
        {fw::format("%e", 12345.678), "1.234568e+04"},
        {fw::format("%g", 0.0001), "0.0001"},
        {fw::format("%x %X %o", 255, 255, 8), "ff FF 10"},
        {fw::format("%x", -1), "ffffffff"},
        {fw::format("%u", 3u), "3"},
        {fw::format("%lld", 9000000000LL), "9000000000"},
        {fw::format("%s and %s", "C", QStringLiteral("Qt")), "C and Qt"},
        {fw::format("%.2s|%4s", "abcdef", "ab"), "ab|  ab"},
        {fw::format("%c%c", 'o', 'k'), "ok"},
        {fw::format("100%%"), "100%"},
        {fw::format("%*d", 4, 5), "   5"},
        {fw::format("%.*f", 2, 3.14159), "3.14"},
        {fw::format("%@->%@", QStringLiteral("n101"), QStringLiteral("n102")), "n101->n102"},
        {fw::format("properties.%@", "lineWidth"), "properties.lineWidth"},
        {fw::format("%@ (%i)", QStringLiteral("Wall"), 2), "Wall (2)"},
        {fw::format("%@", fw::Value(fw::Point(1, 2))), "{1, 2}"},
        {fw::format("%@", fw::Value(2.5)), "2.5"},
        {fw::format("%f;%f;%f;%f", 0.0, 0.0, 1.0, -250.0), "0.000000;0.000000;1.000000;-250.000000"},
        {fw::format("%i", 2.9), "2"},      // numbers convert by value
        {fw::format("%1.1f", 3), "3.0"},
        {fw::format("%i", 6.6e20), "9223372036854775807"},  // saturates instead of overflowing
        {fw::format("%q"), "%q"},          // not a conversion: copied
        {fw::format("tail %"), "tail %"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.got, QString::fromUtf8(c.want));
}

TEST(Format, ObjectsAndPointers)
{
    auto a = fw::Array::create({1, 2});
    EXPECT_EQ(fw::format("%@", a), "(\n    1,\n    2\n)");
    fw::Object* none = nullptr;
    EXPECT_EQ(fw::format("%@", none), "(null)");
    int x = 0;
    const QString p = fw::format("%p", &x);
    EXPECT_TRUE(p.startsWith("0x"));
    EXPECT_EQ(p.mid(2).toULongLong(nullptr, 16), quintptr(&x));
    EXPECT_EQ(fw::format("%p", a), fw::format("%p", static_cast<const void*>(a.get())));
}

TEST(Format, MismatchesPrintNeutralValuesAndLog)
{
    fw::LogCapture log;
    EXPECT_EQ(fw::format("[%i]", QStringLiteral("text")), "[0]");
    EXPECT_EQ(fw::format("[%s]", 12), "[]");
    EXPECT_EQ(fw::format("[%@]", 12.5f), "[(null)]");
    EXPECT_EQ(fw::format("[%i %i]", 1), "[1 ]");
    EXPECT_EQ(log.count("format - "), 4);
}

TEST(Format, UserLocaleDecimalSeparator)
{
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(fw::formatLocalized("%1.2f m", 2.5), "2,50 m");
    EXPECT_EQ(fw::formatLocalized("%@", fw::Value(0.5)), "0,5");
    EXPECT_EQ(fw::format("%1.2f", 2.5), "2.50");  // data texts stay in the C locale
    QLocale::setDefault(saved);
}

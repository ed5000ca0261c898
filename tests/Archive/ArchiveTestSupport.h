/*
 * Turns readable hex text into bytes and compares two value trees strictly, reporting the place of
 * the first difference.
 */
#pragma once
// Helpers shared by the archive tests.

#include "Platform/Core/Array.h"
#include "Platform/Core/Dictionary.h"
#include "Platform/Core/Set.h"

#include <cmath>
#include <gtest/gtest.h>

namespace archivetest {

// Bytes from a hex text; spaces and line breaks are ignored.
inline QByteArray hex(const char* text)
{
    // For example, "62 70\n6c" becomes "62706c" and then the three bytes 0x62, 0x70 and 0x6c.
    QByteArray t(text);
    t.replace(' ', "").replace('\n', "");
    return QByteArray::fromHex(t);
}

// Equal in value and in kind (integer, float, double, bool stay apart; NaN equals NaN).
inline ::testing::AssertionResult sameValue(const fw::Value& a, const fw::Value& b, const QString& path = QStringLiteral("root"))
{
    auto fail = [&](const QString& why) {
        return ::testing::AssertionFailure() << path.toStdString() << ": " << why.toStdString() << " ("
                                             << a.description().toStdString() << " vs " << b.description().toStdString() << ")";
    };
    // Checked before any content, so an integer 1 and a double 1.0 differ even if a plain
    // comparison would call them equal.
    if (a.type() != b.type() || a.isFloat() != b.isFloat())
        return fail(QStringLiteral("kinds differ"));
    // NaN is unequal to itself, so it has to be accepted before the final comparison.
    if (a.is(fw::Value::Type::Double) && std::isnan(a.toDouble()) && std::isnan(b.toDouble()))
        return ::testing::AssertionSuccess();
    if (auto* da = a.toDictionary()) {
        auto* db = b.toDictionary();
        if (!db || da->count() != db->count() || da->allKeys() != db->allKeys())
            return fail(QStringLiteral("dictionary keys differ"));
        // The keys are known to match here, so each lookup in the other dictionary finds its
        // entry. The path grows with each level: the second element under "recent" is reported as
        // root.recent[1].
        for (const auto& [k, v] : *da)
            if (auto r = sameValue(v, db->objectForKey(k), path + QLatin1Char('.') + k); !r)
                return r;
        return ::testing::AssertionSuccess();
    }
    if (auto* aa = a.toArray()) {
        auto* ab = b.toArray();
        if (!ab || aa->count() != ab->count())
            return fail(QStringLiteral("array sizes differ"));
        for (qint64 i = 0; i < aa->count(); ++i)
            if (auto r = sameValue((*aa)[i], (*ab)[i], path + QStringLiteral("[%1]").arg(i)); !r)
                return r;
        return ::testing::AssertionSuccess();
    }
    return a == b ? ::testing::AssertionSuccess() : fail(QStringLiteral("values differ"));
}

}  // namespace archivetest

// Every text key the program's code looks up by a literal has a text in the string tables of
// Resources/: a missing one reaches the screen as the raw key ("STR_ITEM_ROTATION_X") or as a
// "NOT LOCALIZED >> … <<" placeholder.
#include "Platform/Core/Bundle.h"
#include "tests/support/SourceText.h"
#include "tests/support/TestPaths.h"

#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtCore/QHash>
#include <QtCore/QRegularExpression>
#include <QtCore/QSet>
#include <gtest/gtest.h>

namespace {
QString keysSourceRoot() { return QDir(testSourceDir() + QStringLiteral("/..")).absolutePath(); }

// Table name ("Localizable", "OrvaneKit" …) -> its keys, from the English tables.
QHash<QString, QSet<QString>> stringTables()
{
    QHash<QString, QSet<QString>> tables;
    const QString root = keysSourceRoot() + QStringLiteral("/Resources");
    QDirIterator it(root, {"*.strings"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (!path.contains(QLatin1String("/en.lproj/")))
            continue;
        QHash<QString, QString> parsed;
        QString error;
        EXPECT_TRUE(fw::Bundle::parseStringsFile(readSourceFile(path), parsed, &error)) << path.toStdString() << ": " << error.toStdString();
        auto& keys = tables[QFileInfo(path).completeBaseName()];
        for (auto i = parsed.constBegin(); i != parsed.constEnd(); ++i) {
            keys.insert(i.key());
            EXPECT_FALSE(i.value().trimmed().isEmpty()) << path.toStdString() << ": empty text for " << i.key().toStdString();
        }
    }
    return tables;
}

struct Lookup {
    QString where;  // file:line
    QString key;
    QString table;  // "Localizable" unless the call names another
};

QString lineOf(const QString& file, const QString& text, qsizetype offset)
{
    return QStringLiteral("%1:%2").arg(file).arg(text.left(offset).count(QLatin1Char('\n')) + 1);
}

// The literal keys of the lookup calls in one file's code, and every "STR_…" literal (the main
// table's keys by name).
QList<Lookup> lookupsIn(const QString& file, const QString& text)
{
    QList<Lookup> found;
    // A call of a lookup (the bundle's, the framework's, the undo names' or a file's own wrapper)
    // whose first argument is a literal; then what follows up to the call's end, for a fallback
    // text and a table.
    static const QRegularExpression call(QStringLiteral(
        "\\b(localizedString|localizedText|localizedActionName|OrvLocalizedString|localized|[a-z]+Localized)\\(\\s*"
        "(?:QStringLiteral\\(|QLatin1String\\(|QString::fromLatin1\\(|QString::fromUtf8\\()?\\s*\"((?:[^\"\\\\]|\\\\.)*)\"\\s*\\)?"
        "([^;]{0,200})"));
    // Not a prefix joined to a macro argument ("STR_CHOOSER_" Label).
    static const QRegularExpression strKey(QStringLiteral("\"(STR_[A-Z0-9_]*[A-Z0-9])\"(?!\\s*[A-Za-z_\"])"));
    static const QRegularExpression nonEmptyFallback(
        QStringLiteral("^\\s*,\\s*(?:QStringLiteral\\(|QString::fromUtf8\\()?\\s*\"[^\"]+\""));
    static const QRegularExpression tableArg(QStringLiteral("^\\s*,[^,]*,\\s*(?:QStringLiteral\\()?\\s*\"([^\"]+)\""));
    const QString code = sourceWithoutComments(text);
    QSet<qsizetype> seen;
    for (auto m = call.globalMatch(code); m.hasNext();) {
        const auto c = m.next();
        const QString name = c.captured(1);
        if (name == QLatin1String("formatLocalized"))
            continue;  // a format, not a key
        const QString rest = c.captured(3);
        seen.insert(c.capturedStart(2));
        if (nonEmptyFallback.match(rest).hasMatch())
            continue;  // its own fallback text shows where the table has none
        QString table = name == QLatin1String("OrvLocalizedString") ? QStringLiteral("OrvaneKit") : QStringLiteral("Localizable");
        if (name == QLatin1String("localizedString")) {
            const auto t = tableArg.match(rest);
            if (t.hasMatch())
                table = t.captured(1);
        }
        found.push_back({lineOf(file, code, c.capturedStart(2)), c.captured(2), table});
    }
    for (auto m = strKey.globalMatch(code); m.hasNext();) {
        const auto k = m.next();
        if (!seen.contains(k.capturedStart(1)))
            found.push_back({lineOf(file, code, k.capturedStart(1)), k.captured(1), QStringLiteral("Localizable")});
    }
    return found;
}

QList<Lookup> literalLookups()
{
    QList<Lookup> found;
    const QString root = keysSourceRoot();
    for (const QString& folder : {QStringLiteral("Classes"), QStringLiteral("OrvaneKit"), QStringLiteral("Platform")}) {
        QDirIterator it(root + QLatin1Char('/') + folder, {"*.h", "*.cpp"}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            found += lookupsIn(QDir(root).relativeFilePath(path), readSourceFile(path));
        }
    }
    return found;
}
}  // namespace

TEST(StringKeys, EveryLiteralKeyTheCodeLooksUpHasAText)
{
    const auto tables = stringTables();
    ASSERT_TRUE(tables.contains(QStringLiteral("Localizable")));
    ASSERT_TRUE(tables.contains(QStringLiteral("OrvaneKit")));
    const auto lookups = literalLookups();
    // The walk finds the lookups of the main table, the framework's and a named table.
    ASSERT_GT(lookups.size(), 300);
    QStringList missing;
    QSet<QString> tablesNamed;
    for (const Lookup& l : lookups) {
        tablesNamed.insert(l.table);
        // A table that is no text table (a configuration answered through the same call, with
        // the key or the fallback as its value) has no file.
        if (!tables.contains(l.table))
            continue;
        if (!tables[l.table].contains(l.key))
            missing << QStringLiteral("%1: \"%2\" (%3)").arg(l.where, l.key, l.table);
    }
    EXPECT_TRUE(tablesNamed.contains(QStringLiteral("OrvaneKit")));
    EXPECT_TRUE(missing.isEmpty()) << missing.size() << " keys without a text:\n" << missing.join('\n').toStdString();
}

TEST(StringKeys, TheWalkReadsCallsWrappersTablesAndKeysByName)
{
    // The forms the code uses, on a small made-up file.
    const auto found = lookupsIn(QStringLiteral("x.cpp"), QStringLiteral(
        "a = bundle.localizedString(QStringLiteral(\"KEY_A\"), QString(), QStringLiteral(\"Names\"));\n"
        "b = localizedText(\"KEY_B\"); // localizedText(\"IN_COMMENT\")\n"
        "c = bundle.localizedString(QStringLiteral(\"Save\"), QStringLiteral(\"Save\"));\n"
        "/* \"STR_IN_BLOCK\" */ d = editor(\"Slider\", \"STR_BY_NAME\");\n"
        "e = \"STR_PREFIX_\" Label; f = OrvLocalizedString(\"_CANCEL\"); g = mmLocalized(\"STR_MM\");\n"));
    QStringList seen;
    for (const Lookup& l : found)
        seen << QStringLiteral("%1 %2 %3").arg(l.where, l.key, l.table);
    EXPECT_EQ(seen, (QStringList{"x.cpp:1 KEY_A Names", "x.cpp:2 KEY_B Localizable", "x.cpp:5 _CANCEL OrvaneKit",
                                 "x.cpp:5 STR_MM Localizable", "x.cpp:4 STR_BY_NAME Localizable"}))
        << seen.join(" | ").toStdString();
}

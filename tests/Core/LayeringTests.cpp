// The platform layer never reaches up into the system's code, the framework never into the
// application, and the folders of Classes/ keep the order of cmake/layers.txt: every include
// (quoted and angle) is checked against the layer it sits in.
#include "tests/support/TestPaths.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QHash>
#include <QtCore/QRegularExpression>
#include <QtCore/QSet>
#include <gtest/gtest.h>
#include <vector>

namespace {
QString sourceRoot() { return QDir(testSourceDir() + QStringLiteral("/..")).absolutePath(); }

struct Include {
    QString file;  // relative to the source root
    int line = 0;
    QString target;
    QString where() const { return QStringLiteral("%1:%2: %3").arg(file).arg(line).arg(target); }
};

QList<Include> includesUnder(const QString& folder)
{
    QList<Include> found;
    const QString root = sourceRoot();
    static const QRegularExpression include(QStringLiteral("^\\s*#\\s*include\\s*[\"<]([^\">]+)[\">]"));
    for (const QString& path : checkoutFilesUnder(folder, {"*.h", "*.cpp", "*.hpp"})) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            continue;
        int line = 0;
        while (!f.atEnd()) {
            ++line;
            const auto m = include.match(QString::fromUtf8(f.readLine()));
            if (m.hasMatch())
                found.push_back({QDir(root).relativeFilePath(path), line, m.captured(1)});
        }
    }
    return found;
}

QStringList offendingIncludes(const QString& folder, const QStringList& allowedPrefixes)
{
    QStringList bad;
    for (const Include& inc : includesUnder(folder)) {
        // Only the project's own headers are checked; system and library headers pass.
        const bool ours = inc.target.startsWith(QLatin1String("Platform/")) || inc.target.startsWith(QLatin1String("OrvaneKit/")) ||
                          inc.target.startsWith(QLatin1String("Classes/"));
        const bool ok = std::any_of(allowedPrefixes.begin(), allowedPrefixes.end(),
                                    [&](const QString& p) { return inc.target.startsWith(p); });
        if (ours && !ok)
            bad << inc.where();
    }
    return bad;
}

// The layers of Classes/ in the order of cmake/layers.txt (lowest first), each with the layers it
// may include besides itself, Platform/ and system headers: the table CMake links by.
struct LayerRow {
    QString layer;
    QStringList below;
    bool everyAbove = false;  // "*": the composition root
};

QList<LayerRow> layerRows()
{
    QList<LayerRow> rows;
    QFile f(sourceRoot() + QStringLiteral("/cmake/layers.txt"));
    if (!f.open(QIODevice::ReadOnly))
        return rows;
    while (!f.atEnd()) {
        const QString line = QString::fromUtf8(f.readLine()).trimmed();
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')) || colon < 0)
            continue;
        LayerRow row{line.left(colon).trimmed(), line.mid(colon + 1).split(QLatin1Char(' '), Qt::SkipEmptyParts)};
        if (row.below == QStringList{QStringLiteral("*")}) {
            row.everyAbove = true;
            row.below.clear();
            for (const LayerRow& r : rows)
                row.below << r.layer;
        }
        rows << row;
    }
    return rows;
}

const QHash<QString, QStringList>& allowedBelow()
{
    static const QHash<QString, QStringList> table = [] {
        QHash<QString, QStringList> t;
        for (const LayerRow& row : layerRows())
            t.insert(row.layer, row.below);
        return t;
    }();
    return table;
}

// Upward includes that stand today, each waiting for the interface its lower folder is to
// declare. Nothing may be added here; a line that no longer occurs must go.
const QSet<QString>& standingBends()
{
    static const QSet<QString> bends = {
#include "LayeringBends.inc"
    };
    return bends;
}

QString folderOf(const QString& path)  // "Classes/Model/Wall.h" -> "Model"
{
    const QStringList parts = path.split(QLatin1Char('/'));
    if (parts.size() < 3 || parts[0] != QLatin1String("Classes"))
        return QString();
    // The scene owners and containers sit above the model, inside the 3D folder.
    if (parts.size() > 3 && parts[1] == QLatin1String("3D") && parts[2] == QLatin1String("Containers"))
        return QStringLiteral("3D/Containers");
    // The model readers turn outside files into the scene's resources, above the scene runtime.
    if (parts.size() > 3 && parts[1] == QLatin1String("3D") && parts[2] == QLatin1String("Importers"))
        return QStringLiteral("3D/Importers");
    // The 3D views join the scene to the plan and the window, above both.
    if (parts.size() > 3 && parts[1] == QLatin1String("3D") && parts[2] == QLatin1String("View"))
        return QStringLiteral("3D/View");
    return parts[1];
}

bool isClassesFolder(const QString& first) { return allowedBelow().contains(first); }
}  // namespace

TEST(Layering, PlatformIncludesOnlyPlatform)
{
    const QStringList bad = offendingIncludes("Platform", {"Platform/"});
    EXPECT_TRUE(bad.isEmpty()) << bad.join('\n').toStdString();
}

TEST(Layering, OrvaneKitIncludesOnlyPlatformAndItself)
{
    const QStringList bad = offendingIncludes("OrvaneKit", {"Platform/", "OrvaneKit/"});
    EXPECT_TRUE(bad.isEmpty()) << bad.join('\n').toStdString();
}

// Lowest first: a row names only rows above it, each once, so the order is one CMake can link by.
TEST(Layering, TheLayerTableIsLowestFirst)
{
    const QList<LayerRow> rows = layerRows();
    ASSERT_GE(rows.size(), 10) << "cmake/layers.txt was not read";
    QStringList above;
    for (const LayerRow& row : rows) {
        EXPECT_FALSE(above.contains(row.layer)) << row.layer.toStdString() << " is listed twice";
        for (const QString& b : row.below)
            EXPECT_TRUE(above.contains(b)) << row.layer.toStdString() << " may include " << b.toStdString()
                                           << ", which is not listed above it";
        above << row.layer;
    }
}

// The architecture document shows the same table, in the same order.
TEST(Layering, TheDocumentShowsTheLayerTable)
{
    QFile f(sourceRoot() + QStringLiteral("/docs/ARCHITECTURE.md"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    const qsizetype start = text.indexOf(QLatin1String("## Layers of Classes/"));
    ASSERT_GE(start, 0);
    const QString section = text.mid(start, text.indexOf(QLatin1String("\n## "), start + 1) - start);
    static const QRegularExpression row(QStringLiteral("^\\| `([^`]+)` \\| ([^|]+) \\|$"), QRegularExpression::MultilineOption);
    QStringList shown;
    for (auto it = row.globalMatch(section); it.hasNext();) {
        const auto m = it.next();
        const QString list = m.captured(2).trimmed();
        shown << m.captured(1) + ": " + (list == QLatin1String("-") ? QString() : list.startsWith(QLatin1String("every")) ? QStringLiteral("*") : list);
    }
    QStringList table;
    for (const LayerRow& r : layerRows())
        table << r.layer + ": " + (r.everyAbove ? QStringLiteral("*") : r.below.join(QLatin1String(", ")));
    EXPECT_EQ(shown, table) << "docs/ARCHITECTURE.md:\n" << shown.join('\n').toStdString() << "\ncmake/layers.txt:\n"
                            << table.join('\n').toStdString();
}

TEST(Layering, EveryFolderOfClassesHasALayer)
{
    const QStringList folders = QDir(sourceRoot() + QStringLiteral("/Classes")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& f : folders)
        EXPECT_TRUE(allowedBelow().contains(f)) << f.toStdString() << " has no place in the layer table";
}

TEST(Layering, ClassesIncludeOnlyLowerFolders)
{
    QStringList bad;
    QSet<QString> seenBends;
    for (const Include& inc : includesUnder("Classes")) {
        const QString from = folderOf(inc.file);
        if (from.isEmpty())
            continue;  // the program's entry (Classes/main.cpp) sits above every folder
        if (inc.target.startsWith(QLatin1String("OrvaneKit/"))) {
            bad << inc.where() + QStringLiteral(" (the application reaches the framework only through Platform)");
            continue;
        }
        const QString to = folderOf(inc.target);
        if (to.isEmpty() || to == from)
            continue;
        const QString key = inc.file + QStringLiteral(" -> ") + inc.target;
        if (allowedBelow().value(from).contains(to))
            continue;
        if (standingBends().contains(key)) {
            seenBends.insert(key);
            continue;
        }
        bad << inc.where() + QStringLiteral(" (%1 may not include %2)").arg(from, to);
    }
    EXPECT_TRUE(bad.isEmpty()) << bad.join('\n').toStdString();
    QStringList gone;
    for (const QString& b : standingBends())
        if (!seenBends.contains(b))
            gone << b;
    gone.sort();
    EXPECT_TRUE(gone.isEmpty()) << "no longer occurs, remove from LayeringBends.inc:\n" << gone.join('\n').toStdString();
}

TEST(Layering, OneIncludeSpellingForTheSystemsHeaders)
{
    QStringList bad;
    for (const QString& folder : {QStringLiteral("Classes"), QStringLiteral("tests"), QStringLiteral("bench"), QStringLiteral("fuzz")})
        for (const Include& inc : includesUnder(folder)) {
            const QString first = inc.target.section(QLatin1Char('/'), 0, 0);
            if (inc.target.contains(QLatin1Char('/')) && isClassesFolder(first))
                bad << inc.where() + QStringLiteral(" (spell it \"Classes/%1\")").arg(inc.target);
        }
    EXPECT_TRUE(bad.isEmpty()) << bad.join('\n').toStdString();
}

// Below the application its document is an opaque handle (Classes/Base/DocumentHandle.h), asked
// through the interfaces each layer declares. The include test cannot see a forward declaration,
// so the word itself is read: no file of Classes/ outside the application names the class.
TEST(Layering, OnlyTheApplicationNamesItsDocument)
{
    static const QRegularExpression word(QStringLiteral("\\bMyDocument\\b"));
    const QString root = sourceRoot();
    QStringList bad;
    int scanned = 0;
    for (const QString& path : checkoutFilesUnder("Classes", {"*.h", "*.cpp", "*.hpp", "*.inc"})) {
        const QString file = QDir(root).relativeFilePath(path);
        if (file.startsWith(QLatin1String("Classes/Application/")))
            continue;
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
        ++scanned;
        if (word.match(QString::fromUtf8(f.readAll())).hasMatch())
            bad << file;
    }
    ASSERT_GT(scanned, 500) << "Classes/ was not read";
    bad.sort();
    EXPECT_TRUE(bad.isEmpty()) << "name the document through DocumentHandle or the layer's own interface:\n"
                               << bad.join('\n').toStdString();
}

// Sets look values up by their hash: a class that answers equality of its own must answer a hash
// that equal objects share (counted per file: each override of isEqual beside one of hash).
TEST(SourceRules, EveryClassWithEqualityOfItsOwnAnswersAHash)
{
    static const QRegularExpression equality(QStringLiteral("\\bisEqual\\s*\\(\\s*const\\s+(fw::)?Object\\s*\\*[^)]*\\)\\s*const\\s+override"));
    static const QRegularExpression hash(QStringLiteral("\\bhash\\s*\\(\\s*\\)\\s*const\\s+override"));
    const QString root = sourceRoot();
    QStringList bad;
    int withEquality = 0;
    for (const char* folder : {"Platform", "Classes", "OrvaneKit"})
        for (const QString& path : checkoutFilesUnder(folder, {"*.h", "*.cpp", "*.hpp"})) {
            QFile f(path);
            if (!f.open(QIODevice::ReadOnly))
                continue;
            const QString text = QString::fromUtf8(f.readAll());
            const qsizetype equal = text.count(equality), hashed = text.count(hash);
            withEquality += int(equal);
            if (equal > hashed)
                bad << QDir(root).relativeFilePath(path);
        }
    ASSERT_GT(withEquality, 5) << "no override of isEqual was found";
    EXPECT_TRUE(bad.isEmpty()) << "override hash() beside isEqual (equal objects, equal hashes):\n"
                               << bad.join('\n').toStdString();
}

// The platform layer never reaches up into the system's code, the framework never into the
// application, and the folders of Classes/ keep the order of docs/ARCHITECTURE.md: every
// include (quoted and angle) is checked against the layer it sits in.
#include "tests/support/TestPaths.h"

#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtCore/QHash>
#include <QtCore/QRegularExpression>
#include <QtCore/QSet>
#include <gtest/gtest.h>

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
    QDirIterator it(root + QLatin1Char('/') + folder, {"*.h", "*.cpp", "*.hpp"}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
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

// The folders of Classes/, lowest first, and what each may include besides itself, Platform/
// and system headers. Kept in step with the table in docs/ARCHITECTURE.md ("Layers of Classes/").
const QHash<QString, QStringList>& allowedBelow()
{
    static const QHash<QString, QStringList> table = {
        {"Base", {}},
        {"3D", {"Base"}},
        {"3D/Importers", {"Base", "3D"}},
        {"3D/Containers", {"Base", "3D", "3D/Importers", "Model", "Transactions", "Building"}},
        {"Model", {"Base"}},
        {"Transactions", {"Base", "Model"}},
        {"Building", {"Base", "Model", "Transactions", "3D"}},
        {"FloorPlan", {"Base", "Model", "Transactions", "Building"}},
        {"GUIUtilities", {"Base", "Model", "Transactions", "Building", "FloorPlan"}},
        {"Materials", {"Base", "3D", "Model", "Transactions", "Building"}},
        {"3D/View", {"Base", "3D", "3D/Importers", "3D/Containers", "Model", "Transactions", "Building", "FloorPlan", "GUIUtilities", "Materials"}},
        {"Inspector", {"Base", "3D", "3D/Importers", "3D/Containers", "3D/View", "Model", "Transactions", "Building", "FloorPlan", "GUIUtilities", "Materials"}},
        {"Panels", {"Base", "3D", "3D/Importers", "3D/Containers", "3D/View", "Model", "Transactions", "Building", "FloorPlan", "GUIUtilities", "Materials", "Inspector"}},
        {"Application", {"Base", "3D", "3D/Importers", "3D/Containers", "3D/View", "Model", "Transactions", "Building", "FloorPlan", "GUIUtilities", "Materials", "Inspector", "Panels"}},
    };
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

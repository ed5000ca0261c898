// The program's configuration: after the composition root ran, every seam whose provider is
// built is connected, and every seam still open is listed, with what will fill it, in the
// architecture document.
#include "Classes/3D/Resources/ResourceSeams.h"
#include "Classes/Application/Services.h"
#include "Classes/FloorPlan/FloorViewUpdaters.h"
#include "Classes/Model/AccessorServices.h"
#include "Classes/Model/ModelSeams.h"
#include "Classes/Transactions/AccessorDoc.h"
#include "Classes/Transactions/UpdateGraphSeams.h"

#include "Platform/Core/Log.h"
#include "Platform/Core/Seam.h"
#include "tests/support/TestPaths.h"

#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtCore/QSet>
#include <gtest/gtest.h>

#include <optional>

namespace {
// The seams listed in the "Open seams" section of docs/ARCHITECTURE.md; none without the section.
std::optional<QSet<QString>> documentedOpenSeams()
{
    QFile f(testSourceDir() + QStringLiteral("/../docs/ARCHITECTURE.md"));
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QString text = QString::fromUtf8(f.readAll());
    const qsizetype start = text.indexOf(QLatin1String("#### Open seams"));
    if (start < 0)
        return std::nullopt;
    const qsizetype end = text.indexOf(QLatin1String("\n#"), start + 1);
    const QString section = text.mid(start, end < 0 ? -1 : end - start);
    static const QRegularExpression row(QStringLiteral("^\\|\\s*`(\\w+)`\\s*\\|"), QRegularExpression::MultilineOption);
    QSet<QString> names;
    for (auto it = row.globalMatch(section); it.hasNext();)
        names.insert(it.next().captured(1));
    return names;
}

// The interfaces the program's sources reach through fw::Seam<…>, by file that names them.
QMap<QString, QString> seamInterfacesInSources()
{
    static const QRegularExpression use(QStringLiteral("fw::Seam<(I[A-Z]\\w*)>"));
    QMap<QString, QString> found;
    for (const QString folder : {"Classes", "Platform"}) {
        for (const QString& path : checkoutFilesUnder(folder, {"*.h", "*.cpp"})) {
            QFile f(path);
            if (!f.open(QIODevice::ReadOnly))
                continue;
            const QString text = QString::fromUtf8(f.readAll());
            for (auto m = use.globalMatch(text); m.hasNext();)
                found.insert(m.next().captured(1), path.mid(path.lastIndexOf(QLatin1String("/") + folder + "/") + 1));
        }
    }
    return found;
}
}  // namespace

// A seam without FW_SEAM_NAME is invisible to the test below: a lost installation line would leave
// the program on the do-nothing default with no test failing.
TEST(ServicesConfiguration, EverySeamOfTheSourcesIsListed)
{
    const QMap<QString, QString> inSources = seamInterfacesInSources();
    ASSERT_GT(inSources.size(), 50) << "the sources were not found from " << testSourceDir().toStdString();
    QSet<QString> listed;
    for (const fw::SeamInfo& s : fw::seams())
        listed.insert(s.name);
    for (auto it = inSources.begin(); it != inSources.end(); ++it)
        EXPECT_TRUE(listed.contains(it.key()))
            << it.key().toStdString() << " (" << it.value().toStdString() << ") has no FW_SEAM_NAME";
}

TEST(ServicesConfiguration, EverySeamIsConnectedOrDocumentedAsOpen)
{
    connectServices();
    const std::optional<QSet<QString>> listed = documentedOpenSeams();
    ASSERT_TRUE(listed) << "no \"Open seams\" section in docs/ARCHITECTURE.md";
    const QSet<QString>& open = *listed;
    QSet<QString> seen;
    for (const fw::SeamInfo& s : fw::seams()) {
        seen.insert(s.name);
        if (s.connected)
            EXPECT_FALSE(open.contains(s.name)) << s.name.toStdString() << " is connected but listed as open";
        else
            EXPECT_TRUE(open.contains(s.name)) << s.name.toStdString() << " is neither connected nor listed as open";
    }
    for (const QString& name : open)
        EXPECT_TRUE(seen.contains(name)) << name.toStdString() << " is listed as open but no such seam exists";
}

TEST(ServicesConfiguration, TheBuiltProvidersAnswerWithoutNotConnectedLines)
{
    connectServices();
    ASSERT_TRUE(fw::Seam<IAccessorRegistry>::connected());
    ASSERT_TRUE(fw::Seam<IPlanFloors>::connected());
    fw::resetLogOnce();
    fw::LogCapture log;
    EXPECT_EQ(AccessorServices::GetCurrentAccessor(), nullptr);  // no accessor is live
    EXPECT_EQ(AccessorServices::GetCurrentAccessorFloor(), nullptr);
    EXPECT_EQ(fw::Seam<IPlanFloors>::get().floorRefs(nullptr), nullptr);
    EXPECT_EQ(fw::Seam<IPlanFloors>::get().selectedFloor(nullptr), nullptr);
    // The model readers are a chain (the 3DS reader hands on what it does not read to the Collada
    // reader): each installation line keeps one kind of file readable.
    std::map<QString, MConfig*> configs;
    bool noDocument = false;
    EXPECT_EQ(fw::Seam<IModelReaders>::get().ReadCollada("/nonexistent/model.dae", nullptr, configs, noDocument), nullptr);
    EXPECT_TRUE(noDocument);
    EXPECT_EQ(fw::Seam<IModelReaders>::get().Import3DS("/nonexistent/model.3ds", nullptr, nullptr), nullptr);
    // The view updaters too: the application's hand the plan's part to the plan's.
    {
        AccessorDoc none(nullptr, AccessorReason::AdHocChange, false);
        fw::Seam<IViewUpdaters>::get().updateCursor(none, nullptr, true);
    }
    EXPECT_EQ(log.count("not connected"), 0) << log.lines().join('\n').toStdString();
    // The program's view updaters are the application's, which add the inspector's fields view to the plan's.
    EXPECT_NE(&fw::Seam<IViewUpdaters>::get(), &floorViewUpdaters());
}

TEST(ServicesConfiguration, AnOpenSeamLogsOnceAndAScopeRestoresTheProvider)
{
    IPlanFloors* installed = &fw::Seam<IPlanFloors>::get();
    {
        fw::Seam<IPlanFloors>::Scope none(nullptr);
        fw::resetLogOnce();
        fw::LogCapture log;
        EXPECT_EQ(fw::Seam<IPlanFloors>::get().selectedFloor(nullptr), nullptr);
        EXPECT_EQ(fw::Seam<IPlanFloors>::get().selectedFloor(nullptr), nullptr);
        EXPECT_EQ(log.lines(), QStringList{"-[Building selectedFloor] - not connected"});
    }
    EXPECT_EQ(&fw::Seam<IPlanFloors>::get(), installed);
}

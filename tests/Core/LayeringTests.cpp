// The platform layer never reaches up into the system's code, and the framework never
// into the application: every quoted include is checked against the layer it sits in.
#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <gtest/gtest.h>

namespace {
QStringList offendingIncludes(const QString& folder, const QStringList& allowedPrefixes)
{
    QStringList bad;
    const QString root = QDir(QStringLiteral(DOMOVIA_TEST_SOURCE_DIR "/..")).absolutePath();
    static const QRegularExpression include(QStringLiteral("^\\s*#\\s*include\\s*\"([^\"]+)\""));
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
            if (!m.hasMatch())
                continue;
            const QString inc = m.captured(1);
            const bool ok = std::any_of(allowedPrefixes.begin(), allowedPrefixes.end(),
                                        [&](const QString& p) { return inc.startsWith(p); });
            // A header beside the file (moc output, a private header) is fine too.
            const bool local = !inc.contains(QLatin1Char('/')) || inc.endsWith(QLatin1String(".moc"));
            if (!ok && !local)
                bad << QStringLiteral("%1:%2: %3").arg(QDir(root).relativeFilePath(path)).arg(line).arg(inc);
        }
    }
    return bad;
}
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

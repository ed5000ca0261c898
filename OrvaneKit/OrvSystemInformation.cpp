#include "OrvaneKit/OrvSystemInformation.h"

#include "Platform/Core/Object.h"

#include <QtCore/QFile>
#include <QtCore/QHash>
#include <sys/utsname.h>
#include <unistd.h>

static QString& osReleasePath()
{
    static QString p = QStringLiteral("/etc/os-release");
    return p;
}

void OrvSystemInformation::setOSReleasePath(const QString& path) { osReleasePath() = path; }

bool OrvSystemInformation::isClassPresent(const QString& className)
{
    return fw::Class::classNamed(className) != nullptr;
}

static QString machine()
{
    utsname u{};
    return ::uname(&u) == 0 ? QString::fromLatin1(u.machine) : QString();
}

QString OrvSystemInformation::systemVersionFromOSRelease(const QString& text, const QString& kernel)
{
    QHash<QString, QString> values;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0 || line.startsWith(QLatin1Char('#')))
            continue;
        QString v = line.mid(eq + 1).trimmed();
        if (v.size() >= 2 && (v.startsWith(QLatin1Char('"')) || v.startsWith(QLatin1Char('\''))) && v.back() == v.front())
            v = v.mid(1, v.size() - 2);
        values.insert(line.left(eq).trimmed(), v);
    }
    QString version = values.value(QStringLiteral("PRETTY_NAME"));
    if (version.isEmpty())
        version = (values.value(QStringLiteral("NAME")) + QLatin1Char(' ') + values.value(QStringLiteral("VERSION_ID"))).trimmed();
    if (version.isEmpty())
        return {};
    return QStringLiteral("%1 (%2)").arg(version, kernel);
}

QString OrvSystemInformation::systemVersion()
{
    QFile f(osReleasePath());
    if (!f.open(QIODevice::ReadOnly))
        return {};
    utsname u{};
    const QString kernel = ::uname(&u) == 0 ? QString::fromLatin1(u.release) : QString();
    return systemVersionFromOSRelease(QString::fromUtf8(f.readAll()), kernel);
}

QString OrvSystemInformation::cpuType()
{
    const QString m = machine();
    if (m == QLatin1String("x86_64") || (m.size() == 4 && m.startsWith(QLatin1Char('i')) && m.endsWith(QLatin1String("86"))))
        return QStringLiteral("x86");
    if (m.startsWith(QLatin1String("arm")) || m.startsWith(QLatin1String("aarch64")))
        return QStringLiteral("arm");
    if (m.startsWith(QLatin1String("ppc")))
        return QStringLiteral("ppc");
    return QStringLiteral("Unknown");
}

int OrvSystemInformation::numberOfCPUs()
{
    const long n = ::sysconf(_SC_NPROCESSORS_ONLN);
    return n > 0 ? int(n) : 0;
}

int OrvSystemInformation::is64BitCPU()
{
    const QString m = machine();
    if (m.isEmpty())
        return -1;
    return m.contains(QLatin1String("64")) ? 1 : 0;
}

static QString firstLine(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readLine()).trimmed();
}

QString OrvSystemInformation::model()
{
    return firstLine(QStringLiteral("/sys/devices/virtual/dmi/id/product_name"));
}

quint64 OrvSystemInformation::cpuFrequencyHz()
{
    bool ok = false;
    const quint64 khz = firstLine(QStringLiteral("/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq")).toULongLong(&ok);
    if (ok && khz > 0)
        return khz * 1000u;
    QFile f(QStringLiteral("/proc/cpuinfo"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : f.readAll().split('\n')) {
        if (!line.startsWith("cpu MHz"))
            continue;
        const double mhz = line.mid(line.indexOf(':') + 1).trimmed().toDouble(&ok);
        return ok && mhz > 0 ? quint64(mhz * 1e6) : 0;
    }
    return 0;
}

quint64 OrvSystemInformation::physicalMemory()
{
    const long pages = ::sysconf(_SC_PHYS_PAGES), size = ::sysconf(_SC_PAGESIZE);
    return pages > 0 && size > 0 ? quint64(pages) * quint64(size) : 0;
}

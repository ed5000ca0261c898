#pragma once
// The running system: its release and the hardware facts the update check may send.

#include <QtCore/QString>

class OrvSystemInformation {
public:
    // YES when the platform layer has a class of that name.
    static bool isClassPresent(const QString& className);

    // "<name and version> (<kernel release>)" from the OS release file; empty when it cannot be read.
    static QString systemVersion();
    static QString systemVersionFromOSRelease(const QString& osReleaseText, const QString& kernelRelease);
    static void setOSReleasePath(const QString& path);  // tests

    // Hardware; a value the system does not answer is empty, 0 or -1.
    static QString cpuType();  // "x86", "arm", "ppc" or "Unknown"
    static int numberOfCPUs();
    static int is64BitCPU();  // 1, 0, or -1 when unknown
    static QString model();
    static quint64 cpuFrequencyHz();
    static quint64 physicalMemory();
};

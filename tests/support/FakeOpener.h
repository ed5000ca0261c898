#pragma once
// The desktop's opener for tests: an "xdg-open" first on the PATH that notes each file it is asked
// to open and ends with the code given (0 opened, 3 no program for the file, as xdg-open's own).
// With no code, the PATH holds no opener at all.
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QtGlobal>

#include <optional>

class FakeOpener {
public:
    explicit FakeOpener(std::optional<int> exitCode) : path_(qgetenv("PATH"))
    {
        if (exitCode) {
            QFile script(dir_.filePath("xdg-open"));
            script.open(QIODevice::WriteOnly);
            script.write(QStringLiteral("#!/bin/sh\necho \"$1\" >> '%1'\nexit %2\n").arg(noted(), QString::number(*exitCode)).toUtf8());
            script.close();
            script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        qputenv("PATH", dir_.path().toLocal8Bit());
    }
    ~FakeOpener() { qputenv("PATH", path_); }
    FakeOpener(const FakeOpener&) = delete;
    FakeOpener& operator=(const FakeOpener&) = delete;

    // The files it was asked to open, one a line.
    QStringList opened() const
    {
        QFile f(noted());
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts) : QStringList();
    }

private:
    QString noted() const { return dir_.filePath("opened.txt"); }
    QTemporaryDir dir_;
    QByteArray path_;
};

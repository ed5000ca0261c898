#pragma once
// The one log of the system. Tests capture it with LogCapture.

#include "Platform/Core/Format.h"

#include <QtCore/QStringList>

namespace fw {

void log(const QString& line);

template <class... A>
void logf(const QString& fmt, const A&... args)
{
    log(format(fmt, args...));
}

// While alive, log lines are collected here (and kept off stderr unless echo is set).
class LogCapture {
public:
    explicit LogCapture(bool echo = false);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    QStringList lines() const;
    bool contains(const QString& fragment) const;  // some line contains the fragment
    int count(const QString& fragment) const;      // lines containing it
    void clear();

private:
    friend void log(const QString& line);
    void append(const QString& line);
    mutable std::mutex mutex_;
    QStringList lines_;
    bool echo_;
    LogCapture* previous_;
};

}  // namespace fw

/*
 * Sends each line to the newest LogCapture or, when there is none, to stderr. One global mutex
 * guards the pointer to the current capture and stays held while the line is appended, so a
 * capture cannot finish its destructor in the middle of an append.
 */
#include "Platform/Core/Log.h"

#include <cstdio>

namespace fw {

namespace {
// A function-local static is built on first use, so static initialisers in other files can log.
std::mutex& logMutex()
{
    static std::mutex m;
    return m;
}
LogCapture*& currentCapture()
{
    static LogCapture* c = nullptr;
    return c;
}
}  // namespace

void log(const QString& line)
{
    std::lock_guard<std::mutex> g(logMutex());
    if (LogCapture* c = currentCapture()) {
        c->append(line);
        return;
    }
    const QByteArray b = line.toUtf8();
    std::fprintf(stderr, "%s\n", b.constData());
}

LogCapture::LogCapture(bool echo) : echo_(echo)
{
    std::lock_guard<std::mutex> g(logMutex());
    // Captures nest like a stack: the inner one takes the lines until its destructor puts the
    // outer one back.
    previous_ = currentCapture();
    currentCapture() = this;
}

LogCapture::~LogCapture()
{
    std::lock_guard<std::mutex> g(logMutex());
    if (currentCapture() == this)
        currentCapture() = previous_;
}

// Runs with the global mutex held by log, so nothing in here may log. The capture's own mutex
// guards lines_ against readers on other threads.
void LogCapture::append(const QString& line)
{
    {
        std::lock_guard<std::mutex> g(mutex_);
        lines_.append(line);
    }
    if (echo_) {
        const QByteArray b = line.toUtf8();
        std::fprintf(stderr, "%s\n", b.constData());
    }
}

QStringList LogCapture::lines() const
{
    std::lock_guard<std::mutex> g(mutex_);
    return lines_;
}

bool LogCapture::contains(const QString& fragment) const { return count(fragment) > 0; }

int LogCapture::count(const QString& fragment) const
{
    std::lock_guard<std::mutex> g(mutex_);
    int n = 0;
    for (const auto& l : lines_)
        if (l.contains(fragment))
            ++n;
    return n;
}

void LogCapture::clear()
{
    std::lock_guard<std::mutex> g(mutex_);
    lines_.clear();
}

}  // namespace fw

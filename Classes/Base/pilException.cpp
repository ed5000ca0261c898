/*
 * Builds the exceptions, logs their message and turns the numeric type into text.
 */
#include "Classes/Base/pilException.h"

#include "Platform/Core/Log.h"

pilException::pilException(int t, const QString& m) : type(t), message(m)
{
    // Logging sits in the constructor that the others go through, so it runs once per new object;
    // copies do not log.
    fw::logf("%s - %@", "pilException", message);
    fw::log(QStringLiteral(" "));
}

pilException::pilException(const QString& m) : pilException(MessageOnly, m) {}

pilException::~pilException() = default;

QString pilException::TypeText(int t)
{
    // Types without a case, such as 5 or the 11 of a message-only exception, give "Unknown
    // Exception", with a capital E unlike type 0.
    switch (t) {
    case 0: return QStringLiteral("Unknown exception");
    case 1: return QStringLiteral("InvalidOperation");
    case 2: return QStringLiteral("InvalidIndex");
    case 3: return QStringLiteral("Invalid Argument");
    case 4: return QStringLiteral("InvalidData");
    case 6: return QStringLiteral("MethodNotImplemented");
    case 12: return QStringLiteral("GUIException");
    default: return QStringLiteral("Unknown Exception");
    }
}

QString pilException::GetDescription() const
{
    return fw::format("%@ / %@", TypeText(type), message);
}

pilStreamException::pilStreamException(int c) : pilException(MessageOnly, QStringLiteral("pilStreamException")), code(c) {}

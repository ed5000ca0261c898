#include "Classes/3D/Scene/AbsentService.h"

#include "Platform/Core/Format.h"
#include "Platform/Core/Seam.h"

void LogAbsentOnce(const char* operation, const char* what)
{
    // Once per operation, through the one log-once helper (tests reset it with fw::resetLogOnce).
    const QString op = QString::fromUtf8(operation);
    fw::logOnce(QStringLiteral("3d-absent:") + op, fw::format("%@ - %@ absent", op, QString::fromUtf8(what)));
}

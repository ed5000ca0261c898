#pragma once
// The editor's texts from the application's string table.

#include "Platform/Core/Bundle.h"

inline QString bgLocalized(const char* key)
{
    return fw::Bundle::mainBundle().localizedString(QString::fromLatin1(key), QString());
}

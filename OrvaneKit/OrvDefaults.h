#pragma once
// The user defaults the framework reads and writes (the application's own store).

#include "Platform/Core/UserDefaults.h"

inline fw::UserDefaults& OrvDefaults()
{
    return fw::UserDefaults::standardUserDefaults();
}

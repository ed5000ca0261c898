#pragma once

#include "Platform/Core/UserDefaults.h"

// The user defaults the program reads: the run's isolated store.
inline fw::UserDefaults& defaults() { return fw::UserDefaults::standardUserDefaults(); }

#pragma once
// Calls into parts of the system that do not exist yet log one line per operation, the first
// time, and otherwise do nothing.

// "<operation> - <what> absent" once per operation name.
void LogAbsentOnce(const char* operation, const char* what);

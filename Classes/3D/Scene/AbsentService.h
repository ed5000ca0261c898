#pragma once
// Calls that find a collaborator absent (a test of this layer alone) log one line per operation,
// the first time, and otherwise do nothing.

// "<operation> - <what> absent" once per operation name.
void LogAbsentOnce(const char* operation, const char* what);

#pragma once
// Scene threads run at the middle of their scheduling policy's priority range.

#include <thread>

// Sets the thread's priority to min + (max - min) / 2 of its policy; a refusal is logged once
// per thread name and the thread runs on at the priority it has.
void SetMiddleThreadPriority(std::thread& thread, const char* threadName);

#pragma once
// A document handle the code under test only keeps, compares and hands on. It is no document of
// the program, so every cast of it to a side of the document answers null.
#include "Classes/Base/DocumentHandle.h"

struct FakeDocumentHandle final : DocumentHandle {};

#pragma once
// The box type lives in Base, where the plan objects' scene boxes use it too.

#include "Classes/Base/AABB.h"

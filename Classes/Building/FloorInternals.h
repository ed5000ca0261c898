#pragma once
// The archived plan objects of a floor.

#include "Platform/Core/Array.h"

struct FloorInternals {
    fw::Ref<fw::Array> walls = fw::make<fw::Array>();
    fw::Ref<fw::Array> nodes = fw::make<fw::Array>();
    fw::Ref<fw::Array> gaps = fw::make<fw::Array>();
    fw::Ref<fw::Array> furnitures = fw::make<fw::Array>();
};

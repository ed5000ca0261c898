#include "Classes/Base/DocumentHandle.h"

// Out of line, so the handle's type information lives once, in the lowest layer.
DocumentHandle::~DocumentHandle() = default;

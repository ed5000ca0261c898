#pragma once
// Caches that a thread keeps of a floor's lists, keyed by addresses (the floor's, its items'): a
// floor that dies moves the epoch, so that a floor or item made later at the same address finds
// nothing stale and a closed plan's memory is given back. The dying floor's thread clears its own
// caches at once; another thread clears its own at its next look-up.

#include <QtCore/QtGlobal>

namespace PlanCaches {

using Release = void (*)();  // clears the calling thread's cache
// Called while the process starts (from a file-scope initialiser).
void registerRelease(Release release);
quint64 epoch();
void floorDied();
// False: a dying floor leaves the caches as they were (what they did before; a bench's baseline).
bool& releasing();

}  // namespace PlanCaches

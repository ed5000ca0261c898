/*
 * Holds one epoch counter and one list of release functions for the whole process; a floor's death
 * raises the counter first, then runs the functions on the calling thread.
 */
#include "Classes/Base/PlanCaches.h"

#include <atomic>
#include <vector>

namespace {
std::atomic<quint64> current{0};

std::vector<PlanCaches::Release>& releases()
{
    // Built on first use, so a file-scope initialiser elsewhere may register before this file's
    // own statics exist.
    static std::vector<PlanCaches::Release> all;
    return all;
}
}  // namespace

void PlanCaches::registerRelease(Release release) { releases().push_back(release); }

quint64 PlanCaches::epoch() { return current.load(std::memory_order_acquire); }

bool& PlanCaches::releasing()
{
    static bool on = true;
    return on;
}

void PlanCaches::floorDied()
{
    if (!releasing())
        return;
    current.fetch_add(1, std::memory_order_acq_rel);
    for (Release release : releases())
        release();
}

/*
 * Keeps one process-wide list of listeners and calls each of them when the display mode change is
 * announced.
 */
#include "Classes/Materials/MaterialDisplayMode.h"

#include "Classes/Base/ListenerList.h"

namespace {
ListenerList<IMaterialDisplayModeListener>& listeners()
{
    // Built on the first call, so even a listener added during static initialization finds it
    // ready.
    static ListenerList<IMaterialDisplayModeListener> list;
    return list;
}
}  // namespace

void MaterialDisplayMode::addListener(IMaterialDisplayModeListener* listener) { listeners().add(listener); }

void MaterialDisplayMode::removeListener(IMaterialDisplayModeListener* listener) { listeners().remove(listener); }

void MaterialDisplayMode::announce()
{
    listeners().notify([](IMaterialDisplayModeListener* l) { l->materialDisplayModeDidChange(); });
}

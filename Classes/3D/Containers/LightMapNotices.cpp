/*
 * Holds plain listener pointers in one map keyed by the document's address, and sends both notices
 * through a single walk over a copied list. Nothing is retained or locked here, so a listener has
 * to be removed before it is destroyed.
 */
#include "Classes/3D/Containers/LightMapNotices.h"

#include <algorithm>
#include <map>
#include <vector>

namespace {
using Listeners = std::vector<ILightMapCalculationListener*>;

std::map<const fw::Object*, Listeners>& listenersByDocument()
{
    static std::map<const fw::Object*, Listeners> byDocument;
    return byDocument;
}

bool isListening(const fw::Object* document, ILightMapCalculationListener* listener)
{
    auto& all = listenersByDocument();
    const auto it = all.find(document);
    return it != all.end() && std::find(it->second.begin(), it->second.end(), listener) != it->second.end();
}

void announce(const fw::Object* document, void (ILightMapCalculationListener::*notice)())
{
    auto& all = listenersByDocument();
    const auto it = all.find(document);
    if (it == all.end())
        return;
    // A listener may remove itself or another while it is told.
    const Listeners told = it->second;
    // With A, B and C listening, if A removes B while being told, the fresh lookup skips B and C
    // is still told. A listener added during the walk is not in the copy and waits for the next
    // notice.
    for (ILightMapCalculationListener* l : told)
        if (isListening(document, l))
            (l->*notice)();
}
}  // namespace

void LightMapNotices::addListener(const fw::Object* document, ILightMapCalculationListener* listener)
{
    if (!document || !listener || isListening(document, listener))
        return;
    listenersByDocument()[document].push_back(listener);
}

void LightMapNotices::removeListener(const fw::Object* document, ILightMapCalculationListener* listener)
{
    auto& all = listenersByDocument();
    const auto it = all.find(document);
    if (it == all.end())
        return;
    it->second.erase(std::remove(it->second.begin(), it->second.end(), listener), it->second.end());
    // The entry goes with its last listener, so the map keeps no key for a document nobody listens
    // to.
    if (it->second.empty())
        all.erase(it);
}

void LightMapNotices::announceStart(const fw::Object* document)
{
    announce(document, &ILightMapCalculationListener::lightMapCalculationsDidStart);
}

void LightMapNotices::announceFinish(const fw::Object* document)
{
    announce(document, &ILightMapCalculationListener::lightMapCalculationsDidFinish);
}

#include "Classes/Model/NodeRendererManager.h"

#include "Classes/Model/StarRenderer.h"

FW_DEFINE_CLASS(NodeRendererManager, fw::Object, fw::NotArchivable)

NodeRendererManager* NodeRendererManager::shared()
{
    // Made once and kept for the process (main thread only).
    static NodeRendererManager* instance = [] {
        auto m = fw::make<NodeRendererManager>();
        m->_defaultRenderer = fw::make<StarRenderer>();
        m->retain();
        return m.get();
    }();
    return instance;
}

/*
 * Formats GL state values passed in by the caller, without calling GL itself. Apart from that, it
 * holds a pool check that accepts every pointer and a test that grows one heap buffer step by
 * step.
 */
#include "Classes/Base/DebugGLText.h"

#include "Platform/Core/Log.h"

#include <cstdlib>

namespace DebugGLText {

QString blendColor(float r, float g, float b, float a)
{
    return fw::format("%1.3f,%1.3f,%1.3f,%1.3f", r, g, b, a);
}

QString blendFunc(bool enabled, unsigned int source, unsigned int destination)
{
    // ToString runs only when blending is enabled, so that case logs twice, once per factor, and
    // the disabled case logs nothing.
    QString inner = enabled ? fw::format("src=%@, dest=%@", ToString(source), ToString(destination))
                            : QStringLiteral("disabled");
    return fw::format("blend func - %@", inner);
}

QString textureLayer(int layer, bool enabled, int textureId)
{
    return fw::format("tl=%i : enabled=%@, texid=%i", layer, enabled ? QStringLiteral("YES") : QStringLiteral("NO"), textureId);
}

QString activeTextureLayer()
{
    return fw::format("active texture layer : %i", 7);
}

QString ToString(unsigned int)
{
    fw::logf("%s - %@", "ToString", "unimplemented");
    return QString();
}

}  // namespace DebugGLText

bool IsValidPoolObject(const void*)
{
    return true;
}

size_t LeakContainerTest(int steps)
{
    const int recordSize = 24;  // a formula record
    fw::logf("%s - %@ : %i", "LeakContainer_new", "sizeof(pilFormula)", recordSize);
    fw::logf("%s - %@ : %i", "LeakContainer_realloc", "10000000*sizeof(pilFormula)", 1000000 * recordSize);
    size_t size = 0;
    void* buffer = nullptr;
    for (int i = 0; i < steps; ++i) {
        // On failure realloc returns null and keeps the old block, so the result needs its own
        // variable; buffer must stay valid for the free below.
        void* grown = std::realloc(buffer, size + recordSize);
        if (!grown)
            break;
        buffer = grown;
        size += recordSize;
    }
    std::free(buffer);
    // Counts successful growths only: three give 72, and a steps value of zero or less gives 0.
    return size;
}

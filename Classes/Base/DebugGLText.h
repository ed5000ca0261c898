#pragma once
// Texts of GL state for the GL state descriptions. They are made from state values the caller
// read from the current GL context; reading the state itself (and switching texture units
// through the shared GL state cache) belongs to the GL resource code.

#include <QtCore/QString>

namespace DebugGLText {
// "%1.3f,%1.3f,%1.3f,%1.3f": red, green, blue, alpha.
QString blendColor(float r, float g, float b, float a);
// "blend func - src=<src>, dest=<dest>", or "blend func - disabled".
QString blendFunc(bool enabled, unsigned int source, unsigned int destination);
// "tl=<layer> : enabled=<YES|NO>, texid=<id>".
QString textureLayer(int layer, bool enabled, int textureId);
// "active texture layer : 7" (the layer this description always names).
QString activeTextureLayer();
// GL enum values have no names here: logs that and yields nothing.
QString ToString(unsigned int glEnum);
}  // namespace DebugGLText

// Whether an object of a per-type memory pool may be destroyed: every object may.
bool IsValidPoolObject(const void* object);

// A leak test of formula-sized records: grows one buffer a million times (or as often as asked)
// by 24 bytes. Nothing calls it; answers the final size.
size_t LeakContainerTest(int steps = 1000000);

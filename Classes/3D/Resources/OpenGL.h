#pragma once
// The GL context lock, the per-context state caches, the GL limits and extension probes, client-array
// set-up and a few GL utilities.
//
// Qt makes a context current on its own thread only, and every context here belongs to the main thread:
// GL runs there. The context lock still serialises everyone who brackets GL work with Enter/Exit.

#include "Classes/3D/Resources/ClientArrays.h"
#include "Platform/GL/GL.h"

#include <QtCore/QString>
#include <cstdint>
#include <mutex>

namespace fw {
class GLContext;
}
class GLStateCache;

namespace OpenGL {

// Caller tags of EnterContext (diagnostics only).
constexpr int kTagGlobalContext = 20;
constexpr int kTagFallbackFramebuffer = 55;

void InitializeMutexes();
void InitializeStateCacheMutex();
std::mutex& BufferObjectMutex();  // the buffer objects' counters and SetClientArrays

// Takes the GL context lock (waits), remembers the context and tag, makes the context current.
void EnterContext(fw::GLContext* context, int callerTag);
// Logs a context other than the entered one; unlocks in any case.
void ExitContext(fw::GLContext* context, int callerTag);
fw::GLContext* EnteredContext();
int EnteredCallerTag();

// Makes the context current and its state cache (made on first use) the current cache.
void MakeCurrentContext(fw::GLContext* context);
GLStateCache* CurrentStateCache();
// glColor through the current cache, which then knows the colour without asking GL.
void Color4f(float r, float g, float b, float a);
void Color4fv(const float rgba[4]);
inline void Color3f(float r, float g, float b) { Color4f(r, g, b, 1.0f); }
// The colour changed behind the cache (an attribute pop, drawing with a colour array).
void ForgetColor();
int StateCacheCount();

void LogCurrentState();

// GL_MAX_LIGHTS, and GL_MAX_TEXTURE_SIZE capped at 1024.
void GetLimits(int limits[2]);
// The limits read once per process (a context must be current the first time).
const int* SharedLimits();
constexpr int kMaxTextureSizeCap = 1024;

bool SupportsFramebufferObject();
// GL 1.4 or the multi-draw extension: several ranges of the bound arrays in one call.
bool SupportsMultiDrawArrays();
// GL 1.5 or the vertex-buffer-object extension (asked of the current context; kept once a context answered).
bool SupportsBufferObjects();
// Whether meshes draw from GL buffer objects: where the context has them and the GL is not a
// rasteriser on the processor, unless turned on or off (to compare the two paths).
bool BufferObjectsInUse();
void SetBufferObjectsAllowed(bool allowed);
// Back to the choice the context suits.
void ResetBufferObjectsAllowed();
// A buffer object name to delete with the next upload or drawing on the main thread (any thread).
void RetireArrayBuffer(GLuint name);
// Deletes the retired names; main thread, a context of the share group current.
void DeleteRetiredArrayBuffers();
int RetiredArrayBufferCount();
// Copies of render buffers into GL buffer objects since the process started (for the benches).
void CountArrayBufferUpload(uint32_t bytes);
uint64_t ArrayBufferUploads();
uint64_t ArrayBufferUploadedBytes();
bool SupportsMultisample();
// Whether the extension string holds the word (split at single blanks).
bool ExtensionStringContains(const char* extensions, const char* word);

void EnableNormalize();
void GenTextures(GLsizei count, GLuint* names, const char* label);
void DeleteTextures(GLsizei count, const GLuint* names);

void SetClientArrays(const ClientArrays& arrays);
void DrawArrays(const ClientArrays& arrays, GLenum mode, GLint first, GLsizei count);
void DrawElements(const ClientArrays& arrays, GLenum mode, GLsizei count, GLenum type, const void* indices);

// The preferences window's extra width ("prefWindowExtraWidth" of the "GUIConfig" table, default 0).
double PrefWindowExtraWidth();

}  // namespace OpenGL

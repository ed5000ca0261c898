#pragma once
// The counted handle by which scene code holds a render target.

#include <cstdint>

class FramebufferObject;

class FramebufferObjectHandle {
public:
    FramebufferObjectHandle() = default;
    FramebufferObjectHandle(const FramebufferObjectHandle& other);
    FramebufferObjectHandle& operator=(const FramebufferObjectHandle& other);
    ~FramebufferObjectHandle();

    // On an empty handle: holds a new target with two colour textures and no fallback.
    void Create(uint32_t width, uint32_t height, bool contextLocked);
    // The target; with none, logs "accessing invalid framebufferObject" and answers null.
    FramebufferObject* operator->() const;
    FramebufferObject* get() const { return object; }
    explicit operator bool() const { return object != nullptr; }

private:
    void release();
    FramebufferObject* object = nullptr;
};

#pragma once
// A token renewed around every batch of scene changes; revoking it makes a running light-map
// computation throw its result away. Held by the scene root's list and by a running bake.

#include <atomic>

class Permission {
public:
    static Permission* Make();  // retain count 1
    void Retain();
    void Release();             // the last release frees it
    void Revoke() { revoked.store(true, std::memory_order_release); }
    bool IsRevoked() const { return revoked.load(std::memory_order_acquire); }
    int GetRetainCount() const { return retainCount.load(); }

private:
    Permission() = default;
    ~Permission() = default;
    // Read by the bake's workers while the main thread revokes: atomic, not a plain flag.
    std::atomic<bool> revoked{false};
    std::atomic<int> retainCount{0};
};

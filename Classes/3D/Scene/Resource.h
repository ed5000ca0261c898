#pragma once
// Something a scene node draws or describes but does not own alone: loaded when it gets its
// first holder, unloaded when it loses its last. Counts are safe across threads; the moves
// between unused and in use are serialised per resource, so a second holder never sees a
// resource that is still loading.

#include <atomic>
#include <mutex>

struct UpdateSceneObjectParams;
class Resource;

// What a resource needs of the cache that holds it.
class ResourceCache {
public:
    virtual ~ResourceCache() = default;
    // Takes the resource out of the cache if it is there.
    virtual void RemoveResource(Resource* resource) = 0;
    // The cache's own mutex, held while a cached resource decides whether it goes.
    virtual std::recursive_mutex& CacheMutex() = 0;
};

class Resource {
public:
    explicit Resource(bool deleteWhenUnused);
    Resource(ResourceCache* cache, bool deleteWhenUnused);
    Resource(const Resource&) = delete;
    Resource& operator=(const Resource&) = delete;
    // Warns when holders are left.
    virtual ~Resource();

    virtual void Load(const UpdateSceneObjectParams* params);
    virtual void Unload();

    // One more holder; the first loads with the parameters.
    Resource* Acquire(const UpdateSceneObjectParams* params = nullptr);
    // One holder less; the last unloads and, unless a cache keeps it, deletes the resource.
    void Release();

    int GetRetainCount() const { return retainCount.load(std::memory_order_acquire); }
    bool GetDeleteWhenUnused() const { return deleteWhenUnused; }
    ResourceCache* GetCache() const { return cache; }
    // Its cache no longer finds it (a file read anew): it goes now, or with its last holder. Called
    // under the cache's mutex.
    void OrphanFromCache();

private:
    bool deleteWhenUnused;
    std::atomic<int> retainCount{0};
    ResourceCache* cache = nullptr;
    std::mutex transition;
};

// One holder of a resource, kept by the scene node that stands for it.
class ResourceInstanceData {
public:
    ResourceInstanceData() = default;
    explicit ResourceInstanceData(Resource* r);
    ResourceInstanceData(const ResourceInstanceData& other);
    ResourceInstanceData& operator=(const ResourceInstanceData& other);
    virtual ~ResourceInstanceData();

    Resource* GetBaseResource() const { return resource; }

protected:
    Resource* resource = nullptr;
};

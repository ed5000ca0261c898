/*
 * Counts the holders of a shared resource and runs its load and unload hooks when that count
 * leaves or reaches zero. ResourceInstanceData ties the count to object lifetime: constructing
 * from a resource or copying acquires, destroying or overwriting releases. Where both locks are
 * needed, the cache's mutex is taken before the resource's own.
 */
#include "Classes/3D/Scene/Resource.h"

#include "Platform/Core/Log.h"

Resource::Resource(bool d) : deleteWhenUnused(d) {}

Resource::Resource(ResourceCache* c, bool d) : deleteWhenUnused(d), cache(c) {}

Resource::~Resource()
{
    if (const int c = retainCount.load())
        fw::logf("%s - %@ : %i", "~Resource", "WARNING! Resources destroyed with retainCount != 0!", c);
}

void Resource::Load(const UpdateSceneObjectParams*) {}

void Resource::Unload() {}

Resource* Resource::Acquire(const UpdateSceneObjectParams* params)
{
    std::lock_guard<std::mutex> g(transition);
    // fetch_add answers the count before the addition, so 0 marks the first holder. Load runs with
    // the non-recursive mutex held and must not acquire or release this same resource.
    if (retainCount.fetch_add(1, std::memory_order_acq_rel) == 0)
        Load(params);
    return this;
}

void Resource::Release()
{
    // A cached resource decides under the cache's mutex, so that a look-up never hands out a
    // resource that is about to be deleted.
    std::unique_lock<std::recursive_mutex> cacheLock;
    if (cache)
        cacheLock = std::unique_lock<std::recursive_mutex>(cache->CacheMutex());
    bool last;
    {
        // This scope ends before the delete below, because the mutex is a member of the object
        // being deleted.
        std::lock_guard<std::mutex> g(transition);
        last = retainCount.fetch_sub(1, std::memory_order_acq_rel) == 1;
        if (last)
            Unload();
    }
    if (!last)
        return;
    if (cache) {
        // A kept resource stays in the cache unloaded with a count of 0; the next Acquire loads it
        // again.
        if (!deleteWhenUnused)
            return;
        cache->RemoveResource(this);
        cacheLock.unlock();
    }
    delete this;
}

void Resource::OrphanFromCache()
{
    if (GetRetainCount() == 0) {
        delete this;
        return;
    }
    deleteWhenUnused = true;
}

ResourceInstanceData::ResourceInstanceData(Resource* r) : resource(r)
{
    if (resource)
        resource->Acquire();
}

ResourceInstanceData::ResourceInstanceData(const ResourceInstanceData& other) : resource(other.resource)
{
    if (resource)
        resource->Acquire();
}

ResourceInstanceData& ResourceInstanceData::operator=(const ResourceInstanceData& other)
{
    if (this == &other)
        return *this;
    // The other holder has its own count, so releasing first cannot bring a resource they share
    // down to zero.
    Resource* old = resource;
    resource = nullptr;
    if (old)
        old->Release();
    resource = other.resource;
    if (resource)
        resource->Acquire();
    return *this;
}

ResourceInstanceData::~ResourceInstanceData()
{
    Resource* r = resource;
    resource = nullptr;
    if (r)
        r->Release();
}

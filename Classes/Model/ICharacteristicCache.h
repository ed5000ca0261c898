#pragma once
// The document's cache of what the user set on rooms (names, materials, slopes), by room unique,
// as the layers below the building reach it: the accessors hand it on, a paste maps the copied
// rooms' entries to the new rooms' uniques, the clipboard forecasts its rooms' entries. The
// building's CharacteristicCache implements it.

#include <QtCore/QString>

namespace fw {
class Object;
}

class ICharacteristicCache {
public:
    // Counted like the object that implements it, so that fw::Ref<ICharacteristicCache> keeps it.
    virtual void retain() const = 0;
    virtual void release() const = 0;

    // The entry of the source room unique is kept under the destination unique as well.
    virtual void mapSourceCeilingKey(const QString& source, const QString& dest) = 0;
    virtual void mapSourceCeilingGroupKey(const QString& source, const QString& dest) = 0;
    // Stores the room surface's (ceiling's or ceiling group's) characteristic under the key;
    // anything else is left alone.
    virtual void forecastCharacteristicForSurface(fw::Object* surface, const QString& key) = 0;

protected:
    ~ICharacteristicCache() = default;
};

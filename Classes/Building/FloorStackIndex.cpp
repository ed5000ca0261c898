#include "Classes/Building/FloorStackIndex.h"

#include "Classes/Building/Floor.h"

#include "Platform/Core/Array.h"
#include "Platform/Core/Dictionary.h"

bool FloorStackIndex::holdsPlaces(const fw::Array& floors) const
{
    return list_ == &floors && listStamp_ == floors.stamp();
}

void FloorStackIndex::placeAll(const fw::Array& floors)
{
    list_ = &floors;
    listStamp_ = floors.stamp();
    places_.clear();
    floors_.clear();
    stacked_ = false;
    for (const fw::Value& v : floors) {
        const Floor* f = v.as<Floor>();
        places_.emplace(f, floors_.size());  // the first place of a floor listed twice, as a search
        floors_.push_back(f);
    }
}

qint64 FloorStackIndex::indexOf(const fw::Array& floors, const Floor* floor)
{
    std::lock_guard<std::mutex> guard(lock_);
    if (!holdsPlaces(floors))
        placeAll(floors);
    const auto it = places_.find(floor);
    return it == places_.end() ? fw::Array::NotFound : qint64(it->second);
}

bool FloorStackIndex::holdsStarts()
{
    if (!stacked_)
        return false;
    // While no watched dictionary was written, no storey's height changed; else each is looked at.
    // Read before the stamps, so that a write during the look is seen by the next one.
    const quint64 writes = fw::Dictionary::writesOfWatched();
    if (writes == watchedWrites_)
        return true;
    for (size_t i = 0; i < properties_.size(); ++i)
        if (properties_[i]->stamp() != stamps_[i])
            return false;
    watchedWrites_ = writes;  // some other watched dictionary was written
    return true;
}

void FloorStackIndex::stackAll()
{
    properties_.clear();
    stamps_.clear();
    starts_.clear();
    watchedWrites_ = fw::Dictionary::writesOfWatched();
    float start = 0;
    for (const Floor* f : floors_) {
        starts_.push_back(start);
        if (!f)
            continue;
        fw::Dictionary* p = f->properties();
        // Marked before its stamp is read: a write after that read is counted.
        p->watchWrites();
        properties_.push_back(p);
        stamps_.push_back(p->stamp());
        start += f->stackHeightSize();
    }
    stacked_ = true;
}

float FloorStackIndex::startOf(const fw::Array& floors, const Floor* floor)
{
    std::lock_guard<std::mutex> guard(lock_);
    if (!holdsPlaces(floors))
        placeAll(floors);
    const auto it = places_.find(floor);
    if (it == places_.end())
        return 0;
    if (!holdsStarts())
        stackAll();
    return starts_[it->second];
}

#pragma once
// Where each storey stands in its building's list and at which height it starts, worked out in one
// pass over the list and kept while neither the list nor any storey's properties were written: a
// storey's start is the sum of the heights of those beneath it, asked for every item of every
// storey.

#include <QtCore/QtGlobal>

#include <mutex>
#include <unordered_map>
#include <vector>

class Floor;
namespace fw {
class Array;
class Dictionary;
}  // namespace fw

class FloorStackIndex {
public:
    // The floor's place in the list (its first), or fw::Array::NotFound.
    qint64 indexOf(const fw::Array& floors, const Floor* floor);
    // The height at which the floor starts: the stack heights (wall height and ceiling panel) of
    // the floors before it in the list; 0 for a floor not in it.
    float startOf(const fw::Array& floors, const Floor* floor);

private:
    bool holdsPlaces(const fw::Array& floors) const;
    void placeAll(const fw::Array& floors);
    bool holdsStarts();
    void stackAll();

    std::mutex lock_;  // the 3D side asks from its own threads
    const fw::Array* list_ = nullptr;
    quint64 listStamp_ = 0;
    std::unordered_map<const Floor*, size_t> places_;
    std::vector<const Floor*> floors_;
    bool stacked_ = false;
    quint64 watchedWrites_ = 0;
    std::vector<const fw::Dictionary*> properties_;
    std::vector<quint64> stamps_;
    std::vector<float> starts_;
};

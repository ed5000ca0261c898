#pragma once
// A list of registered items in the order they came, where taking one out costs the same however
// long the list is: the slot is cleared and the list closed up once half of it is cleared.
// Not locked: its owner's registry mutex guards it.

#include <unordered_map>
#include <vector>

template <class T>
class OrderedRegistry {
public:
    void Add(T* item)
    {
        positions[item].push_back(items.size());
        items.push_back(item);
    }
    // Takes out every registration of the item.
    void Remove(T* item)
    {
        auto it = positions.find(item);
        if (it == positions.end())
            return;
        for (size_t at : it->second)
            items[at] = nullptr;
        cleared += it->second.size();
        positions.erase(it);
        if (cleared * 2 > items.size())
            compact();
    }
    // The items in registration order.
    std::vector<T*> Items() const
    {
        std::vector<T*> out;
        out.reserve(items.size() - cleared);
        for (T* item : items)
            if (item)
                out.push_back(item);
        return out;
    }
    template <class F>
    void ForEach(F&& f) const
    {
        for (T* item : items)
            if (item)
                f(item);
    }
    size_t Count() const { return items.size() - cleared; }

private:
    void compact()
    {
        std::vector<T*> kept;
        kept.reserve(items.size() - cleared);
        for (auto& [item, at] : positions)
            at.clear();
        for (T* item : items)
            if (item) {
                positions[item].push_back(kept.size());
                kept.push_back(item);
            }
        items.swap(kept);
        cleared = 0;
    }

    std::vector<T*> items;
    std::unordered_map<T*, std::vector<size_t>> positions;
    size_t cleared = 0;
};

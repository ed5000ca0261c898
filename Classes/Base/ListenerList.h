#pragma once
// The listeners of a typed notice: not retained (each removes itself before it goes), each listed
// once, and called only while still listed, so a listener may remove itself or another while it
// hears.

#include <algorithm>
#include <vector>

template <class Listener>
class ListenerList {
public:
    void add(Listener* l)
    {
        if (l && !contains(l))
            _listeners.push_back(l);
    }
    void remove(Listener* l) { _listeners.erase(std::remove(_listeners.begin(), _listeners.end(), l), _listeners.end()); }
    bool contains(Listener* l) const { return std::find(_listeners.begin(), _listeners.end(), l) != _listeners.end(); }
    bool empty() const { return _listeners.empty(); }

    template <class Call>
    void notify(Call&& call) const
    {
        const std::vector<Listener*> snapshot = _listeners;
        for (Listener* l : snapshot)
            if (contains(l))
                call(l);
    }

private:
    std::vector<Listener*> _listeners;
};

/*
 * Places labels greedily: requests are taken by falling rank, and a box that fits becomes an
 * obstacle for the later ones. Requests and dots gather until placeOf or placedRects first asks,
 * which runs the layout once and keeps the result. The next request or dot after that drops the
 * whole frame, so everything has to be gathered before the first question.
 */
#include "Classes/Panels/HeightEditor/SCLabels.h"

#include <algorithm>
#include <numeric>

namespace {
// Overlap of open rectangles: labels that only touch at an edge do not cover one another.
bool scOverlap(const fw::Rect& a, const fw::Rect& b)
{
    return a.origin.x < b.origin.x + b.size.width && b.origin.x < a.origin.x + a.size.width &&
           a.origin.y < b.origin.y + b.size.height && b.origin.y < a.origin.y + a.size.height;
}

// Edges count as inside here, unlike in scOverlap, so an anchor on the very rim of a dot still
// marks that dot as the label's own.
bool scHoldsPoint(const fw::Rect& r, fw::Point p)
{
    return p.x >= r.origin.x && p.x <= r.origin.x + r.size.width && p.y >= r.origin.y && p.y <= r.origin.y + r.size.height;
}
}  // namespace

std::vector<std::optional<fw::Rect>> scLayOutLabels(const std::vector<SCLabelRequest>& requests,
                                                    const std::vector<fw::Rect>& dots, double s)
{
    std::vector<std::optional<fw::Rect>> out(requests.size());
    std::vector<size_t> order(requests.size());
    std::iota(order.begin(), order.end(), size_t(0));
    // Sorting indices instead of requests keeps out[i] matched to requests[i]; the stable sort
    // lets the earlier request win between equal ranks.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return requests[a].rank > requests[b].rank; });
    std::vector<fw::Rect> placed;
    for (size_t i : order) {
        const SCLabelRequest& r = requests[i];
        // With s = 1, anchor (100, 100) and a 40 by 20 label, the corners tried are (110, 85),
        // (110, 105), (50, 85), (50, 105), (80, 125) and (80, 65).
        const double x = r.anchor.x, y = r.anchor.y, w = r.width, h = r.height;
        // The first place is where a label has always stood: right of the handle, a little below.
        const fw::Point corners[] = {{x + 10 * s, y - 15 * s},     {x + 10 * s, y - 15 * s + h},    {x - 10 * s - w, y - 15 * s},
                                     {x - 10 * s - w, y - 15 * s + h}, {x - w / 2, y - 15 * s + 2 * h}, {x - w / 2, y - 15 * s - h}};
        for (const fw::Point& c : corners) {
            const fw::Rect box(c.x, c.y, w, h);
            const bool free = std::none_of(placed.begin(), placed.end(), [&](const fw::Rect& p) { return scOverlap(p, box); }) &&
                              std::none_of(dots.begin(), dots.end(), [&](const fw::Rect& d) {
                                  return scOverlap(d, box) && !scHoldsPoint(d, r.anchor);
                              });
            if (free) {
                out[i] = box;
                placed.push_back(box);
                break;
            }
            if (r.fixed)
                break;
        }
    }
    return out;
}

void SCLabelLayout::request(const SCLabelRequest& r)
{
    if (_laidOut) {
        _requests.clear(), _dots.clear(), _placed.clear();
        _laidOut = false;
    }
    _requests.push_back(r);
}

void SCLabelLayout::addDot(const fw::Rect& dot)
{
    if (_laidOut) {
        _requests.clear(), _dots.clear(), _placed.clear();
        _laidOut = false;
    }
    _dots.push_back(dot);
}

void SCLabelLayout::_layOut()
{
    if (_laidOut)
        return;
    _placed = scLayOutLabels(_requests, _dots, _scale);
    _laidOut = true;
}

std::optional<fw::Point> SCLabelLayout::placeOf(const void* owner)
{
    _layOut();
    // _placed runs parallel to _requests. If an owner asked twice, its first request decides, even
    // when that label is hidden.
    for (size_t i = 0; i < _requests.size(); ++i)
        if (_requests[i].owner == owner)
            return _placed[i] ? std::optional<fw::Point>(_placed[i]->origin) : std::nullopt;
    return std::nullopt;
}

std::vector<fw::Rect> SCLabelLayout::placedRects()
{
    _layOut();
    std::vector<fw::Rect> out;
    for (const auto& p : _placed)
        if (p)
            out.push_back(*p);
    return out;
}

#pragma once
// Where the height editor's labels go in one frame of its 3D view: every mark and slider asks for
// a place beside its handle, and the labels are laid out together so that no two overlap and none
// covers another handle's dot. A label tries the places beside its handle in turn (right below,
// right above, left below, left above, above, below); one that finds no free place is hidden.
// Labels of a higher rank are placed first, so the lesser one moves or goes.

#include "Platform/Graphics/Geometry.h"

#include <QtCore/QString>
#include <optional>
#include <vector>

struct SCLabelRequest {
    const void* owner = nullptr;  // the control asking, to find its place again
    fw::Point anchor;             // the handle, backing pixels
    double width = 0, height = 0;
    int rank = 0;        // higher is placed first
    bool fixed = false;  // a scale's label: at its first place or not at all
};

// Ranks: the label under the mouse, a chosen corner or a free wall's end, a whole plane or wall,
// any other corner.
// A dragged slider's scale (its grid and snap heights) ranks with the chosen corners.
enum SCLabelRank : int { SCLabelOtherCorner = 0, SCLabelPlane = 1, SCLabelChosen = 2, SCLabelFocused = 3 };

// The label rectangles (lower-left corner and size, backing pixels) for the requests, in their
// order; none for a hidden one. Dots are the handles' own marks that labels keep clear of (a
// label may touch its own handle's dot). s is the backing scale.
std::vector<std::optional<fw::Rect>> scLayOutLabels(const std::vector<SCLabelRequest>& requests,
                                                    const std::vector<fw::Rect>& dots, double s);

// One frame's labels: asked for while the controls prepare, laid out at the first question of where
// one goes; a request after that begins the next frame.
class SCLabelLayout {
public:
    void request(const SCLabelRequest& r);
    // A handle's dot (backing pixels) that no label may cover.
    void addDot(const fw::Rect& dot);
    void setScale(double s) { _scale = s; }
    // Where the owner's label is drawn (its lower-left corner), none when it is hidden or was not asked.
    std::optional<fw::Point> placeOf(const void* owner);
    // The labels drawn in the last frame laid out (backing pixels).
    std::vector<fw::Rect> placedRects();

private:
    void _layOut();
    std::vector<SCLabelRequest> _requests;
    std::vector<fw::Rect> _dots;
    std::vector<std::optional<fw::Rect>> _placed;
    double _scale = 1;
    bool _laidOut = false;
};

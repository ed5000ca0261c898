#pragma once
// One scroll-wheel or trackpad gesture over a plan or 3D view, followed from its first event
// to its end, so that the plan does not refit its size in the middle of it and zooming by
// Command + scroll keeps a measured pace. The gesture keeps itself alive while it runs; its
// owner view holds a plain pointer and forgets it when told of the end.
//
// The owner view answers "myScrollProgressWillBegin" and "myScrollProgressDidEnd:" (with the
// accessor wrapped as a value) by name.

#include "Classes/Base/DocumentHandle.h"
#include "Platform/Core/Object.h"

namespace fw {
class Event;
class View;
}

class ScrollProgress : public fw::Object {
    FW_OBJECT(ScrollProgress, fw::Object)
public:
    ScrollProgress() = default;
    ScrollProgress* init();  // not to be used: logs and answers the object
    // Starts the gesture now, tells the owner and joins the dispatcher.
    ScrollProgress* initWithDocument(DocumentHandle* document, fw::View* ownerView);

    double durationYet() const;
    void scrollWheel(fw::Event* event);
    // Ends the gesture: leaves the dispatcher, tells the owner, marks the plan for refitting
    // and lets the gesture go.
    void shutdown();
    // The dispatcher dropped the gesture while its document closed: no owner is told.
    void drop();

    // The owner view is going away: it is told nothing more.
    void detachOwnerView() { _ownerView = nullptr; }
    bool isRunning() const { return bool(_self); }
    fw::View* ownerView() const { return _ownerView; }

    // Whether one more zoom step may be taken, stepsTaken steps into a gesture of that age:
    // at most two in the first second, four by the end of the second, five by the third...
    static bool zoomStepAllowed(double elapsedSeconds, int stepsTaken);

private:
    DocumentHandle* _document = nullptr;   // not retained
    fw::View* _ownerView = nullptr;    // not retained
    double _start = 0;
    fw::Ref<ScrollProgress> _self;     // the gesture owns itself while it runs
};

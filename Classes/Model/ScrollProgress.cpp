/*
 * Runs one scroll gesture from start to end. Starting it takes a reference to itself, tells the
 * owner view and joins the dispatcher, whose quiet time each further wheel event renews. An end or
 * cancel event, or the dispatcher's timer, leads to shutdown, which undoes these steps and
 * invalidates the plan through an accessor. The self reference doubles as the running flag.
 */
#include "Classes/Model/ScrollProgress.h"

#include "Classes/Model/ScrollProgressDispatch.h"
#include "Classes/Model/AccessorServices.h"
#include "Platform/Core/Log.h"
#include "Platform/UI/Event.h"
#include "Platform/UI/View.h"

#include <cmath>

FW_DEFINE_CLASS(ScrollProgress, fw::Object, fw::NotArchivable)

namespace {
// The owner's hooks, sent by name; a view without them only logs.
void tellOwner(fw::View* owner, const char* selectorName, const char* fullName, const fw::Value& arg = {})
{
    // The owner may have detached itself while the gesture was running.
    if (!owner)
        return;
    const fw::Selector selector(selectorName);
    if (owner->respondsToSelector(selector))
        owner->performSelector(selector, arg);
    else
        fw::logf("%s - has to be overwritten by subclasses! ('%@')", fullName, owner->className());
}
}  // namespace

ScrollProgress* ScrollProgress::init()
{
    fw::logf("%s - invalid initializer! ('%@')", "-[ScrollProgress init]", className());
    return this;
}

ScrollProgress* ScrollProgress::initWithDocument(DocumentHandle* document, fw::View* ownerView)
{
    _document = document;
    _ownerView = ownerView;
    _start = ScrollProgressDispatch::now();
    // Set before the owner is told, so that isRunning already holds inside its hook.
    _self = fw::Ref<ScrollProgress>(this);
    tellOwner(_ownerView, "myScrollProgressWillBegin", "-[NSView(ScrollProgress) myScrollProgressWillBegin]");
    ScrollProgressDispatch::shared()->begin(this);
    return this;
}

double ScrollProgress::durationYet() const
{
    return ScrollProgressDispatch::now() - _start;
}

void ScrollProgress::scrollWheel(fw::Event* event)
{
    if (!event || !isRunning())
        return;
    if (event->phase() == fw::EventPhaseEnded || event->phase() == fw::EventPhaseCancelled)
        shutdown();
    else
        ScrollProgressDispatch::shared()->scrollWheel();
}

void ScrollProgress::shutdown()
{
    if (!isRunning())
        return;
    // Emptying _self first makes a nested shutdown return at once, while keep holds the object
    // until this method is done, even after the dispatcher lets go of it.
    fw::Ref<ScrollProgress> keep = std::move(_self);
    // A gesture of a view without a document ends all the same, or its owner would wait for
    // it forever; only the temporary accessor needs the document.
    AccessorServices* accessor = AccessorServices::GetCurrentAccessor();
    // Declared at this level because the owner's hook and the trigger below still use the accessor
    // through the raw pointer.
    std::unique_ptr<AccessorServices> temporary;
    if (!accessor && _document) {
        temporary = AccessorServices::makeDocumentAccessor(_document, 37, true);
        accessor = temporary.get();
    }
    ScrollProgressDispatch::shared()->end(this);
    // Without a current accessor or a document the owner gets an empty value.
    tellOwner(_ownerView, "myScrollProgressDidEnd:", "-[NSView(ScrollProgress) myScrollProgressDidEnd:]",
              accessor ? accessor->wrapped() : fw::Value());
    if (accessor)
        accessor->invalidateTrigger("FV DID RESIZE");
    _document = nullptr;
}

void ScrollProgress::drop()
{
    _document = nullptr;
    _self = nullptr;
}

bool ScrollProgress::zoomStepAllowed(double elapsedSeconds, int stepsTaken)
{
    // The 0.01 lifts an age of zero to one whole second, without which the first step would be
    // refused. At 0 s, 1 / 0.65 = 1.54 admits steps 0 and 1; at 1.5 s, 2 / 0.65 = 3.08 admits
    // steps up to 3.
    const int whole = int(std::ceil(float(elapsedSeconds + 0.01)));
    return whole / 0.65 > stepsTaken;
}

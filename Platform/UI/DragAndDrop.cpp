/*
 * Runs drags as sessions that find the view under the pointer, send it the entered, updated,
 * exited and drop messages, and tell the source how the drag ended. moveTo() sets the destination
 * and the agreed operation, and drop() acts on what the last moveTo() left, so a move has to come
 * first. Drags through Qt use the same sessions: runDrag() blocks in Qt's loop while
 * _qtDragEvent() and _qtDragLeave() translate Qt's events into calls on the session. Two globals
 * tell those handlers whether the drag began in this process or in another program.
 */
#include "Platform/UI/DragAndDrop.h"

#include "Platform/Core/RunLoop.h"
#include "Platform/UI/Application.h"
#include "Platform/Graphics/Image.h"
#include "Platform/UI/Pasteboard.h"
#include "Platform/UI/Window.h"

#include <QtGui/QDrag>
#include <QtGui/QDropEvent>
#include <QtGui/QPixmap>
#include <QtWidgets/QWidget>

namespace fw {

FW_DEFINE_CLASS(DraggingInfo, Object, fw::NotArchivable)
FW_DEFINE_CLASS(DraggingSession, Object, fw::NotArchivable)

static qint64 g_sequence = 0;
// The drag this process runs through Qt now, and one from another program.
static Ref<DraggingSession> g_qtLocal;
static Ref<DraggingSession> g_qtExternal;

DraggingSession::~DraggingSession() = default;

Ref<DraggingSession> DraggingSession::beginDraggingSession(Pasteboard* pasteboard, Object* source, bool local)
{
    auto s = make<DraggingSession>();
    s->info_ = make<DraggingInfo>();
    s->info_->pasteboard_ = Ref<Pasteboard>(pasteboard);
    s->info_->source_ = WeakRef<Object>(source);
    s->info_->sequence_ = ++g_sequence;
    // The cast gives null for a null source or one that is no DraggingSource; the mask then keeps
    // its default, DragOperationEvery.
    if (auto* ds = dynamic_cast<DraggingSource*>(source))
        s->info_->sourceMask_ = ds->draggingSourceOperationMaskForLocal(local);
    return s;
}

View* DraggingSession::_destinationAt(Window* w, const Point& loc) const
{
    if (!w || !w->contentView() || !info_->pasteboard_)
        return nullptr;
    const QStringList types = info_->pasteboard_->types();
    // Starts at the innermost view hit and climbs, so the nearest ancestor registered for one of
    // the pasteboard's types wins. A label inside a registered box thus leads to the box.
    for (View* v = w->contentView()->hitTest(loc); v; v = v->superview())
        for (const QString& t : v->registeredDraggedTypes())
            if (types.contains(t))
                return v;
    return nullptr;
}

// One operation out of what the destination offers and the source allows.
static unsigned pickOperation(unsigned offered, unsigned allowed)
{
    const unsigned both = offered & allowed;
    // The order of the list is the preference. If Copy and Move are offered and only Move and
    // Generic allowed, Move is returned; if both sides have Copy and Move, Copy wins.
    for (unsigned bit : {DragOperationCopy, DragOperationLink, DragOperationGeneric, DragOperationPrivate,
                         DragOperationMove, DragOperationDelete})
        if (both & bit)
            return bit;
    return DragOperationNone;
}

unsigned DraggingSession::moveTo(Window* window, const Point& locationInWindow)
{
    if (finished_)
        return DragOperationNone;
    info_->window_ = window;
    info_->location_ = locationInWindow;
    // The reference keeps the view alive while it and the old destination run their callbacks.
    Ref<View> dest(_destinationAt(window, locationInWindow));
    unsigned op = DragOperationNone;
    // The old destination hears of the exit before the new one hears of the entry. A null window
    // finds no view, so it only causes the exit.
    if (dest != destination_) {
        if (destination_)
            destination_->draggingExited(info_.get());
        destination_ = dest;
        info_->lastOperation_ = DragOperationNone;
        if (destination_)
            op = destination_->draggingEntered(info_.get());
    } else if (destination_) {
        op = destination_->draggingUpdated(info_.get());
    }
    // The destination's answer counts only as far as the source's mask allows it; drop() later
    // refuses if nothing is left.
    info_->lastOperation_ = destination_ ? pickOperation(op, info_->sourceMask_) : DragOperationNone;
    return info_->lastOperation_;
}

bool DraggingSession::drop()
{
    if (finished_)
        return false;
    // The callbacks may release the last outside reference to this session, and members are still
    // used after them.
    Ref<DraggingSession> keep(this);
    // No view, or no agreed operation: the view sees the drag leave rather than a drop.
    if (!destination_ || info_->lastOperation_ == DragOperationNone) {
        if (destination_)
            destination_->draggingExited(info_.get());
        _ended(DragOperationNone);
        return false;
    }
    Ref<View> dest = destination_;
    // performDragOperation() runs only if the preparation agreed, and the conclusion follows only
    // if both succeeded.
    const bool ok = dest->prepareForDragOperation(info_.get()) && dest->performDragOperation(info_.get());
    if (ok)
        dest->concludeDragOperation(info_.get());
    _ended(ok ? info_->lastOperation_ : DragOperationNone);
    return ok;
}

void DraggingSession::cancel()
{
    if (finished_)
        return;
    if (destination_)
        destination_->draggingExited(info_.get());
    _ended(DragOperationNone);
}

void DraggingSession::_ended(unsigned op)
{
    // Set before any callback, so that moveTo(), drop() or cancel() called from one returns at
    // once.
    finished_ = true;
    // Clears the member first, yet keeps the view alive for its draggingEnded().
    Ref<View> last = std::move(destination_);
    destination_ = nullptr;
    if (auto* end = dynamic_cast<DraggingDestinationEnd*>(last.get()))
        end->draggingEnded(info_.get());
    Point screen = info_->location_;
    if (info_->window_)
        screen = info_->window_->convertPointToScreen(info_->location_);
    if (auto* ds = dynamic_cast<DraggingSource*>(info_->source_.lock().get()))
        ds->draggingSessionEnded(screen, op);
}

// Qt has a single move action, so Move, Generic and Private all become it. Delete has no
// counterpart and is ignored.
static Qt::DropAction qtAction(unsigned op)
{
    switch (op) {
    case DragOperationCopy: return Qt::CopyAction;
    case DragOperationLink: return Qt::LinkAction;
    case DragOperationMove: case DragOperationGeneric: case DragOperationPrivate: return Qt::MoveAction;
    default: return Qt::IgnoreAction;
    }
}

// A Qt move widens to three operations, so a destination that answers only Generic can still
// accept it; qtAction() folds it back into a move.
static unsigned opsFromQt(Qt::DropActions a)
{
    unsigned out = 0;
    if (a & Qt::CopyAction) out |= DragOperationCopy;
    if (a & Qt::LinkAction) out |= DragOperationLink;
    if (a & Qt::MoveAction) out |= DragOperationMove | DragOperationGeneric | DragOperationPrivate;
    return out;
}

unsigned DraggingSession::runDrag(Pasteboard* pasteboard, Object* source, View* sourceView, const QImage& image,
                                  const Point& hotSpot)
{
    if (!pasteboard || !sourceView || !sourceView->widget())
        return DragOperationNone;
    // Lets _qtDragEvent() find this session while exec() runs. The second reference keeps it
    // usable after the global is cleared.
    g_qtLocal = beginDraggingSession(pasteboard, source, true);
    Ref<DraggingSession> session = g_qtLocal;
    auto* drag = new QDrag(sourceView->widget());
    drag->setMimeData(pasteboard->makeMimeData());
    if (!image.isNull()) {
        drag->setPixmap(QPixmap::fromImage(image));
        drag->setHotSpot(QPoint(int(hotSpot.x), int(hotSpot.y)));
    }
    Qt::DropActions allowed;
    const unsigned mask = session->info_->sourceMask_;
    if (mask & DragOperationCopy) allowed |= Qt::CopyAction;
    if (mask & DragOperationLink) allowed |= Qt::LinkAction;
    if (mask & (DragOperationMove | DragOperationGeneric | DragOperationPrivate)) allowed |= Qt::MoveAction;
    Qt::DropAction result;
    {
        // exec() runs a nested event loop, during which the drag handlers below are called. The
        // braces end the tracking mode as soon as it returns.
        RunLoopModeScope tracking(EventTrackingRunLoopMode);
        result = drag->exec(allowed);
    }
    const unsigned op = session->finished_ ? session->info_->lastOperation_ : DragOperationNone;
    // A session still open was not dropped on a view here; cancelling gives the source its end
    // message all the same.
    if (!session->finished_)
        session->cancel();
    g_qtLocal = nullptr;
    return result == Qt::IgnoreAction ? DragOperationNone : op;
}

static DraggingSession::DragStarter& dragStarter()
{
    // A function-local static exists from its first use, whatever the order of static
    // initialization.
    static DraggingSession::DragStarter starter;
    return starter;
}

void DraggingSession::setDragStarter(DragStarter starter) { dragStarter() = std::move(starter); }

void DraggingSession::dragImage(View* sourceView, const Ref<Image>& image, const Point& imageOrigin, Event* event,
                                Pasteboard* pasteboard, Object* source, bool slideBack)
{
    // An installed starter replaces everything below and gets the arguments unchecked, null ones
    // included.
    if (dragStarter()) {
        dragStarter()(sourceView, image, imageOrigin, event, pasteboard, source, slideBack);
        return;
    }
    if (!sourceView)
        return;
    // Qt places the pixmap by the hot spot: the pointer's offset from the image's top-left corner.
    Point hot;
    if (image && event) {
        const Point p = sourceView->convertPointFromView(event->locationInWindow(), nullptr);
        const double top = imageOrigin.y + (sourceView->isFlipped() ? 0 : image->size().height);
        // In an unflipped view with imageOrigin (10, 20), a height of 32 and the pointer at (18,
        // 40), top is 52 and the hot spot (8, 12).
        hot = Point(p.x - imageOrigin.x, sourceView->isFlipped() ? p.y - top : top - p.y);
    }
    runDrag(pasteboard, source, sourceView, image ? image->qimage() : QImage(), hot);
}

void DraggingSession::_qtDragEvent(View* view, QDropEvent* e)
{
    Window* w = view ? view->window() : nullptr;
    if (!w) {
        e->ignore();
        return;
    }
    Ref<DraggingSession> s = g_qtLocal;
    if (!s) {
        // The first event of a foreign drag copies its data into a pasteboard of its own; later
        // events reuse that session until it finishes.
        if (!g_qtExternal || g_qtExternal->finished_) {
            auto pb = Pasteboard::pasteboardWithUniqueName();
            pb->readFromMimeData(e->mimeData());
            g_qtExternal = beginDraggingSession(pb.get(), nullptr, false);
            // Without a source object the session starts with every operation allowed, so the mask
            // is narrowed to what the other program offers.
            g_qtExternal->info_->sourceMask_ = opsFromQt(e->possibleActions());
        }
        s = g_qtExternal;
    }
    const Point loc = w->_locationFromWidget(view->widget(), e->position());
    if (e->type() == QEvent::Drop) {
        // The drop may come at a new point, and drop() uses the last location and operation.
        s->moveTo(w, loc);
        const unsigned op = s->info_->lastOperation_;
        if (s->drop()) {
            e->setDropAction(qtAction(op));
            e->accept();
        } else {
            e->ignore();
        }
        if (s == g_qtExternal)
            g_qtExternal = nullptr;
        return;
    }
    const unsigned op = s->moveTo(w, loc);
    if (op != DragOperationNone) {
        e->setDropAction(qtAction(op));
        e->accept();
    } else {
        e->ignore();
    }
}

void DraggingSession::_qtDragLeave(View* view)
{
    Ref<DraggingSession> s = g_qtLocal ? g_qtLocal : g_qtExternal;
    // Moving off every window sends the exit but leaves the session open, so the pointer may come
    // back.
    if (s && !s->finished_)
        s->moveTo(nullptr, Point());
}

}  // namespace fw

// The image browser under mouse and keys: selection rules, double clicks, the context menu,
// deleting, dragging the selection out and taking drops in.
#include "OrvaneKit/OVImageBrowser.h"

#include "Platform/Archive/KeyedArchiver.h"
#include "Platform/Archive/KeyedUnarchiver.h"
#include "Platform/Core/Log.h"
#include "Platform/UI/DragAndDrop.h"
#include "Platform/UI/Pasteboard.h"
#include "Platform/UI/ScrollView.h"
#include "Platform/UI/Window.h"

#include <cmath>

// Modifiers come with the event: it carries the keyboard's state at the moment it happened,
// which is what a query of the current state would answer when the event is handled at once.
bool OVImageBrowser::_commandDown(fw::Event* e) const
{
    return e && (e->modifierFlagsOfEvent() & fw::CommandKeyMask);
}

bool OVImageBrowser::_shiftDown(fw::Event* e) const
{
    return e && (e->modifierFlagsOfEvent() & fw::ShiftKeyMask);
}

void OVImageBrowser::mouseDown(fw::Event* e)
{
    hasWrittenDataToPasteboard_ = false;
    mouseDownPoint_ = e->locationInWindow();
    const quint32 i = indexFromPoint(convertPointFromView(e->locationInWindow(), nullptr));
    const quint32 N = numberOfItems_;
    if (i >= N) {
        _changeSelection([&] {
            selectedIndexes_->removeAllIndexes();
            lastAddedIndex_ = -1;
        });
        return;
    }
    const bool command = _commandDown(e), shift = _shiftDown(e);
    _changeSelection([&] {
        const bool wasSelected = selectedIndexes_->containsIndex(i);
        const qint32 prev = lastAddedIndex_;
        const bool mayRemove = !(avoidEmptySelection_ && selectedIndexes_->count() < 2);
        if (allowsMultipleSelection_) {
            if (wasSelected && command) {
                if (mayRemove) {
                    selectedIndexes_->removeIndex(i);
                    lastAddedIndex_ = -1;
                }
            } else if (!wasSelected && command) {
                selectedIndexes_->addIndex(i);
                lastAddedIndex_ = qint32(i);
            } else if (!wasSelected) {
                selectedIndexes_->removeAllIndexes();
                selectedIndexes_->addIndex(i);
                lastAddedIndex_ = qint32(i);
            }
        } else {
            if (wasSelected && command) {
                if (mayRemove)
                    selectedIndexes_->removeIndex(i);
            } else if (!wasSelected) {
                selectedIndexes_->removeAllIndexes();
                selectedIndexes_->addIndex(i);
                lastAddedIndex_ = qint32(i);
            }
        }
        if (shift && allowsMultipleSelection_ && prev != -1) {
            const qint64 lo = std::min<qint64>(i, prev), hi = std::max<qint64>(i, prev);
            selectedIndexes_->addIndexesInRange(lo, hi - lo + 1);
        }
    });
}

void OVImageBrowser::mouseDragged(fw::Event* e)
{
    if (hasWrittenDataToPasteboard_ || selectedIndexes_->isEmpty())
        return;
    const fw::Point p = e->locationInWindow();
    const float dx = float(p.x - mouseDownPoint_.x), dy = float(p.y - mouseDownPoint_.y);
    if (std::sqrt(dx * dx + dy * dy) <= 5.0f)
        return;
    hasWrittenDataToPasteboard_ = true;
    fw::Pasteboard* pb = fw::Pasteboard::pasteboardWithName(fw::DragPboard);
    bool wrote = false, wroteOwn = false;
    std::optional<bool> answer;
    if (dataSource_)
        answer = dataSource_->imageBrowserWriteItemsAtIndexesToPasteboard(this, selectedIndexes_.get(), pb);
    if (answer)
        wrote = *answer;
    else
        pb->clearContents();  // nobody wrote this drag: the last drag's contents must not travel with it
    if (allowsReordering_) {
        pb->addTypes({InternalDragDropType}, this);
        const QByteArray archive = fw::KeyedArchiver::archivedDataWithRootObject(fw::Value(selectedIndexes_->copy()));
        wroteOwn = !archive.isEmpty() && pb->setData(archive, InternalDragDropType);
    }
    if (!wrote && !wroteOwn)
        return;
    fw::Point origin;
    fw::Ref<fw::Image> image = currentDragImage(&origin);
    fw::DraggingSession::dragImage(this, image, origin, e, pb, this, true);
}

fw::Ref<fw::Image> OVImageBrowser::currentDragImage(fw::Point* origin)
{
    fw::Rect U;
    bool first = true;
    for (qint64 i : *selectedIndexes_) {
        const fw::Rect cell = rectForIndex(quint32(i));
        U = first ? cell : fw::unionRect(U, cell);
        first = false;
    }
    if (origin)
        *origin = U.origin;
    auto image = fw::Image::imageWithSize(U.size.width > 0 && U.size.height > 0 ? U.size : fw::Size(1, 1));
    if (!image)
        return image;
    image->lockFocus();
    for (qint64 i : *selectedIndexes_) {
        fw::Ref<fw::Image> thumb = imageAtIndex(quint32(i));
        if (!thumb)
            continue;
        fw::Rect r = fittedImageRect(imageAreaOfCell(rectForIndex(quint32(i))), thumb->size());
        r = fw::offsetRect(r, -U.origin.x, -U.origin.y);
        thumb->drawInRect(r, fw::Rect(), fw::CompositingOperation::SourceOver, 0.5);
    }
    image->unlockFocus();
    return image;
}

void OVImageBrowser::mouseUp(fw::Event* e)
{
    if (e->clickCount() == 2 && delegate_) {
        const quint64 last = selectedIndexes_->isEmpty() ? 0xffffffffULL : quint64(selectedIndexes_->lastIndex());
        delegate_->imageBrowserItemWasDoubleClickedAtIndex(this, quint32(last));
    }
    fw::View::mouseUp(e);
}

void OVImageBrowser::keyDown(fw::Event* e)
{
    const quint32 N = numberOfItems_;
    if (selectedIndexes_->isEmpty()) {
        if (N > 0) {
            _changeSelection([&] {
                selectedIndexes_->addIndex(0);
                lastAddedIndex_ = 0;
            });
        }
        return;
    }
    const unsigned short k = e->keyCode();
    if (k == fw::KeyCode::Delete || k == fw::KeyCode::ForwardDelete) {
        deleteItems(nullptr);
        return;
    }
    if (k >= fw::KeyCode::LeftArrow && k <= fw::KeyCode::UpArrow) {
        const qint64 anchor = lastAddedIndex_, C = numberOfColumns_;
        qint64 t = anchor;
        switch (k) {
        case fw::KeyCode::LeftArrow: t = anchor - 1; break;
        case fw::KeyCode::RightArrow: t = anchor + 1; break;
        case fw::KeyCode::DownArrow: t = anchor + C; break;
        default: t = anchor - C; break;
        }
        if (t < 0)
            t = 0;
        if (t >= qint64(N))
            t = qint64(N) - 1;
        const bool extend = _shiftDown(e) && allowsMultipleSelection_ && anchor != -1;
        _changeSelection([&] {
            if (extend) {
                const qint64 lo = std::min(t, anchor), hi = std::max(t, anchor);
                selectedIndexes_->addIndexesInRange(lo, hi - lo + 1);
            } else {
                selectedIndexes_->removeAllIndexes();
                selectedIndexes_->addIndex(t);
            }
            lastAddedIndex_ = qint32(t);
            if (fw::ScrollView* sv = enclosingScrollView()) {
                fw::ScrollView* outer = sv;
                while (fw::ScrollView* up = outer->enclosingScrollView())
                    outer = up;
                if (fw::View* doc = outer->documentView()) {
                    const fw::Rect cell = rectForIndex(quint32(t));
                    const fw::Rect inDoc = doc->convertRectFromView(cell, this);
                    const fw::Rect seen = fw::intersectionRect(inDoc, outer->documentVisibleRect());
                    if (seen.size.height != inDoc.size.height)
                        scrollToRectInView(cell, this);
                }
            }
        });
        return;
    }
    if (delegate_ && delegate_->imageBrowserKeyPressed(this, k))
        return;
    fw::View::keyDown(e);
}

void OVImageBrowser::scrollToRectInView(const fw::Rect& rect, fw::View* view)
{
    if (!view)
        return;
    fw::ScrollView* sv = view->enclosingScrollView();
    if (!sv)
        return;
    while (fw::ScrollView* up = sv->enclosingScrollView())
        sv = up;
    fw::View* doc = sv->documentView();
    if (!doc)
        return;
    const fw::Rect r = fw::insetRect(doc->convertRectFromView(rect, view), -20, -20);
    doc->scrollRectToVisible(r);
}

fw::Menu* OVImageBrowser::menuForEvent(fw::Event* e)
{
    if (!delegate_ || !delegate_->givesMenuForEvent())
        return nullptr;
    if (fw::Window* w = window())
        w->makeFirstResponder(this);
    const quint32 i = indexFromPoint(convertPointFromView(e->locationInWindow(), nullptr));
    if (dataSource_ && i < dataSource_->numberOfItemsInImageBrowser(this)) {
        indexOfItemForMenu_ = i;
        if (selectItemWhenShowingMenu_ && !selectedIndexes_->containsIndex(i)) {
            auto only = fw::IndexSet::indexSetWithIndex(i);
            setSelectedIndexes(only.get());
        }
    } else {
        indexOfItemForMenu_ = NotFound;
        if (selectItemWhenShowingMenu_)
            clearSelection();
    }
    menuForEvent_ = delegate_->imageBrowserMenuForEvent(this, e);
    return menuForEvent_.get();
}

void OVImageBrowser::selectAll(fw::Object*)
{
    _changeSelection([&] {
        selectedIndexes_->removeAllIndexes();
        selectedIndexes_->addIndexesInRange(0, numberOfItems_);
    });
}

void OVImageBrowser::deleteItems(fw::Object*)
{
    deleteSelectedItems();
}

void OVImageBrowser::deleteSelectedItems()
{
    if (!allowsDeleting_ || !dataSource_)
        return;
    const std::optional<bool> removed = dataSource_->imageBrowserRemoveItemsAtIndexes(this, selectedIndexes_.get());
    if (!removed || !*removed)
        return;
    _changeSelection([&] { selectedIndexes_->removeAllIndexes(); });
    lastAddedIndex_ = -1;
}

bool OVImageBrowser::validateUserInterfaceItem(fw::Object* item)
{
    auto* ui = dynamic_cast<fw::UserInterfaceItem*>(item);
    if (ui && ui->action() == fw::Selector("delete:"))
        return allowsDeleting_ && !selectedIndexes_->isEmpty();
    return true;
}

// ---------------------------------------------------------------------------
// Drop destination

bool OVImageBrowser::_isOwnDrag(fw::DraggingInfo* info) const
{
    return info && info->draggingSource() == this;
}

static bool hasOtherTypes(fw::Pasteboard* pb)
{
    if (!pb)
        return false;
    for (const QString& t : pb->types())
        if (t != OVImageBrowser::InternalDragDropType)
            return true;
    return false;
}

unsigned OVImageBrowser::_dragOperation(fw::DraggingInfo* info, bool entered)
{
    fw::Pasteboard* pb = info->draggingPasteboard();
    if (_isOwnDrag(info))
        return pb && pb->types().contains(InternalDragDropType) ? fw::DragOperationGeneric : fw::DragOperationNone;
    if (hasOtherTypes(pb) && draggingDelegate_) {
        const std::optional<unsigned> op =
            entered ? draggingDelegate_->draggingEntered(info) : draggingDelegate_->draggingUpdated(info);
        if (op)
            return *op;
    }
    return fw::DragOperationNone;
}

quint32 OVImageBrowser::_dropIndex(fw::DraggingInfo* info) const
{
    fw::Point p = info->draggingLocation();
    p.x += (double(itemWidth_) + double(interItemSpacing_)) / 2;
    const quint32 i = indexFromPoint(convertPointFromView(p, nullptr));
    return std::min(i, numberOfItems_);
}

unsigned OVImageBrowser::draggingEntered(fw::DraggingInfo* info)
{
    const unsigned op = _dragOperation(info, true);
    if (currentlyShowsDragDestination_)
        setNeedsDisplay(true);
    return op;
}

unsigned OVImageBrowser::draggingUpdated(fw::DraggingInfo* info)
{
    const unsigned op = _dragOperation(info, false);
    if (op != fw::DragOperationNone) {
        currentDragDestinationIndex_ = qint32(_dropIndex(info));
        currentlyShowsDragDestination_ = true;
    } else {
        currentlyShowsDragDestination_ = false;
    }
    setNeedsDisplay(true);
    return op;
}

void OVImageBrowser::draggingExited(fw::DraggingInfo* info)
{
    if (!_isOwnDrag(info) && draggingDelegate_)
        draggingDelegate_->draggingExited(info);
    currentlyShowsDragDestination_ = false;
    setNeedsDisplay(true);
}

void OVImageBrowser::concludeDragOperation(fw::DraggingInfo* info)
{
    currentlyShowsDragDestination_ = false;
    if (!_isOwnDrag(info) && draggingDelegate_)
        draggingDelegate_->concludeDragOperation(info);
    setNeedsDisplay(true);
}

void OVImageBrowser::draggingEnded(fw::DraggingInfo* info)
{
    currentlyShowsDragDestination_ = false;
    if (!_isOwnDrag(info) && draggingDelegate_)
        draggingDelegate_->draggingEnded(info);
    setNeedsDisplay(true);
}

bool OVImageBrowser::prepareForDragOperation(fw::DraggingInfo* info)
{
    if (_isOwnDrag(info))
        return true;
    if (draggingDelegate_)
        if (std::optional<bool> ok = draggingDelegate_->prepareForDragOperation(info))
            return *ok;
    return true;
}

bool OVImageBrowser::wantsPeriodicDraggingUpdates()
{
    if (draggingDelegate_)
        if (std::optional<bool> on = draggingDelegate_->wantsPeriodicDraggingUpdates())
            return *on;
    return false;
}

bool OVImageBrowser::performDragOperation(fw::DraggingInfo* info)
{
    if (!_isOwnDrag(info) && draggingDelegate_)
        if (std::optional<bool> ok = draggingDelegate_->performDragOperation(info))
            return *ok;
    fw::Pasteboard* pb = info->draggingPasteboard();
    if (!pb || !pb->types().contains(InternalDragDropType))
        return false;
    fw::Ref<fw::IndexSet> moved = fw::ref_cast<fw::IndexSet>(
        fw::KeyedUnarchiver::unarchivedObjectOfClass(fw::IndexSet::staticClass(), pb->dataForType(InternalDragDropType)));
    if (!moved)
        return false;
    const quint32 d = _dropIndex(info);
    if (!dataSource_)
        return false;
    const std::optional<bool> ok = dataSource_->imageBrowserMoveItemsAtIndexesToIndex(this, moved.get(), d);
    if (!ok)
        return false;
    if (*ok) {
        // The moved items are expected where the data source put them: from the destination on,
        // or last of all for a drop after the last item.
        const qint64 count = moved->count();
        const qint64 N = numberOfItems_;
        const qint64 start = d >= N ? std::max<qint64>(0, N - count) : d;
        _changeSelection([&] {
            selectedIndexes_->removeAllIndexes();
            selectedIndexes_->addIndexesInRange(start, count);
        });
    }
    return *ok;
}

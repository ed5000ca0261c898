/*
 * Draws the level rows and lays one shared fields view over the row of the selected level. The
 * number of levels, the selection and the row heights are read from the manager on each pass.
 * reloadData sets the row heights, then the list's own frame, then the fields, since each step
 * measures with the result of the one before. Drawing and hit testing both go through rectOfRow,
 * so they agree on where a row lies. Clicks and menu commands are passed to the manager, and
 * without a manager the list draws and selects nothing.
 */
#include "Classes/Panels/Floor/FPLList.h"

#include "Classes/Panels/Floor/EditingFloorStub.h"
#include "Classes/Panels/Floor/FPLevelRow.h"
#include "Classes/Panels/Floor/FloorPropertiesController.h"

#include "Classes/Base/DrawingFunctions.h"
#include "Classes/Inspector/GraphicsInspectorView.h"
#include "Classes/Model/IModelDocument.h"
#include "Classes/Transactions/AccessorDoc.h"

#include "Platform/Core/Bundle.h"
#include "Platform/Core/Format.h"
#include "Platform/Core/Log.h"
#include "Platform/Graphics/BezierPath.h"
#include "Platform/Graphics/Color.h"
#include "Platform/Graphics/Font.h"
#include "Platform/Graphics/StringDrawing.h"
#include "Platform/UI/Event.h"
#include "Platform/Core/Seam.h"
#include "Platform/UI/MenuItem.h"

#include <cmath>

static void setupFPLList(fw::Class& c)
{
    // The two names must match the selectors given to the menu items in initWithSize. A missing
    // sender becomes null, which is fine because neither handler reads it.
    c.addMethod("moveMenuRowUp:", [](fw::Object* o, const fw::Arguments& a) {
        static_cast<FPLList*>(o)->moveMenuRowUp(a.empty() ? nullptr : a[0].toObject());
        return fw::Value();
    });
    c.addMethod("moveMenuRowDown:", [](fw::Object* o, const fw::Arguments& a) {
        static_cast<FPLList*>(o)->moveMenuRowDown(a.empty() ? nullptr : a[0].toObject());
        return fw::Value();
    });
}
FW_DEFINE_CLASS_WITH(FPLList, fw::View, fw::NotArchivable, setupFPLList)

namespace {
// Runs work in the accessor that is already current, or else in one opened here that lives just as
// long as the call. Without a manager or a document, work is skipped and the caller is not told.
template <class Work>
void withDocumentAccessor(FloorPropertiesController* manager, int reason, Work work)
{
    if (AccessorDoc* live = GetCurrentAccessor()) {
        work(*live);
        return;
    }
    IModelDocument* d = manager ? manager->modelDocument() : nullptr;
    if (!d)
        return;
    AccessorDoc own(d, reason, true);
    work(own);
}
}  // namespace

FPLList* FPLList::initWithSize(const fw::Size& size, FloorPropertiesController* manager)
{
    fw::View::initWithFrame(fw::Rect(fw::Point(), size));
    _manager = manager;
    // The call also fills _inspector, a plain pointer to the same view, so it is valid only while
    // _fieldsView holds that view. The height of 200 is provisional: _selectedStubDidChange sets
    // the real frame.
    _fieldsView = fw::Seam<IFloorPanelFields>::get().makeFieldsView(fw::Rect(0, 0, size.width - 2 * FieldsInset, 200), &_inspector);
    if (auto* fields = dynamic_cast<GraphicsInspectorView*>(_fieldsView.get()); fields && manager)
        fields->setMouseOverListener(manager->mouseOverListenerForInspectorView(), nullptr);
    if (_fieldsView) {
        // Hidden until _selectedStubDidChange finds a selected level to place it on.
        _fieldsView->setHidden(true);
        addSubview(_fieldsView);
    }
    _menu = fw::Menu::menuWithTitle(QString());
    const std::pair<const char*, const char*> entries[] = {{"STR_FPL_MOVE_UP", "moveMenuRowUp:"},
                                                           {"STR_FPL_MOVE_DOWN", "moveMenuRowDown:"}};
    for (const auto& [title, action] : entries) {
        fw::Ref<fw::MenuItem> item = fw::MenuItem::itemWithTitle(
            fw::Bundle::mainBundle().localizedString(QString::fromLatin1(title), QString()), fw::Selector(action));
        // The list itself is the target, because the row to move is known only here, in _menuRow.
        item->setTarget(this);
        _menu->addItem(item);
    }
    return this;
}

// Lets go of the document's objects. With the manager gone, rectOfRow gives an empty rect,
// rowAtPoint gives -1, and reloadData and drawRect return at once, so late events do no harm.
void FPLList::documentWillClose()
{
    if (_inspector) {
        _inspector->flushSelection();
        _inspector->removeAllFieldEditors();
    }
    _shownUnique.clear();
    _shownPlace.clear();
    _manager = nullptr;
}

// Adds up the heights of the rows above. With heights 40, 270 and 40, row 2 starts at y = 310. An
// index outside the list gives an empty rect.
fw::Rect FPLList::rectOfRow(qint64 row) const
{
    double y = 0;
    const qint64 count = _manager ? _manager->floorStubCount() : 0;
    for (qint64 r = 0; r < count; ++r) {
        EditingFloorStub* stub = _manager->floorStubAtIndex(r);
        // A row without a stub still takes up a collapsed height, so the rows below it keep their
        // places.
        const double h = stub ? stub->row()->height() : FPLevelRow::CollapsedHeight;
        if (r == row)
            return fw::Rect(0, y, bounds().size.width, h);
        y += h;
    }
    return fw::Rect();
}

qint64 FPLList::rowAtPoint(const fw::Point& p) const
{
    const qint64 count = _manager ? _manager->floorStubCount() : 0;
    for (qint64 r = 0; r < count; ++r)
        if (fw::pointInRect(p, rectOfRow(r)))
            return r;
    return -1;
}

void FPLList::reloadData(AccessorDoc& accessor)
{
    if (!_manager)
        return;
    const qint64 count = _manager->floorStubCount();
    const qint64 selected = _manager->selectedIndex();
    // Rows are 40 high, the selected one 270; while the rows animate they have the heights the
    // animation gives them.
    for (qint64 r = 0; r < count && !_manager->inAnimation(); ++r)
        if (EditingFloorStub* stub = _manager->floorStubAtIndex(r))
            stub->row()->setHeight(r == selected ? FPLevelRow::ExpandedHeight : FPLevelRow::CollapsedHeight);
    // Summed after the heights are set, as rectOfRow reads them. Three levels with one open give
    // 40 + 270 + 40 = 350.
    double height = 0;
    for (qint64 r = 0; r < count; ++r)
        height += rectOfRow(r).size.height;
    fw::Rect f = frame();
    // A short list is stretched to its superview: 350 becomes 500 in a superview 500 high.
    if (View* s = superview())
        height = std::max(height, s->bounds().size.height);
    setFrame(fw::Rect(f.origin, fw::Size(f.size.width, height)));
    // Comes after setFrame because the fields take their width from the list's bounds.
    _selectedStubDidChange(accessor);
    setNeedsDisplay(true);
}

void FPLList::_selectedStubDidChange(AccessorDoc& accessor)
{
    EditingFloorStub* stub = _manager ? _manager->selectedLevel() : nullptr;
    if (!_fieldsView)
        return;
    // The shown unique and place are kept while hidden, so opening the same unmoved level again
    // reuses its editors.
    if (!stub) {
        _fieldsView->setHidden(true);
        return;
    }
    // The open row draws no title (its first field names the level): the fields take all of it but
    // an inset, so that the order buttons at their foot stay inside the row's frame.
    const fw::Rect row = rectOfRow(_manager->selectedIndex());
    // For an open row at y = 40 in a list 300 wide, the fields go to (14, 54) and measure 272 by
    // 242.
    _fieldsView->setFrame(fw::Rect(row.origin.x + FieldsInset, row.origin.y + FieldsInset, row.size.width - 2 * FieldsInset,
                                   row.size.height - 2 * FieldsInset));
    _fieldsView->setHidden(false);
    // The fields name the level by its place: made anew when another level opens or the open one
    // moved (a duplicate, delete or move elsewhere changes its place, not its unique).
    const QString place = fw::format("%@ %i %i", stub->levelDescription(), int(stub->numberOfLevelsInBuilding()),
                                     int(std::lround(stub->stackHeightStart() * 100)));
    // The height enters the place in rounded hundredths: 2.501 and 2.504 both give 250 and leave
    // the editors, with whatever is being typed in them, alone.
    if (_inspector && (stub->unique() != _shownUnique || place != _shownPlace)) {
        _inspector->setSelection({fw::Ref<EditingStub>(stub)});
        _inspector->rebuildFieldEditors(accessor);
        _shownUnique = stub->unique();
        _shownPlace = place;
    }
    // The order buttons of every level follow the new selection.
    for (EditingFloorStub* s : _manager->floorStubs())
        s->updateFieReorderFPStubButtons();
}

// Ignores the dirty rect and draws the rows afresh each time.
void FPLList::drawRect(const fw::Rect&)
{
    if (!_manager)
        return;
    const qint64 count = _manager->floorStubCount();
    const qint64 selected = _manager->selectedIndex();
    const fw::TextAttributes bold = fw::TextAttributes::withFont(fw::Font::boldSystemFontOfSize(11));
    for (qint64 r = 0; r < count; ++r) {
        EditingFloorStub* stub = _manager->floorStubAtIndex(r);
        if (!stub)
            continue;
        const fw::Rect row = rectOfRow(r);
        // Leaves a gap between neighbouring frames: a collapsed row of 40 gets a frame 28 high,
        // starting 6 below its top.
        const fw::Rect frameRect(row.origin.x + 2, row.origin.y + 6, row.size.width - 6, row.size.height - 12);
        fw::Ref<fw::BezierPath> path = fw::BezierPath::bezierPathWithRoundedRect(frameRect, 6, 6);
        path->setLineWidth(2);
        if (r == selected) {
            fw::Color::calibratedWhite(0, 0.03).setFill();
            path->fill();
        }
        fw::Color::calibratedWhite(0, 0.14).setStroke();
        path->stroke();
        if (r == selected) {
            // The line sits at a fixed 60 below the row's top, where a row still changing its
            // height may not reach yet.
            if (!_manager->inAnimation())
                DrawFadedSeparatorLine(float(row.origin.x + 3), float(row.origin.x + row.size.width - 5), float(row.origin.y + 60));
            continue;
        }
        // A closed row: its disclosure triangle pointing right and the level's name.
        const double tx = row.origin.x + 20, ty = row.origin.y + 20;
        fw::Ref<fw::BezierPath> triangle = fw::BezierPath::bezierPath();
        triangle->moveToPoint(fw::Point(tx - 3, ty - 5));
        triangle->lineToPoint(fw::Point(tx + 4, ty));
        triangle->lineToPoint(fw::Point(tx - 3, ty + 5));
        triangle->closePath();
        fw::Color::calibratedWhite(0.35).setFill();
        triangle->fill();
        fw::StringDrawing::drawAtPoint(stub->levelDescriptionAndName(), fw::Point(row.origin.x + 47, row.origin.y + 12), bold);
    }
}

void FPLList::mouseDown(fw::Event* e)
{
    const fw::Point p = convertPointFromView(e->locationInWindow(), nullptr);
    const qint64 row = rowAtPoint(p);
    // A click on the open row is ignored, so its fields are not disturbed by selecting it again.
    if (row < 0 || !_manager || row == _manager->selectedIndex())
        return;
    withDocumentAccessor(_manager, AccessorReason::AdHocChange, [&](AccessorDoc& a) { _manager->selectedIndexDidChangeTo(row, a); });
}

fw::Menu* FPLList::menuForEvent(fw::Event* e)
{
    // The row is remembered here because the menu action arrives later without a position. The
    // selection stays as it is, so a collapsed row can be moved without opening it.
    _menuRow = rowAtPoint(convertPointFromView(e->locationInWindow(), nullptr));
    return _menuRow < 0 ? nullptr : _menu.get();
}

void FPLList::moveMenuRowUp(fw::Object*)
{
    if (_manager)
        _manager->dragRowUp(_menuRow);
}

void FPLList::moveMenuRowDown(fw::Object*)
{
    if (_manager)
        _manager->dragRowDown(_menuRow);
}

/*
 * Edits the division of a furniture's front through three stacked views: a drawing, a strip of
 * buttons and a list of the selected cells' fields. The mouse and the buttons change the composite
 * first, and its text is then stored in the furniture through performEdit. A change of the
 * division runs in a fixed order: keepSelectionForUndo, the change,
 * applyCompositeStringAndSetupUndo. Changes of the selection come back through a listener on the
 * composite, which has the list rebuilt and the drawing and buttons refreshed. valueChanged covers
 * the other direction, when the stored text differs from the composite's. The component pop-up
 * writes group and path to the cells and takes its menu from the composite's type.
 */
#include "Classes/Inspector/FieCompositeField.h"

#include "Classes/Base/DevSwitches.h"
#include "Classes/Base/FontUtils.h"
#include "Classes/Base/Metrics.h"
#include "Classes/Base/ObjectExt.h"
#include "Classes/Base/RectUtils.h"
#include "Classes/Inspector/FieEnumEditors.h"
#include "Classes/Inspector/GraphicsInspectorView.h"
#include "Classes/Materials/LibraryDefinitions.h"
#include "Classes/Model/AccessorServices.h"
#include "Classes/Model/Furniture.h"
#include "Classes/Transactions/AccessorDoc.h"

#include "Platform/Core/Bundle.h"
#include "Platform/Core/Format.h"
#include "Platform/Core/Log.h"
#include "Platform/Graphics/BezierPath.h"
#include "Platform/Graphics/StringDrawing.h"
#include "Platform/UI/Event.h"
#include "Platform/UI/Menu.h"
#include "Platform/UI/MenuItem.h"
#include "Platform/UI/Window.h"

#include <algorithm>
#include <cmath>

namespace {
void setupPathPopup(fw::Class& c)
{
    // A sender that is not a menu item arrives as null; buttonChanged then finds no pair and
    // changes nothing.
    c.addMethod("buttonChanged:", [](fw::Object* o, const fw::Arguments& a) {
        static_cast<FieCEPathPopup*>(o)->buttonChanged(a.empty() ? nullptr : dynamic_cast<fw::MenuItem*>(a.front().toObject()));
        return fw::Value();
    });
}

// The strip is as high as its small buttons and their gap to the cells' fields.
constexpr float kEditorHeight = 300, kBarHeight = 28, kSubInspectorHeight = 320;

// The selected cells with the fields of the templates they hold, in the cells' order.
fw::Ref<fw::Array> selectedCells(MutableComposite* composite)
{
    auto cells = fw::make<fw::Array>();
    for (MutableCompositeElement* cell : composite->selection()) {
        // The reset comes before the sort order and the dictionaries are read, so both are taken
        // from the cell in the same state.
        cell->resetUIProperties();
        const QStringList order = cell->uiPropertiesSortOrder();
        // Writes each field's place into its dictionary: with the order a, b, c the field c gets
        // 2. A key without a dictionary is skipped but still uses up its number, so the numbers
        // can have gaps.
        for (int i = 0; i < order.size(); ++i)
            if (fw::Dictionary* d = cell->userInterfaceProperties()->objectForKey(order[i]).toDictionary())
                d->setObject(i, "order");
        cells->addObject(fw::Value(static_cast<fw::Object*>(cell)));
    }
    return cells;
}
// A component's entry carries its group and path.
const QChar kPairSeparator = QChar('\n');
}  // namespace

namespace {
void setupCompositeEditor(fw::Class& c)
{
    // These action names are compared as text in validateUserInterfaceItem; a name changed here
    // has to change there too.
    FieAddAction<CompositeEditor, &CompositeEditor::selectAll>(c, "selectAll:");
    FieAddAction<CompositeEditor, &CompositeEditor::deselectAll>(c, "deselectAll:");
    FieAddAction<CompositeEditor, &CompositeEditor::delete_>(c, "delete:");
}

void setupButtonBar(fw::Class& c)
{
    // The same names are given to the buttons in initWithFrame_field, which reach these methods
    // through them.
    FieAddAction<CompositeButtonBar, &CompositeButtonBar::doSplitSelectionHorizontally>(c, "doSplitSelectionHorizontally:");
    FieAddAction<CompositeButtonBar, &CompositeButtonBar::doSplitSelectionVertically>(c, "doSplitSelectionVertically:");
    FieAddAction<CompositeButtonBar, &CompositeButtonBar::doDeleteSelection>(c, "doDeleteSelection:");
}
}  // namespace

FW_DEFINE_CLASS_WITH(CompositeEditor, fw::View, fw::NotArchivable, setupCompositeEditor)
FW_DEFINE_CLASS_WITH(CompositeButtonBar, fw::View, fw::NotArchivable, setupButtonBar)
FW_DEFINE_CLASS(FieCompositeField, FieBase, fw::NotArchivable)
FW_DEFINE_CLASS_WITH(FieCEPathPopup, FieBase, fw::NotArchivable, setupPathPopup)
FW_DEFINE_CLASS(CEPathPopupButton, FieMenuPopupButton, fw::NotArchivable)

FIE_REGISTER(FieCompositeField, "CompositeField")
FIE_REGISTER(FieCEPathPopup, "CEPathPopup")

// ---------------------------------------------------------------------------
// CompositeEditor

void CompositeEditor::initWithFrame_field(const fw::Rect& frame, FieCompositeField* field, Furniture* furniture)
{
    fw::View::initWithFrame(frame);
    _compositeField = field;
    _furniture = furniture;
    // Taken once and kept as a plain pointer. doBindControls has made sure of a composite before
    // it creates the editor; without one the methods below check for null and the view stays a
    // white box.
    _composite = furniture ? furniture->getComposite() : nullptr;
    if (!_composite)
        fw::logf("%s - %@ == NULL", "-[CompositeEditor initWithFrame:compositeField:furniture:]", "furnitureComposite");
}

fw::Rect CompositeEditor::geometryBounds() const
{
    // Leaves 10 points at the left and bottom and 20 at the right and top, since the origin moves
    // by 10 and the size shrinks by 30. A view 300 high gives a rectangle from 10 to 280.
    fw::Rect r = bounds();
    r.origin.x += 10;
    r.origin.y += 10;
    r.size.width -= 30;
    r.size.height -= 30;
    return r;
}

fw::Rect CompositeEditor::contentBounds() const
{
    // Drawing, hit testing and tooltips all take their rectangle from here, so they agree on where
    // a cell lies. It is worked out anew at each call and so follows a resized view or furniture.
    // Without a furniture the front counts as 1 by 1.
    const float w = _furniture ? _furniture->floatForPropertyKey("width") : 1;
    const float h = _furniture ? _furniture->floatForPropertyKey("height") : 1;
    return RectUtils::rectOfSize(fw::Size(w, h), geometryBounds());
}

float CompositeEditor::tolerance() const
{
    // Four points on the screen, expressed in composite space by the longer side. For a front
    // drawn 200 by 100 this is 0.02, which is 4 points along the width but 2 along the height.
    const fw::Rect c = contentBounds();
    return float(4 / std::max(c.size.width, c.size.height));
}

fw::Point CompositeEditor::pointInCompositeSpace(fw::Point p) const
{
    // Maps the drawn front to the range 0 to 1 on both axes. With the front at (10, 10) and 200 by
    // 270 in size, the point (110, 145) becomes (0.5, 0.5). Nothing is clamped: a point outside
    // the front gives values below 0 or above 1.
    const fw::Rect c = contentBounds();
    return fw::Point((p.x - c.origin.x) / c.size.width, (p.y - c.origin.y) / c.size.height);
}

// Events carry a position in the window, which has to be converted to this view before it is
// compared with contentBounds.
fw::Point CompositeEditor::_editorPoint(fw::Event* e) const { return convertPointFromView(e->locationInWindow(), nullptr); }

void CompositeEditor::drawRect(const fw::Rect&)
{
    // The whole view is painted whatever part was asked for; the argument is ignored.
    const fw::Rect b = bounds();
    fw::Color::whiteColor().setFill();
    fw::BezierPath::fillRect(b);
    fw::Color::blackColor().setStroke();
    fw::BezierPath::strokeRect(b);
    if (!_composite)
        return;
    const fw::Rect content = contentBounds();
    const fw::TextAttributes small = FontUtils::controlAttributesOfSize(9, fw::Color::blackColor());
    for (MutableCompositeElement* cell : _composite->leaves()) {
        // A cell without a component is neither filled nor labelled.
        if (cell->incompletePath().isEmpty())
            continue;
        // The same content rectangle serves every cell and the outer border, so neighbouring cells
        // meet without their own rounding here.
        const fw::Rect r = cell->rectInContentRect(content);
        (_composite->isSelected(cell) ? fw::Color::selectedControlColor() : fw::Color::calibratedWhite(0.333, 0.4)).setFill();
        fw::BezierPath::fillRect(r);
        fw::Color::calibratedWhite(0.45, 1).setStroke();
        fw::BezierPath::strokeRect(r);
        fw::StringDrawing::drawInRect(cell->editorDesc(), r, small);
    }
    // The border comes after the cells, so that it lies over their grey outlines.
    fw::Color::blackColor().setStroke();
    fw::BezierPath::strokeRect(content);
    const fw::TextAttributes big = FontUtils::controlAttributesOfSize(12, fw::Color::blackColor());
    const Metrics* m = Metrics::shared();
    // No check of the furniture is needed here: the composite was obtained from it, so a composite
    // implies a furniture.
    const QString width = m->lineStringFromValue(_furniture->floatForPropertyKey("width"));
    // The measured size centres the label. With the front at x 10, 200 wide, and a label 40 wide,
    // the text starts at 10 + 100 - 20 = 90; rounding puts it on a whole point.
    const fw::Size ws = fw::StringDrawing::sizeWithAttributes(width, big);
    // Below the front, its width; at its right, its height.
    fw::StringDrawing::drawAtPoint(width, fw::Point(std::round(content.origin.x + content.size.width / 2 - ws.width / 2),
                                                    std::round(content.origin.y - ws.height)), big);
    const QString height = m->lineStringFromValue(_furniture->floatForPropertyKey("height"));
    const fw::Size hs = fw::StringDrawing::sizeWithAttributes(height, big);
    fw::StringDrawing::drawAtPoint(height, fw::Point(std::round(content.origin.x + content.size.width + 2),
                                                     std::round(content.origin.y + content.size.height / 2 - hs.height / 2)),
                                   big);
}

void CompositeEditor::rebuildTooltips()
{
    // Tooltip rectangles do not move with the cells, so the old ones go first and a new set is
    // made from the present division. Whatever changes the division has to lead here afterwards.
    removeAllToolTips();
    if (!_composite)
        return;
    const fw::Rect content = contentBounds();
    for (MutableCompositeElement* cell : _composite->leaves())
        addToolTipRect(cell->rectInContentRect(content),
                       [](fw::View*, qint64, const fw::Point&, const fw::Value& data) {
                           // The text is built from the cell when this function is called, not
                           // when the rectangle is added, so a size that changed in between is
                           // shown as it is then.
                           auto* c = dynamic_cast<CompositeElement*>(data.toObject());
                           return c ? c->editorDesc() : QString();
                       },
                       fw::Value(static_cast<fw::Object*>(cell)));
}

void CompositeEditor::clickAt(fw::Point inEditor, unsigned flags)
{
    if (!_composite)
        return;
    const fw::Point p = pointInCompositeSpace(inEditor);
    // Dividers win over cells: within the tolerance of one, the click ends here and the selection
    // stays as it is.
    if (_composite->findSplitAt(p, tolerance()))
        return;
    MutableCompositeElement* cell = _composite->leafAtPt(p);
    // Shift and Command both toggle the cell. They are tested before Option, so Shift and Option
    // together toggle as well.
    const bool toggle = flags & (fw::ShiftKeyMask | fw::CommandKeyMask);
    const bool remove = flags & fw::OptionKeyMask;
    if (cell) {
        if (toggle) {
            if (_composite->isSelected(cell))
                _composite->removeElementFromSelection(cell);
            else
                _composite->addElementToSelection(cell);
        } else if (remove) {
            // Option takes the cell out of the selection and does not add it when it was not
            // selected.
            _composite->removeElementFromSelection(cell);
        } else {
            _composite->setSelectedElement(cell);
        }
    } else if (toggle || remove) {
        _composite->deselectAllElements();
    }
    setNeedsDisplay(true);
}

void CompositeEditor::selectAll()
{
    if (_composite)
        _composite->selectAllElements();
    setNeedsDisplay(true);
}

void CompositeEditor::deselectAll()
{
    if (_composite)
        _composite->deselectAllElements();
    setNeedsDisplay(true);
}

void CompositeEditor::delete_()
{
    // The condition is tested again although the menu validates it, because a caller can reach
    // this method directly. Deleting goes through the strip, where the undo step is made; without
    // a strip nothing is deleted.
    if (!_composite || !_composite->canDeleteSelection()) {
        fw::logf("%s - %@", "-[CompositeEditor delete:]", "call forbidden");
        return;
    }
    // Exactly as the strip's delete button.
    if (CompositeButtonBar* bar = _compositeField ? _compositeField->buttonBar() : nullptr)
        bar->doDeleteSelection();
    setNeedsDisplay(true);
}

bool CompositeEditor::validateUserInterfaceItem(fw::Object* item)
{
    // An item of another type yields an empty action name, matches none of the cases and is
    // refused.
    auto* uiItem = dynamic_cast<fw::UserInterfaceItem*>(item);
    const QString action = uiItem ? uiItem->action().name() : QString();
    // Allowed even without a composite, where both commands merely redraw.
    if (action == QLatin1String("selectAll:") || action == QLatin1String("deselectAll:"))
        return true;
    // Must stay the condition that delete_ tests, or the menu would offer a command that is then
    // turned down.
    if (action == QLatin1String("delete:"))
        return _composite && _composite->canDeleteSelection();
    return false;
}

void CompositeEditor::mouseDown(fw::Event* e)
{
    // With the focus here, the delete keys and the Edit menu's commands reach this view.
    if (fw::Window* w = window())
        w->makeFirstResponder(this);
    _didDrag = false;
    // The press only looks for a divider; cells are selected at the release. Null means that the
    // press was not on a divider, and mouseDragged then does nothing.
    _split = _composite ? _composite->findSplitAt(pointInCompositeSpace(_editorPoint(e)), tolerance()) : nullptr;
}

void CompositeEditor::mouseDragged(fw::Event* e)
{
    if (!_split)
        return;
    // The drag's step goes back to the selection of its start.
    if (!_didDrag && _compositeField)
        _compositeField->keepSelectionForUndo();
    // The cells follow the pointer at once; the furniture's model follows at the release.
    _split->moveToPt(pointInCompositeSpace(_editorPoint(e)));
    // Set after the first move, so that the selection is kept once per drag and before the divider
    // has moved. Kept any later, the stored text would already hold the new division and undo
    // could not go back to the old one.
    _didDrag = true;
    setNeedsDisplay(true);
}

void CompositeEditor::mouseUp(fw::Event* e)
{
    // The drag's state is moved out and cleared before the division is stored, because storing it
    // can call back into the field and its views while the divider is no longer held.
    const fw::Ref<CompSplit> split = std::move(_split);
    const bool dragged = _didDrag;
    _didDrag = false;
    // A press on a divider selects nothing; a drag of it is one step.
    if (!split)
        clickAt(_editorPoint(e), e->modifierFlagsOfEvent());
    else if (dragged && _compositeField)
        _compositeField->applyCompositeStringAndSetupUndo();
    // A dragged divider has changed the cells' rectangles, and the tooltips have to follow.
    rebuildTooltips();
    setNeedsDisplay(true);
}

void CompositeEditor::keyDown(fw::Event* e)
{
    const unsigned short code = e->keyCode();
    // A delete key with nothing to delete goes on to the base class like any other key.
    if ((code == fw::KeyCode::Delete || code == fw::KeyCode::ForwardDelete) && _composite && _composite->canDeleteSelection()) {
        delete_();
        return;
    }
    fw::View::keyDown(e);
}

// ---------------------------------------------------------------------------
// CompositeButtonBar

void CompositeButtonBar::initWithFrame_field(const fw::Rect& frame, MutableComposite* composite, FieCompositeField* field)
{
    fw::View::initWithFrame(frame);
    _composite = composite;
    _compositeField = field;
    const fw::Bundle& bundle = fw::Bundle::mainBundle();
    // Each row also names the member that receives its button, so one loop can create all three.
    const struct {
        const char* title;
        const char* tip;
        const char* action;
        fw::Ref<fw::Button>* button;
    } buttons[] = {{"STR_COMPOSITE_SPLIT_HORIZONTALLY", "STR_COMPOSITE_SPLIT_HORIZONTALLY_TIP", "doSplitSelectionHorizontally:", &_splitHButton},
                   {"STR_COMPOSITE_SPLIT_VERTICALLY", "STR_COMPOSITE_SPLIT_VERTICALLY_TIP", "doSplitSelectionVertically:", &_splitVButton},
                   {"STR_COMPOSITE_DELETE_CELLS", "STR_COMPOSITE_DELETE_CELLS_TIP", "doDeleteSelection:", &_deleteButton}};
    // The two splits share what the narrower delete button leaves, 4 points apart, at the top.
    const double gap = 4, deleteWidth = 50;
    // Rounding down gives the splits a whole width and leaves the rest to the delete button. For a
    // strip 300 wide the splits get (300 - 50 - 8) / 2 = 121 and start at 0 and 125, and the
    // delete button starts at 250 with 50. At 301 the splits stay at 121 and the delete button
    // gets 51.
    const double splitWidth = std::floor((frame.size.width - deleteWidth - 2 * gap) / 2);
    const double xs[] = {0, splitWidth + gap, 2 * (splitWidth + gap)};
    const double ws[] = {splitWidth, splitWidth, frame.size.width - 2 * (splitWidth + gap)};
    for (int i = 0; i < 3; ++i) {
        auto b = fw::Button::buttonWithTitle(bundle.localizedString(QString::fromLatin1(buttons[i].title), QString()),
                                             fw::Rect(xs[i], 0, ws[i], 20));
        b->setControlSize(fw::ControlSize::Small);
        b->setFontSize(10);
        b->setToolTip(bundle.localizedString(QString::fromLatin1(buttons[i].tip), QString()));
        b->setTarget(this);
        b->setAction(fw::Selector(buttons[i].action));
        // When the strip changes its width, the buttons keep theirs: the first stays at the left,
        // the second floats between and the third stays at the right.
        b->setAutoresizingMask(i == 0 ? fw::ViewMaxXMargin : i == 1 ? fw::ViewMinXMargin | fw::ViewMaxXMargin : fw::ViewMinXMargin);
        addSubview(b);
        *buttons[i].button = b;
    }
    // The first states are set here, as the selection listener reports only later changes.
    updateButtonStates();
}

void CompositeButtonBar::updateButtonStates()
{
    // These are the conditions that changeDivision tests once more before it acts. Without a
    // composite all three buttons are off.
    if (_splitHButton)
        _splitHButton->setEnabled(_composite && _composite->canSplitSelectionHorizontally());
    if (_splitVButton)
        _splitVButton->setEnabled(_composite && _composite->canSplitSelectionVertically());
    if (_deleteButton)
        _deleteButton->setEnabled(_composite && _composite->canDeleteSelection());
}

namespace {
// One change of the division, when the composite allows it, stored as one undo step.
template <class Check, class Change>
void changeDivision(MutableComposite* composite, FieCompositeField* field, const char* op, Check allowed, Change change)
{
    // A refused change is logged before anything is touched, so neither the composite nor the
    // stored text is altered.
    if (!composite || !allowed()) {
        fw::logf("%s - %@", op, "call forbidden");
        return;
    }
    // Has to come before the change, while the composite's text still describes the old division;
    // this is the text that undo returns to.
    if (field)
        field->keepSelectionForUndo();
    // Without a field the composite changes all the same, but nothing is stored and no undo step
    // is made.
    change(composite->selection());
    if (field)
        field->applyCompositeStringAndSetupUndo();
}
}  // namespace

void CompositeButtonBar::doSplitSelectionHorizontally()
{
    // Both functions run only after changeDivision has found a composite, so they use the pointer
    // without a check of their own.
    changeDivision(_composite, _compositeField, "-[CompositeButtonBar doSplitSelectionHorizontally:]",
                   [&] { return _composite->canSplitSelectionHorizontally(); },
                   [&](const auto& cells) { _composite->splitElementsHorizontally(cells); });
}

void CompositeButtonBar::doSplitSelectionVertically()
{
    changeDivision(_composite, _compositeField, "-[CompositeButtonBar doSplitSelectionVertically:]",
                   [&] { return _composite->canSplitSelectionVertically(); },
                   [&](const auto& cells) { _composite->splitElementsVertically(cells); });
}

void CompositeButtonBar::doDeleteSelection()
{
    changeDivision(_composite, _compositeField, "-[CompositeButtonBar doDeleteSelection:]",
                   [&] { return _composite->canDeleteSelection(); },
                   [&](const auto& cells) {
                       _composite->deleteLeafElements(cells);
                       // The deleted cells leave the selection (all of it): no field, button or
                       // stored text speaks of a cell that is gone.
                       _composite->deselectAllElements();
                   });
}

// ---------------------------------------------------------------------------
// FieCompositeField

struct FieCompositeField::Listener : ICompositeSelectionListener {
    // Cleared by the field when it unbinds or is destroyed. A notification that still reaches the
    // listener after that does nothing.
    FieCompositeField* field = nullptr;
    void selectionDidChange(SelectableComposite*) override
    {
        if (field)
            field->selectionDidChange();
    }
};

FieCompositeField::~FieCompositeField()
{
    // Repeats what doUnbindControls does, for a field destroyed without having been unbound.
    if (_listener)
        _listener->field = nullptr;
    // A field let go of without unregistering (its inspector closed with it) is no longer called.
    if (_listenedFurniture)
        FurnitureCells::removeListener(_listenedFurniture, this);
}

// Null when the edited item is not a furniture; the callers check for it.
Furniture* FieCompositeField::furniture() const { return dynamic_cast<Furniture*>(_item.get()); }

void FieCompositeField::doBindControls(const fw::Dictionary&, const FieBindContext& bind, AccessorDoc* accessor)
{
    static const char* const op = "-[FieCompositeField doBindControls:bindContext:accessor:]";
    Furniture* f = furniture();
    // Leaving early here or below keeps the views null, which is why the other methods test them
    // before use.
    if (!f) {
        fw::logf("%s - %@", op, "no furniture available");
        return;
    }
    if (!f->getComposite())
        f->ensureCompositePropertiesExist();
    // Asked for again, since the call above may just have created it.
    MutableComposite* composite = f->getComposite();
    if (!composite) {
        fw::logf("%s - %@", op, "no composite available");
        return;
    }
    // Kept for resetHeight, which works out the field's height long after the bind context is
    // gone.
    _titleHeight = bind.titleHeight;
    const float left = bind.leftMargin, w = bind.width;
    _editor = fw::make<CompositeEditor>();
    // With a left margin of 0 and a width of 400 the drawing starts at x 30 and is 360 wide, which
    // leaves 10 points at the right.
    _editor->initWithFrame_field(fw::Rect(left + 30, bind.titleHeight, w - left - 40, kEditorHeight), this, f);
    _buttonBar = fw::make<CompositeButtonBar>();
    // The strip's 28 points include the gap of 4 above it. Below a title of height 0 the drawing
    // takes 0 to 300, the strip 304 to 328, and the list starts at 328.
    _buttonBar->initWithFrame_field(fw::Rect(left + 30, bind.titleHeight + kEditorHeight + 4, w - left - 40, kBarHeight - 4),
                                    composite, this);
    _subInspector = fw::make<GraphicsInspectorView>();
    _subInspector->initWithFrame(fw::Rect(left, bind.titleHeight + kEditorHeight + kBarHeight, w - left, kSubInspectorHeight));
    for (fw::View* v : {static_cast<fw::View*>(_editor.get()), static_cast<fw::View*>(_buttonBar.get()),
                        static_cast<fw::View*>(_subInspector.get())}) {
        // Only the widths follow the inspector; heights are set through resetHeight.
        v->setAutoresizingMask(fw::ViewWidthSizable);
        addSubview(fw::Ref<fw::View>(v));
    }
    _listener = std::make_shared<Listener>();
    _listener->field = this;
    composite->addSelectionListener(_listener);
    // The list is filled by hand this first time, because the listener reports changes and not the
    // selection already there.
    _subInspector->setSelection(selectedCells(composite).get());
    // Uses the accessor of the binding under way, where the later rebuilds open one of their own.
    _subInspector->rebuildFieldEditors(accessor);
    // The list around the field is not told yet; wasAddedToInspectorView does that once the field
    // stands in it.
    resetHeight(false);
}

void FieCompositeField::doUnbindControls()
{
    Furniture* f = furniture();
    // The listener is taken off the composite that the furniture has now. Clearing its pointer
    // below also covers the case where no composite can be reached any more.
    if (_listener && f && f->getComposite())
        f->getComposite()->removeSelectionListener(_listener);
    if (_listener)
        _listener->field = nullptr;
    if (_subInspector)
        _subInspector->removeAllFieldEditors();
}

void FieCompositeField::resetHeight(bool notifyHost)
{
    // Views that were not created add nothing. The list counts with its present height, not with
    // the one it started with: at 320 the field is 300 + 28 + 320 = 648 high plus the title, and
    // it changes with the list.
    float h = _titleHeight;
    if (_editor)
        h += kEditorHeight;
    if (_buttonBar)
        h += kBarHeight;
    if (_subInspector)
        h += float(_subInspector->frame().size.height);
    setFrameSize(fw::Size(frame().size.width, h));
    // A field the list has just let go of (its rebuild followed the change) has no list to tell.
    if (!notifyHost || !superview())
        return;
    // The field's own frame is already set here, so the host finds the new height when it lays out
    // its editors.
    if (auto* host = dynamic_cast<IFieView*>(superview()))
        host->resetInspectorHeight();
    else
        fw::logf("%s - %@ == NULL", "-[FieCompositeField resetHeight:]", "inspectorView");
}

void FieCompositeField::wasAddedToInspectorView() { resetHeight(true); }

void FieCompositeField::doRegisterKVO()
{
    FieBase::doRegisterKVO();
    Furniture* f = furniture();
    // The furniture is remembered, which prevents a second registration and lets the removal go to
    // the very object that was listened to.
    if (f && !_listenedFurniture) {
        FurnitureCells::addListener(f, this);
        _listenedFurniture = f;
    }
}

void FieCompositeField::doUnregisterKVO()
{
    // Undone in the reverse order of doRegisterKVO, with the base class last. Setting the pointer
    // to null keeps the destructor from removing the listener a second time.
    if (_listenedFurniture) {
        FurnitureCells::removeListener(_listenedFurniture, this);
        _listenedFurniture = nullptr;
    }
    FieBase::doUnregisterKVO();
}

void FieCompositeField::furnitureCellsDidChange(Furniture* f)
{
    // Notices about a furniture other than the registered one are ignored, as are all of them once
    // the field is unregistered.
    if (f != _listenedFurniture)
        return;
    MutableComposite* composite = f->getComposite();
    if (!_subInspector || !composite)
        return;
    // The rebuild lets go of the editor whose choice led here.
    const fw::Ref<FieCompositeField> keep(this);
    _subInspector->setSelection(selectedCells(composite).get());
    withAccessor(AccessorReason::AdHocChange, true, [&](AccessorDoc& a) { _subInspector->rebuildFieldEditors(&a); });
    // Follows the rebuild, since new fields can give the list another height.
    resetHeight(true);
}

void FieCompositeField::selectionDidChange()
{
    Furniture* f = furniture();
    MutableComposite* composite = f ? f->getComposite() : nullptr;
    if (!_subInspector || !composite)
        return;
    // The order matters: the list gets its cells, then builds their fields, and only then is its
    // height known to resetHeight.
    _subInspector->setSelection(selectedCells(composite).get());
    withAccessor(AccessorReason::AdHocRead, false, [&](AccessorDoc& a) { _subInspector->rebuildFieldEditors(&a); });
    resetHeight(true);
    if (_editor)
        _editor->setNeedsDisplay(true);
    if (_buttonBar)
        _buttonBar->updateButtonStates();
}

void FieCompositeField::valueChanged()
{
    // The front follows its text: an undo gives the furniture back a text the composite does not
    // hold yet.
    Furniture* f = furniture();
    MutableComposite* composite = f ? f->getComposite() : nullptr;
    // After a change made in this field the two texts agree already, and the costly rebuild of the
    // list is skipped. Only a text that came from elsewhere, such as an undo, passes this test.
    if (composite && _subInspector && modelValue().toString() != composite->compositeString()) {
        f->ensureCompositePropertiesExist();
        selectionDidChange();
    }
    // Runs for equal texts too, because a split or a deletion does not pass through mouseUp and
    // would leave the old tooltips in place.
    if (_editor) {
        _editor->rebuildTooltips();
        _editor->setNeedsDisplay(true);
    }
    if (_buttonBar)
        _buttonBar->updateButtonStates();
    // The existing editors are refreshed here; replacing them is left to selectionDidChange and
    // furnitureCellsDidChange.
    if (_subInspector)
        _subInspector->refreshFieldEditors();
}

void FieCompositeField::applyCompositeStringAndSetupUndo()
{
    Furniture* f = furniture();
    MutableComposite* composite = f ? f->getComposite() : nullptr;
    if (!composite)
        return;
    const QString string = composite->compositeString();
    // An action that leaves the text as it was, such as a divider put back where it started, makes
    // no empty undo step.
    if (modelValue().toString() == string)
        return;
    performEdit(FieEditKind::Control, fw::Value(string));
}

void FieCompositeField::keepSelectionForUndo()
{
    Furniture* f = furniture();
    MutableComposite* composite = f ? f->getComposite() : nullptr;
    if (!composite)
        return;
    // Written in place: the step that follows records this text as the one to go back to.
    const QString now = composite->compositeString();
    // Goes straight to the properties and not through performEdit, so it makes no undo step. Only
    // this field's own furniture is written, and only when the selection or the division differs
    // from what it holds.
    if (modelValue().toString() != now)
        f->properties()->setObject(fw::Value(now), "compositeString");
}

void FieCompositeField::mssClipAndSetValue(const fw::Value& value, const QString& keyPath, fw::Object* item)
{
    // Despite the method's name nothing is clipped here: the text has no range to be held to.
    ObjectExt::fiePutValue(item, value, keyPath);
}

std::vector<fw::Ref<fw::View>> FieCompositeField::mssSubControls()
{
    // Collects the controls of the fields in the list, in the list's order. The drawing and the
    // strip are not among them, and before the binding the result is empty.
    std::vector<fw::Ref<fw::View>> controls;
    if (_subInspector)
        for (const auto& e : _subInspector->fieldEditors())
            for (const auto& c : e->mssSubControls())
                controls.push_back(c);
    return controls;
}

// ---------------------------------------------------------------------------
// FieCEPathPopup

namespace {
// The cell's group; null for a cell its front's text gives none.
QString groupOf(const CompositeElement* cell)
{
    // A missing group is returned as a null string and not as an empty one, because itemOfPair
    // tests for null to decide whether to search by the path alone.
    const fw::Value g = cell->properties()->objectForKey("group");
    return g.isNull() ? QString() : g.toString();
}
}  // namespace

QString FieCEPathPopup::localizeGroup(const QString& group) { return localizeIncompletePath(group); }

QString FieCEPathPopup::localizeIncompletePath(const QString& name)
{
    // A cell without a component gets this fixed word, which is neither looked up nor affected by
    // the switch below.
    if (name.isEmpty())
        return QStringLiteral("empty");
    // With the switch off the menu shows the names as the definitions spell them.
    if (!DevSwitches::localizeCompositeComponents)
        return name;
    // The second argument stands in for a missing translation and names the key, so that gaps show
    // up in the menu itself.
    return fw::Bundle::mainBundle().localizedString(name, fw::format("NOT LOCALIZED >> %@ <<", name),
                                                    QStringLiteral("CompositeComponents"));
}

void FieCEPathPopup::doBindControls(const fw::Dictionary&, const FieBindContext& bind, AccessorDoc*)
{
    // Created before the checks below, so that the pop-up can still show the cell's component when
    // no menu can be built.
    _button = fw::make<CEPathPopupButton>();
    _button->initWithFrame(FieControlRect(bind, 20));
    _button->setAutoresizingMask(fw::ViewWidthSizable);
    addSubview(_button);
    auto* cell = dynamic_cast<CompositeElement*>(_item.get());
    // An item that is not a cell leaves the composite null, and the type stays empty.
    _composite = cell ? cell->composite() : nullptr;
    const QString type = _composite ? _composite->compositeType() : QString();
    const QHash<QString, QStringList> groups = CompositeDefinition::shared().incompletePathGroupsForCompositeType(type);
    const QStringList* order = CompositeDefinition::shared().groupStringsInSortOrderForCompositeType(type);
    if (groups.isEmpty() || !order) {
        fw::logf("%s - %@ == NULL", "-[FieCEPathPopup doBindControls:bindContext:accessor:]", "incompletePathGroups");
        return;
    }
    // Runs through the sorted list and not the hash, whose own order is not defined. A group
    // missing from the hash gets an empty submenu.
    for (const QString& group : *order) {
        auto groupItem = fw::MenuItem::itemWithTitle(localizeGroup(group));
        auto submenu = fw::Menu::menuWithTitle(group);
        for (const QString& path : groups.value(group)) {
            auto entry = fw::MenuItem::itemWithTitle(localizeIncompletePath(path), fw::Selector("buttonChanged:"));
            entry->setTarget(this);
            // The entry carries the names from the definitions, not the localized titles, so the
            // stored values do not depend on the language. The group is included because the path
            // alone does not say under which group it was chosen.
            entry->setRepresentedObject(fw::Value(group + kPairSeparator + path));
            submenu->addItem(entry);
        }
        groupItem->setSubmenu(submenu);
        _button->menu()->addItem(groupItem);
    }
}

void FieCEPathPopup::valueChanged()
{
    auto* cell = dynamic_cast<CompositeElement*>(_item.get());
    if (!_button || !cell)
        return;
    // Read from the cell and not from the model value, since the button needs the group as well as
    // the path.
    _button->setPair(groupOf(cell), cell->incompletePath());
}

void FieCEPathPopup::mssClipAndSetValue(const fw::Value& value, const QString& keyPath, fw::Object* item)
{
    ObjectExt::fiePutValue(item, value, keyPath);
}

void FieCEPathPopup::buttonChanged(fw::MenuItem* chosen)
{
    const QString pair = CEPathPopupButton::pairOfItem(chosen);
    // The text is cut at the first separator: "A\nB/C" has it at 1 and gives the group "A" and the
    // path "B/C". A group must therefore not contain a line break. A null entry gives an empty
    // text, no separator, and no change.
    const qsizetype at = pair.indexOf(kPairSeparator);
    if (at < 0)
        return;
    choose(pair.left(at), pair.mid(at + 1));
}

void FieCEPathPopup::choose(const QString& group, const QString& incompletePath)
{
    // The cells' new models may rebuild the list this editor stands in.
    const fw::Ref<FieCEPathPopup> keep(this);
    auto* cell = dynamic_cast<CompositeElement*>(_item.get());
    if (!cell)
        return;
    // Only logged: the choice is still carried out for a cell its composite does not know.
    if (_composite && !_composite->containsCompositeElementInstance(cell))
        fw::logf("%s - %@", "-[FieCEPathPopup buttonChanged:]", "COMPOSITE INVALID");
    // Both parts have to match. The same component picked under another group is a change and is
    // stored.
    if (cell->incompletePath() == incompletePath && groupOf(cell) == group)
        return;
    // One accessor spans both writes, and the begin and end calls enclose them, so that group and
    // path belong to one edit.
    withAccessor(AccessorReason::InspectorControl, true, [&](AccessorDoc& a) {
        cell->editDidBeginForKey(_key, a.services.get());
        // The group goes first. This editor observes the path's key, and valueChanged reads both
        // values, so the new group is in place when the path changes.
        applyValue(fw::Value(group), QStringLiteral("properties.group"));
        applyValue(fw::Value(incompletePath), _keyPath);
        cell->editDidEndForKey(_key, a.services.get());
    });
}

// ---------------------------------------------------------------------------
// CEPathPopupButton

QString CEPathPopupButton::pairOfItem(const fw::MenuItem* item)
{
    // No entry gives an empty text, which matches no pair and holds no separator.
    return item ? item->representedObject().toString() : QString();
}

fw::MenuItem* CEPathPopupButton::itemOfPair(const QString& group, const QString& incompletePath) const
{
    // A missing menu or submenu counts as an empty list, so the search can run before the menu has
    // been filled.
    for (const auto& groupItem : _menu ? _menu->itemArray() : std::vector<fw::Ref<fw::MenuItem>>())
        for (const auto& entry : groupItem->submenu() ? groupItem->submenu()->itemArray() : std::vector<fw::Ref<fw::MenuItem>>()) {
            // The separator is part of the comparison by path alone: "B" matches "G\nB" but not
            // "G\nAB".
            const QString pair = pairOfItem(entry.get());
            // Without a group of its own the cell shows the first group that lists its component.
            if (group.isNull() ? pair.endsWith(kPairSeparator + incompletePath) : pair == group + kPairSeparator + incompletePath)
                return entry.get();
        }
    // A group that is given but does not list the path ends here too; the search does not fall
    // back to other groups.
    return nullptr;
}

void CEPathPopupButton::setPair(const QString& group, const QString& incompletePath)
{
    _incompletePath = incompletePath;
    // Tells a button that was not given a pair yet from one whose cell has no component.
    _hasPair = true;
    // Old marks are cleared first, so that one entry at most is on and one group at most is mixed.
    flushMenuItemStates(_menu.get());
    // A pair that is not in the menu leaves all entries unmarked, while the title still shows its
    // path. An entry that was found came from the menu, so the menu needs no check below.
    if (fw::MenuItem* entry = itemOfPair(group, incompletePath)) {
        entry->setState(fw::OnState);
        for (const auto& groupItem : _menu->itemArray())
            if (groupItem->submenu() == entry->menu())
                groupItem->setState(fw::MixedState);
    }
    setNeedsDisplay(true);
}

QString CEPathPopupButton::currentTitle()
{
    // Blank before the first setPair; afterwards an empty path gives the word "empty".
    return _hasPair ? FieCEPathPopup::localizeIncompletePath(_incompletePath) : QString();
}

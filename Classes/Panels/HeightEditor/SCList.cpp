/*
 * Builds the strip of height fields and carries values both ways between each field and the handle
 * it edits. A subclass's rebuildControls drops the old items, puts one SCListItem per handle into
 * the left slots and the right slot, then decides which may be edited. Handles report changes back
 * to their item, which rereads the height, while typed values go out through applyFromTextField.
 * Both directions obtain a document accessor from _withAccessor and convert units with unitScale.
 * Handles and the owner are held as plain pointers, so items have to be closed while their handles
 * still exist.
 */
#include "Classes/Panels/HeightEditor/SCList.h"

#include "Classes/Base/Metrics.h"
#include "Classes/Panels/HeightEditor/SCEditingStubs.h"
#include "Classes/Panels/HeightEditor/SCEditorController.h"
#include "Classes/Transactions/AccessorDoc.h"
#include "Classes/Model/AccessorServices.h"

#include "Platform/Core/Log.h"
#include "Platform/Graphics/GraphicsContext.h"

#include <cmath>

namespace {
// Model height divided by this gives the displayed number, and a typed number times this gives the
// model height. With a scale of 2.54, a height of 254 shows as 100. Falling back to 1 when the
// scale is missing or not positive keeps the divisions valid.
float unitScale()
{
    const float s = Metrics::shared() ? Metrics::shared()->textFieldScale() : 1.0f;
    return s > 0 ? s : 1.0f;
}
}  // namespace

// ---------------------------------------------------------------------------
// One field

SCListItem::~SCListItem()
{
    // Covers an item destroyed without documentWillClose; after a normal close the flag is already
    // false and nothing is removed twice.
    if (_observing && _cinfo)
        _cinfo->removeObserver(this);
}

// Creates the controls without adding them to the view; documentDidLoad does that and must come
// afterwards, since it uses the fields made here. A null handle gives a white item with no button.
void SCListItem::initWithFrame(const fw::Rect& frame, ConnectInfo* cinfo, unsigned autoresizingMask)
{
    fw::View::initWithFrame(frame);
    _cinfo = cinfo;
    if (cinfo)
        cinfo->getTriSliderRGB(_rgb);
    _textField = AlertTextField::alertTextField(fw::Rect(10, 6, 80, 22), this);
    _metricsField = fw::View::create<fw::TextField>(fw::Rect(96, 6, 30, 22));
    const SCListButton kind = cinfo ? cinfo->scListItemButton() : SCListButton::None;
    if (kind != SCListButton::None) {
        // At the usual width of 160 the button starts at 126, exactly where the unit label ends
        // (96 + 30).
        _button = fw::Button::buttonWithTitle(kind == SCListButton::Unify ? QStringLiteral("=") : QStringLiteral("×"),
                                              fw::Rect(frame.size.width - 34, 5, 24, 24));
        _button->setTarget(this);
        _button->setAction(fw::Selector("doClickButton:"));
        _button->setToolTip(kind == SCListButton::Unify ? QStringLiteral("Make level") : QStringLiteral("Remove corner"));
    }
    setAutoresizingMask(autoresizingMask);
}

void SCListItem::documentDidLoad()
{
    // Stays locked until the owning list calls setCanEdit, which rebuildControls does once all
    // items are in place.
    _textField->setEnabled(false);
    updateTextFieldFromData();
    addSubview(_textField);
    _metricsField->setStringValue(Metrics::shared() ? Metrics::shared()->textFieldAbbreviation() : QString());
    _metricsField->setBordered(false);
    _metricsField->setDrawsBackground(false);
    _metricsField->setEditable(false);
    addSubview(_metricsField);
    if (_button)
        addSubview(_button);
    // The flag keeps a second load from registering the same observer twice.
    if (_cinfo && !_observing) {
        _cinfo->addObserver(this);
        _observing = true;
    }
}

void SCListItem::documentWillClose()
{
    _textField->removeFromSuperview();
    _metricsField->removeFromSuperview();
    if (_button)
        _button->removeFromSuperview();
    if (_observing && _cinfo)
        _cinfo->removeObserver(this);
    // Cleared so that the destructor does not touch the handle again after closing.
    _observing = false;
}

void SCListItem::setCanEdit(bool flag) { _textField->setEnabled(flag); }

void SCListItem::drawRect(const fw::Rect&)
{
    fw::GraphicsContext* g = fw::GraphicsContext::currentContext();
    if (!g)
        return;
    const fw::Rect b = bounds();
    g->setFillColor(fw::Color(_rgb[0], _rgb[1], _rgb[2], 1));
    g->fillRect(fw::Rect(b.origin.x + 4, b.origin.y + 2, b.size.width - 8, b.size.height - 4));
}

// Runs the work at most once, with the first accessor found: the one passed in, then the current
// one, then a new one on the controller's document. Joining an open transaction lets a read see
// that transaction's state. withUpdates matters only for a newly opened accessor. Without any
// document the work is skipped, so callers must preset their results.
template <class Work>
void SCListItem::_withAccessor(AccessorServices* accessor, bool withUpdates, Work work)
{
    if (AccessorDoc* doc = accessor ? accessor->transaction() : nullptr) {
        work(*doc);
        return;
    }
    if (AccessorServices* current = AccessorServices::GetCurrentAccessor())
        if (AccessorDoc* doc = current->transaction()) {
            work(*doc);
            return;
        }
    SCEditorController* c = _cinfo ? _cinfo->controller() : nullptr;
    if (IModelDocument* d = c ? c->modelDocument() : nullptr) {
        AccessorDoc own(d, AccessorReason::AdHocRead, withUpdates);
        work(own);
    }
}

// Rewrites the field only if it is off by more than 0.001, so an update caused by the user's own
// typing leaves the text alone: 250 in the field and 250.0004 in the model changes nothing. Values
// within 0.001 of zero are written regardless, and those from just above -0.001 up to 0 become
// 0.00001.
void SCListItem::updateTextFieldFromData()
{
    if (!_cinfo)
        return;
    float d = 0;
    _withAccessor(nullptr, false, [&](AccessorDoc& a) { d = _cinfo->height(a) / unitScale(); });
    const float c = _textField->floatValue();
    if (std::abs(d - c) > 0.001f || std::abs(d) < 0.001f)
        _textField->setFloatValue(d > -0.001f && d <= 0 ? 0.00001f : d);
}

// Writes the typed value and then rereads the handle, so the field ends up showing the height the
// handle reports, even where that differs from the number typed.
void SCListItem::applyFromTextField(float displayed)
{
    if (!_cinfo)
        return;
    // The write can set off a rebuild of the strip that releases this item. Both references keep
    // the item and its handle alive for the reread below.
    fw::Ref<SCListItem> keep(this);
    fw::Ref<ConnectInfo> cinfo(_cinfo);
    _withAccessor(nullptr, true, [&](AccessorDoc& a) { cinfo->glideHeightTo(displayed * unitScale(), a); });
    updateTextFieldFromData();
}

void SCListItem::doClickButton(fw::Object*)
{
    if (!_cinfo)
        return;
    // Declared before the accessor and therefore released after it, so item and handle outlast the
    // whole transaction even if the click removes this corner's field.
    fw::Ref<SCListItem> keep(this);
    fw::Ref<ConnectInfo> cinfo(_cinfo);
    SCEditorController* c = cinfo->controller();
    if (IModelDocument* d = c ? c->modelDocument() : nullptr) {
        // A click opens its own updating accessor instead of going through _withAccessor; without
        // a document it has no effect.
        AccessorDoc a(d, AccessorReason::MouseUp, true);
        cinfo->doClickSCListItemButton(a);
    }
}

DocumentHandle* SCListItem::document()
{
    SCEditorController* c = _cinfo ? _cinfo->controller() : nullptr;
    return c && c->panelDocument() ? c->panelDocument()->myDocument() : nullptr;
}

// The lower limit in display units, matching what the user types. It is 0 when there is no handle
// or no document to read.
float SCListItem::alrtGetMinimum()
{
    float v = 0;
    if (_cinfo)
        _withAccessor(nullptr, false, [&](AccessorDoc& a) { v = _cinfo->minHeightForCurrentKey(a) / unitScale(); });
    return v;
}

// Counterpart of the minimum with the same conversion; without a handle or document it also yields
// 0.
float SCListItem::alrtGetMaximum()
{
    float v = 0;
    if (_cinfo)
        _withAccessor(nullptr, false, [&](AccessorDoc& a) { v = _cinfo->maxHeightForCurrentKey(a) / unitScale(); });
    return v;
}

// Editing writes through on every change as well as at the end. The accessor argument is not used,
// because _withAccessor looks up the current one itself.
void SCListItem::alrtTextDidEndEditing(float value, AccessorServices*) { applyFromTextField(value); }
void SCListItem::alrtTextDidChange(float value, AccessorServices*) { applyFromTextField(value); }

// ---------------------------------------------------------------------------
// The strip

void SCList::initWithFrame(const fw::Rect& frame, SCEditingStub* owner)
{
    fw::View::initWithFrame(frame);
    _owner = owner;
    // Between the third left slot and the right one.
    const double left = makeItemLeftFrame(2).origin.x + SCListItem::Width + 8, right = makeItemRightFrame().origin.x - 8;
    // The left edge is 374 + 160 + 8 = 542 and the right edge is the strip's width minus 186, so a
    // strip 900 wide leaves 172 for the text. Narrower than 728 the difference turns negative,
    // hence the clamp to 0.
    _warningField = fw::View::create<fw::TextField>(fw::Rect(left, 8, std::max(0.0, right - left), 36));
    _warningField->setEditable(false);
    _warningField->setBordered(false);
    _warningField->setBezeled(false);
    _warningField->setDrawsBackground(false);
    _warningField->setTextColor(fw::Color(0.75, 0.1, 0.05, 1));
    _warningField->setAutoresizingMask(fw::ViewWidthSizable);
    _warningField->setHidden(true);
    addSubview(_warningField);
}

// Needs the field created in initWithFrame with an owner. An empty text both clears and hides it.
void SCList::showWarnings(const QString& text)
{
    _warningField->setStringValue(text);
    _warningField->setHidden(text.isEmpty());
}

void SCList::rebuildControls(SCSelection*)
{
    fw::logf("%s - has to be overwritten by subclasses! ('%@')", "-[SCList rebuildControls:]", className());
}

// Slots repeat every 178, an item's 160 plus a gap of 18, so slots 0, 1 and 2 start at 18, 196 and
// 374.
fw::Rect SCList::makeItemLeftFrame(int slot) const { return fw::Rect(18 + slot * 178, 8, SCListItem::Width, SCListItem::Height); }

fw::Rect SCList::makeItemRightFrame() const
{
    const fw::Rect b = bounds();
    return fw::Rect(b.origin.x + b.size.width - SCListItem::Width - 18, 8, SCListItem::Width, SCListItem::Height);
}

// The pointers are borrowed from the slots and hold only until the next _deleteAllItems, so
// callers should not store them.
std::vector<SCListItem*> SCList::items() const
{
    std::vector<SCListItem*> list;
    for (const auto& i : _itemLeft)
        if (i)
            list.push_back(i.get());
    if (_itemRight)
        list.push_back(_itemRight.get());
    return list;
}

SCListItem* SCList::getItemByCInfo(ConnectInfo* cinfo) const
{
    for (SCListItem* i : items())
        if (i->cinfo() == cinfo)
            return i;
    return nullptr;
}

void SCList::setItemsEnabled(bool flag)
{
    for (SCListItem* i : items())
        i->setCanEdit(flag);
}

// Takes the first free slot below slotCount, which must not exceed the three slots that exist. If
// those are full, it logs and returns null, and the handle gets no field.
SCListItem* SCList::_addLeft(ConnectInfo* cinfo, int slotCount)
{
    for (int s = 0; s < slotCount; ++s)
        if (!_itemLeft[s]) {
            auto item = fw::make<SCListItem>();
            item->initWithFrame(makeItemLeftFrame(s), cinfo, fw::ViewMaxXMargin);
            _itemLeft[s] = item;
            addSubview(item);
            item->documentDidLoad();
            return item.get();
        }
    fw::logf("%s - %@ == NULL", "-[SCList(AddRemove) _addSCListItemFromNCInfo:]", "handle");
    return nullptr;
}

// An occupied right slot is logged and left as it is, not replaced, so a rebuild has to empty the
// slots first.
SCListItem* SCList::_addRight(ConnectInfo* cinfo)
{
    if (_itemRight) {
        fw::logf("%s - %@ != NULL", "-[SCList(AddRemove) _addSCListItemFromCCInfo:]", "_itemRight");
        return nullptr;
    }
    _itemRight = fw::make<SCListItem>();
    _itemRight->initWithFrame(makeItemRightFrame(), cinfo, fw::ViewMinXMargin);
    addSubview(_itemRight);
    _itemRight->documentDidLoad();
    return _itemRight.get();
}

// Closes each item before letting it go, so it stops observing its handle first. Empty slots are
// skipped, which makes repeated calls harmless.
void SCList::_deleteAllItems()
{
    // Addresses of the slots, not copies of the references, so that setting null below really
    // empties the members.
    for (auto* slot : {&_itemLeft[0], &_itemLeft[1], &_itemLeft[2], &_itemRight})
        if (*slot) {
            (*slot)->documentWillClose();
            (*slot)->removeFromSuperview();
            *slot = nullptr;
        }
    setNeedsDisplay(true);
}

void SCList::documentWillClose() { _deleteAllItems(); }

// Makes the method callable by name; the string must match the selector given to the pop-up in
// _makeCornerPopUp.
static void setupPickCorner(fw::Class& c)
{
    c.addMethod("doPickCorner:", [](fw::Object* o, const fw::Arguments& args) {
        static_cast<SCListCeilingStub*>(o)->doPickCorner(args.empty() ? nullptr : args[0].toObject());
        return fw::Value();
    });
}

// Same arrangement for the item's button, whose selector is set in SCListItem::initWithFrame.
static void setupClickButton(fw::Class& c)
{
    c.addMethod("doClickButton:", [](fw::Object* o, const fw::Arguments& args) {
        static_cast<SCListItem*>(o)->doClickButton(args.empty() ? nullptr : args[0].toObject());
        return fw::Value();
    });
}

void SCList::drawRect(const fw::Rect&)
{
    fw::GraphicsContext* g = fw::GraphicsContext::currentContext();
    if (!g)
        return;
    const fw::Rect b = bounds();
    g->setFillColor(fw::Color::calibratedWhite(0.82, 1));
    g->fillRect(b);
    g->setFillColor(fw::Color::whiteColor());
    g->fillRect(fw::Rect(b.origin.x, b.origin.y + b.size.height - 2, b.size.width, 2));
}

// Starts from an empty strip whatever the selection is, so a null selection or one of another kind
// simply leaves it empty. The pop-up and its list of corners are dropped together, because the
// menu's indexes refer to that list.
void SCListCeilingStub::rebuildControls(SCSelection* selection)
{
    _deleteAllItems();
    if (_cornerPopUp)
        _cornerPopUp->removeFromSuperview();
    _cornerPopUp = nullptr;
    _offeredCorners.clear();
    auto* triangle = dynamic_cast<SCTriangleSelection*>(selection);
    if (!triangle)
        return;
    auto* stub = dynamic_cast<EditingCeilingStub*>(_owner);
    if (!stub) {
        fw::logf("%s - %@ == NULL", "-[SCListCeilingStub rebuildControls:]", "ceilingStub");
        return;
    }
    const std::vector<ConnectInfo*> corners = triangle->cinfos();
    // Too many corners means no corner fields at all, yet the plane's field is still added below.
    if (corners.size() > 3) {
        fw::logf("%s - %@ : %i", "-[SCListCeilingStub rebuildControls:]", "invalid cinfo count", int(corners.size()));
    } else {
        for (ConnectInfo* c : corners) {
            if (dynamic_cast<NCInfo*>(c))
                _addLeft(c, 3);
            else
                fw::logf("%s - %@ : %@", "-[SCListCeilingStub rebuildControls:]", "not supported", c->className());
        }
    }
    if (CCInfo* plane = stub->ccinfoForCurrentKey())
        _addRight(plane);
    // Comes after the corner fields, since the pop-up takes the first slot they leave free.
    if (triangle->nodeUniques().size() < 3)
        _makeCornerPopUp(triangle, stub);
    // Corner fields follow the triangle's canEdit, while the plane's field is open for editing
    // even when the corners are not.
    for (const auto& i : _itemLeft)
        if (i)
            i->setCanEdit(triangle->canEdit());
    if (_itemRight)
        _itemRight->setCanEdit(true);
}

void SCListCeilingStub::_makeCornerPopUp(SCTriangleSelection* triangle, EditingCeilingStub* stub)
{
    int slot = 0;
    while (slot < 3 && _itemLeft[slot])
        ++slot;
    const QStringList corners = stub->nodeUniques();
    QStringList titles{QStringLiteral("Add Corner")};
    // Titles number a corner by its place among all the room's corners, while _offeredCorners
    // holds just the valid ones. If only the first and third qualify, the menu reads Corner 1 and
    // Corner 3, stored at indexes 0 and 1.
    for (int i = 0; i < corners.size(); ++i)
        if (triangle->isValidToAddNodeUniqueToSelection(corners[i])) {
            _offeredCorners.append(corners[i]);
            titles.append(QStringLiteral("Corner %1").arg(i + 1));
        }
    const fw::Rect frame = makeItemLeftFrame(slot);
    _cornerPopUp = fw::PopUpButton::popUpButton(fw::Rect(frame.origin.x + 10, frame.origin.y + 4, 130, 26), true);
    _cornerPopUp->addItemsWithTitles(titles);
    _cornerPopUp->setTarget(this);
    _cornerPopUp->setAction(fw::Selector("doPickCorner:"));
    _cornerPopUp->setToolTip(QStringLiteral("A corner whose height tilts the plane"));
    addSubview(_cornerPopUp);
}

void SCListCeilingStub::doPickCorner(fw::Object*)
{
    // The first menu entry is the title, so entry 2 maps to offered corner 1, and choosing the
    // title gives -1 and is ignored.
    const qint64 index = _cornerPopUp ? _cornerPopUp->indexOfSelectedItem() - 1 : -1;
    auto* stub = dynamic_cast<EditingCeilingStub*>(_owner);
    if (index < 0 || index >= _offeredCorners.size() || !stub)
        return;
    // Picking rebuilds the strip, which lets this one go.
    fw::Ref<SCList> keep(this);
    // Copied out before the change, because the rebuild it triggers clears _offeredCorners.
    const QString corner = _offeredCorners[index];
    SCEditorController* c = stub->scEditorController();
    if (IModelDocument* d = c ? c->modelDocument() : nullptr) {
        AccessorDoc a(d, AccessorReason::EditCommand, true);
        stub->triangleSelection()->addNodeUniqueToSelection(corner, a);
    }
}

// The selection serves only as a type check; the handles come from the owner. Both ends go in the
// first two left slots. Any count other than two is logged and adds no end fields, but the whole
// wall's field still appears.
void SCListFreeWallStub::rebuildControls(SCSelection* selection)
{
    _deleteAllItems();
    if (!dynamic_cast<SCFreeWallStubSelection*>(selection))
        return;
    auto* stub = dynamic_cast<EditingFreeWallStub*>(_owner);
    if (!stub)
        return;
    const std::vector<FCInfo*> ends = stub->fcinfosForCurrentKey();
    if (ends.size() == 2) {
        for (FCInfo* f : ends)
            _addLeft(f, 2);
    } else {
        fw::logf("%s - %@ : %i", "-[SCListFreeWallStub rebuildControls:]", "invalid cinfo count", int(ends.size()));
    }
    if (HCInfo* wall = stub->hcinfoForCurrentKey())
        _addRight(wall);
    setItemsEnabled(true);
}

FW_DEFINE_CLASS_WITH(SCListItem, fw::View, fw::NotArchivable, setupClickButton)
FW_DEFINE_CLASS(SCList, fw::View, fw::NotArchivable)
FW_DEFINE_CLASS_WITH(SCListCeilingStub, SCList, fw::NotArchivable, setupPickCorner)
FW_DEFINE_CLASS(SCListFreeWallStub, SCList, fw::NotArchivable)
FW_DEFINE_CLASS(SCListEmpty, SCList, fw::NotArchivable)

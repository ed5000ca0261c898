/*
 * Shows the materials assigned to an item as thumbnails with a text, and lets the user change them
 * from the material gallery. A click, the space key or a dropped gallery item leads to
 * doFocusGalleryItem(), which marks the field in the selection's mconfigEditorKey and may hand a
 * material to the gallery to apply. The base class handles events, drags and observation, while
 * the subclasses decide which config ids are shown and draw them. Changes come back through
 * observers on the item, the updater and the display mode, added and removed together under
 * _observing.
 */
#include "Classes/Inspector/FieMConfigEditor.h"

#include "Classes/Inspector/InspectorSeams.h"
#include "Classes/Inspector/VKMaterialGalleryWindow.h"
#include "Classes/Materials/ConnectMaterials.h"
#include "Classes/Materials/Gallery/MaterialGallery.h"
#include "Classes/Materials/LibraryThumbnailCache.h"
#include "Classes/Materials/MConfig.h"
#include "Classes/Materials/MConfigUpdater.h"
#include "Classes/Materials/MaterialConfig.h"
#include "Classes/Materials/MaterialDocument.h"

#include "Classes/Base/ObjectExt.h"
#include "Classes/Building/Ceiling.h"
#include "Classes/Building/Room.h"
#include "Classes/Base/PlanDragTypes.h"
#include "Classes/Model/ModelSeams.h"
#include "Classes/Model/Selectable.h"
#include "Classes/Model/Stair.h"
#include "Classes/Model/SelectableProtocols.h"
#include "Classes/Model/Wall.h"
#include "Classes/Transactions/AccessorDoc.h"

#include "Platform/Core/Bundle.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Seam.h"
#include "Platform/Graphics/BezierPath.h"
#include "Platform/UI/Event.h"
#include "Platform/UI/Window.h"

#include <QtCore/QSet>

#include <cmath>

FW_DEFINE_CLASS(FieMConfigEditorBase, FieBase, fw::NotArchivable)
FW_DEFINE_CLASS(FieMConfigEditor, FieMConfigEditorBase, fw::NotArchivable)
FW_DEFINE_CLASS(FieMultiMConfigEditor, FieMConfigEditorBase, fw::NotArchivable)
static void setupFieStairPanelMConfigEditor(fw::Class& c)
{
    // The popup button calls its target by this selector name, which doBindControls() passes to
    // setAction().
    c.addMethod("popupButtonChanged:", [](fw::Object* o, const fw::Arguments&) {
        static_cast<FieStairPanelMConfigEditor*>(o)->popupButtonChanged();
        return fw::Value();
    });
}
FW_DEFINE_CLASS_WITH(FieStairPanelMConfigEditor, FieMConfigEditor, fw::NotArchivable, setupFieStairPanelMConfigEditor)
FIE_REGISTER(FieStairPanelMConfigEditor, "StairPanelMConfigEditor")
FIE_REGISTER(FieMConfigEditor, "MConfigEditor")
FIE_REGISTER(FieMultiMConfigEditor, "MultiMConfigEditor")

namespace {
constexpr unsigned short kSpaceKey = 49;
// The item's property that names the chosen material field. _writeEditorKey() stores it,
// isSelected() compares it with _materialNodeKey, and the editors observe it to redraw their
// highlight.
const QString kEditorKeyPath = QStringLiteral("properties.mconfigEditorKey");

void drawThumbnail(fw::Image* image, const fw::Rect& square)
{
    // No image is a normal case, as when a config is unknown or has no thumbnail; the square then
    // stays empty. The empty source rectangle stands for the whole image, as in AppKit.
    if (image)
        image->drawInRect(square, fw::Rect(), fw::CompositingOperation::SourceOver, 1.0);
}

double textHeight(const QString& text)
{
    return fw::StringDrawing::sizeWithAttributes(text, GalleryTextAttributes()).height;
}
}  // namespace

// ---------------------------------------------------------------------------
// FieMConfigEditorBase

void FieMConfigEditorBase::fillBackground(const fw::Rect& r, bool isSelected, bool useBackground, bool useFrame,
                                          bool displaysDrop)
{
    // The layers are painted from back to front: background, frame, drop mark. Thumbnail and text
    // are drawn after this call and lie on top of them.
    if (useBackground) {
        (isSelected ? fw::Color::selectedControlColor() : fw::Color::deviceRGB(0, 0, 0, 0.02)).set();
        fw::BezierPath::fillRect(r);
    }
    if (useFrame) {
        fw::Color::darkGrayColor().set();
        // The frame is 5 points wider than r on either side, so for r from 0 to 200 it runs from
        // -5 to 205. When r is the view's bounds, the vertical lines fall outside them.
        fw::BezierPath::strokeRect(fw::Rect(r.origin.x - 5, r.origin.y, r.size.width + 10, r.size.height));
    }
    if (displaysDrop) {
        fw::Color::whiteColor().set();
        // The drop mark is inset by 8 on each side: a field of 200 by 40 gets a rounded box of 184
        // by 24.
        auto path = fw::BezierPath::bezierPathWithRoundedRect(
            fw::Rect(r.origin.x + 8, r.origin.y + 8, r.size.width - 16, r.size.height - 16), 10, 10);
        path->setLineWidth(1);
        path->fill();
    }
}

void FieMConfigEditorBase::doPreinit()
{
    _materialNodeKey.clear();
    _displaysDrop = false;
}

IMaterialDocument* FieMConfigEditorBase::materialDocument() const { return materialDocumentOf(_document); }

MConfig* FieMConfigEditorBase::_configForID(const QString& configID) const
{
    IMaterialDocument* d = materialDocument();
    MaterialConfig* table = d ? d->materialConfig() : nullptr;
    // Null for an empty or unknown id as well as for a missing document or table, so callers need
    // just one check. The id is tested with containsConfigID() before the table is asked for it.
    return table && !configID.isEmpty() && table->containsConfigID(configID) ? table->configForID(configID) : nullptr;
}

fw::Ref<fw::Image> FieMConfigEditorBase::_thumbnailFor(MConfig* config) const
{
    IMaterialDocument* d = materialDocument();
    MaterialsThumbnailCache* cache = d ? d->materialsThumbnailCache() : nullptr;
    return cache && config ? cache->thumbnailForMConfig(config) : fw::Ref<fw::Image>();
}

void FieMConfigEditorBase::doBindControls(const fw::Dictionary& uiProperties, const FieBindContext& bind,
                                          AccessorDoc* accessor)
{
    static const char* const op = "-[FieMConfigEditorBase doBindControls:bindContext:accessor:]";
    if (_key.isEmpty())
        fw::logf("%s - %@", op, QStringLiteral("_key has zero length"));
    // Reads the ids through _item and _keyPath, so both must be set before binding.
    doResetConfigIDs();
    const fw::Value nodeKey = uiProperties.objectForKey("materialNodeKey");
    if (nodeKey.isString())
        _materialNodeKey = nodeKey.toString();
    else
        fw::logf("%s - %@ == NULL", op, QStringLiteral("_materialNodeKey"));
    // Only drags of this type are offered to the field, through draggingEntered() and the calls
    // that follow it.
    registerForDraggedTypes({MatGalleryPboardType});
    (void)bind;
    (void)accessor;
}

void FieMConfigEditorBase::doUnbindControls()
{
    // Looks for an existing facade only, since there is nothing to close without one. The gallery
    // stays open if another editor has become its owner.
    if (VKPanelFacade* facade = VKPanelFacade::existingForDocument(materialDocument()))
        facade->ensureMaterialGalleryIsClosedIfOwnerIs(this);
}

// The keyboard focus decides first: this editor counts as selected when it has the focus, and not
// when another material field has it. With the focus anywhere else, for example in the gallery,
// the key stored on the item decides, so the highlight survives the change of window or control.
bool FieMConfigEditorBase::isSelected() const
{
    fw::Window* w = window();
    fw::Responder* first = w ? w->firstResponder() : nullptr;
    if (first == this)
        return true;
    if (dynamic_cast<FieMConfigEditorBase*>(first))
        return false;
    auto* s = dynamic_cast<Selectable*>(_item.get());
    return s && !_materialNodeKey.isEmpty() && s->valueForKeyPath(kEditorKeyPath).toString() == _materialNodeKey;
}

void FieMConfigEditorBase::openGallery(int reason)
{
    // Holds a reference so that the editor outlives the call even if opening the gallery or
    // applying a material rebuilds the panel.
    fw::Ref<FieMConfigEditorBase> keep(this);
    // The gallery has to be open before the focus call, because _applyInGallery() uses only a
    // gallery that already exists. The false marks this as a click and not a drop, which matters
    // to FieMultiMConfigEditor.
    withAccessor(reason, true, [this](AccessorDoc& accessor) {
        if (VKPanelFacade* facade = VKPanelFacade::forDocument(materialDocument()))
            facade->ensureMaterialGalleryIsOpen(accessor, this, this);
        doFocusGalleryItem(doGetFirstConfig(), accessor, false);
    });
    setNeedsDisplay(true);
}

void FieMConfigEditorBase::mouseDown(fw::Event*)
{
    // Takes the focus first, so that isSelected() already answers true for this field when the
    // gallery opens.
    if (fw::Window* w = window())
        w->makeFirstResponder(this);
    openGallery(AccessorReason::MouseDown);
}

void FieMConfigEditorBase::keyDown(fw::Event* e)
{
    // Space is swallowed here and acted on in keyUp(), so a held key that repeats doesn't open the
    // gallery again and again.
    if (e && e->keyCode() == kSpaceKey)
        return;
    FieBase::keyDown(e);
}

void FieMConfigEditorBase::keyUp(fw::Event* e)
{
    if (e && e->keyCode() == kSpaceKey) {
        openGallery(AccessorReason::KeyUp);
        return;
    }
    FieBase::keyUp(e);
}

bool FieMConfigEditorBase::becomeFirstResponder()
{
    // The highlight depends on the focus, so gaining or losing it needs a redraw.
    setNeedsDisplay(true);
    return FieBase::becomeFirstResponder();
}

bool FieMConfigEditorBase::resignFirstResponder()
{
    setNeedsDisplay(true);
    return FieBase::resignFirstResponder();
}

bool FieMConfigEditorBase::_locationInContent(fw::DraggingInfo* info) const
{
    // The drag location is in window coordinates; converting from a null view brings it into this
    // view's own, as in AppKit. Only the content field takes drops, which in the stair editor
    // leaves out the popup's strip.
    return info && fw::pointInRect(convertPointFromView(info->draggingLocation(), nullptr), doGetContentField());
}

unsigned FieMConfigEditorBase::draggingEntered(fw::DraggingInfo* info)
{
    if (!_locationInContent(info))
        return fw::DragOperationNone;
    _displaysDrop = true;
    setNeedsDisplay(true);
    return fw::DragOperationLink;
}

unsigned FieMConfigEditorBase::draggingUpdated(fw::DraggingInfo* info)
{
    // Checked again at each move, since the pointer can cross between the content field and the
    // rest of the view without leaving the view.
    _displaysDrop = _locationInContent(info);
    setNeedsDisplay(true);
    return _displaysDrop ? fw::DragOperationLink : fw::DragOperationNone;
}

void FieMConfigEditorBase::draggingExited(fw::DraggingInfo*)
{
    _displaysDrop = false;
    setNeedsDisplay(true);
}

bool FieMConfigEditorBase::performDragOperation(fw::DraggingInfo* info)
{
    if (!info)
        return false;
    bool done = false;
    fw::Ref<FieMConfigEditorBase> keep(this);
    const fw::Point location = convertPointFromView(info->draggingLocation(), nullptr);
    // withAccessor() runs the drop inside an accessor, and the result comes out through the
    // captured variable, which stays false if the drop is refused.
    withAccessor(AccessorReason::PerformDrop, true,
                 [&](AccessorDoc& accessor) { done = performDrop(info->draggingSource(), location, accessor); });
    return done;
}

bool FieMConfigEditorBase::performDrop(fw::Object* source, const fw::Point& location, AccessorDoc& accessor)
{
    static const char* const op = "-[FieMConfigEditorBase _performDragOperation:accessor:]";
    if (!fw::pointInRect(location, doGetContentField()))
        return false;
    // The material is taken from the dragging source object itself, so only a MaterialItem can
    // supply one. Another source, or an item without a config, is logged and changes nothing, yet
    // the drop still counts as handled.
    auto* cell = dynamic_cast<MaterialItem*>(source);
    if (cell) {
        if (MConfig* config = cell->config())
            doFocusGalleryItem(config, accessor, true);
        else
            fw::logf("%s - %@ == NULL", op, QStringLiteral("config"));
    } else {
        fw::logf("%s - %@ : %@", op, QStringLiteral("sender item class != 'MaterialItem'"),
                 source ? source->className() : QStringLiteral("(null)"));
    }
    _displaysDrop = false;
    setNeedsDisplay(true);
    return true;
}

void FieMConfigEditorBase::mssClipAndSetValue(const fw::Value& value, const QString& keyPath, fw::Object* item)
{
    ObjectExt::fiePutValue(item, value, keyPath);
}

void FieMConfigEditorBase::doRegisterKVO()
{
    if (!_item) {
        fw::logf("%s - %@ == NULL", "-[FieMConfigEditorBase doRegisterKVO]", QStringLiteral("_item"));
        return;
    }
    // A second call without an unregister in between must not add the observers again, because
    // _stopObserving() removes each of them once.
    if (_observing)
        return;
    _item->addObserver(this, _keyPath, 0, nullptr);
    _item->addObserver(this, kEditorKeyPath, 0, nullptr);
    IMaterialDocument* d = materialDocument();
    if (MConfigUpdater* updater = d ? d->mconfigUpdater() : nullptr) {
        updater->addListener(this);
        // Kept weakly so that removal goes to this same updater even if the document has another
        // by then, and is skipped if it no longer exists.
        _observedUpdater = fw::WeakRef<MConfigUpdater>(updater);
    }
    MaterialDisplayMode::addListener(this);
    _observing = true;
}

// Calls the non-virtual helper, since the subclass part is already gone here and a virtual call
// wouldn't reach it. After an earlier unregister it does nothing.
FieMConfigEditorBase::~FieMConfigEditorBase() { _stopObserving(); }

void FieMConfigEditorBase::doUnregisterKVO() { _stopObserving(); }

// What doRegisterKVO observed, each through what it observed then: the item is held, the updater
// is the one registered with (if it still lives), the display-mode listeners are the process's.
void FieMConfigEditorBase::_stopObserving()
{
    if (!_observing)
        return;
    if (_item) {
        _item->removeObserver(this, _keyPath);
        _item->removeObserver(this, kEditorKeyPath);
    }
    if (fw::Ref<MConfigUpdater> updater = _observedUpdater.lock())
        updater->removeListener(this);
    _observedUpdater = fw::WeakRef<MConfigUpdater>();
    MaterialDisplayMode::removeListener(this);
    _observing = false;
}

void FieMConfigEditorBase::_writeEditorKey(AccessorDoc& accessor)
{
    // Without a selection no key is written. Otherwise each Selectable in it gets the key, so that
    // the same field is marked whichever of the objects the panel shows; other objects are passed
    // over.
    if (!accessor.newSelection)
        return;
    for (const fw::Value& v : accessor.newSelection->values())
        if (auto* s = dynamic_cast<Selectable*>(v.toObject()))
            ObjectExt::bcPutString(s, _materialNodeKey, kEditorKeyPath);
}

void FieMConfigEditorBase::_applyInGallery(MConfig* config, AccessorDoc& accessor)
{
    // Never opens a gallery: without an existing facade, an open gallery or a config, nothing is
    // applied.
    VKPanelFacade* facade = VKPanelFacade::existingForDocument(materialDocument());
    MaterialGallery* gallery = facade ? facade->materialGallery() : nullptr;
    if (gallery && config)
        gallery->selectAndApplyMConfig(config, accessor);
}

// Marks the field first, so it is marked even when there is no material to apply. The flag for
// click or drop makes no difference here; FieMultiMConfigEditor overrides the method to use it.
void FieMConfigEditorBase::doFocusGalleryItem(MConfig* config, AccessorDoc& accessor, bool)
{
    _writeEditorKey(accessor);
    _applyInGallery(config, accessor);
}

// ---------------------------------------------------------------------------
// FieMConfigEditor

void FieMConfigEditor::doResetConfigIDs()
{
    const fw::Value v = _item ? _item->valueForKeyPath(_keyPath) : fw::Value();
    // A null value clears the id, and drawRect() then paints the empty field only. A value that
    // isn't a string is turned into one by its description.
    if (v.isNull()) {
        fw::logf("%s - %@ : %@", "-[FieMConfigEditor doResetConfigIDs]", QStringLiteral("no config found for key"), _key);
        _configID.clear();
        return;
    }
    _configID = v.isString() ? v.toString() : v.description();
}

void FieMConfigEditor::observeValueForKeyPath(const QString& keyPath, fw::Object* of, const fw::Dictionary& change,
                                              void* context)
{
    // Only a change of the item's own config replaces the id, and a null value keeps the last one.
    // The other observed paths, such as the editor key, need just the redraw below.
    if (keyPath == _keyPath && of == _item.get()) {
        const fw::Value v = _item->valueForKeyPath(_keyPath);
        if (!v.isNull())
            _configID = v.isString() ? v.toString() : v.description();
    }
    setNeedsDisplay(true);
    (void)change;
    (void)context;
}

void FieMConfigEditor::drawRect(const fw::Rect&)
{
    fillBackground(bounds(), isSelected(), true, true, _displaysDrop);
    if (_configID.isEmpty())
        return;
    MConfig* config = doGetFirstConfig();
    const fw::Rect c = doGetContentField();
    const double h = c.size.height;
    // The thumbnail is a square as high as the content field, and the name starts 5 points to its
    // right, centred in height. With a field 40 high and a text 14 high the name is drawn 13
    // points from the field's origin.
    drawThumbnail(_thumbnailFor(config).get(), fw::Rect(c.origin.x, c.origin.y, h, h));
    const QString name = config ? config->displayName() : QString();
    fw::StringDrawing::drawAtPoint(name, fw::Point(c.origin.x + h + 5, c.origin.y + std::round((h - textHeight(name)) * 0.5)),
                                   GalleryTextAttributes());
}

// ---------------------------------------------------------------------------
// FieMultiMConfigEditor

float FieMultiMConfigEditor::doGetEditorTitleLeftOffset()
{
    // Moves the title past the thumbnails, of which at most three are shown: one gives 43, two
    // give 83, three or more give 123. No material is treated like one, so the offset is never
    // below 43.
    const int shown = std::min<int>(int(_configIDs.size()), 3);
    return float((std::max(shown, 1) - 1) * 40 + 43);
}

QString FieMultiMConfigEditor::doGetEditorTitle(const fw::Dictionary&)
{
    return fw::Bundle::mainBundle().localizedString(_configIDs.size() == 1 ? QStringLiteral("STR_CEILING_TEXTURE_AND_COLOR_WALLS")
                                                                           : QStringLiteral("STR_CEILING_TEXTURE_AND_COLOR_WALLS_MULTI"));
}

void FieMultiMConfigEditor::doResetConfigIDs()
{
    _configIDs = collectWallConfigIDs(_item.get());
    // The title says whether one material or several are shown.
    if (_titleText && _uiProperties)
        _titleText->setStringValue(doGetEditorTitle(*_uiProperties));
}

MConfig* FieMultiMConfigEditor::doGetFirstConfig() const
{
    if (_configIDs.isEmpty()) {
        fw::logf("%s - %@ == NULL", "-[FieMultiMConfigEditor doGetFirstConfig]", QStringLiteral("firstConfigID"));
        return nullptr;
    }
    // Stands for the whole list where one config is needed. It is the first found along the room's
    // walls, because the list keeps that order.
    return _configForID(_configIDs.front());
}

void FieMultiMConfigEditor::doFocusGalleryItem(MConfig* config, AccessorDoc& accessor, bool overwrite)
{
    _writeEditorKey(accessor);
    // A click on several materials only opens the gallery: no one of them is the field's.
    if (overwrite || _configIDs.size() == 1)
        _applyInGallery(config, accessor);
}

void FieMultiMConfigEditor::observeValueForKeyPath(const QString& keyPath, fw::Object*, const fw::Dictionary&, void*)
{
    // The editor key affects only the highlight. Any other change may alter which materials are in
    // use, so the ids are gathered again.
    if (keyPath != kEditorKeyPath)
        doResetConfigIDs();
    setNeedsDisplay(true);
}

// The ids come from the room's walls and not from properties of the observed ceiling, so they are
// collected anew before the redraw.
void FieMultiMConfigEditor::doConfigsDidUpdate()
{
    doResetConfigIDs();
    setNeedsDisplay(true);
}

// One material is shown by name, others by number. The leading dots appear from four on, when
// there are more materials than the three thumbnails: 3 gives "3" and the text, 4 gives "... 4"
// and the text. An empty list reads as 0.
QString FieMultiMConfigEditor::textForCount(int n, const QString& singleName)
{
    if (n == 1)
        return singleName;
    const QString inUse = fw::Bundle::mainBundle().localizedString(QStringLiteral("STR_MATERIALS_IN_USE"));
    return n < 4 ? QStringLiteral("%1 %2").arg(n).arg(inUse) : QStringLiteral("... %1 %2").arg(n).arg(inUse);
}

void FieMultiMConfigEditor::drawRect(const fw::Rect&)
{
    const fw::Rect b = bounds();
    fillBackground(b, isSelected(), true, true, _displaysDrop);
    const double h = b.size.height;
    // Counts the thumbnails really drawn, so an id without a config leaves no gap. With h 40 and
    // the second of three missing, the third is drawn at 40 and the text starts at 85.
    int k = 0;
    for (int i = 0; i < std::min<int>(int(_configIDs.size()), 3); ++i) {
        MConfig* config = _configForID(_configIDs[i]);
        if (!config) {
            fw::logf("%s - %@ : %@", "-[FieMultiMConfigEditor drawRect:]", QStringLiteral("no config for id"), _configIDs[i]);
            continue;
        }
        drawThumbnail(_thumbnailFor(config).get(), fw::Rect(k * h, b.origin.y, h, h));
        ++k;
    }
    MConfig* first = _configIDs.size() == 1 ? _configForID(_configIDs.front()) : nullptr;
    const QString text = textForCount(int(_configIDs.size()), first ? first->displayName() : QString());
    fw::StringDrawing::drawAtPoint(text, fw::Point(k * h + 5, std::round((h - textHeight(text)) * 0.5)),
                                   GalleryTextAttributes());
    fw::Color::blackColor().set();
    // A separating line along the edge of the view at its greatest y, drawn last so that the
    // thumbnails don't cover it.
    fw::BezierPath::strokeLineFromPoint(fw::Point(b.origin.x, b.origin.y + b.size.height - 1),
                                        fw::Point(b.origin.x + b.size.width, b.origin.y + b.size.height - 1));
}

// Gathers the distinct materials on the wall sides that face the given ceiling. The class check
// must come before the static_cast; an item that isn't a ceiling gives an empty list. So does a
// ceiling without a room, since there are no walls to visit.
QStringList FieMultiMConfigEditor::collectWallConfigIDs(fw::Object* item)
{
    static const char* const op = "+[FieMultiMConfigEditor collectWallConfigIDs:]";
    auto* ceiling = item && item->isMemberOfClass(Ceiling::staticClass()) ? static_cast<Ceiling*>(item) : nullptr;
    if (!ceiling) {
        fw::logf("%s - %@", op, QStringLiteral("works only for ceilings"));
        return {};
    }
    QStringList ids;
    // The set finds duplicates while the list keeps the order in which the walls are met: ids A,
    // B, A give A, B. The order matters because the front entry is the editor's first config.
    QSet<QString> seen;
    Room* room = ceiling->room();
    const auto walls = room ? room->walls() : std::vector<RoomWallRef>();
    for (const RoomWallRef& ref : walls) {
        auto* wall = dynamic_cast<Wall*>(ref.get());
        // Virtual walls are left out, and so are entries of the room that aren't walls.
        if (!wall || wall->isVirtualWall())
            continue;
        // Tells which side of the wall belongs to this ceiling: 2 selects the right side's
        // material, 1 the left's. Any other answer means that no side can be assigned, and the
        // wall is logged and skipped.
        const int side = wall->belongsToCeilingsSeparationPath(ceiling);
        QString id;
        if (side == 2)
            id = wall->rightConfigID();
        else if (side == 1)
            id = wall->leftConfigID();
        else {
            fw::logf("%s - %@ : %@", op, QStringLiteral("no side defined wall"), wall->unique());
            continue;
        }
        if (!id.isEmpty() && !seen.contains(id)) {
            seen.insert(id);
            ids << id;
        }
    }
    if (ids.isEmpty()) {
        fw::log("");
        fw::logf("%s - %@", op, QStringLiteral("config id count == 0"));
        fw::logf("%s - %@ : %i", op, QStringLiteral("wall count"), int(walls.size()));
    }
    return ids;
}

// ---------------------------------------------------------------------------
// FieStairPanelMConfigEditor

void FieStairPanelMConfigEditor::doBindControls(const fw::Dictionary& uiProperties, const FieBindContext& bind,
                                                AccessorDoc* accessor)
{
    static const char* const op = "-[FieStairPanelMConfigEditor_Right doBindControls:bindContext:accessor:]";
    // Taken from the key, which names the floor. If it comes out empty, doFocusGalleryItem()
    // leaves the mode alone.
    _floorUnique = Stair::extractFloorUniqueFromKey(_key);
    FieMConfigEditor::doBindControls(uiProperties, bind, accessor);
    const fw::Value modeKey = uiProperties.objectForKey("keyForMode");
    // Without a mode key the editor still works as a plain material field: there is no popup,
    // storedMode() answers -1, and no mode is observed or written.
    if (!modeKey.isString()) {
        fw::logf("%s - %@ == NULL", op, QStringLiteral("keyForMode"));
        return;
    }
    _keyForMode = modeKey.toString();
    _keyPathForMode = QStringLiteral("properties.%1").arg(_keyForMode);
    const fw::Rect b = bounds();
    // Placed in the strip that doGetContentField() leaves free. It starts 41 points from the left
    // and ends 10 before the right edge: in a view 200 wide it runs from 41 to 190.
    _popupButton = fw::PopUpButton::popUpButton(fw::Rect(b.origin.x + 41, b.size.height - PopupHeight, b.size.width - 51, PopupHeight));
    _popupButton->setAutoresizingMask(fw::ViewWidthSizable);
    // The order of the entries is the stored format: the item's index is written as the mode, so 0
    // is the underlying floor, 1 the overlying one and 2 custom. Reordering them would change what
    // saved values mean.
    for (const char* entry : {"STR_STAIR_PANEL_POPUPVAL_UNDERLAYING_FLOOR", "STR_STAIR_PANEL_POPUPVAL_OVERLAYING_FLOOR",
                              "STR_STAIR_PANEL_POPUPVAL_CUSTOM"})
        _popupButton->addItemWithTitle(fw::Bundle::mainBundle().localizedString(QString::fromLatin1(entry)));
    _popupButton->setTarget(this);
    _popupButton->setAction(fw::Selector("popupButtonChanged:"));
    addSubview(_popupButton);
    // Must come after the entries are added, since valueChanged() checks the stored mode against
    // their number.
    valueChanged();
}

void FieStairPanelMConfigEditor::doUnbindControls()
{
    FieMConfigEditor::doUnbindControls();
    // The target is cleared before the button goes, so that it can't call back into this editor.
    // With _popupButton null, valueChanged() and popupButtonChanged() do nothing.
    if (_popupButton) {
        _popupButton->setTarget(nullptr);
        _popupButton->removeFromSuperview();
    }
    _popupButton = nullptr;
}

fw::Rect FieStairPanelMConfigEditor::doGetContentField() const
{
    const fw::Rect b = bounds();
    // The height is kept from going negative when the view is lower than the popup strip.
    return fw::Rect(b.origin.x, b.origin.y, b.size.width, std::max(0.0, b.size.height - PopupHeight));
}

int FieStairPanelMConfigEditor::storedMode() const
{
    // Without an item or a mode path the answer is -1, which valueChanged() rejects as out of
    // range and which equals no popup choice.
    return _item && !_keyPathForMode.isEmpty() ? int(_item->valueForKeyPath(_keyPathForMode).toInt()) : -1;
}

void FieStairPanelMConfigEditor::valueChanged()
{
    if (!_popupButton)
        return;
    const int mode = storedMode();
    const int count = int(_popupButton->numberOfItems());
    // A mode without an entry is logged and the popup keeps its selection.
    if (mode < 0 || mode >= count) {
        fw::logf("%s - %@ : %i, %i", "-[FieStairPanelMConfigEditor_Right valueChanged]",
                 QStringLiteral("index out of bounds! (index, segmentCount)"), mode, count);
        return;
    }
    _popupButton->selectItemAtIndex(mode);
}

void FieStairPanelMConfigEditor::popupButtonChanged()
{
    const int chosen = _popupButton ? int(_popupButton->indexOfSelectedItem()) : -1;
    // Choosing the entry that is already stored makes no edit, and so leaves no undo step.
    if (chosen < 0 || chosen == storedMode() || _keyForMode.isEmpty())
        return;
    // The mode key has no description of its own, so an edit of it would leave no undo step: each
    // object's write is named after the well's title instead.
    const QString title = doGetEditorTitle(*_uiProperties);
    withAccessor(int(FieEditKind::Control), true, [&](AccessorDoc& a) {
        // The choice goes to the shown item and to the others edited with it, all within one
        // accessor.
        std::vector<fw::Object*> items{_item.get()};
        for (const auto& other : _otherItems)
            items.push_back(other.get());
        for (fw::Object* o : items)
            if (auto* s = dynamic_cast<Selectable*>(o))
                s->gboUndoSupportSetPropertyValue(fw::Value(chosen), _keyForMode, title, a.services.get(), false);
    });
}

void FieStairPanelMConfigEditor::doFocusGalleryItem(MConfig* config, AccessorDoc& accessor, bool overwrite)
{
    // Picking a material means custom, so the mode is set to 2, the third popup entry, before the
    // base class applies the config. This happens on a click as well as on a drop. The observer on
    // the mode path then brings the popup up to date.
    if (_floorUnique.isEmpty())
        fw::logf("%s - %@ == NULL", "-[FieStairPanelMConfigEditor_Left doFocusGalleryItem:accessor:overwrite:]",
                 QStringLiteral("_floorUnique"));
    else if (_item && !_keyPathForMode.isEmpty())
        ObjectExt::bcPutInt(_item.get(), 2, _keyPathForMode);
    FieMConfigEditor::doFocusGalleryItem(config, accessor, overwrite);
}

void FieStairPanelMConfigEditor::doRegisterKVO()
{
    // The base class sets _observing, so the earlier state tells whether this call really
    // registered. Only then is the mode path added, which keeps a repeated call from observing it
    // twice.
    const bool was = _observing;
    FieMConfigEditor::doRegisterKVO();
    if (!was && _observing && _item && !_keyPathForMode.isEmpty())
        _item->addObserver(this, _keyPathForMode, 0, nullptr);
}

// Runs while this class's members still exist; the base destructor could no longer remove the mode
// observer. The qualified call names the version meant, as virtual dispatch stops at this class
// here.
FieStairPanelMConfigEditor::~FieStairPanelMConfigEditor() { FieStairPanelMConfigEditor::doUnregisterKVO(); }

void FieStairPanelMConfigEditor::doUnregisterKVO()
{
    // The mode observer goes first, because the base call clears _observing and this test would
    // then fail and leave the observer on the item.
    if (_observing && _item && !_keyPathForMode.isEmpty())
        _item->removeObserver(this, _keyPathForMode);
    FieMConfigEditor::doUnregisterKVO();
}

void FieStairPanelMConfigEditor::observeValueForKeyPath(const QString& keyPath, fw::Object* of,
                                                        const fw::Dictionary& change, void* context)
{
    // A change of mode concerns only the popup, so the config id isn't read again and the field
    // isn't redrawn.
    if (keyPath == _keyPathForMode && of == _item.get()) {
        valueChanged();
        return;
    }
    FieMConfigEditor::observeValueForKeyPath(keyPath, of, change, context);
}

std::vector<fw::Ref<fw::View>> FieStairPanelMConfigEditor::mssSubControls()
{
    // The view itself is the material field, so it is listed along with the popup.
    std::vector<fw::Ref<fw::View>> controls{fw::Ref<fw::View>(this)};
    if (_popupButton)
        controls.push_back(_popupButton);
    return controls;
}

namespace {
// Lets code that knows only IWallConfigCollector use the ceiling editor's collection of wall
// materials.
struct CeilingWallConfigs final : IWallConfigCollector {
    QStringList collectWallConfigIDs(Selectable* item) override { return FieMultiMConfigEditor::collectWallConfigIDs(item); }
    // A changed wall material can alter what a ceiling's editor shows, so the wall's document is
    // asked for its updater, where the editors are registered as listeners. Without a wall,
    // document or updater nothing happens.
    void wallMaterialDidChange(Selectable* wall) override
    {
        IMaterialDocument* d = wall ? materialDocumentOf(wall->document()) : nullptr;
        if (MConfigUpdater* updater = d ? d->mconfigUpdater() : nullptr)
            updater->updateFieMConfigEditors();
    }
};
}  // namespace

void connectWallConfigCollector()
{
    // Static, so that the pointer given to the seam stays valid after this function returns.
    // Calling it again installs the same object.
    static CeilingWallConfigs collector;
    fw::Seam<IWallConfigCollector>::install(&collector);
}

/*
 * Edits a copy of a material configuration beside a live preview and takes the values over into
 * the original on apply. While the panel is open the copy stands in the document's material table
 * and is the inspector's selection. Changes to its properties arrive as observer calls that mark
 * the preview for redrawing, and the preview then renders the copy. Image files dropped on the
 * background go to the document as textures, through the texture menu found among the field
 * editors. Cleaning up needs the document to take the copy out of the table, so it has to come
 * before removeFromDocument clears that pointer.
 */
#include "Classes/Panels/MaterialEditor/MatEditorController.h"

#include "Classes/Inspector/GraphicsInspectorView.h"
#include "Classes/Materials/MaterialConfig.h"
#include "Classes/Materials/MaterialDocument.h"
#include "Classes/Materials/MaterialRenderer.h"
#include "Classes/Materials/MaterialStrings.h"
#include "Classes/Materials/TextureMenu.h"

#include "Classes/3D/Resources/ImageFBOContainer.h"
#include "Classes/FloorPlan/BgDragAndDropManager.h"
#include "Classes/Model/AccessorServices.h"
#include "Classes/Transactions/AccessorDoc.h"
#include "Classes/Transactions/PropertiesDesc.h"
#include "Classes/Transactions/UndoFacade.h"

#include "Platform/Core/Format.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/UserDefaults.h"
#include "Platform/Graphics/BezierPath.h"
#include "Platform/UI/ColorWell.h"
#include "Platform/UI/DragAndDrop.h"
#include "Platform/UI/Event.h"
#include "Platform/UI/Pasteboard.h"
#include "Platform/UI/Window.h"

namespace {
const QString kDisplayModeKey = MaterialPreviewDisplayModePreference::key();

// Registers the action under the name the segmented control sends. The name is looked up at run
// time, so it must match the selector given to setAction.
void setupMatEditorController(fw::Class& c)
{
    c.addMethod("displayModeChanged:", [](fw::Object* o, const fw::Arguments&) {
        static_cast<MatEditorController*>(o)->displayModeChanged();
        return fw::Value();
    });
}

QStringList droppedFileNames(fw::DraggingInfo* info)
{
    fw::Pasteboard* pb = info ? info->draggingPasteboard() : nullptr;
    QStringList names;
    if (pb && pb->types().contains(fw::FilenamesPboardType))
        if (fw::Array* list = pb->propertyListForType(fw::FilenamesPboardType).toArray())
            for (const fw::Value& v : *list)
                names << v.toString();
    // Compares by content, so empty strings go along with null ones. A null info, another
    // pasteboard type or a value that is not a list also ends in an empty result.
    names.removeAll(QString());
    return names;
}
}  // namespace

FW_DEFINE_CLASS(MatEditorConfig, MConfig, fw::NotArchivable)
FW_DEFINE_CLASS(MatEditorPreview, fw::View, fw::NotArchivable)
FW_DEFINE_CLASS(MatEditorBackground, fw::View, fw::NotArchivable)
FW_DEFINE_CLASS_WITH(MatEditorController, ExtPanelController, fw::NotArchivable, setupMatEditorController)

const QStringList MatEditorController::EditedKeys = {
    "name",        "localizesName",  "incompletePath", "color",     "hasColor", "scale",   "rotation",
    "translationX", "translationY", "reflectiveness", "diffusion", "opacity",  "specular"};

// ---------------------------------------------------------------------------
// MatEditorConfig

void MatEditorConfig::initWithMConfig_document(MConfig* original, IMaterialEditorDocument* document)
{
    // A deep copy that keeps the ref and the name and takes a new id.
    initWithMConfig(original, false, false, false, nullptr);
    // Set after the base initializer; until then document() gives null and undo descriptions have
    // no model.
    _panelDocument = document;
}

void MatEditorConfig::setValueForKeyPath(const fw::Value& value, const QString& keyPath)
{
    // Paths outside the properties, and a configuration without properties, take the base class's
    // way without extra notices.
    if (!keyPath.startsWith(QLatin1String("properties.")) || !properties()) {
        MConfig::setValueForKeyPath(value, keyPath);
        return;
    }
    // The prefix with its dot is 11 characters long, so properties.color gives color.
    const QString key = keyPath.mid(11);
    // The notices are sent on the dictionary itself and must enclose the write, so that observers
    // of the path through the dictionary learn of the change.
    properties()->willChangeValueForKey(key);
    MConfig::setValueForKeyPath(value, keyPath);
    properties()->didChangeValueForKey(key);
}

fw::Dictionary* MatEditorConfig::userInterfaceProperties() const
{
    // The base method is not const while this override is; the cast bridges the two, and the
    // qualified call keeps it from calling itself.
    return const_cast<MatEditorConfig*>(this)->MConfig::userInterfaceProperties();
}

DocumentHandle* MatEditorConfig::document() const { return _panelDocument ? _panelDocument->myDocument() : nullptr; }

// Describes this copy and not the original, so an undo inside the panel changes just what is being
// edited.
fw::Ref<fw::Array> MatEditorConfig::undoPropertiesDescsForKey(const QString& key, AccessorServices*)
{
    auto descs = fw::make<fw::Array>();
    auto desc = fw::make<MConfigPropertiesDesc>();
    desc->initWithMConfig(this, key, _panelDocument ? _panelDocument->modelDocument() : nullptr);
    descs->addObject(desc);
    return descs;
}

void MatEditorConfig::editDidBeginForKey(const QString& key, AccessorServices* accessor)
{
    QString title;
    // This key has its title fixed here; the others take theirs from the description of their
    // editor. Without a title no step is begun, and the matching end does nothing.
    if (key == QLatin1String("hasColor"))
        title = MaterialStrings::localizedOrEmpty(QStringLiteral("STR_MCONFIG_TINT"));
    else if (fw::Dictionary* d = userInterfaceProperties()->objectForKey(key).toDictionary())
        title = d->objectForKey("editorTitle").toString();
    if (title.isEmpty()) {
        fw::logf("%s - %@ : %@", "-[MConfig editDidBeginForKey:accessor:]", "no editor title found for key", key);
        return;
    }
    _steps.begin(key, undoPropertiesDescsForKey(key, accessor), title);
}

void MatEditorConfig::editDidEndForKey(const QString& key, AccessorServices* accessor)
{
    // On the panel's level, in the material mode.
    _steps.end(key, _panelDocument ? _panelDocument->undoFacade() : nullptr, 4, accessor);
}

// ---------------------------------------------------------------------------
// MatEditorPreview

std::pair<float, float> MatEditorPreview::anglesForCursor(const fw::Rect& bounds, const fw::Point& cursor)
{
    // The angle is the distance from the centre in half sizes, times 180. In a view 200 wide
    // starting at 0, a cursor at 50 gives (100 - 50) / 100 * 180 = 90, the centre gives 0 and the
    // right edge -180.
    const float cx = float(bounds.origin.x + bounds.size.width / 2), cy = float(bounds.origin.y + bounds.size.height / 2);
    const float hw = float(bounds.size.width / 2), hh = float(bounds.size.height / 2);
    // A view without width or height gives angle 0 in place of a division by zero.
    const float ax = hw > 0 ? (cx - float(cursor.x)) / hw * 180.0f : 0.0f;
    const float ay = hh > 0 ? (cy - float(cursor.y)) / hh * 180.0f : 0.0f;
    return {ax, ay};
}

void MatEditorPreview::documentDidLoad()
{
    const fw::Rect b = bounds();
    // The cursor is a point moved by drags and scrolling, not the mouse's position. Starting at
    // the centre gives angles of 0 for the first drawing.
    _cursorPt = fw::Point(b.origin.x + b.size.width / 2, b.origin.y + b.size.height / 2);
    _didShutDown = false;
    _inMouseDown = false;
}

void MatEditorPreview::documentWillClose()
{
    _didShutDown = true;
    // A redraw that comes after this finds no controller, hence no configuration, and draws
    // nothing.
    _matEditorController = nullptr;
}

void MatEditorPreview::mouseDown(fw::Event*)
{
    _inMouseDown = true;
    setNeedsDisplay(true);
}

void MatEditorPreview::mouseDragged(fw::Event* e)
{
    if (!e)
        return;
    // Adds the movement to the last point, so a new drag goes on from the angle where the previous
    // one ended. The y delta is subtracted here but added in scrollWheel.
    _cursorPt = fw::Point(_cursorPt.x + e->deltaX(), _cursorPt.y - e->deltaY());
    setNeedsDisplay(true);
}

void MatEditorPreview::mouseUp(fw::Event*)
{
    _inMouseDown = false;
    setNeedsDisplay(true);
}

void MatEditorPreview::scrollWheel(fw::Event* e)
{
    if (!e)
        return;
    // The point is not held inside the view, so the angles can run past 180 in either direction.
    _cursorPt = fw::Point(_cursorPt.x + e->scrollingDeltaX(), _cursorPt.y + e->scrollingDeltaY());
    setNeedsDisplay(true);
}

void MatEditorPreview::drawRect(const fw::Rect&)
{
    // Controller, document and configuration are looked up at each drawing, so nothing is kept
    // that could go stale. Without a configuration the call returns before it is counted; missing
    // materials are passed on as null.
    MConfig* config = _matEditorController ? _matEditorController->editingConfig() : nullptr;
    IMaterialDocument* materials =
        _matEditorController && _matEditorController->panelDocument() ? _matEditorController->panelDocument()->materialDocument()
                                                                      : nullptr;
    if (!config)
        return;
    ++_drawCount;
    const auto [ax, ay] = anglesForCursor(bounds(), _cursorPt);
    // Read from the defaults at each drawing, so a changed mode needs no more than a redraw.
    const int mode = int(fw::UserDefaults::standardUserDefaults().integerForKey(kDisplayModeKey));
    const double scale = window() ? window()->backingScaleFactor() : 1.0;
    ImageFBOContainer* target = ImageFBOContainer::GetShared(bounds().size.width, bounds().size.height, scale);
    MaterialRenderer::renderMaterialImageInRect(bounds(), config, materials, mode, target, ax, ay);
}

// ---------------------------------------------------------------------------
// MatEditorBackground

void MatEditorBackground::documentDidLoad()
{
    _dragSession = false;
    // Undone in removeFromDocument. Accepts lists of file names and no other type.
    registerForDraggedTypes({fw::FilenamesPboardType});
}

void MatEditorBackground::removeFromDocument()
{
    unregisterDraggedTypes();
    _editorController = nullptr;
}

unsigned MatEditorBackground::draggingEntered(fw::DraggingInfo* info)
{
    // Decided once, on entering. The updates, the drawn frame and the drop itself go by this flag
    // and do not examine the dragged files again.
    _dragSession = BgDragAndDropManager::acceptsDraggingInfo(info);
    setNeedsDisplay(true);
    return _dragSession ? fw::DragOperationCopy : fw::DragOperationNone;
}

unsigned MatEditorBackground::draggingUpdated(fw::DraggingInfo*)
{
    return _dragSession ? fw::DragOperationCopy : fw::DragOperationNone;
}

void MatEditorBackground::draggingExited(fw::DraggingInfo*)
{
    _dragSession = false;
    setNeedsDisplay(true);
}

bool MatEditorBackground::performDragOperation(fw::DraggingInfo* info)
{
    bool imported = false;
    const QStringList paths = droppedFileNames(info);
    if (_dragSession && !paths.isEmpty()) {
        // An accessor that is already open is used as it is; a new one is opened on the model only
        // when there is none. With neither an accessor nor a model nothing is imported.
        if (AccessorDoc* current = GetCurrentAccessorDoc()) {
            imported = performDrag(paths, current);
        } else if (IModelDocument* model =
                       _editorController && _editorController->panelDocument() ? _editorController->panelDocument()->modelDocument()
                                                                               : nullptr) {
            // Lives to the end of this block, so the files of one drop are imported under a single
            // accessor.
            AccessorDoc accessor(model, AccessorReason::PerformDrop, true);
            imported = performDrag(paths, &accessor);
        }
        // Reached for an accepted drop with files, even when no import succeeded.
        if (window())
            window()->makeFirstResponder(this);
    }
    // Reset whatever the outcome, so the frame disappears with the redraw.
    _dragSession = false;
    setNeedsDisplay(true);
    return imported;
}

// Returns true when at least one file was imported. A file that cannot be loaded is reported and
// skipped, and the remaining ones still get their turn.
bool MatEditorBackground::performDrag(const QStringList& paths, AccessorDoc* accessor)
{
    if (!_editorController || !_editorController->panelDocument()) {
        fw::logf("%s - unconnected outlet '%@' ( %@ )", "-[MatEditorBackground _performDrag:accessor:]", "_editorController",
                 className());
        return false;
    }
    bool imported = false;
    for (const QString& path : paths) {
        if (!BgDragAndDropManager::loadImageWillSucceed(path)) {
            BgDragAndDropManager::loadImageDidFail(path);
            continue;
        }
        // Looked up in each round, so no pointer is carried over if an import rebuilds the field
        // editors that provide the menu.
        ITextureMenu* menu = _editorController->textureMenu();
        if (!menu) {
            fw::logf("%s - %@ == NULL", "-[MatEditorBackground _performDrag:accessor:]", "textureMenu");
            continue;
        }
        // The import stands to the left of the ||, so it runs for each file; with the operands
        // swapped, the first success would keep later files from being imported.
        imported = _editorController->panelDocument()->importTextureFromFilePath(path, menu, accessor) || imported;
    }
    return imported;
}

void MatEditorBackground::drawRect(const fw::Rect&)
{
    if (!_dragSession)
        return;
    fw::Color::calibratedRGB(0.25, 0.5, 0.95, 0.9).setStroke();
    // The stroke is centred on its path, so an inset of 2 and a width of 3 cover 0.5 to 3.5 inside
    // the edge and nothing is clipped.
    auto path = fw::BezierPath::bezierPathWithRect(fw::insetRect(bounds(), 2, 2));
    path->setLineWidth(3);
    path->stroke();
}

// ---------------------------------------------------------------------------
// MatEditorController

MatEditorController* MatEditorController::initWithDocument_config(IMaterialEditorDocument* document, MConfig* config)
{
    ExtPanelController::initWithDocument(document);
    _panelDocument = document;
    _originalConfig = config;
    // Without a configuration there is no copy; the load then logs and stops.
    if (config) {
        _editingConfig = fw::make<MatEditorConfig>();
        _editingConfig->initWithMConfig_document(config, document);
    }
    // The qualified call passes over the override in MatEditorConfig and asks the base class for
    // its document. A missing one is only logged.
    if (!_editingConfig || !_editingConfig->MConfig::document())
        fw::logf("%s - %@", "-[MatEditorController initWithDocument:materialItem:accessor:]", "no _editingConfig");
    return this;
}

void MatEditorController::_forceApplyTextFieldValues() { endTypingInFieldEditors(inspectorView()); }

GraphicsInspectorView* MatEditorController::inspectorView() const
{
    return static_cast<GraphicsInspectorView*>(_inspectorView.get());
}

// Gives the first field editor that is also a texture menu, or null. The pointer belongs to that
// editor, so it should not be kept across a rebuild.
ITextureMenu* MatEditorController::textureMenu() const
{
    if (GraphicsInspectorView* view = inspectorView())
        for (const auto& e : view->fieldEditors())
            if (auto* menu = dynamic_cast<ITextureMenu*>(e.get()))
                return menu;
    return nullptr;
}

std::vector<fw::ScrollView*> MatEditorController::doGetAllInspectorScrollViews()
{
    // Builds the views once; later calls return the same scroll view. The fields, the preview and
    // the switch are subviews of the background, so a drop anywhere on the panel's content can
    // reach it.
    if (!_leftScrollView) {
        _background = fw::make<MatEditorBackground>();
        _background->initWithFrame(fw::Rect(0, 0, 600, 500));
        _background->setEditorController(this);
        container()->addSubview(_background);
        _leftScrollView = fw::make<fw::ScrollView>();
        _leftScrollView->initWithFrame(fw::Rect(0, 0, 340, 480));
        _leftScrollView->setHasVerticalScroller(true);
        auto view = fw::make<MSSupportFieldsView>();
        view->initWithFrame(fw::Rect(0, 0, 320, 80));
        view->setAutoresizingMask(fw::ViewWidthSizable);
        _leftScrollView->setDocumentView(view);
        _inspectorView = view;
        _background->addSubview(_leftScrollView);
        _preview = fw::make<MatEditorPreview>();
        _preview->initWithFrame(fw::Rect(0, 0, 260, 260));
        _background->addSubview(_preview);
        // The segment's index is the stored mode, with Sphere 0, Cube 1 and Torus 2. Reordering
        // the labels would change the meaning of saved settings.
        _displayMode = fw::SegmentedControl::segmentedControl(fw::Rect(0, 0, 240, 24), {"Sphere", "Cube", "Torus"});
        _displayMode->setTarget(this);
        _displayMode->setAction(fw::Selector("displayModeChanged:"));
        _displayMode->setSelectedSegment(fw::UserDefaults::standardUserDefaults().integerForKey(kDisplayModeKey));
        _background->addSubview(_displayMode);
    }
    return {_leftScrollView.get()};
}

void MatEditorController::doAlignCustomElementsInBox(const fw::Rect& box, float controlDist)
{
    if (!_background) {
        fw::logf("%s - unconnected outlet '%@' ( %@ )", "-[MatEditorController doAlignCustomElementsInBox:controlDist:]",
                 "_background", className());
        return;
    }
    // The background takes the sheet above the buttons' strip; the fields at its left, the preview
    // and its body switch at its right.
    const fw::Rect all = container()->bounds();
    _background->setFrame(fw::Rect(all.origin.x, all.origin.y + 58, all.size.width, all.size.height - 58));
    _background->setAutoresizingMask(fw::ViewWidthSizable | fw::ViewHeightSizable);
    const fw::Rect b = _background->bounds();
    // A distance of zero or less falls back to 12.
    const double gap = controlDist > 0 ? controlDist : 12;
    // With a background 600 wide and a gap of 12, the preview gets min(300, 300 - 24) = 276 and
    // the fields 600 - 276 - 36 = 288. The fields then end at 300 and the preview starts at 312,
    // one gap further.
    const double previewSide = std::min(300.0, b.size.width / 2 - 2 * gap);
    const double left = b.size.width - previewSide - 3 * gap;
    _leftScrollView->setFrame(fw::Rect(gap, gap, left, b.size.height - 2 * gap));
    _leftScrollView->setAutoresizingMask(fw::ViewWidthSizable | fw::ViewHeightSizable);
    // Comes after the scroll view's frame, whose content size gives the width.
    _inspectorView->setFrame(fw::Rect(0, 0, _leftScrollView->contentSize().width, _inspectorView->frame().size.height));
    const double px = b.size.width - previewSide - gap;
    const bool flipped = _background->isFlipped();
    // The preview sits one gap below the top edge in both orientations: at y = gap when y grows
    // downward, else measured back from the height.
    const double py = flipped ? gap : b.size.height - gap - previewSide;
    _preview->setFrame(fw::Rect(px, py, previewSide, previewSide));
    // The left and bottom margins stretch, so the preview keeps its size and its place at the top
    // right when the sheet grows. The switch below follows the same rule.
    _preview->setAutoresizingMask(fw::ViewMinXMargin | (flipped ? fw::ViewMaxYMargin : fw::ViewMinYMargin));
    const double sy = flipped ? py + previewSide + gap : py - gap - 24;
    // Centred under the preview: for a side of 276 starting at 312 it begins at 312 + 18 = 330.
    _displayMode->setFrame(fw::Rect(px + (previewSide - 240) / 2, sy, 240, 24));
    _displayMode->setAutoresizingMask(fw::ViewMinXMargin | (flipped ? fw::ViewMaxYMargin : fw::ViewMinYMargin));
}

void MatEditorController::doDocumentDidLoad(AccessorServices* accessor)
{
    const char* function = "-[MatEditorController doDocumentDidLoad:]";
    if (!_panelDocument)
        fw::logf("%s - %@ == NULL", function, "_document");
    // Without a copy there is nothing to show, so the table, the preview and the inspector are
    // left untouched.
    if (!_editingConfig) {
        fw::logf("%s - %@ == NULL", function, "_editingConfig");
        return;
    }
    if (_background)
        _background->documentDidLoad();
    // In the table while the panel is open, so that renderers and field editors resolve it by its id.
    MaterialConfig* table =
        _panelDocument && _panelDocument->materialDocument() ? _panelDocument->materialDocument()->materialConfig() : nullptr;
    if (table) {
        table->addConfig(_editingConfig);
        // Remembers that this panel made the entry, so the clean-up removes it only if it was
        // added.
        _addedToTable = true;
    }
    if (_preview) {
        // A back pointer that has to be withdrawn when the panel ends; both the clean-up and
        // documentWillClose clear it.
        _preview->setMatEditorController(this);
        _preview->documentDidLoad();
    }
    if (GraphicsInspectorView* view = inspectorView()) {
        auto selection = fw::make<fw::Array>();
        selection->addObject(fw::Value(fw::Ref<fw::Object>(_editingConfig.get())));
        view->setSelection(selection.get());
        view->rebuildFieldEditors(accessor ? accessor->transaction() : nullptr);
    }
}

void MatEditorController::doRegisterKVO()
{
    if (!_editingConfig)
        return;
    // The keys are kept as they are now, because unregistering must name exactly the observed
    // ones. A key that enters the properties later is not observed.
    _keysForKVO = _editingConfig->properties()->allKeys();
    for (const QString& key : _keysForKVO)
        _editingConfig->addObserver(this, QStringLiteral("properties.") + key, 0, nullptr);
    Preferences::addListener<MaterialPreviewDisplayModePreference>(this);
}

void MatEditorController::doUnregisterKVO()
{
    if (_editingConfig)
        for (const QString& key : _keysForKVO)
            _editingConfig->removeObserver(this, QStringLiteral("properties.") + key);
    // Emptied so that a second call does not remove the same observers again.
    _keysForKVO.clear();
    Preferences::removeListener<MaterialPreviewDisplayModePreference>(this);
}

void MatEditorController::observeValueForKeyPath(const QString&, fw::Object*, const fw::Dictionary&, void*)
{
    // The key and the value are ignored, since the preview reads the whole configuration when it
    // draws.
    if (_preview)
        _preview->setNeedsDisplay(true);
}

void MatEditorController::preferenceDidChange(MaterialPreviewDisplayModePreference)
{
    if (_preview)
        _preview->setNeedsDisplay(true);
}

// Only stores the mode. The redraw is left to preferenceDidChange, for which the panel is
// registered as a listener.
void MatEditorController::displayModeChanged()
{
    if (_displayMode)
        fw::UserDefaults::standardUserDefaults().setInteger(_displayMode->selectedSegment(), kDisplayModeKey);
}

// Describes the original for the keys in EditedKeys, unlike the steps inside the panel, which
// describe the copy. It has to run before the apply, while the original still has its old values.
fw::Ref<fw::Object> MatEditorController::_keepCurrentStateForFinalUndo(AccessorServices*)
{
    auto states = fw::make<fw::Array>();
    if (!_originalConfig) {
        fw::logf("%s - %@ == NULL", "-[MatEditorController _keepCurrentStateForFinalUndo:]", "_originalConfig");
        return states;
    }
    IModelDocument* model = _panelDocument ? _panelDocument->modelDocument() : nullptr;
    for (const QString& key : EditedKeys) {
        auto desc = fw::make<MConfigPropertiesDesc>();
        desc->initWithMConfig(_originalConfig, key, model);
        states->addObject(desc);
    }
    return states;
}

void MatEditorController::_applyAndSetupFinalUndo(bool hasChanges, fw::Object* states, AccessorServices* accessor)
{
    if (!hasChanges) {
        fw::logf("%s - %@", "-[MatEditorController _applyAndSetupFinalUndo:states:accessor:]", "no changes in content");
        return;
    }
    if (!_originalConfig || !_editingConfig)
        return;
    // The original object stays and takes over the values, so whatever refers to it needs no
    // change.
    _originalConfig->takeEditableValuesFromOtherConfig(_editingConfig.get(), accessor ? accessor->transaction() : nullptr);
    // Registered on the level open now, whichever it is: a change without its step could not be undone.
    UndoFacade* facade = _panelDocument ? _panelDocument->undoFacade() : nullptr;
    // Expects the array from _keepCurrentStateForFinalUndo; the cast gives null for a missing or
    // different object, and then no step is registered.
    auto* descs = dynamic_cast<fw::Array*>(states);
    if (facade && descs)
        facade->prepareUndoChangeProperties_actionName(
            fw::Ref<fw::Array>(descs), false,
            UndoFacade::localizedActionName("STR_UNDO_CHANGE_MCONFIG", _originalConfig->displayName()), 4, 0, accessor);
}

void MatEditorController::_cleanUpEditingData(AccessorServices*)
{
    // The colour panel is shared and has a window of its own, so it would stay on screen after
    // this panel has closed.
    if (fw::ColorPanel::sharedColorPanel()->isVisible())
        fw::ColorPanel::sharedColorPanel()->orderOut(nullptr);
    // Done before the copy leaves the table, so that no later redraw renders a configuration that
    // is no longer listed.
    if (_preview)
        _preview->setMatEditorController(nullptr);
    if (_addedToTable && _panelDocument && _panelDocument->materialDocument())
        if (MaterialConfig* table = _panelDocument->materialDocument()->materialConfig())
            table->removeConfig(_editingConfig.get());
    // Makes a second clean-up leave the table alone.
    _addedToTable = false;
}

void MatEditorController::doTriggerShutdownPanel(AccessorServices* accessor)
{
    // Runs while the document pointer is still set; removeFromDocument clears it right after. The
    // handler comes last because it may release this controller.
    shutdownPanel(accessor);
    removeFromDocument();
    if (_shutdown) {
        // Taken out of the member, so the function outlives the controller if the handler lets it
        // go.
        auto handler = std::move(_shutdown);
        handler();
    }
}

void MatEditorController::removeFromDocument()
{
    // Ends the drag registration and the views' links to the controller before the document
    // pointer goes.
    if (_background)
        _background->removeFromDocument();
    if (_preview)
        _preview->documentWillClose();
    if (GraphicsInspectorView* view = inspectorView()) {
        // The selection holds the copy, so it is flushed along with the editors built for it.
        view->flushSelection();
        view->removeAllFieldEditors();
    }
    // From here on, building undo descriptions or applying finds neither a model nor an undo
    // facade through this controller.
    _panelDocument = nullptr;
}

/*
 * Runs two variants of a properties panel over a copy of a building's properties and writes the
 * result back as one undoable change. Loading creates a stub that copies the properties and
 * describes an editor for the keys of the chosen variant; the inspector gets this stub as its
 * selection. Edits in the panel are bracketed by a begin and an end, between which PanelEditSteps
 * keeps the earlier state. Applying moves the edited keys from the stub to the building and
 * registers the state descriptions it was handed. Shutdown empties the inspector and drops the
 * document pointer before the owner's handler runs.
 */
#include "Classes/Panels/MaterialEditor/BuildingPropertiesController.h"

#include "Classes/Inspector/GraphicsInspectorView.h"
#include "Classes/Materials/MaterialStrings.h"

#include "Classes/Base/ObjectExt.h"
#include "Classes/Building/Building.h"
#include "Classes/Building/Floor.h"
#include "Classes/Model/AccessorServices.h"
#include "Classes/Transactions/AccessorDoc.h"
#include "Classes/Transactions/PropertiesDesc.h"
#include "Classes/Transactions/UndoFacade.h"

#include "Platform/Core/Array.h"
#include "Platform/Core/Log.h"
#include "Platform/UI/TextField.h"

namespace {
// The order matters: editedKeys takes the first entry as the brick panel's one key, and the
// editors are numbered in this sequence.
const QStringList kMaterialKeys = {"mconfig_id_brickTexture", "mconfig_id_defaultWallTexture",
                                   "mconfig_id_defaultCeilingTextureRefForFloor",
                                   "mconfig_id_defaultCeilingTextureRefForCeiling"};
const QString kWidthKey = QStringLiteral("defaultWallWidth");

// Makes the two dictionaries reachable by name, so that a key path such as
// properties.defaultWallWidth resolves on the stub when the panel applies.
void setupStub(fw::Class& c)
{
    c.addProperty("properties", [](fw::Object* o) { return fw::Value(static_cast<EditingBuildingStub*>(o)->properties()); });
    c.addProperty("userInterfaceProperties", [](fw::Object* o) {
        return fw::Value(static_cast<EditingBuildingStub*>(o)->userInterfaceProperties());
    });
}
}  // namespace

FW_DEFINE_CLASS_WITH(EditingBuildingStub, fw::Object, fw::NotArchivable, setupStub)
FW_DEFINE_CLASS(EditingBrickMaterialStub, EditingBuildingStub, fw::NotArchivable)
FW_DEFINE_CLASS(BuildingPropertiesController, ExtPanelController, fw::NotArchivable)

// ---------------------------------------------------------------------------
// EditingBuildingStub

void EditingBuildingStub::init() { fw::logf("%s - invalid initializer! ('%@')", "-[EditingBuildingStub init]", className()); }

void EditingBuildingStub::initWithBuilding_controller(Building* building, ExtPanelController* controller,
                                                      IMaterialEditorDocument* document, const QStringList& editedKeys)
{
    // The building, controller and document are borrowed, so they must outlive their use by the
    // stub.
    _building = building;
    _controller = controller;
    _document = document;
    _editedKeys = editedKeys;
    // A deep copy keeps edits in the panel away from the building. Without a building or without
    // properties the copy starts empty, so the dictionary is not null after this line.
    _properties = building && building->properties() ? building->properties()->deepCopy() : fw::make<fw::Dictionary>();
    _userInterfaceProperties = fw::make<fw::Dictionary>();
    for (const QString& key : editedKeys)
        setUIPropertiesForKey(key);
    // The info entry comes with the width, so the brick panel, which does not edit the width, gets
    // none.
    if (editedKeys.contains(kWidthKey))
        setUIPropertiesForKey(QStringLiteral("buildingInfo"));
    // Numbered in the sort order.
    const QStringList order = uiPropertiesSortOrder();
    // A key without an entry still uses up its number. For the building panel no
    // buildingPropertiesTopic entry exists at this point, so buildingInfo gets 1, the width 2 and
    // the four materials 3 to 6.
    for (int i = 0; i < order.size(); ++i)
        if (fw::Dictionary* d = _userInterfaceProperties->objectForKey(order[i]).toDictionary())
            d->setObject(fw::Value(i), "order");
}

QString EditingBuildingStub::editorTitleForPropertyKey(const QString& key)
{
    static const QHash<QString, QString> titles = {
        {"defaultWallWidth", "STR_WALL_DEFAULT_WIDTH"},
        {"mconfig_id_defaultWallTexture", "STR_DEFAULT_WALL_TEXTURE"},
        {"mconfig_id_defaultCeilingTextureRefForFloor", "STR_DEFAULT_CEILING_TEXTURE_FOR_FLOOR"},
        {"mconfig_id_defaultCeilingTextureRefForCeiling", "STR_DEFAULT_CEILING_TEXTURE_FOR_CEILING"},
        {"mconfig_id_brickTexture", "STR_EXTERIOR_WALL_TEXTURE_AND_COLOR"},
    };
    const auto it = titles.constFind(key);
    // The empty title has a consequence: an editor without a title begins no undo step in
    // editDidBeginForKey.
    if (it == titles.constEnd()) {
        fw::logf("%s - %@ : %@", "+[EditingBuildingStub editorTitleForPropertyKey:]", "unknown key", key);
        return QString("");
    }
    return MaterialStrings::localizedOrEmpty(it.value());
}

// The description targets the stub and not the building, so undoing a step inside the panel
// restores the copy.
fw::Ref<fw::Array> EditingBuildingStub::undoPropertiesDescsForKey(const QString& key, AccessorServices*)
{
    auto descs = fw::make<fw::Array>();
    auto desc = fw::make<ContainerPropertiesDesc>();
    desc->initWithTarget(this, key);
    descs->addObject(desc);
    return descs;
}

QString EditingBuildingStub::floorUnique()
{
    Floor* f = floor();
    return f ? f->unique() : QString();
}

// Asked of the building at each call, so a change of the selected floor is seen without an update
// here.
Floor* EditingBuildingStub::floor() const { return _building ? _building->selectedFloor() : nullptr; }

DocumentHandle* EditingBuildingStub::document() const { return _document ? _document->myDocument() : nullptr; }

// Records the state before an edit, under the title shown by the key's editor. A key without an
// entry or with an empty title, as buildingInfo has, is logged and begins nothing; the matching
// end then finds nothing pending.
void EditingBuildingStub::editDidBeginForKey(const QString& key, AccessorServices* accessor)
{
    fw::Dictionary* ui = _userInterfaceProperties->objectForKey(key).toDictionary();
    const QString title = ui ? ui->objectForKey("editorTitle").toString() : QString();
    if (title.isEmpty()) {
        fw::logf("%s - %@ : %@", "-[EditingBuildingStub editDidBeginForKey:accessor:]", "no editor title found for key", key);
        return;
    }
    _steps.begin(key, undoPropertiesDescsForKey(key, accessor), title);
}

void EditingBuildingStub::editDidEndForKey(const QString& key, AccessorServices* accessor)
{
    // On the panel's own level: undone inside the panel, gone with a cancel.
    _steps.end(key, _document ? _document->undoFacade() : nullptr, 2, accessor);
}

// Stores the value and its range under three keys, for the width defaultWallWidth,
// mindefaultWallWidth and maxdefaultWallWidth. In the brick stub doStoresSetters is false and the
// call changes nothing.
void EditingBuildingStub::setFloatPropertyForKey(const QString& key, float value, float min, float max)
{
    if (!doStoresSetters())
        return;
    _properties->setObject(fw::Value(value), key);
    setVirtualFloatPropertyForKey(key, min, max);
}

// Writes the range alone and leaves the value under the plain key as it is.
void EditingBuildingStub::setVirtualFloatPropertyForKey(const QString& key, float min, float max)
{
    if (!doStoresSetters())
        return;
    _properties->setObject(fw::Value(min), QStringLiteral("min") + key);
    _properties->setObject(fw::Value(max), QStringLiteral("max") + key);
}

void EditingBuildingStub::setStringPropertyForKey(const QString& key, const QString& value)
{
    if (doStoresSetters())
        _properties->setObject(fw::Value(value), key);
}

// Chooses the editor by its class name in "editorClass". An unknown key is logged and gives an
// empty dictionary, which setUIPropertiesForKey takes as nothing to add.
fw::Ref<fw::Dictionary> EditingBuildingStub::uiPropertiesForKey(const QString& key)
{
    auto d = fw::make<fw::Dictionary>();
    if (key == QLatin1String("buildingPropertiesTopic")) {
        d->setObject(QStringLiteral("Topic"), "editorClass");
        d->setObject(MaterialStrings::localizedOrEmpty(QStringLiteral("STR_BUILDING_PROPERTIES")), "title");
    } else if (key == kWidthKey) {
        d->setObject(QStringLiteral("ExactSlider"), "editorClass");
        d->setObject(editorTitleForPropertyKey(key), "editorTitle");
    } else if (kMaterialKeys.contains(key)) {
        d->setObject(QStringLiteral("MatPopupHierarchical"), "editorClass");
        d->setObject(editorTitleForPropertyKey(key), "editorTitle");
        d->setObject(fw::Value(true), "enabled");
    } else if (key == QLatin1String("buildingInfo")) {
        d->setObject(QStringLiteral("BuildingInfo"), "editorClass");
        d->setObject(QString(""), "editorTitle");
    } else {
        fw::logf("%s - %@ : %@", "-[EditingBuildingStub uiPropertiesForKey:]", "no ui properties defined for key", key);
    }
    return d;
}

void EditingBuildingStub::setUIPropertiesForKey(const QString& key)
{
    fw::Ref<fw::Dictionary> d = uiPropertiesForKey(key);
    // An empty description does not replace an entry that is already there.
    if (d->isEmpty())
        return;
    _userInterfaceProperties->setObject(d, key);
}

// Removes the editor's description; the value in the copied properties stays.
void EditingBuildingStub::removeUIPropertiesForKey(const QString& key)
{
    if (!_userInterfaceProperties->containsKey(key)) {
        fw::logf("%s - %@ : %@, %@", "-[EditingBuildingStub removeUIPropertiesForKey:]", "doesn't contain", key, className());
        return;
    }
    _userInterfaceProperties->removeObjectForKey(key);
}

QStringList EditingBuildingStub::uiPropertiesSortOrder()
{
    // Without the width the edited keys are their own order, which for the brick panel is a single
    // key. With it the fixed order below applies, and it may name keys that have no entry.
    if (!_editedKeys.contains(kWidthKey))
        return _editedKeys;
    QStringList order = {"buildingPropertiesTopic", "buildingInfo", kWidthKey};
    order << kMaterialKeys;
    return order;
}

// Keeps the earlier state under its key until end is called. Keys are independent of each other,
// so several edits can be pending at once.
void PanelEditSteps::begin(const QString& key, const fw::Ref<fw::Array>& descs, const QString& title)
{
    // A drag's later moves keep the state of its first.
    if (!_pending.contains(key))
        _pending.insert(key, Pending{descs, title});
}

// Registers the step begun for this key and forgets it. An end without a begin does nothing, so a
// repeated end adds no second step.
void PanelEditSteps::end(const QString& key, UndoFacade* facade, int mode, AccessorServices* accessor)
{
    const auto it = _pending.constFind(key);
    if (it == _pending.constEnd())
        return;
    // Copied before the removal, which invalidates the iterator and the entry it points to. The
    // entry goes even without a facade, so an old state cannot leak into the next edit of the key.
    const Pending pending = it.value();
    _pending.remove(key);
    if (facade)
        facade->prepareUndoChangeProperties(pending.descs, false, pending.title, mode, 0, accessor);
}

// Ends editing in the text fields among the editors' sub-controls, so that text still being typed
// is committed; the material panel uses it too. The conditional yields a vector of its own, so the
// outer loop is not disturbed if ending an edit changes the view's list. A null view gives an
// empty one.
void endTypingInFieldEditors(GraphicsInspectorView* view)
{
    for (const auto& editor : view ? view->fieldEditors() : std::vector<fw::Ref<FieBase>>())
        for (const auto& control : editor->mssSubControls())
            if (auto* field = dynamic_cast<fw::TextField*>(control.get()))
                field->endEditing();
}

// ---------------------------------------------------------------------------
// BuildingPropertiesController

void BuildingPropertiesController::_forceApplyTextFieldValues() { endTypingInFieldEditors(inspectorView()); }

BuildingPropertiesController* BuildingPropertiesController::initWithDocument_kind(IMaterialEditorDocument* document,
                                                                                  Kind kind)
{
    ExtPanelController::initWithDocument(document);
    _panelDocument = document;
    // Has to be set before the panel loads, as the minimum size, the edited keys and the type of
    // the stub depend on it.
    _kind = kind;
    return this;
}

QStringList BuildingPropertiesController::editedKeys() const
{
    // One key for the brick panel, five for the building panel with the width last. Keeping the
    // state and writing back both walk this list, so a key added here is covered by the undo step
    // as well.
    if (_kind == Kind::Brick)
        return {kMaterialKeys.front()};
    QStringList keys = kMaterialKeys;
    keys << kWidthKey;
    return keys;
}

GraphicsInspectorView* BuildingPropertiesController::inspectorView() const
{
    // The downcast is unchecked and relies on _inspectorView holding a GraphicsInspectorView. Null
    // stays null, which callers test for.
    return static_cast<GraphicsInspectorView*>(_inspectorView.get());
}

fw::Size BuildingPropertiesController::doGetMinWindowSize()
{
    return _kind == Kind::Brick ? fw::Size(450, 200) : fw::Size(494, 374);
}

std::vector<fw::ScrollView*> BuildingPropertiesController::doGetAllInspectorScrollViews()
{
    // The views are built at the first call and reused later, so asking again adds no second
    // scroll view. The layout and the load both log and stop when these views are missing.
    if (!_centralScrollView) {
        _centralScrollView = fw::make<fw::ScrollView>();
        _centralScrollView->initWithFrame(fw::Rect(0, 0, 400, 300));
        _centralScrollView->setHasVerticalScroller(true);
        auto view = fw::make<MSSupportFieldsView>();
        view->initWithFrame(fw::Rect(0, 0, 400, 80));
        view->setAutoresizingMask(fw::ViewWidthSizable);
        _centralScrollView->setDocumentView(view);
        _inspectorView = view;
        container()->addSubview(_centralScrollView);
    }
    return {_centralScrollView.get()};
}

void BuildingPropertiesController::doAlignCustomElementsInBox(const fw::Rect& box, float)
{
    if (!_centralScrollView) {
        fw::logf("%s - unconnected outlet '%@' ( %@ )", "-[BuildingPropertiesController doAlignCustomElementsInBox:controlDist:]",
                 "_centralScrollView", className());
        return;
    }
    _centralScrollView->setFrame(box);
    _centralScrollView->setAutoresizingMask(fw::ViewWidthSizable | fw::ViewHeightSizable);
    // Follows the scroll view's new frame, because the width is taken from its content size. The
    // height is kept as it was.
    if (_inspectorView)
        _inspectorView->setFrame(fw::Rect(0, 0, _centralScrollView->contentSize().width, _inspectorView->frame().size.height));
}

void BuildingPropertiesController::doDocumentDidLoad(AccessorServices* accessor)
{
    const char* function = "-[BuildingPropertiesController doDocumentDidLoad:]";
    // Logged, but the load goes on: the stub then gets no building and starts with empty
    // properties.
    if (!_panelDocument)
        fw::logf("%s - %@ == NULL", function, "_document");
    if (!_inspectorView) {
        fw::logf("%s - unconnected outlet '%@' ( %@ )", function, "_inspectorView", className());
        return;
    }
    // Both kinds share the setup below; the brick variant differs in that its setters store
    // nothing.
    _stub = _kind == Kind::Brick ? fw::Ref<EditingBuildingStub>(fw::make<EditingBrickMaterialStub>())
                                 : fw::make<EditingBuildingStub>();
    // Must come before the selection, since the stub's dictionaries do not exist until it is
    // initialized.
    _stub->initWithBuilding_controller(_panelDocument ? _panelDocument->building() : nullptr, this, _panelDocument,
                                       editedKeys());
    auto selection = fw::make<fw::Array>();
    // The stub is selected in place of the building, so the field editors work on the copy.
    selection->addObject(fw::Value(fw::Ref<fw::Object>(_stub.get())));
    inspectorView()->setSelection(selection.get());
    inspectorView()->rebuildFieldEditors(accessor ? accessor->transaction() : nullptr);
}

// Joins the building's own undo descriptions for the edited keys into one flat list, which becomes
// a single step at the apply. It must be built before the write-back, while the building still has
// its old values. Without a building the list is empty.
fw::Ref<fw::Object> BuildingPropertiesController::_keepCurrentStateForFinalUndo(AccessorServices* accessor)
{
    auto states = fw::make<fw::Array>();
    Building* building = _panelDocument ? _panelDocument->building() : nullptr;
    if (!building)
        return states;
    for (const QString& key : editedKeys()) {
        const fw::Ref<fw::Array> descs = building->undoPropertiesDescsForKey(key, accessor);
        for (const fw::Value& d : *descs)
            states->addObject(d);
    }
    return states;
}

void BuildingPropertiesController::_applyAndSetupFinalUndo(bool hasChanges, fw::Object* states, AccessorServices* accessor)
{
    if (!hasChanges) {
        fw::logf("%s - %@", "-[BuildingPropertiesController _applyAndSetupFinalUndo:states:accessor:]", "no changes in content");
        return;
    }
    Building* building = _panelDocument ? _panelDocument->building() : nullptr;
    // The building was reached through _panelDocument, so past this check the document is not null
    // and its facade can be asked for directly.
    if (!building || !_stub)
        return;
    // Each write changes the building only where the value differs.
    for (const QString& key : editedKeys()) {
        const QString path = QStringLiteral("properties.") + key;
        const fw::Value v = _stub->valueForKeyPath(path);
        // The width is narrowed to a float, the type in which setFloatPropertyForKey stores it;
        // material values pass unchanged.
        ObjectExt::bcPutValue(building, key == kWidthKey ? fw::Value(float(v.toDouble())) : v, path);
    }
    UndoFacade* facade = _panelDocument->undoFacade();
    // Expects the array that _keepCurrentStateForFinalUndo returns; an object of another type
    // gives null here and no step is registered.
    auto* descs = dynamic_cast<fw::Array*>(states);
    if (facade && descs)
        facade->prepareUndoChangeProperties_actionName(
            fw::Ref<fw::Array>(descs), false,
            MaterialStrings::localizedOrEmpty(_kind == Kind::Brick ? QStringLiteral("STR_UNDO_CHANGE_BRICK_MATERIAL")
                                                                   : QStringLiteral("STR_UNDO_CHANGE_BUILDING_PROPERTIES")),
            2, 0, accessor);
}

void BuildingPropertiesController::doTriggerShutdownPanel(AccessorServices* accessor)
{
    // The order counts: the panel shuts down while the document pointer is still set, then the
    // inspector is emptied, and the handler runs last because it may release this controller.
    shutdownPanel(accessor);
    removeFromDocument();
    if (_shutdown) {
        // Moved to a local first, so the function being run is not destroyed along with the
        // controller if the handler lets it go.
        auto handler = std::move(_shutdown);
        handler();
    }
}

// Takes the stub out of the inspector and forgets the document. Afterwards no building is found
// through this controller, so keeping a state returns an empty list and an apply writes nothing.
void BuildingPropertiesController::removeFromDocument()
{
    if (GraphicsInspectorView* view = inspectorView()) {
        view->flushSelection();
        view->removeAllFieldEditors();
    }
    _panelDocument = nullptr;
}


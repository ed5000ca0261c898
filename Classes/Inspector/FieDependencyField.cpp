/*
 * Shows a changing group of editors inside one field, and a slider that follows a flag of its
 * item. The dependency field finds its set by the unique in its description, turns the deciding
 * property into a list index and builds one sub-editor per listed field, stacked downwards. It
 * observes that property, and a change throws the group away and builds the new one, after which
 * the inspector restacks if the number of editors changed. The slider observes its flag in the
 * same way but only switches its controls on or off. Both remember in a bool whether they are
 * observing, so that adding and removing an observer stay paired.
 */
#include "Classes/Inspector/FieDependencyField.h"

#include "Classes/Inspector/GraphicsInspectorView.h"
#include "Classes/Inspector/FieLabels.h"
#include "Classes/Model/AccessorServices.h"
#include "Classes/Model/Furniture.h"
#include "Classes/Model/SelectableProtocols.h"
#include "Classes/Transactions/AccessorDoc.h"

#include "Platform/Core/Format.h"
#include "Platform/Core/Log.h"

FW_DEFINE_CLASS(FieDependencyField, FieBase, fw::NotArchivable)
FW_DEFINE_CLASS(FieDependantExactSlider, FieExactSlider, fw::NotArchivable)

FIE_REGISTER(FieDependencyField, "DependencyField")

namespace {
const FieDependency* dependencyOf(const fw::Dictionary* ui, const char* op)
{
    // A missing description and a missing unique end in the same null string, so one test covers
    // both.
    const QString unique = ui ? ui->objectForKey("unique").toString() : QString();
    if (unique.isNull()) {
        fw::logf("%s - %@ == NULL", op, "unique");
        return nullptr;
    }
    return FieDependencyDefinition::shared().dependencyForUnique(unique);
}

// The description a sub-editor is made with: the item's own for the key, else the one the
// registry makes of the listed editor type (the group's fields are hidden from the list itself).
fw::Ref<fw::Dictionary> subDescription(fw::Object* item, const FieDepEditorDesc& desc)
{
    // The item need not be editable in the inspector; every step here passes a null on, and the
    // registry then supplies the description.
    auto* e = dynamic_cast<InspectorEditable*>(item);
    fw::Dictionary* all = e ? e->userInterfaceProperties() : nullptr;
    fw::Dictionary* own = all ? all->objectForKey(desc.key()).toDictionary() : nullptr;
    fw::Ref<fw::Dictionary> d;
    if (own) {
        // A copy, because the group set below belongs to this sub-editor and must not end up in
        // the item's own description.
        d = own->copy();
    } else {
        // These are the attribute names the registry's getters read. Note the two spellings: the
        // attribute is "enumgroup", while the finished description carries "enumGroup".
        auto attribute = fw::make<fw::Dictionary>();
        attribute->setObject(desc.key(), "name");
        attribute->setObject(desc.editorType(), "editor");
        // The key is left out when there is no group, since some getters test for its presence.
        if (!desc.enumGroup().isNull())
            attribute->setObject(desc.enumGroup(), "enumgroup");
        // The registry gives null for an editor type it does not know; an empty description takes
        // its place so that the group can still be set.
        d = FieEditorDefinition::shared()->uiProperties(*attribute);
        if (!d)
            d = fw::make<fw::Dictionary>();
    }
    // The group named in the dependency list wins over one already in the description.
    if (!desc.enumGroup().isNull())
        d->setObject(desc.enumGroup(), "enumGroup");
    return d;
}
}  // namespace

// ---------------------------------------------------------------------------
// FieDependencyField

FieDependencyField::~FieDependencyField()
{
    // The key path is worked out from _dependency, which the shared definition keeps alive, and
    // _item belongs to the base, whose members still exist while this destructor runs.
    if (_observingDependency && _item)
        _item->removeObserver(this, dependencyKeyPath());
}

float FieDependencyField::doGetReservedSpace(const FieInitContext& context)
{
    // Static, so it works from the context alone: the unique leads to the set, the item's property
    // to the index, and the list to the height. Each step that fails is logged and gives a height
    // of 0.
    static const char* const op = "+[FieDependencyField doGetReservedSpace:]";
    if (!context.uiProperties) {
        fw::logf("%s - %@ == NULL", op, "pUIProperties");
        return 0;
    }
    if (!context.uiProperties->objectForKey("unique").isString()) {
        fw::logf("%s - %@ : %@", op, "'pUIProperties' must contain a property 'unique'", context.uiProperties->description());
        return 0;
    }
    const QString unique = context.uiProperties->objectForKey("unique").toString();
    const FieDependency* dependency = FieDependencyDefinition::shared().dependencyForUnique(unique);
    if (!dependency) {
        fw::logf("%s - %@ == NULL ( %@ )", op, "dependency", unique);
        return 0;
    }
    auto* e = dynamic_cast<InspectorEditable*>(context.item);
    fw::Dictionary* properties = e ? e->properties() : nullptr;
    if (!properties) {
        fw::logf("%s - %@ == NULL", op, "properties");
        return 0;
    }
    // A missing property is told apart from a stored 0, which would select the first list.
    if (!properties->containsKey(dependency->key())) {
        fw::logf("%s - %@ : %i", op, "can't find index", -1);
        return 0;
    }
    // Uses the same rounding as dependencyValue, so the height and the group shown are chosen by
    // the same index: a value of 1.6 means list 2 in both.
    const int index = FieDependency::indexForValue(properties->objectForKey(dependency->key()).toDouble());
    return dependency->reservedSpace(context, index);
}

void FieDependencyField::doPreinit()
{
    _dependency = nullptr;
    _subcontrols.clear();
}

void FieDependencyField::doBindControls(const fw::Dictionary& ui, const FieBindContext&, AccessorDoc*)
{
    _dependency = dependencyOf(&ui, "-[FieDependencyField doBindControls:bindContext:accessor:]");
}

void FieDependencyField::initWithFrame_context(const fw::Rect& frame, const FieInitContext& context)
{
    // The base goes first, because the rebuild at the end works with _item and _dependency.
    FieBase::initWithFrame_context(frame, context);
    // Only what all sub-editors share is kept. Key, class, view, position and description are
    // filled in for each of them during a rebuild.
    _initContext = FieInitContext();
    _initContext.item = context.item;
    _initContext.otherItems = context.otherItems;
    _initContext.mouseOverListener = context.mouseOverListener;
    fw::Rect f = this->frame();
    // The height is set here because the rebuild resizes only a field that already has a
    // superview.
    f.size.height = doGetReservedSpace(context);
    setFrame(f);
    rebuildSubcontrols();
}

QString FieDependencyField::dependencyKeyPath() const
{
    // A set with the key "style" gives "properties.style"; without a set the path is null.
    return _dependency ? fw::format("properties.%@", _dependency->key()) : QString();
}

int FieDependencyField::dependencyValue() const
{
    // The result is a list index, not the raw value, and may lie outside the lists;
    // editorDesSetAtIndex then answers null.
    return FieDependency::indexForValue(floatProperty(_item.get(), dependencyKeyPath()));
}

void FieDependencyField::doUnbindControls() { flushSubcontrols(); }

void FieDependencyField::valueChanged()
{
    // Only refreshes the editors that are there. Exchanging the group is left to the observer of
    // the deciding property.
    for (const auto& e : _subcontrols)
        e->valueChanged();
}

void FieDependencyField::flushSubcontrols()
{
    // Done in separate passes, so that no sub-editor is still observing when the first one is
    // unbound. The references are dropped last, and an empty group passes through without effect.
    for (const auto& e : _subcontrols)
        e->unregisterKVO();
    for (const auto& e : _subcontrols)
        e->doUnbindControls();
    for (const auto& e : _subcontrols)
        e->removeFromSuperview();
    _subcontrols.clear();
}

void FieDependencyField::rebuildSubcontrols()
{
    // Taken before the flush, which empties the vector; the comparison near the end needs the old
    // count.
    const size_t before = _subcontrols.size();
    flushSubcontrols();
    // Without a set, or with a value that has no list, the old group is gone and nothing replaces
    // it, but the steps after the loop still run.
    const FieDepEditorDescSet* set = _dependency ? _dependency->editorDesSetAtIndex(dependencyValue()) : nullptr;
    if (!set) {
        fw::logf("%s - %@ == NULL", "-[FieDependencyField rebuildSubcontrols]", "editorDescSet");
    } else {
        float y = 10;
        for (const FieDepEditorDesc& desc : set->editorDescs()) {
            const QString abbreviation = FieEditorDefinition::shared()->fieEditorClassForEditorType(desc.editorType());
            const FieClassDefinition::EditorClass c = FieClassDefinition::instantiateFieEditorClass(abbreviation);
            // Types without a registered class are skipped before y moves, so they leave no gap.
            if (!c.isValid())
                continue;
            // A fresh copy for each editor keeps the key and description of one from reaching the
            // next. It has to be complete before getDesiredFrame and the class's reservedSpace
            // read it.
            FieInitContext context = _initContext;
            // The accessor of the creation has ended by a later rebuild: the one in effect now.
            context.accessor = GetCurrentAccessor();
            context.key = desc.key();
            context.editorClass = c;
            context.view = this;
            context.y = y;
            context.uiProperties = subDescription(_item.get(), desc);
            fw::Ref<FieBase> editor = FieClassDefinition::instantiateFieEditor(FieBase::getDesiredFrame(context), context);
            if (!editor)
                continue;
            addSubview(editor);
            _subcontrols.push_back(editor);
            // With y at 10, a height of 30 and a lower margin of 5, the next editor starts at 45.
            y += c.reservedSpace(context) + c.lowerMargin();
        }
    }
    auto* host = dynamic_cast<GraphicsInspectorView*>(superview());
    // The previous editors may have been part of the tab order, so it is connected again after
    // every exchange, whether or not the height changes.
    if (host)
        TabSupport::connectEditorsInFieldsView(host);
    if (_subcontrols.size() != before && superview()) {
        FieInitContext own = _initContext;
        // _initContext holds neither key nor description, and doGetReservedSpace returns 0 without
        // a description.
        own.key = _key;
        own.uiProperties = _uiProperties;
        fw::Rect f = frame();
        f.size.height = doGetReservedSpace(own);
        setFrame(f);
        if (host) {
            // The new frame has to be in place first, as the stacking and the total height depend
            // on it.
            host->reorderFieldEditors();
            host->resetInspectorHeight();
        } else {
            fw::logf("%s - %@ : %@", "-[FieDependencyField rebuildSubcontrols]", "invalid class", superview()->className());
        }
    }
    setNeedsDisplay(true);
}

FieBase* FieDependencyField::findTopic() const
{
    // Gives the first heading of the group; for a set with a topic that is the one setupTopics put
    // in front.
    for (const auto& e : _subcontrols)
        if (dynamic_cast<FieTopic*>(e.get()))
            return e.get();
    return nullptr;
}

void FieDependencyField::doRegisterKVO()
{
    if (!_dependency) {
        fw::logf("%s - %@ == NULL", "-[FieDependencyField doRegisterKVO]", "_dependency");
        return;
    }
    // The flag makes a repeated call harmless: a second observer would need a second removal.
    if (!_item || _observingDependency)
        return;
    _item->addObserver(this, dependencyKeyPath(), 0, nullptr);
    _observingDependency = true;
}

void FieDependencyField::doUnregisterKVO()
{
    if (!_item || !_observingDependency)
        return;
    // Needs the same _dependency as at registration, since the path is computed again here; it
    // must therefore run before doPreinit or a new binding changes that pointer.
    _item->removeObserver(this, dependencyKeyPath());
    _observingDependency = false;
}

void FieDependencyField::observeValueForKeyPath(const QString& keyPath, fw::Object* of, const fw::Dictionary& change,
                                                void* context)
{
    // Both the object and the path must match; other notifications go to the base.
    if (_observingDependency && of == _item.get() && keyPath == dependencyKeyPath()) {
        rebuildSubcontrols();
        return;
    }
    FieBase::observeValueForKeyPath(keyPath, of, change, context);
}

void FieDependencyField::mssClipAndSetValue(const fw::Value&, const QString&, fw::Object*)
{
    fw::logf("%s - call forbidden! '%@'", "-[FieDependencyField mssClipAndSetValue:forKeyPath:inItem:]", "doesn't edit data");
}

std::vector<fw::Ref<fw::View>> FieDependencyField::mssSubControls()
{
    // Flattens the group: the result holds the controls of the sub-editors, not the sub-editors
    // themselves.
    std::vector<fw::Ref<fw::View>> controls;
    for (const auto& e : _subcontrols)
        for (const auto& c : e->mssSubControls())
            controls.push_back(c);
    return controls;
}

// ---------------------------------------------------------------------------
// FieDependantExactSlider

FIE_REGISTER(FieDependantExactSlider, "DependantExactSlider")

void FieDependantExactSlider::doPreinit()
{
    FieExactSlider::doPreinit();
    // An empty path means there is no flag; the slider then observes nothing extra and keeps the
    // state the base gives it.
    _dependentKeyPath.clear();
}

void FieDependantExactSlider::doBindControls(const fw::Dictionary& ui, const FieBindContext& bind, AccessorDoc* accessor)
{
    FieExactSlider::doBindControls(ui, bind, accessor);
    if (!ui.objectForKey("dependentKeyPath").isString()) {
        fw::logf("%s - %@", "-[FieDependantExactSlider doBindControls:bindContext:accessor:]", "key 'dependentKeyPath' not found!");
        return;
    }
    _dependentKeyPath = ui.objectForKey("dependentKeyPath").toString();
}

bool FieDependantExactSlider::dependentFlag() const
{
    // The furniture answers its flag itself (it announces its changes under the key).
    if (_dependentKeyPath == QLatin1String("showManualOffsetField"))
        if (auto* f = dynamic_cast<Furniture*>(_item.get()))
            return f->showManualOffsetField();
    // Without an item the flag counts as not set.
    return _item && _item->valueForKeyPath(_dependentKeyPath).toBool();
}

void FieDependantExactSlider::doRegisterKVO()
{
    FieBase::doRegisterKVO();
    // An empty path cannot be observed, so without the description's key only the base's
    // registration takes place.
    if (_item && !_observingFlag && !_dependentKeyPath.isEmpty()) {
        _item->addObserver(this, _dependentKeyPath, 0, nullptr);
        _observingFlag = true;
    }
}

void FieDependantExactSlider::doUnregisterKVO()
{
    FieBase::doUnregisterKVO();
    if (_item && _observingFlag) {
        _item->removeObserver(this, _dependentKeyPath);
        _observingFlag = false;
    }
}

void FieDependantExactSlider::observeValueForKeyPath(const QString& keyPath, fw::Object* of, const fw::Dictionary& change,
                                                     void* context)
{
    // A change of the flag and a change of the value take the same way, because valueChanged
    // refreshes the value and the enabled state together.
    if (of == _item.get() && (keyPath == _dependentKeyPath || keyPath == _keyPath)) {
        valueChanged();
        return;
    }
    FieExactSlider::observeValueForKeyPath(keyPath, of, change, context);
}

void FieDependantExactSlider::valueChanged()
{
    // The base runs first, so the enabled state set below has the last word.
    FieExactSlider::valueChanged();
    if (_dependentKeyPath.isEmpty() || !_item)
        return;
    // The unit label stays enabled.
    const bool on = !_limitsDisable && dependentFlag();
    if (_slider)
        _slider->setEnabled(on);
    if (_alertTextField) {
        _alertTextField->setEnabled(on);
        _alertTextField->setEditable(on);
    }
}

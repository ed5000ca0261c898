/*
 * Builds and lays out the column of field editors for the selected objects. The first selected
 * object is the primary: its descriptions, sorted by their order value, decide which fields can
 * appear, and the other objects can only veto them. Setting the selection does not touch the
 * editors, so a call to rebuildFieldEditors has to follow. A rebuild tears down the old editors,
 * creates the new ones from top to bottom and fits the view's height to them. The derived views
 * add a stricter test for shared editing, the tab order, the separators and a message for an empty
 * inspector.
 */
#include "Classes/Inspector/GraphicsInspectorView.h"

#include "Classes/Inspector/FieDependencyDefinition.h"
#include "Classes/Inspector/FieLabels.h"

#include "Classes/Base/AppKitExt.h"
#include "Classes/Base/DrawingFunctions.h"
#include "Classes/Base/FontUtils.h"
#include "Classes/Base/SelectorWrap.h"
#include "Classes/Model/SelectableProtocols.h"
#include "Classes/Transactions/AccessorDoc.h"

#include "Platform/Core/Bundle.h"
#include "Platform/Core/Format.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Seam.h"
#include "Platform/Graphics/BezierPath.h"
#include "Platform/Graphics/Color.h"
#include "Platform/Graphics/StringDrawing.h"
#include "Platform/UI/ScrollView.h"
#include "Platform/UI/TextField.h"

#include <algorithm>
#include <cmath>

FW_DEFINE_CLASS(GraphicsInspectorView, fw::View, fw::NotArchivable)
FW_DEFINE_CLASS(MSSupportFieldsView, GraphicsInspectorView, fw::NotArchivable)
FW_DEFINE_CLASS(InspectorFieldsView, MSSupportFieldsView, fw::NotArchivable)

namespace {
// Entries of these classes never get an editor of their own: the rebuild skips them, and the check
// for registered classes leaves them alone.
bool isAdditional(const QString& abbreviation)
{
    return abbreviation == "AdditionalSource" || abbreviation == "AdditionalTopic" ||
           abbreviation == "AdditionalKnobCheckbox";
}

bool uiPropertyIsTopic(const fw::Dictionary& d)
{
    const fw::Value c = d.objectForKey("editorClass");
    // A description without a class name is logged and counts as an ordinary field, so it is not
    // collapsed with neighbouring topics.
    if (!c.isString()) {
        fw::logf("%s - %@ : %@", "_uiPropertyIsTopic", "ui properties contains no 'editorClass'", d.description());
        return false;
    }
    return c.toString() == "Topic";
}

InspectorEditable* editableOf(fw::Object* o) { return dynamic_cast<InspectorEditable*>(o); }

QString localizedMessage(const char* key)
{
    // The key is its own fallback, so a missing translation shows the key instead of nothing.
    return fw::Bundle::mainBundle().localizedString(QString::fromLatin1(key), QString::fromLatin1(key));
}
}  // namespace

// ---------------------------------------------------------------------------
// GraphicsInspectorView

GraphicsInspectorView::~GraphicsInspectorView() = default;

void GraphicsInspectorView::setSelection(const fw::Array* items)
{
    _selection.clear();
    if (!items)
        return;
    // Values that are not objects are skipped. The order is kept, which matters because the first
    // entry becomes the primary object.
    for (const fw::Value& v : *items)
        if (fw::Object* o = v.toObject())
            _selection.emplace_back(o);
}

void GraphicsInspectorView::setSelection(const std::vector<fw::Ref<EditingStub>>& stubs)
{
    _selection.assign(stubs.begin(), stubs.end());
}

void GraphicsInspectorView::setMouseOverListener(IFieMouseOverListener* listener, AccessorDoc* accessor)
{
    // Editors receive the listener only when they are created, through their init context, so a
    // new one needs a full rebuild. The same listener again costs nothing.
    if (listener == _mouseOverListener)
        return;
    _mouseOverListener = listener;
    rebuildFieldEditors(accessor);
}

bool GraphicsInspectorView::isEqualToUIProperties(const fw::Dictionary& receiver, const fw::Dictionary& other)
{
    // Compares keys only, and in one direction: each key of the receiver must exist in the other
    // dictionary, apart from those holding a selector wrap. Receiver {a, b} matches {a, b, c}, but
    // {a, b, c} does not match {a, b}.
    for (const auto& [key, value] : receiver) {
        if (dynamic_cast<SelectorWrap*>(value.toObject()))
            continue;
        if (!other.containsKey(key))
            return false;
    }
    return true;
}

std::vector<std::pair<QString, fw::Ref<fw::Dictionary>>> GraphicsInspectorView::sortedUIProperties(fw::Dictionary* ui)
{
    std::vector<std::pair<QString, fw::Ref<fw::Dictionary>>> sorted;
    if (!ui)
        return sorted;
    // Remembers that a field was dropped, since that may leave the last topic with nothing beneath
    // it.
    bool leftOut = false;
    for (const auto& [key, value] : *ui) {
        fw::Dictionary* d = value.toDictionary();
        // A title without an editor (a pair's side names its undo steps so) is no field.
        if (!d || (!d->containsKey("editorClass") && d->containsKey("editorTitle")))
            continue;
        // A description naming an editor class the inspector does not register takes no part (logged
        // once), so that no topic heads an empty group.
        const QString abbreviation = d->objectForKey("editorClass").toString();
        if (!abbreviation.isEmpty() && !isAdditional(abbreviation) &&
            !FieClassDefinition::instantiateFieEditorClass(abbreviation).isValid()) {
            fw::logOnce("Fie" + abbreviation,
                        fw::format("%s - %@ == NULL ( %@ )", "-[GraphicsInspectorView rebuildFieldEditors:]",
                                   "fieldEditorClass", "Fie" + abbreviation));
            leftOut = true;
            continue;
        }
        sorted.emplace_back(key, fw::Ref<fw::Dictionary>(d));
    }
    // The sort is stable, so entries with the same order value stay in the dictionary's sequence.
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
        return a.second->objectForKey("order").toDouble() < b.second->objectForKey("order").toDouble();
    });
    // Two topics in a row mean that the first one heads an empty group.
    bool adjacent = false;
    for (size_t i = 1; i < sorted.size() && !adjacent; ++i)
        adjacent = uiPropertyIsTopic(*sorted[i - 1].second) && uiPropertyIsTopic(*sorted[i].second);
    if (!adjacent) {
        // Without neighbouring topics, a topic at the end is removed only if an unregistered field
        // was left out above; otherwise it stays.
        if (leftOut && !sorted.empty() && uiPropertyIsTopic(*sorted.back().second))
            sorted.pop_back();
        return sorted;
    }
    std::vector<std::pair<QString, fw::Ref<fw::Dictionary>>> collapsed;
    for (auto& entry : sorted) {
        // A later topic replaces the one directly before it, and a topic left at the end is
        // removed afterwards. For example, T1, T2, A, T3 becomes T2, A.
        if (!collapsed.empty() && uiPropertyIsTopic(*collapsed.back().second) && uiPropertyIsTopic(*entry.second))
            collapsed.back() = entry;
        else
            collapsed.push_back(entry);
    }
    if (!collapsed.empty() && uiPropertyIsTopic(*collapsed.back().second))
        collapsed.pop_back();
    return collapsed;
}

bool GraphicsInspectorView::shouldShowFieldEditorForProperty(const QString& key, fw::Dictionary* ui,
                                                             const std::vector<fw::Dictionary*>& others)
{
    for (const char* hidden : {"mconfig_id_topTexture", "mconfig_id_bottomTexture", "mconfig_id_originTexture",
                               "mconfig_id_destinationTexture"})
        if (key == QLatin1String(hidden))
            return false;
    // A field that already appears inside a group must not also get a line of its own.
    if (ui && FieDependencyDefinition::shared().isShownInGroup(key, *ui))
        return false;
    fw::Dictionary* mine = ui ? ui->objectForKey(key).toDictionary() : nullptr;
    for (fw::Dictionary* other : others) {
        fw::Dictionary* theirs = other ? other->objectForKey(key).toDictionary() : nullptr;
        // One object without this key, or with a description key that the primary's lacks, is
        // enough to hide the field. With no other objects the loop does not run and the field is
        // shown.
        if (!theirs || !mine || !isEqualToUIProperties(*theirs, *mine))
            return false;
    }
    return true;
}

void GraphicsInspectorView::removeAllFieldEditors()
{
    // Works on a copy, so the loops stay valid and the editors stay alive if a callback changes
    // the member. The three passes are separate on purpose: all observers are gone before the
    // first editor drops its controls, so no change can reach an editor that is half taken down.
    const std::vector<fw::Ref<FieBase>> editors = _fieldEditors;
    for (const auto& e : editors)
        e->unregisterKVO();
    for (const auto& e : editors)
        e->doUnbindControls();
    for (const auto& e : editors)
        e->removeFromSuperview();
    _fieldEditors.clear();
}

namespace {
bool givEndTypingBelow(fw::View* view)
{
    bool ended = false;
    // A copy: ending an edit may rebuild the views it walks.
    const std::vector<fw::Ref<fw::View>> subviews = view->subviews();
    for (const fw::Ref<fw::View>& sub : subviews) {
        if (auto* field = dynamic_cast<fw::TextField*>(sub.get()); field && field->isEditing()) {
            field->endEditing();
            ended = true;
        }
        // The recursive call stands before the "or". The other way round, a field already ended
        // would short-circuit it and leave deeper fields in editing.
        ended = givEndTypingBelow(sub.get()) || ended;
    }
    return ended;
}
}  // namespace

bool GraphicsInspectorView::endTyping()
{
    // Ending an edit may cause this view to be released; the reference keeps it alive until the
    // walk is over.
    const fw::Ref<GraphicsInspectorView> keep(this);
    return givEndTypingBelow(this);
}

void GraphicsInspectorView::rebuildFieldEditors(AccessorDoc* accessor)
{
    ++_rebuildCount;
    // An editor whose own action caused the rebuild outlives that action (until the next rebuild).
    _retiredEditors = _fieldEditors;
    // Must come after the copy above, because it empties _fieldEditors.
    removeAllFieldEditors();
    float height = 0;
    // If the first object is not editable no editors are made, even when later ones are.
    InspectorEditable* primary = _selection.empty() ? nullptr : editableOf(_selection.front().get());
    if (primary) {
        // Every editable object is told before any description is read, so changes it makes to
        // them in response are picked up below.
        for (const auto& o : _selection)
            if (InspectorEditable* e = editableOf(o.get()))
                e->fieldEditorsWillBeRebuilt(accessor ? accessor->services.get() : nullptr);
        std::vector<fw::Ref<fw::Object>> others(_selection.begin() + 1, _selection.end());
        std::vector<fw::Dictionary*> otherUI;
        for (const auto& o : others) {
            InspectorEditable* e = editableOf(o.get());
            // An object that is not editable is entered as null, not skipped. The null makes
            // shouldShowFieldEditorForProperty refuse each key, so a mixed selection shows no
            // fields.
            otherUI.push_back(e ? e->userInterfaceProperties() : nullptr);
        }
        fw::Dictionary* ui = primary->userInterfaceProperties();
        if (ui && primary->properties()) {
            const auto sorted = sortedUIProperties(ui);
            float y = 0;
            for (size_t i = 0; i < sorted.size(); ++i) {
                const QString& key = sorted[i].first;
                const fw::Ref<fw::Dictionary>& d = sorted[i].second;
                const fw::Value abbreviationValue = d->objectForKey("editorClass");
                if (!abbreviationValue.isString() || isAdditional(abbreviationValue.toString()) ||
                    !shouldShowFieldEditorForProperty(key, ui, otherUI))
                    continue;
                const QString abbreviation = abbreviationValue.toString();
                const FieClassDefinition::EditorClass c = FieClassDefinition::instantiateFieEditorClass(abbreviation);
                if (!c.isValid())
                    continue;
                // Positions are rounded down after each step so that editors start on whole
                // coordinates. The flag for the first field follows the index in the sorted list,
                // whether or not earlier entries were skipped.
                y = std::floor(y + c.upperMargin(i == 0));
                FieInitContext context;
                context.accessor = accessor;
                context.key = key;
                context.editorClass = c;
                context.view = this;
                context.item = _selection.front().get();
                context.otherItems = others;
                context.mouseOverListener = _mouseOverListener;
                context.y = y;
                context.uiProperties = d;
                // The frame and the editor come from the same context, so it has to be complete,
                // including y, before this call.
                const fw::Rect frame = FieBase::getDesiredFrame(context);
                fw::Ref<FieBase> editor = FieClassDefinition::instantiateFieEditor(frame, context);
                if (!editor) {
                    fw::logf("%s - %@ == NULL", "-[GraphicsInspectorView rebuildFieldEditors:]", "fieldEditor");
                    continue;
                }
                addSubview(editor);
                _fieldEditors.push_back(editor);
                y = std::floor(y + float(frame.size.height) + c.lowerMargin());
            }
            // Needs a pass of its own: each editor is given the full list, with all frames already
            // set.
            for (const auto& e : _fieldEditors)
                e->doRebuildTopicGroupBounds(_fieldEditors);
            height = y;
        }
    }
    // With no editors the view keeps a height of 80, which leaves room for the message a derived
    // view draws there.
    setFrameSize(fw::Size(frame().size.width, height > 0 ? height : 80));
    if (fw::View* s = superview())
        s->setNeedsDisplay(true);
    setNeedsDisplay(true);
    // Comes last, when all editors are in place and the view has its final size.
    for (const auto& e : _fieldEditors)
        e->wasAddedToInspectorView();
}

// Moves the existing editors to fresh positions without creating or removing any. They keep the
// sequence of _fieldEditors; the order values are not read again. The view's own height is left
// alone; resetInspectorHeight sets that from the frames.
void GraphicsInspectorView::reorderFieldEditors()
{
    if (_selection.empty())
        return;
    InspectorEditable* primary = editableOf(_selection.front().get());
    fw::Dictionary* ui = primary ? primary->userInterfaceProperties() : nullptr;
    float y = 0;
    for (size_t i = 0; i < _fieldEditors.size(); ++i) {
        const fw::Ref<FieBase>& e = _fieldEditors[i];
        const fw::Dictionary* d = ui ? ui->objectForKey(e->key()).toDictionary() : nullptr;
        const FieClassDefinition::EditorClass c =
            FieClassDefinition::instantiateFieEditorClass(d ? d->objectForKey("editorClass").toString() : QString());
        // An editor whose description is gone, or names no known class, keeps its old frame and
        // takes up no space in the new layout.
        if (!c.isValid())
            continue;
        y = std::floor(y + c.upperMargin(i == 0));
        FieInitContext context;
        context.key = e->key();
        context.editorClass = c;
        context.view = this;
        context.item = _selection.front().get();
        context.mouseOverListener = _mouseOverListener;
        context.y = y;
        context.uiProperties = fw::Ref<fw::Dictionary>(const_cast<fw::Dictionary*>(d));
        // The frame is derived again from the description, so an editor can change its height here
        // as well as its position.
        e->setFrame(FieBase::getDesiredFrame(context));
        y = std::floor(y + float(e->frame().size.height) + c.lowerMargin());
    }
    for (const auto& e : _fieldEditors)
        e->doRebuildTopicGroupBounds(_fieldEditors);
}

// Adds up the current frame heights and the margins, using the same stacking as a rebuild, and
// resizes only the view. The editors are not moved.
void GraphicsInspectorView::resetInspectorHeight()
{
    float y = 0;
    for (size_t i = 0; i < _fieldEditors.size(); ++i) {
        const fw::Ref<FieBase>& e = _fieldEditors[i];
        // Dropping the three letters "Fie" turns a class name into its registered short form:
        // "FieWNCHeight" gives "WNCHeight". If nothing is registered under it, the default lower
        // margin applies and no upper one.
        const FieClassDefinition::EditorClass c =
            FieClassDefinition::instantiateFieEditorClass(e->className().mid(3));
        const float upper = c.isValid() ? c.upperMargin(i == 0) : 0;
        const float lower = c.isValid() ? c.lowerMargin() : FieBase::doGetLowerMargin();
        // Both roundings repeat those of the rebuild, or the sums would drift apart. From y 10
        // with margins 2.5 and 4 and a height of 30.5, the first gives 12 and the second turns
        // 46.5 into 46.
        y = std::floor(std::floor(y + upper) + float(e->frame().size.height) + lower);
    }
    setFrameSize(fw::Size(frame().size.width, y > 0 ? y : 80));
    if (fw::View* s = superview())
        s->setNeedsDisplay(true);
}

void GraphicsInspectorView::refreshFieldEditors()
{
    // The editors stay as they are and only reread their values; a changed selection needs a
    // rebuild instead.
    for (const auto& e : _fieldEditors)
        e->valueChanged();
}

// ---------------------------------------------------------------------------
// MSSupportUtils

bool MSSupportUtils::shouldShowFieldEditorForProperty(const QString& key, fw::Dictionary* ui,
                                                      const std::vector<fw::Dictionary*>& others)
{
    const char* name = "+[MSSupportUtils shouldShowFieldEditorForProperty:]";
    fw::Dictionary* mine = ui ? ui->objectForKey(key).toDictionary() : nullptr;
    // What cannot be judged here is logged and let through. This test only rejects fields that are
    // known not to be editable together.
    if (!mine) {
        fw::logf("%s - %@ == NULL ( %@ )", name, "uiPropertiesForKey", key);
        return true;
    }
    const fw::Value abbreviation = mine->objectForKey("editorClass");
    if (!abbreviation.isString()) {
        fw::logf("%s - %@ == NULL ( %@ )", name, "editorClassAbbreviation", key);
        fw::logf("%s - %@", name, mine->description());
        fw::log(" ");
        return true;
    }
    if (isAdditional(abbreviation.toString()))
        return true;
    if (!FieClassDefinition::instantiateFieEditorClass(abbreviation.toString()).isValid())
        return true;  // the rebuild makes no editor for it
    // The primary's description goes in first, so the group is never empty and has exactly one
    // entry for a single object. Objects without this key are logged and not counted.
    std::vector<fw::Dictionary*> group{mine};
    for (fw::Dictionary* other : others) {
        fw::Dictionary* theirs = other ? other->objectForKey(key).toDictionary() : nullptr;
        if (!theirs) {
            fw::logf("%s - %@ == NULL", name, "otherUIPropertiesForKey");
            continue;
        }
        group.push_back(theirs);
    }
    return groupOfUserInterfacePropertiesCanBeEditedTogether(group, abbreviation.toString());
}

// Decides by editor class whether one editor may stand for the whole group. Some classes always
// may, some need a matching enum group or selector, and some allow a single object only. The group
// must not be empty, because its first entry is read without a check.
bool MSSupportUtils::groupOfUserInterfacePropertiesCanBeEditedTogether(const std::vector<fw::Dictionary*>& group,
                                                                       const QString& a)
{
    static const QStringList always = {
        "Topic", "TexturePopupHierarchical", "MatPopupHierarchical", "LightColor", "SegmentControl", "ExactSlider",
        "ExactSliderIdent", "ExactIntSlider", "ExactPercentSlider", "ExactLookUpDownSlider", "ExactRotationSlider",
        "DependantExactSlider", "CurrencyField", "Label", "AreaLabel", "TextField", "Enum01", "ScaleProportionalBGField",
        "MConfigEditor", "MultiMConfigEditor", "MatColor", "PosterPopup", "ClassName", "WNCHeight",
        "CeilingOrFloorToggleButton", "CheckboxedStairCountSlider", "CheckboxedKnobSlider", "StairPanelMConfigEditor",
        "FloorNameField", "GeometryField", "BuildingInfo", "FloorInfo",
        // Registered editors the rule never named: shown for one object each (the floor sheet's
        // reorder buttons, the composite's path, a warning), they are edited together as the rest,
        // without a line per field at each rebuild.
        "ReorderFPStub", "CEPathPopup", "Warning"};
    static const QStringList sameEnumGroup = {"EnumN", "EnumSegments", "ScaleProportionalField"};
    static const QStringList sameSelector = {"ActionButton", "StairActionButton"};
    // These serve one object at a time. The banister row, for example, writes to the primary item
    // alone, so showing it for several would change just one of them.
    static const QStringList singleOnly = {"ExactSliderBanisterDepth", "FloorSpanField", "DependencyField",
                                           "CompositeField", "TopBanisterField"};
    if (always.contains(a))
        return true;
    if (sameEnumGroup.contains(a)) {
        // The first entry is checked even when it is the only one, so an enum field without an
        // enumGroup stays hidden for a single object too.
        const fw::Value first = group.front()->objectForKey("enumGroup");
        if (!first.isString()) {
            fw::logf("%s - %@ == NULL", "mssEnumGroupsAreEqual", "firstEnumGroup");
            return false;
        }
        for (fw::Dictionary* d : group) {
            const fw::Value g = d->objectForKey("enumGroup");
            if (!g.isString()) {
                fw::logf("%s - %@ == NULL", "mssEnumGroupsAreEqual", "enumGroup");
                return false;
            }
            if (g.toString() != first.toString())
                return false;
        }
        return true;
    }
    if (sameSelector.contains(a)) {
        // One button stands for all the objects and can send only one selector, so the selectors
        // must agree. A missing wrap hides the button, even for a single object.
        auto* first = dynamic_cast<SelectorWrap*>(group.front()->objectForKey("selectorWrap").toObject());
        if (!first) {
            fw::logf("%s - %@ == NULL", "mssSelectorsAreEqual", "firstSelectorWrap");
            return false;
        }
        for (fw::Dictionary* d : group) {
            auto* w = dynamic_cast<SelectorWrap*>(d->objectForKey("selectorWrap").toObject());
            if (!w) {
                fw::logf("%s - %@ == NULL", "mssSelectorsAreEqual", "selectorWrap");
                return false;
            }
            if (!first->selectorIsEqualToSelectorInWrap(w))
                return false;
        }
        return true;
    }
    if (singleOnly.contains(a))
        return group.size() == 1;
    // A class in none of the lists is shown, with a log line. A new editor that must not be shared
    // therefore has to be added to singleOnly.
    fw::logf("%s - %@ : %@",
             "+[MSSupportUtils(Cases) _groupOfUserInterfacePropertiesCanBeEditedTogther:fieldEditorClass:]",
             "unknown class", "Fie" + a);
    return true;
}

// ---------------------------------------------------------------------------
// TabSupport

void TabSupport::connectEditorsInFieldsView(IFieView* view)
{
    // The tab order follows the editors from top to bottom and, within each, the order of
    // mssSubControls. Plain views and null entries fail the cast and are left out.
    std::vector<fw::Control*> controls;
    for (const auto& e : view->fieldEditors())
        for (const auto& c : e->mssSubControls())
            if (auto* control = dynamic_cast<fw::Control*>(c.get()))
                controls.push_back(control);
    fw::Control::chainKeyViews(controls);
}

// ---------------------------------------------------------------------------
// MSSupportFieldsView

bool MSSupportFieldsView::shouldShowFieldEditorForProperty(const QString& key, fw::Dictionary* ui,
                                                           const std::vector<fw::Dictionary*>& others)
{
    // Both tests must agree. The general one runs first, so the second and its log lines are
    // reached only for keys that passed it.
    return GraphicsInspectorView::shouldShowFieldEditorForProperty(key, ui, others) &&
           MSSupportUtils::shouldShowFieldEditorForProperty(key, ui, others);
}

void MSSupportFieldsView::rebuildFieldEditors(AccessorDoc* accessor)
{
    // The base rebuild has to come first, because the tab chain is made from the controls of the
    // new editors.
    GraphicsInspectorView::rebuildFieldEditors(accessor);
    if (fw::ScrollView* scroll = enclosingScrollView())
        ScrollViewExt::scrollToTop(scroll);
    TabSupport::connectEditorsInFieldsView(this);
}

QString MSSupportFieldsView::backgroundMessage() { return QString(); }

void MSSupportFieldsView::drawMessage(const QString& text, const fw::Rect& b, bool)
{
    const fw::TextAttributes a = FontUtils::controlAttributesOfSize(12, fw::Color::blackColor());
    double x = b.origin.x + 20, w = b.size.width - 40;
    const double single = fw::StringDrawing::widthWithAttributes(text, a);
    // A text that fits on one line is centred: in bounds 300 wide starting at 0, 260 remain
    // between the margins, so a text 100 wide starts at 100. A longer one gets the full width
    // between the margins.
    if (single < w) {
        x += (w - single) / 2;
        w = single;
    }
    fw::StringDrawing::drawInRect(text, fw::Rect(std::round(x), std::round(b.origin.y + 20), std::ceil(w), std::ceil(b.size.height)), a);
}

void MSSupportFieldsView::drawRect(const fw::Rect&)
{
    if (_fieldEditors.empty()) {
        drawMessage(backgroundMessage(), bounds(), false);
        return;
    }
    if (_fieldEditors.size() < 2)
        return;
    // Stops before the last editor, since a topic there has nothing below it to be separated from.
    for (size_t i = 0; i + 1 < _fieldEditors.size(); ++i) {
        if (!dynamic_cast<FieTopic*>(_fieldEditors[i].get()))
            continue;
        DrawPanelSeparatorBelowRect(_fieldEditors[i]->frame());
    }
}

// ---------------------------------------------------------------------------
// InspectorFieldsView

QString InspectorFieldsView::backgroundMessage()
{
    // The callback is optional. When it reports the standard light, its message takes precedence
    // over the number of selected objects.
    if (_standardLightIsSelected && _standardLightIsSelected())
        return localizedMessage("STR_INSP_BG_MSG_STANDARD_LIGHT");
    const size_t n = _selection.size();
    if (n == 0)
        return localizedMessage("STR_INSP_BG_MSG_NO_SELECTION");
    if (n == 1) {
        // One object without fields of its own: a neutral message, the details in the log once.
        fw::logOnce("inspector-no-fields-" + _selection.front()->className(),
                    fw::format("%s - %@ : %@", "-[MSSupportFieldsView(Msgs) _warnInConsole:]", "no fields for",
                               _selection.front()->className()));
        return localizedMessage("STR_INSP_BG_MSG_NO_FIELDS");
    }
    // The message is drawn only when there are no editors, so with two or more objects it means
    // that no field passed the tests for all of them.
    return localizedMessage("STR_INSP_BG_MSG_NO_SHARED_FIELDS");
}

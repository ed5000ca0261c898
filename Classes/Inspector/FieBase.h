#pragma once
// The base of every field editor: a view that edits one property key of the inspected object and,
// with several objects selected, the same key of the others. It fixes how an editor is made from
// an init context, where its title sits, how much room it asks for, and how a value reaches every
// selected object as one edit.

#include "Classes/Inspector/FieEditorDefinition.h"

#include "Platform/Core/Dictionary.h"
#include "Platform/UI/TextField.h"
#include "Platform/UI/View.h"

#include <limits>
#include <vector>

class AccessorDoc;
class AccessorServices;
class FieBase;
class InspectorEditable;
class DocumentHandle;

// A view that holds field editors.
class IFieView {
public:
    virtual ~IFieView() = default;
    virtual std::vector<fw::Ref<FieBase>> fieldEditors() = 0;
    virtual void resetInspectorHeight() = 0;
};

class IFieMouseOverListener {
public:
    virtual ~IFieMouseOverListener() = default;
    virtual void fieldWasSelected(const QString& key) = 0;
    virtual void fieldWasDeselected(const QString& key) = 0;
};

// What the host fills for each editor it makes.
struct FieInitContext {
    AccessorDoc* accessor = nullptr;  // null when the host only lays editors out again
    QString key;
    FieClassDefinition::EditorClass editorClass;
    fw::View* view = nullptr;  // the host, not retained
    fw::Object* item = nullptr;
    std::vector<fw::Ref<fw::Object>> otherItems;
    IFieMouseOverListener* mouseOverListener = nullptr;
    float y = 0;
    fw::Ref<fw::Dictionary> uiProperties;
};

// What the base hands its subclass when the controls are bound.
struct FieBindContext {
    float reservedSpace = 0;
    float titleHeight = 0;
    fw::Ref<fw::Dictionary> uiProperties;
    QString editorTitle;
    float titleLeftOffset = 0;
    float width = 0;
    float leftMargin = 0;
};

inline constexpr float FieKeepDefault = std::numeric_limits<float>::max();
// The full-width row below the title.
fw::Rect FieControlRect(const FieBindContext& c, float height);
// The same row with x, y and width replaced unless FieKeepDefault.
fw::Rect FieControlRectWithOverrides(const FieBindContext& c, float x, float y, float width, float height);
FieBindContext FieShiftedBindContext(const FieBindContext& c, float dx, float dy);
float FieControlWidth(const FieBindContext& c);
float FieControlRight(const FieBindContext& c);

// The accessor reasons of one user edit, by control.
enum class FieEditKind { Control = 23, Slider = 25, Toggle = 22 };

class FieBase : public fw::View, public IFieView {
    FW_OBJECT(FieBase, fw::View)
public:
    ~FieBase() override;

    // Configuration, asked before an instance exists.
    static float doGetReservedSpace(const FieInitContext& context);
    static float doGetTitleHeight() { return 16; }
    static float doGetLeftMargin() { return 30; }
    static float doGetRightMargin() { return 10; }
    static float doGetUpperMargin(bool) { return 0; }
    static float doGetLowerMargin() { return 5; }
    static fw::Rect getDesiredFrame(const FieInitContext& context);
    static QString localizeKey(const QString& key);

    void initWithFrame(const fw::Rect& frame) override;  // not to be used
    // Editors that build parts of their own after the base (a group, a pair's sides) extend it.
    virtual void initWithFrame_context(const fw::Rect& frame, const FieInitContext& context);

    QString key() const { return _key; }
    QString keyPath() const { return _keyPath; }
    fw::Object* item() const { return _item.get(); }
    InspectorEditable* editable() const;
    const std::vector<fw::Ref<fw::Object>>& otherItems() const { return _otherItems; }
    DocumentHandle* document() const { return _document; }
    fw::TextField* titleText() const { return _titleText; }
    bool isFlipped() const override { return true; }
    void drawRect(const fw::Rect&) override {}

    // The layout constants as this editor's class answers them.
    virtual float titleHeight() const { return doGetTitleHeight(); }
    virtual float leftMargin() const { return doGetLeftMargin(); }

    // Template operations.
    virtual void doPreinit() {}
    virtual QString doGetEditorTitle(const fw::Dictionary& uiProperties);
    virtual float doGetEditorTitleLeftOffset() { return 10; }
    void addTitleForEditor(const fw::Dictionary& uiProperties, const FieBindContext& bind);
    virtual void doBindControls(const fw::Dictionary& uiProperties, const FieBindContext& bind, AccessorDoc* accessor);
    virtual void updateFieActive() {}
    // Shows the model's current value in the controls.
    virtual void valueChanged() {}
    virtual void doUnbindControls() {}
    // Observations of the model: by default the editor's own key path on the item, for the editors
    // that show a value (valueChanged follows it).
    void registerKVO();
    void unregisterKVO();
    virtual bool doObservesOwnKeyPath() { return false; }
    virtual void doRegisterKVO();
    virtual void doUnregisterKVO();
    void observeValueForKeyPath(const QString& keyPath, fw::Object* of, const fw::Dictionary& change,
                                void* context) override;
    virtual void applyValue(const fw::Value& value, const QString& keyPath);
    virtual void mssClipAndSetValue(const fw::Value& value, const QString& keyPath, fw::Object* item);
    // The keyboard-focusable controls in tab order.
    virtual std::vector<fw::Ref<fw::View>> mssSubControls() { return {}; }
    virtual void doRebuildTopicGroupBounds(const std::vector<fw::Ref<FieBase>>&) {}
    virtual void wasAddedToInspectorView() {}

    void mouseEntered(fw::Event* e) override;
    void mouseExited(fw::Event* e) override;

    std::vector<fw::Ref<FieBase>> fieldEditors() override;
    void resetInspectorHeight() override;

    // One user edit: the item prepares its undo step, the value goes to every selected object, the
    // step closes; the accessor is the one in effect or one of the kind's reason.
    void performEdit(FieEditKind kind, const fw::Value& value);
    // Work under the accessor in effect, or a new one of the reason (with or without updates).
    void withAccessor(int reason, bool withUpdates, const std::function<void(AccessorDoc&)>& work);

    // The value at the editor's key path of the primary item.
    fw::Value modelValue() const;
    float floatProperty(fw::Object* item, const QString& keyPath) const;

protected:
    fw::TextField* _titleText = nullptr;  // owned by the view hierarchy
    DocumentHandle* _document = nullptr;      // not retained
    fw::Ref<fw::Object> _item;
    std::vector<fw::Ref<fw::Object>> _otherItems;
    fw::View* _view = nullptr;  // the host, not retained
    QString _key;
    QString _keyPath;
    IFieMouseOverListener* _mouseOverListener = nullptr;  // not retained
    fw::Ref<fw::Dictionary> _uiProperties;
    bool _observing = false;
};

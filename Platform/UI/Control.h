#pragma once
// Controls: views around a Qt widget with a value, target-action and bindings. A binding
// ties one of the control's attributes ("value", "enabled", "hidden", "selectedIndex", ...)
// to an object's key path, both ways for the value, through an optional value transformer.

#include "Platform/Core/Dictionary.h"
#include "Platform/Graphics/StringDrawing.h"
#include "Platform/UI/Formatter.h"
#include "Platform/UI/View.h"

namespace fw {

class Formatter;
class ValueTransformer;

extern const QString ValueBinding;             // "value"
extern const QString EnabledBinding;           // "enabled"
extern const QString HiddenBinding;            // "hidden"
extern const QString ToolTipBinding;           // "toolTip"
extern const QString SelectedIndexBinding;     // "selectedIndex"
extern const QString SelectedTagBinding;       // "selectedTag"
extern const QString SelectedObjectBinding;    // "selectedObject"
extern const QString TitleBinding;             // "title"
extern const QString ValueTransformerNameBindingOption;  // "ValueTransformerName"
extern const QString ValueTransformerBindingOption;      // "ValueTransformer"
extern const QString ObservedObjectKey;        // "observedObject"
extern const QString ObservedKeyPathKey;       // "observedKeyPath"
extern const QString OptionsKey;               // "options"

enum class ControlSize { Regular = 0, Small = 1, Mini = 2 };

class Control : public View {
    FW_OBJECT(Control, View)
public:
    Control() = default;
    ~Control() override;
    void initWithFrame(const Rect& frame) override;

    // Target-action; the target is not retained, a null target means the responder chain.
    Object* target() const { return target_.lock().get(); }
    void setTarget(Object* t) { target_ = WeakRef<Object>(t); }
    Selector action() const { return action_; }
    void setAction(Selector a) { action_ = a; }
    bool sendAction(Selector action, Object* target);
    bool isContinuous() const { return continuous_; }
    void setContinuous(bool on) { continuous_ = on; }

    virtual bool isEnabled() const { return enabled_; }
    virtual void setEnabled(bool on);

    // The value in its several forms.
    virtual Value objectValue() const { return value_; }
    virtual void setObjectValue(const Value& v);
    QString stringValue() const;
    void setStringValue(const QString& s) { setObjectValue(Value(s)); }
    qint64 intValue() const;
    void setIntValue(qint64 i) { setObjectValue(Value(i)); }
    double doubleValue() const;
    void setDoubleValue(double d) { setObjectValue(Value(d)); }
    float floatValue() const { return float(doubleValue()); }
    void setFloatValue(float f) { setObjectValue(Value(f)); }
    Formatter* formatter() const { return formatter_.get(); }
    void setFormatter(const Ref<Formatter>& f);
    TextAlignment alignment() const { return alignment_; }
    virtual void setAlignment(TextAlignment a) { alignment_ = a; }
    ControlSize controlSize() const { return size_; }
    void setControlSize(ControlSize s) { size_ = s; }
    double fontSize() const;
    void setFontSize(double points);

    // Bindings.
    void bind(const QString& binding, Object* observable, const QString& keyPath, const Ref<Dictionary>& options = {});
    void unbind(const QString& binding);
    Ref<Dictionary> infoForBinding(const QString& binding) const;
    void observeValueForKeyPath(const QString& keyPath, Object* of, const Dictionary& change, void* context) override;

    // The Qt widget inside the host.
    QWidget* controlWidget() const { return control_; }
    // Tab moves the keyboard focus from each control to the next, in this order.
    static void chainKeyViews(const std::vector<Control*>& controls);
    void setFrame(const Rect& frame) override;
    void setHidden(bool hidden) override;

protected:
    // Makes the Qt widget (a child of the host) and connects its signals.
    virtual QWidget* makeControlWidget(QWidget* host);
    void remakeControlWidget();
    // Shows a value the model or the program set.
    virtual void updateControlFromValue() {}
    // The user changed the value: pushes it to the value binding, then sends the action.
    void userChangedValue(bool sendAlways = true);
    // Values of the bindings beyond "value", "enabled", "hidden" and "toolTip".
    virtual void setValueForBinding(const QString& binding, const Value& v);
    virtual Value valueForBinding(const QString& binding) const;
    void pushBindingValue(const QString& binding);
    Value value_;

private:
    struct Binding {
        QString name;
        WeakRef<Object> observed;
        Object* observedKey = nullptr;
        QString keyPath;
        Ref<Dictionary> options;
    };
    void _applyFromModel(const Binding& b);
    ValueTransformer* _transformer(const Binding& b) const;
    std::vector<Binding> bindings_;
    WeakRef<Object> target_;
    Selector action_;
    bool continuous_ = false;
    bool enabled_ = true;
    bool fromModel_ = false;
    Ref<Formatter> formatter_;
    TextAlignment alignment_ = TextAlignment::Natural;
    ControlSize size_ = ControlSize::Regular;
    QWidget* control_ = nullptr;
};

}  // namespace fw

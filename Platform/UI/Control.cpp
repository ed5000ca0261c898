/*
 * Hosts a Qt widget inside a view and ties the control's properties to model objects by key path.
 * bind registers an observer and copies the model's value in at once; later changes arrive in
 * observeValueForKeyPath and go through _applyFromModel to the matching setter. In the other
 * direction, userChangedValue pushes the value to the model and then may send the action. Both
 * directions raise fromModel_ around their write, and pushBindingValue returns at once while it is
 * up.
 */
#include "Platform/UI/Control.h"

#include "Platform/Core/Log.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Formatter.h"
#include "Platform/UI/ValueTransformer.h"

#include <QtWidgets/QWidget>

namespace fw {

const QString ValueBinding = QStringLiteral("value");
const QString EnabledBinding = QStringLiteral("enabled");
const QString HiddenBinding = QStringLiteral("hidden");
const QString ToolTipBinding = QStringLiteral("toolTip");
// The base class has no setter for these four names: _applyFromModel hands them to
// setValueForBinding, which here only logs.
const QString SelectedIndexBinding = QStringLiteral("selectedIndex");
const QString SelectedTagBinding = QStringLiteral("selectedTag");
const QString SelectedObjectBinding = QStringLiteral("selectedObject");
const QString TitleBinding = QStringLiteral("title");
const QString ValueTransformerNameBindingOption = QStringLiteral("ValueTransformerName");
const QString ValueTransformerBindingOption = QStringLiteral("ValueTransformer");
const QString ObservedObjectKey = QStringLiteral("observedObject");
const QString ObservedKeyPathKey = QStringLiteral("observedKeyPath");
const QString OptionsKey = QStringLiteral("options");

FW_DEFINE_CLASS(Control, View, fw::NotArchivable)

Control::~Control()
{
    // Observed objects may be gone already; just those still alive are asked to drop the observer.
    for (auto& b : bindings_)
        if (auto o = b.observed.lock())
            o->removeObserver(this, b.keyPath);
}

QWidget* Control::makeControlWidget(QWidget* host)
{
    return nullptr;
}

void Control::initWithFrame(const Rect& frame)
{
    View::initWithFrame(frame);
    // The subclass chooses the widget here from its own fields, so fields that affect the choice
    // must be set before this call.
    control_ = makeControlWidget(widget());
    if (control_) {
        control_->setGeometry(0, 0, widget()->width(), widget()->height());
        control_->show();
    }
    updateControlFromValue();
}

void Control::remakeControlWidget()
{
    if (!widget())
        return;
    delete control_;
    control_ = makeControlWidget(widget());
    // The new widget starts with Qt's defaults, so geometry and enabled state are applied again
    // before the value is filled in.
    if (control_) {
        control_->setGeometry(0, 0, widget()->width(), widget()->height());
        control_->setEnabled(enabled_);
        control_->show();
    }
    updateControlFromValue();
}

void Control::setFrame(const Rect& frame)
{
    View::setFrame(frame);
    if (control_ && widget())
        control_->setGeometry(0, 0, widget()->width(), widget()->height());
}

void Control::setHidden(bool hidden)
{
    View::setHidden(hidden);
}

void Control::setEnabled(bool on)
{
    enabled_ = on;
    if (control_)
        control_->setEnabled(on);
}

bool Control::sendAction(Selector action, Object* target)
{
    if (action.isNull())
        return false;
    Ref<Control> keep(this);
    return Application::sharedApplication()->sendAction(action, target, this);
}

void Control::setObjectValue(const Value& v)
{
    value_ = v;
    updateControlFromValue();
}

QString Control::stringValue() const
{
    const Value v = objectValue();
    // A formatter gets every value, null included. Without one, strings come back unchanged,
    // numbers as text and null as an empty string.
    if (formatter_)
        return formatter_->stringForObjectValue(v);
    if (v.isString())
        return v.toString();
    if (v.isNumber())
        return v.type() == Value::Type::Double ? numberText(v.toDouble()) : QString::number(v.toInt());
    return v.isNull() ? QString() : v.description();
}

qint64 Control::intValue() const
{
    const Value v = objectValue();
    // Text is trimmed and then parsed: " 42 " gives 42, while "4.5" is no whole number and gives
    // 0.
    if (v.isString())
        return v.toString().trimmed().toLongLong();
    return v.toInt();
}

double Control::doubleValue() const
{
    const Value v = objectValue();
    // QString parses in the C locale: "3.5" gives 3.5, but "3,5" gives 0.
    if (v.isString())
        return v.toString().trimmed().toDouble();
    return v.toDouble();
}

void Control::setFormatter(const Ref<Formatter>& f)
{
    formatter_ = f;
    updateControlFromValue();
}

double Control::fontSize() const
{
    // 13 is the answer without a widget. Qt reports -1 for a font whose size was set in pixels.
    return control_ ? control_->font().pointSizeF() : 13;
}

void Control::setFontSize(double points)
{
    if (!control_ || points <= 0)
        return;
    QFont f = control_->font();
    f.setPointSizeF(points);
    control_->setFont(f);
}

void Control::userChangedValue(bool sendAlways)
{
    // Both the model write and the action run other code that may release this control.
    Ref<Control> keep(this);
    // The model is written first, so an action that reads it finds the new value.
    pushBindingValue(ValueBinding);
    if (sendAlways)
        sendAction(action_, target());
}

// ---------------------------------------------------------------------------
// Bindings

ValueTransformer* Control::_transformer(const Binding& b) const
{
    if (!b.options)
        return nullptr;
    // A transformer object in the options wins over a transformer name.
    if (auto* t = b.options->objectForKey(ValueTransformerBindingOption).as<ValueTransformer>())
        return t;
    const QString name = b.options->objectForKey(ValueTransformerNameBindingOption).toString();
    if (name.isEmpty())
        return nullptr;
    ValueTransformer* t = ValueTransformer::valueTransformerForName(name);
    if (!t)
        logf("%s - %@ : %@", "-[Control bind:toObject:withKeyPath:options:]", QStringLiteral("no value transformer named"), name);
    return t;
}

void Control::bind(const QString& binding, Object* observable, const QString& keyPath, const Ref<Dictionary>& options)
{
    // This check comes before unbind, so a rejected call leaves an existing binding of that name
    // in place.
    if (!observable || keyPath.isEmpty()) {
        logf("%s - %@ == NULL", "-[Control bind:toObject:withKeyPath:options:]", QStringLiteral("observable"));
        return;
    }
    unbind(binding);
    // The weak reference is for calling the object and the plain pointer only for comparing
    // addresses in observeValueForKeyPath. The binding itself does not keep the model alive.
    Binding b{binding, WeakRef<Object>(observable), observable, keyPath, options};
    bindings_.push_back(b);
    observable->addObserver(this, keyPath, KVONew, nullptr);
    _applyFromModel(bindings_.back());
}

void Control::unbind(const QString& binding)
{
    for (auto it = bindings_.begin(); it != bindings_.end(); ++it)
        if (it->name == binding) {
            if (auto o = it->observed.lock())
                o->removeObserver(this, it->keyPath);
            // erase invalidates the iterator, so the loop has to end here. Nothing is missed, as
            // bind keeps one binding per name.
            bindings_.erase(it);
            return;
        }
}

// Missing options are reported as an empty dictionary; a name that is not bound answers a null
// reference.
Ref<Dictionary> Control::infoForBinding(const QString& binding) const
{
    for (const auto& b : bindings_)
        if (b.name == binding) {
            auto info = Dictionary::create();
            info->setObject(Value(b.observed.lock().get()), ObservedObjectKey);
            info->setObject(b.keyPath, ObservedKeyPathKey);
            info->setObject(b.options ? Value(b.options) : Value(Dictionary::create()), OptionsKey);
            return info;
        }
    return {};
}

void Control::observeValueForKeyPath(const QString& keyPath, Object* of, const Dictionary& change, void* context)
{
    for (const auto& b : bindings_)
        if (b.observedKey == of && b.keyPath == keyPath) {
            _applyFromModel(b);
            return;
        }
    // Changes that belong to no binding are left to the base class.
    View::observeValueForKeyPath(keyPath, of, change, context);
}

void Control::_applyFromModel(const Binding& b)
{
    auto o = b.observed.lock();
    if (!o)
        return;
    // Reads the model's current value and not the one in the change, so bind can use this method
    // for its first copy too.
    Value v = o->valueForKeyPath(b.keyPath);
    if (ValueTransformer* t = _transformer(b))
        v = t->transformedValue(v);
    fromModel_ = true;
    if (b.name == ValueBinding)
        setObjectValue(v);
    else if (b.name == EnabledBinding)
        setEnabled(v.toBool());
    else if (b.name == HiddenBinding)
        setHidden(v.toBool());
    else if (b.name == ToolTipBinding)
        setToolTip(v.toString());
    else
        setValueForBinding(b.name, v);
    fromModel_ = false;
}

void Control::pushBindingValue(const QString& binding)
{
    if (fromModel_)
        return;
    for (const auto& b : bindings_) {
        if (b.name != binding)
            continue;
        auto o = b.observed.lock();
        // With the model gone the push is dropped silently; the control keeps its value.
        if (!o)
            return;
        // Names other than value ask valueForBinding, which answers an empty value in this class.
        Value v = binding == ValueBinding ? objectValue() : valueForBinding(binding);
        if (ValueTransformer* t = _transformer(b)) {
            // A one-way transformer makes the binding read-only: the user's change stays in the
            // control.
            if (!t->allowsReverseTransformation())
                return;
            v = t->reverseTransformedValue(v);
        }
        // The write can come straight back through observeValueForKeyPath, and the control then
        // shows what the model kept, which may differ from what was entered.
        fromModel_ = true;
        o->setValueForKeyPath(v, b.keyPath);
        fromModel_ = false;
        return;
    }
}

void Control::setValueForBinding(const QString& binding, const Value& v)
{
    // The binding stays registered even though its value goes nowhere; the log line is the only
    // sign.
    logf("%s - %@ : %@", "-[Control setValue:forBinding:]", QStringLiteral("unknown binding"), binding);
}

Value Control::valueForBinding(const QString& binding) const
{
    return Value();
}

void Control::chainKeyViews(const std::vector<Control*>& controls)
{
    // Null controls and those without a widget are left out, so A, null, C links A to C.
    std::vector<QWidget*> widgets;
    for (Control* c : controls)
        if (c && c->controlWidget())
            widgets.push_back(c->controlWidget());
    // Links neighbours only, with no link from the last back to the first. Writing i + 1 < size()
    // also copes with an empty list, where size() - 1 would wrap around.
    for (size_t i = 0; i + 1 < widgets.size(); ++i)
        QWidget::setTabOrder(widgets[i], widgets[i + 1]);
}

}  // namespace fw

/*
 * Gives each kind of model value a class with a conversion in both directions, a scale and a name
 * for bindings. A control binds by the name in bindingOptions and then goes through
 * transformedValue to show a value and reverseTransformedValue to store it. The objects hold no
 * state of their own, so the conversions can be called in any order.
 */
#pragma once
// The named value transformers between model values and what controls show: lengths in the
// user's display unit, fractions as percentages, rotations folded into one turn. Field editors
// and panels bind with a transformer's bindingOptions and scale model limits with
// modelToDisplayScale (display value = model value x scale).

#include "Platform/Core/Dictionary.h"

// The base is usable as an identity, but its modelToDisplayScale and bindingOptions write to the
// log, so a subclass should override both.
class MValueTransformer : public fw::Object {
    FW_OBJECT(MValueTransformer, fw::Object)
public:
    static const QString ValueTransformerNameBindingOption;  // "NSValueTransformerName"

    virtual fw::Value transformedValue(const fw::Value& value) const;
    virtual fw::Value reverseTransformedValue(const fw::Value& value) const;
    virtual float modelToDisplayScale() const;
    virtual fw::Ref<fw::Dictionary> bindingOptions() const;

    // Numbers in, numbers out, both ways.
    static fw::Value::Type transformedValueClass() { return fw::Value::Type::Double; }
    static bool allowsReverseTransformation() { return true; }

protected:
    // Builds a dictionary with one entry, the binding option key and the given name. The name is
    // read as Latin-1.
    fw::Ref<fw::Dictionary> optionsForName(const char* name) const;
};

// Its scale comes from the shared Metrics at the time of the call, so a limit scaled earlier has
// to be scaled again when the display unit changes.
class MetricsValueTransformer : public MValueTransformer {
    FW_OBJECT(MetricsValueTransformer, MValueTransformer)
public:
    fw::Value transformedValue(const fw::Value& value) const override;
    fw::Value reverseTransformedValue(const fw::Value& value) const override;
    float modelToDisplayScale() const override;
    fw::Ref<fw::Dictionary> bindingOptions() const override { return optionsForName("MetricsValueTransformer"); }
};

class IdentValueTransformerFloat : public MValueTransformer {
    FW_OBJECT(IdentValueTransformerFloat, MValueTransformer)
public:
    fw::Value transformedValue(const fw::Value& value) const override { return value; }
    fw::Value reverseTransformedValue(const fw::Value& value) const override { return value; }
    float modelToDisplayScale() const override { return 1.0f; }
    fw::Ref<fw::Dictionary> bindingOptions() const override { return optionsForName("IdentValueTransformerFloat"); }
};

// Does no rounding or conversion to an integer: 2.7 passes through as 2.7. It differs from the
// float variant in its class and binding name.
class IdentValueTransformerInt : public MValueTransformer {
    FW_OBJECT(IdentValueTransformerInt, MValueTransformer)
public:
    fw::Value transformedValue(const fw::Value& value) const override { return value; }
    fw::Value reverseTransformedValue(const fw::Value& value) const override { return value; }
    float modelToDisplayScale() const override { return 1.0f; }
    fw::Ref<fw::Dictionary> bindingOptions() const override { return optionsForName("IdentValueTransformerInt"); }
};

class PercentValueTransformer : public MValueTransformer {
    FW_OBJECT(PercentValueTransformer, MValueTransformer)
public:
    fw::Value transformedValue(const fw::Value& value) const override;
    fw::Value reverseTransformedValue(const fw::Value& value) const override;
    // Must agree with transformedValue, so that limits and values share one range: a model limit
    // of 0.5 becomes 50, just as the value 0.5 shows as 50.
    float modelToDisplayScale() const override { return 100.0f; }
    fw::Ref<fw::Dictionary> bindingOptions() const override { return optionsForName("PercentValueTransformer"); }
};

class RotationValueTransformer : public MValueTransformer {
    FW_OBJECT(RotationValueTransformer, MValueTransformer)
public:
    fw::Value transformedValue(const fw::Value& value) const override;
    // Folding cannot be undone, so the way back folds too: a model value of 725 shows as 5 and is
    // stored as 5 after an edit. A typed -90 reaches the model as 270.
    fw::Value reverseTransformedValue(const fw::Value& value) const override { return transformedValue(value); }
    float modelToDisplayScale() const override { return 1.0f; }
    fw::Ref<fw::Dictionary> bindingOptions() const override { return optionsForName("RotationValueTransformer"); }
    // r folded into [0, 360): 725 -> 5, -30 -> 330, 360 -> 0.
    static float fold(double r);
};

/*
 * Defines an identity transformer as the base class and a variant that delegates to stored
 * functions. Callers look a transformer up by name, ask whether it can be reversed and then
 * convert values in either direction.
 */
#pragma once
// Named value transformers for bindings.

#include "Platform/Core/Object.h"
#include "Platform/Core/Value.h"

namespace fw {

extern const QString NegateBooleanTransformerName;  // "NegateBoolean"
extern const QString IsNilTransformerName;          // "IsNil"
extern const QString IsNotNilTransformerName;       // "IsNotNil"

class ValueTransformer : public Object {
    FW_OBJECT(ValueTransformer, Object)
public:
    ValueTransformer() = default;
    // Returns the value unchanged unless a subclass overrides it.
    virtual Value transformedValue(const Value& v) const { return v; }
    // Should agree with reverseTransformedValue: the default below returns its input, which by
    // itself does not show that reversing is unsupported.
    virtual bool allowsReverseTransformation() const { return false; }
    virtual Value reverseTransformedValue(const Value& v) const { return v; }

    static void setValueTransformer(const Ref<ValueTransformer>& t, const QString& name);
    static ValueTransformer* valueTransformerForName(const QString& name);
};

// A transformer made of two functions (the reverse one optional).
class BlockValueTransformer : public ValueTransformer {
    FW_OBJECT(BlockValueTransformer, ValueTransformer)
public:
    using Fn = std::function<Value(const Value&)>;
    BlockValueTransformer() = default;
    static Ref<BlockValueTransformer> transformer(Fn forward, Fn reverse = {});
    // An empty function passes the value through, because calling an empty std::function throws.
    Value transformedValue(const Value& v) const override { return forward_ ? forward_(v) : v; }
    // Follows from whether a reverse function was given, so the two cannot disagree.
    bool allowsReverseTransformation() const override { return bool(reverse_); }
    Value reverseTransformedValue(const Value& v) const override { return reverse_ ? reverse_(v) : v; }

private:
    Fn forward_, reverse_;
};

}  // namespace fw

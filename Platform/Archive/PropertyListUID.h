#pragma once
// A reference into the object table of a keyed archive, as property lists carry it.

#include "Platform/Core/Object.h"

namespace fw {

class PropertyListUID : public Object {
    FW_OBJECT(PropertyListUID, Object)
public:
    PropertyListUID() = default;
    explicit PropertyListUID(quint64 value) : value_(value) {}
    static Ref<PropertyListUID> create(quint64 value) { return make<PropertyListUID>(value); }

    quint64 value() const { return value_; }

    bool isEqual(const Object* other) const override;
    size_t hash() const override { return size_t(value_); }
    QString description() const override;

private:
    quint64 value_ = 0;
};

}  // namespace fw

#pragma once
// The inspector preview's camera per selection: going back to a selection shows it from where the
// user left it.

#include "Platform/Core/Object.h"

#include <QtCore/QHash>
#include <QtCore/QString>

namespace fw {
class Array;
}

class CameraStateStorage : public fw::Object {
    FW_OBJECT(CameraStateStorage, fw::Object)
public:
    CameraStateStorage* init() { return this; }

    // One item: its unique; otherwise each item's unique followed by "*", in order.
    static QString _uniqueForSelectables(const fw::Array& items);
    fw::Object* stateForSelectables(const fw::Array& items) const;
    // Only a valid description is kept.
    void storeState_forSelectables(fw::Object* state, const fw::Array& items);
    // Forgets the state of the item alone; states of selections it was part of stay.
    void itemWillBeDeleted(fw::Object* item);
    int count() const { return int(_states.size()); }

private:
    QHash<QString, fw::Ref<fw::Object>> _states;
};

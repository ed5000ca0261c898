#pragma once
// Random decimal identifiers (material configurations, model-id entries, cache references) and the
// class each configuration id was made for.

#include "Platform/Core/Dictionary.h"

#include <functional>

class IDUtils : public fw::Object {
    FW_OBJECT(IDUtils, fw::Object)
public:
    // Answers true for an id the asking table already holds.
    using InUse = std::function<bool(const QString& id)>;

    static IDUtils* shared();
    // A decimal text of a random whole number 0..2147483647 that the asking table does not hold yet
    // (and that no configuration id was made with). Empty, after a log line, only when every try is taken.
    static QString generateGenericID(const InUse& inUse = {});
    // A generic id, recorded with the class's name.
    QString generateConfigID(const fw::Class& cls, const InUse& inUse = {});
    QString classNameForConfigID(const QString& configID) const;  // null when none

private:
    fw::Ref<fw::Dictionary> _map = fw::Dictionary::create();
};

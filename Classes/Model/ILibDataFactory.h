#pragma once
// The document's library of models as the plan finds one by its path. The library's factory
// (LibDataFactory, Classes/Materials) implements it; the document answers it as `libDataFactory()`.

#include <QtCore/QString>

namespace fw {
class Object;
}

class ILibDataFactory {
public:
    // The model (a LibData) of the path; null when the library has none.
    virtual fw::Object* libDataObjectForIncompletePath(const QString& incompletePath) = 0;

protected:
    ~ILibDataFactory() = default;
};

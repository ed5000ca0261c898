#pragma once
// The document's material table as the building reads its default material ids (the table sits
// above this folder).

#include <QtCore/QString>

class IMaterialRefs {
public:
    virtual ~IMaterialRefs() = default;
    virtual QString configIDForRef(const QString& ref) = 0;
};

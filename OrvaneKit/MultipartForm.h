#pragma once
// A multipart/form-data body from a dictionary of fields, in the dictionary's order: strings as
// text parts, data and files as octet-stream parts.

#include "Platform/Core/Dictionary.h"

// A file whose contents go into a form part under its file name.
class OVFileReference : public fw::Object {
    FW_OBJECT(OVFileReference, fw::Object)
public:
    OVFileReference() = default;
    static fw::Ref<OVFileReference> fileWithPath(const QString& path);
    QString path() const { return path_; }

private:
    QString path_;
};

namespace MultipartForm {

QByteArray dataForPOSTWithDictionary(const fw::Dictionary& fields, const QString& boundary);

}  // namespace MultipartForm

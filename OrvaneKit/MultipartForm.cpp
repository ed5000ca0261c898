/*
 * Builds the complete form body in memory, one part per key, with file contents read at that
 * moment. The caller chooses the boundary, which must not occur in any value, because the receiver
 * splits the body at it.
 */
#include "OrvaneKit/MultipartForm.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>

FW_DEFINE_CLASS(OVFileReference, fw::Object, fw::NotArchivable)

fw::Ref<OVFileReference> OVFileReference::fileWithPath(const QString& path)
{
    auto f = fw::make<OVFileReference>();
    f->path_ = path;
    return f;
}

namespace MultipartForm {

QByteArray dataForPOSTWithDictionary(const fw::Dictionary& fields, const QString& boundary)
{
    QByteArray body;
    const QByteArray b = boundary.toUtf8();
    auto filePart = [&](const QString& key, const QString& fileName, const QByteArray& contents) {
        body += "Content-Disposition: form-data; name=\"" + key.toUtf8() + "\"; filename=\"" + fileName.toUtf8() + "\"\r\n";
        body += "Content-Type: application/octet-stream\r\n\r\n";
        body += contents;
    };
    for (const QString& key : fields.allKeys()) {
        const fw::Value v = fields.objectForKey(key);
        body += "--" + b + "\r\n";
        if (v.isString()) {
            body += "Content-Disposition: form-data; name=\"" + key.toUtf8() + "\"\r\n\r\n";
            body += v.toString().toUtf8();
        } else if (auto* file = v.as<OVFileReference>()) {
            QFile f(file->path());
            // A file that cannot be opened still gets its part, with empty contents.
            filePart(key, QFileInfo(file->path()).fileName(), f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray());
        } else if (v.type() == fw::Value::Type::Data) {
            // Raw data has no file name of its own, so the key serves as one.
            filePart(key, key, v.toData());
        } else {
            // Anything else goes as its text form.
            body += "Content-Disposition: form-data; name=\"" + key.toUtf8() + "\"\r\n\r\n";
            body += v.description().toUtf8();
        }
        // This line break belongs to the next delimiter, not to the value.
        body += "\r\n";
    }
    // With no fields the body is this closing line alone.
    body += "--" + b + "--\r\n";
    return body;
}

}  // namespace MultipartForm

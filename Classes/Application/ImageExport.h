#pragma once
// The current content (plan or 3D view) as PNG or PDF bytes, its file name and its atomic write.

#include "Platform/Core/Object.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>

class MyDocument;

class ImageExportData : public fw::Object {
    FW_OBJECT(ImageExportData, fw::Object)
public:
    static fw::Ref<ImageExportData> exportDataForDocument(MyDocument* document, qint64 contentID, qint64 exportType,
                                                          qint64 pngResolutionMode);
    QByteArray getNSData() const;
    QString getFileName() const;
    QString getRequiredFileType() const;
    // Writes through a temporary file renamed into place; false (with the reason) when it fails.
    bool exportToURL(const QString& path, QString* error = nullptr) const;
    static bool writeDataAtomically(const QByteArray& data, const QString& path, QString* error);

    qint64 contentID() const { return _contentID; }
    qint64 exportType() const { return _exportType; }
    qint64 pngResolutionMode() const { return _pngResolutionMode; }

private:
    QByteArray _pdfData() const;
    QByteArray _pngData() const;
    MyDocument* _document = nullptr;  // not retained
    qint64 _contentID = 0;
    qint64 _exportType = 0;
    qint64 _pngResolutionMode = 2;
};

// A PDF page of the view's bounds holding what the view draws.
QByteArray PDFDataOfView(class OffscreenView* view);

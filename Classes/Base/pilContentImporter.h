#pragma once
// The base of the model-file readers: opens the file and runs the concrete Import on it.
// The document and the answered resource belong to the resource and import code, so they
// pass through here untyped.

#include <QtCore/QString>

class pilStream;

class pilContentImporter {
public:
    pilContentImporter() = default;
    virtual ~pilContentImporter();
    pilContentImporter(const pilContentImporter&) = delete;
    pilContentImporter& operator=(const pilContentImporter&) = delete;

    // Null when the file does not open (Import is then not called).
    void* ImportFile(const QString& path, unsigned int flags, void* document, unsigned int option);
    virtual void* Import(pilStream* stream, unsigned int flags, void* document, unsigned int option) = 0;

    // The path being imported; empty outside ImportFile.
    const QString& GetPath() const { return path; }

protected:
    QString path;
};

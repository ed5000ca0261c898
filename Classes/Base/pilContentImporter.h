#pragma once
// The base of the model-file readers: opens the file and runs the concrete Import on it. Each
// reader names what it answers and the document it reads for; this layer only opens and closes.

#include <QtCore/QString>

class pilStream;

class pilContentImporterBase {
public:
    pilContentImporterBase() = default;
    virtual ~pilContentImporterBase();
    pilContentImporterBase(const pilContentImporterBase&) = delete;
    pilContentImporterBase& operator=(const pilContentImporterBase&) = delete;

    // The path being imported; empty outside ImportFile.
    const QString& GetPath() const { return path; }

protected:
    // The opened file with the path set, or null; finishImport closes it and clears the path.
    pilStream* beginImport(const QString& path);
    void finishImport(pilStream* stream);

    QString path;
};

template <typename Result, typename Document>
class pilContentImporter : public pilContentImporterBase {
public:
    // Null when the file does not open (Import is then not called).
    Result* ImportFile(const QString& p, unsigned int flags, Document* document, unsigned int option)
    {
        pilStream* stream = beginImport(p);
        if (!stream)
            return nullptr;
        struct Finish {
            pilContentImporter* self;
            pilStream* stream;
            ~Finish() { self->finishImport(stream); }
        } finish{this, stream};
        return Import(stream, flags, document, option);
    }
    virtual Result* Import(pilStream* stream, unsigned int flags, Document* document, unsigned int option) = 0;
};

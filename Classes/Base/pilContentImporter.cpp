#include "Classes/Base/pilContentImporter.h"

#include "Classes/Base/pilFileStream_FILE.h"

pilContentImporter::~pilContentImporter() = default;

void* pilContentImporter::ImportFile(const QString& p, unsigned int flags, void* document, unsigned int option)
{
    pilFileStream_FILE* stream = OpenFile(p, 1, 0);
    if (!stream)
        return nullptr;
    struct Cleanup {
        pilContentImporter* self;
        pilFileStream_FILE* stream;
        ~Cleanup()
        {
            self->path.clear();
            pilObject::Release(stream);
        }
    } cleanup{this, stream};
    path = p;
    return Import(stream, flags, document, option);
}

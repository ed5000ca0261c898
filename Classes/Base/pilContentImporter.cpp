/*
 * Opens a file for reading and keeps its path until finishImport releases the stream; a failed
 * open leaves the path unchanged.
 */
#include "Classes/Base/pilContentImporter.h"

#include "Classes/Base/pilFileStream_FILE.h"

pilContentImporterBase::~pilContentImporterBase() = default;

pilStream* pilContentImporterBase::beginImport(const QString& p)
{
    pilFileStream_FILE* stream = OpenFile(p, 1, 0);
    if (stream)
        path = p;
    return stream;
}

void pilContentImporterBase::finishImport(pilStream* stream)
{
    path.clear();
    pilObject::Release(stream);
}

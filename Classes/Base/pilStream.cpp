/*
 * Skips by seeking; the integer 1 from the base Seek passes through Skip, which catches stream
 * exceptions alone.
 */
#include "Classes/Base/pilStream.h"

#include "Classes/Base/pilException.h"

pilStream::~pilStream() = default;

long pilStream::Seek(long, int)
{
    throw 1;
}

void pilStream::Skip(long count)
{
    try {
        Seek(count, 1);
    } catch (const pilStreamException& e) {
        if (e.GetCode() == 1)
            throw pilStreamException(2);
        throw;
    }
}

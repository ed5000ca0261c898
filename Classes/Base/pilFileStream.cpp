/*
 * Defines the virtual destructor through which derived file streams are destroyed.
 */
#include "Classes/Base/pilFileStream.h"

pilFileStream::~pilFileStream() = default;

#pragma once
// A stream over a file.

#include "Classes/Base/pilStream.h"

class pilFileStream : public pilStream {
public:
    ~pilFileStream() override;
};

#pragma once
// The properties dictionary of the building and of a floor, stored as one data object of the
// sequential archive inside the keyed document archive.

#include "Platform/Core/Dictionary.h"

namespace PropertiesArchive {

// Keys that only live while a drag runs never reach an archive.
extern const char* const TransientKeys[4];

QByteArray dataOfProperties(const fw::Dictionary& properties);
// The stored dictionary; empty when the data is missing or unreadable (logged).
fw::Ref<fw::Dictionary> propertiesOfData(const QByteArray& data);

}  // namespace PropertiesArchive

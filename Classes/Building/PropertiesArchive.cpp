/*
 * Packs a properties dictionary into archive bytes without its drag-time keys, and unpacks such
 * bytes into a dictionary that is never null.
 */
#include "Classes/Building/PropertiesArchive.h"

#include "Platform/Archive/Archiver.h"
#include "Platform/Archive/Unarchiver.h"
#include "Platform/Core/Log.h"

namespace PropertiesArchive {

const char* const TransientKeys[4] = {"originAtBeginMoveObject", "rotationAtBeginMoveObject",
                                      "wallUniqueAtBeginMoveObject", "influencedGapPositions"};

QByteArray dataOfProperties(const fw::Dictionary& properties)
{
    // Work on a copy: the live dictionary keeps these keys for a drag that may be running.
    auto copy = properties.copy();
    for (const char* key : TransientKeys)
        copy->removeObjectForKey(QString::fromLatin1(key));
    return fw::Archiver::archivedDataWithRootObject(fw::Value(copy));
}

fw::Ref<fw::Dictionary> propertiesOfData(const QByteArray& data)
{
    // No data counts as no properties and is not logged, unlike bytes whose root is not a
    // dictionary.
    if (data.isEmpty())
        return fw::make<fw::Dictionary>();
    QString error;
    const fw::Value root = fw::Unarchiver::unarchiveObjectWithData(data, &error);
    if (fw::Dictionary* d = root.toDictionary())
        return fw::Ref<fw::Dictionary>(d);
    fw::logf("%s - %@ : %@", "PropertiesArchive::propertiesOfData", "unreadable properties", error);
    return fw::make<fw::Dictionary>();
}

}  // namespace PropertiesArchive

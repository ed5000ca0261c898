// The archived form of a base object: its whole properties dictionary, sequentially archived,
// stored as data under "propertiesData" of the keyed coder.

#include "Classes/Model/GraphicsBaseObject.h"

#include "Platform/Archive/Archiver.h"
#include "Platform/Archive/KeyedArchiver.h"
#include "Platform/Archive/KeyedUnarchiver.h"
#include "Platform/Archive/Unarchiver.h"
#include "Platform/Core/Log.h"

namespace {
const QString kPropertiesData = "propertiesData";
}

QByteArray GraphicsBaseObject::propertiesData() const
{
    if (!_properties)
        return QByteArray();
    return fw::Archiver::archivedDataWithRootObject(fw::Value(_properties.get()));
}

bool GraphicsBaseObject::setPropertiesFromData(const QByteArray& data)
{
    if (data.isEmpty() || !_properties)
        return false;
    QString error;
    const fw::Value root = fw::Unarchiver::unarchiveObjectWithData(data, &error);
    fw::Dictionary* stored = root.toDictionary();
    if (!stored)
        return false;
    // Stored values replace the defaults; keys the archive lacks keep them; keys this class
    // does not know stay.
    for (const auto& [key, value] : *stored)
        _properties->setObject(value, key);
    return true;
}

void GraphicsBaseObject::encodeWithCoder(fw::KeyedArchiver& coder)
{
    coder.encodeData(propertiesData(), kPropertiesData);
}

void GraphicsBaseObject::setPropertiesFromDecoder(fw::KeyedUnarchiver& decoder)
{
    if (!decoder.containsValueForKey(kPropertiesData))
        return;
    setPropertiesFromData(decoder.decodeDataForKey(kPropertiesData));
}

#pragma once
// A PNG whose header declares a size its data does not have, its header's check sum made good, so
// that a reader reports the size and format and refuses or fails only when it decodes.

#include <QtCore/QBuffer>
#include <QtCore/QByteArray>
#include <QtGui/QImage>

inline QByteArray pngDeclaring(QImage::Format format, quint32 width, quint32 height)
{
    QByteArray png;
    {
        QBuffer b(&png);
        b.open(QIODevice::WriteOnly);
        QImage(1, 1, format).save(&b, "PNG");
    }
    for (int i = 0; i < 4; ++i) {
        png[16 + i] = char(width >> (24 - 8 * i));
        png[20 + i] = char(height >> (24 - 8 * i));
    }
    quint32 crc = 0xFFFFFFFFu;  // over the header chunk's type and data
    for (int i = 12; i < 29; ++i) {
        crc ^= quint8(png.at(i));
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    crc = ~crc;
    for (int i = 0; i < 4; ++i)
        png[29 + i] = char(crc >> (24 - 8 * i));
    return png;
}

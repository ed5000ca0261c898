#pragma once
// A small real PNG whose header claims width × height pixels: only a decode would find out. The
// editor's tests and its road both hand such a file to the importer.

#include <QtCore/QBuffer>
#include <QtCore/QByteArray>
#include <QtGui/QImage>

inline quint32 bgPngCrc(const QByteArray& bytes)
{
    quint32 c = 0xffffffffu;
    for (char ch : bytes) {
        c ^= quint8(ch);
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
    }
    return c ^ 0xffffffffu;
}

inline QByteArray bgPngClaiming(quint32 width, quint32 height)
{
    QImage small(4, 4, QImage::Format_RGB32);
    small.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    small.save(&buffer, "PNG");
    // IHDR follows the 8-byte signature: length (4), "IHDR" (4), width (4), height (4), ...
    const auto put = [&](int at, quint32 v) {
        for (int i = 0; i < 4; ++i)
            png[at + i] = char((v >> (24 - 8 * i)) & 0xff);
    };
    put(16, width);
    put(20, height);
    put(29, bgPngCrc(png.mid(12, 17)));
    return png;
}

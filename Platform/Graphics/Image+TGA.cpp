// TGA, the texture kind of many exported models: true colour, grey and colour-mapped, plain or
// run-length encoded, 8 to 32 bits, either origin. Qt's own reader takes only files with the
// version 2 footer and no run-length encoding, which most exporters do not write.

#include "Platform/Graphics/Image.h"

#include <QtGui/QImage>

namespace fw {

namespace {
// The header's fields widened to int, so the arithmetic on them is not done in 8 or 16 bits. In
// type, the bit of value 8 marks run-length encoding and the rest gives the kind of pixels.
struct TGAHeader {
    int idLength, mapType, type, mapFirst, mapLength, mapBits, width, height, bits, descriptor;
};

// Reads bytes 0 to 17 without a check of the length, so the caller must have at least 18 bytes;
// looksLikeTGA tests that first.
TGAHeader headerOf(const QByteArray& d)
{
    auto u8 = [&](int i) { return int(uchar(d[i])); };
    // Little endian, the shift binding tighter than the or: bytes 0x40 0x01 give 0x140, which is
    // 320.
    auto u16 = [&](int i) { return u8(i) | u8(i + 1) << 8; };
    return {u8(0), u8(1), u8(2), u16(3), u16(5), u8(7), u16(12), u16(14), u8(16), u8(17)};
}

// One pixel of `bytes` bytes (little endian) as ARGB.
QRgb pixelOf(const uchar* p, int bits, bool grey)
{
    if (grey)
        return bits == 16 ? qRgba(p[0], p[0], p[0], p[1]) : qRgb(p[0], p[0], p[0]);
    switch (bits) {
    case 15:
    case 16: {
        const int v = p[0] | p[1] << 8;
        // Copies the top bits into the low ones so that full intensity stays full: 31 gives 248 |
        // 7 = 255, where a plain shift would stop at 248.
        auto five = [](int c) { return (c << 3) | (c >> 2); };
        return qRgb(five((v >> 10) & 31), five((v >> 5) & 31), five(v & 31));
    }
    case 24: return qRgb(p[2], p[1], p[0]);
    default: return qRgba(p[2], p[1], p[0], p[3]);
    }
}
}  // namespace

bool looksLikeTGA(const QByteArray& d)
{
    if (d.size() < 18)
        return false;
    const TGAHeader h = headerOf(d);
    // Drops the run-length bit: types 2 and 10 both give 2.
    const int base = h.type & ~8;
    if (h.mapType > 1 || (base != 1 && base != 2 && base != 3) || (h.type & ~(8 | 3)) != 0)
        return false;
    if (h.width == 0 || h.height == 0 || (h.descriptor & 0xC0) != 0)
        return false;
    // A colour map, even one the pixels do not use, has entries of a kind that is read.
    if (h.mapType == 1 && h.mapBits != 15 && h.mapBits != 16 && h.mapBits != 24 && h.mapBits != 32)
        return false;
    if (base == 1)
        return h.mapType == 1 && h.bits == 8;
    if (base == 3)
        return h.bits == 8 || h.bits == 16;
    return h.bits == 15 || h.bits == 16 || h.bits == 24 || h.bits == 32;
}

// Needs the same 18 bytes as headerOf, so it is called after looksLikeTGA has accepted the data.
QSize sizeOfTGA(const QByteArray& d)
{
    const TGAHeader h = headerOf(d);
    return QSize(h.width, h.height);
}

QImage decodeTGA(const QByteArray& d, QString* error, qint64 pixelLimit)
{
    auto fail = [&](const char* why) {
        if (error)
            *error = QString::fromLatin1(why);
        return QImage();
    };
    if (!looksLikeTGA(d))
        return fail("not a TGA image");
    const TGAHeader h = headerOf(d);
    // Widened before multiplying, as 65535 x 65535 does not fit in an int.
    if (qint64(h.width) * h.height > pixelLimit)
        return fail("TGA image exceeds the limit of pixels");
    const int base = h.type & ~8;
    const bool rle = h.type & 8, grey = base == 3;
    // Position of the next unread byte. The image ID and then the colour map lie between the
    // header and the pixels.
    qint64 at = 18 + h.idLength;
    std::vector<QRgb> palette;
    if (h.mapType == 1) {
        const int entry = (h.mapBits + 7) / 8;
        if (at + qint64(h.mapLength) * entry > d.size())
            return fail("truncated TGA colour map");
        for (int i = 0; i < h.mapLength; ++i)
            palette.push_back(pixelOf(reinterpret_cast<const uchar*>(d.constData() + at + i * entry), h.mapBits, false));
        // Done for true colour and grey files too: a map they do not use still has to be stepped
        // over.
        at += qint64(h.mapLength) * entry;
    }
    const int size = (h.bits + 7) / 8;
    const uchar* data = reinterpret_cast<const uchar*>(d.constData());
    auto colour = [&](qint64 offset) -> QRgb {
        if (base != 1)
            return pixelOf(data + offset, h.bits, grey);
        // Pixel values count from mapFirst: with mapFirst 16, the value 18 picks palette[2].
        // Values outside the map come out black.
        const int index = data[offset] - h.mapFirst;
        return index >= 0 && size_t(index) < palette.size() ? palette[size_t(index)] : qRgb(0, 0, 0);
    };
    QImage image(h.width, h.height, h.bits == 32 || (grey && h.bits == 16) ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    const qint64 count = qint64(h.width) * h.height;
    const bool topDown = h.descriptor & 0x20, rightToLeft = h.descriptor & 0x10;
    // Places the nth pixel in file order. With width 4, height 3 and the origin at the bottom
    // left, n = 5 is x 1 of the file's row 1, and n = 0 lands in image row 2.
    auto put = [&](qint64 n, QRgb c) {
        const int y = int(n / h.width), x = int(n % h.width);
        image.setPixel(rightToLeft ? h.width - 1 - x : x, topDown ? y : h.height - 1 - y, c);
    };
    for (qint64 n = 0; n < count;) {
        qint64 run = 1;
        bool repeat = false;
        if (rle) {
            if (at >= d.size())
                return fail("truncated TGA data");
            // The top bit says repeat and the low seven hold the count less one: 0x83 is one pixel
            // repeated 4 times, 0x03 is 4 separate pixels.
            repeat = data[at] & 0x80;
            run = (data[at] & 0x7f) + 1;
            ++at;
        }
        // A last packet that claims more pixels than remain is cut, so put stays inside the image.
        // Packets may run across the ends of rows.
        run = std::min(run, count - n);
        // Checked for the whole packet before colour reads it; a repeat holds one pixel's bytes
        // however long its run is.
        if (at + (repeat ? 1 : run) * size > d.size())
            return fail("truncated TGA data");
        for (qint64 k = 0; k < run; ++k, ++n)
            put(n, colour(at + (repeat ? 0 : k * size)));
        at += (repeat ? 1 : run) * size;
    }
    return image;
}

}  // namespace fw

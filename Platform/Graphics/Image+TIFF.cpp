// Baseline TIFF: what the image class writes (uncompressed RGBA, one strip) and reads back, plus the
// common uncompressed and PackBits files of 8-bit grey, RGB and RGBA. Everything else is refused.

#include "Platform/Graphics/Image.h"

#include <QtCore/QtEndian>
#include <QtGui/QImage>
#include <algorithm>
#include <cstring>

namespace fw {

namespace {

// Reads numbers in the file's byte order, which is chosen once: data that does not start with II
// is taken as big endian. It keeps a reference, so the bytes must outlive it, and u16 and u32 do
// not check the range; callers ask has first.
class TiffReader {
public:
    explicit TiffReader(const QByteArray& d) : d_(d), little_(d.startsWith("II")) {}
    // Offsets and lengths come from 32-bit fields, so their sum cannot overflow in 64 bits.
    bool has(qint64 off, qint64 n) const { return off >= 0 && n >= 0 && off + n <= d_.size(); }
    quint16 u16(qint64 off) const
    {
        const auto* p = reinterpret_cast<const uchar*>(d_.constData() + off);
        return little_ ? qFromLittleEndian<quint16>(p) : qFromBigEndian<quint16>(p);
    }
    quint32 u32(qint64 off) const
    {
        const auto* p = reinterpret_cast<const uchar*>(d_.constData() + off);
        return little_ ? qFromLittleEndian<quint32>(p) : qFromBigEndian<quint32>(p);
    }
    const QByteArray& d_;
    bool little_;
};

// One directory entry, with its values already located, whether they sit in the entry or elsewhere
// in the file.
struct Tag {
    quint16 type = 0;
    quint32 count = 0;
    qint64 valueOffset = 0;  // where the values are
};

}  // namespace

// Reads the first directory only. The tags are collected and checked, the strips are joined into
// one block of rows without gaps, and that block is widened to RGBA. Each failure answers a null
// image and a reason that starts with "TIFF: ".
QImage decodeTIFF(const QByteArray& data, QString* error)
{
    auto fail = [&](const QString& why) {
        if (error)
            *error = QStringLiteral("TIFF: %1").arg(why);
        return QImage();
    };
    TiffReader r(data);
    if (!r.has(0, 8))
        return fail(QStringLiteral("truncated header"));
    const qint64 ifd = r.u32(4);
    if (!r.has(ifd, 2))
        return fail(QStringLiteral("truncated directory"));
    const int n = r.u16(ifd);
    if (!r.has(ifd + 2, qint64(n) * 12))
        return fail(QStringLiteral("truncated directory"));
    QHash<int, Tag> tags;
    for (int i = 0; i < n; ++i) {
        const qint64 e = ifd + 2 + qint64(i) * 12;
        Tag t;
        t.type = r.u16(e + 2);
        t.count = r.u32(e + 4);
        // Type 3 is a 16-bit and type 4 a 32-bit number; other types are read as single bytes.
        const int size = t.type == 3 ? 2 : (t.type == 4 ? 4 : 1);
        // Values of up to 4 bytes stand in the entry itself, longer ones at the offset it holds:
        // one 32-bit width is inline, but three 16-bit sample depths take 6 bytes and lie
        // elsewhere.
        t.valueOffset = qint64(size) * t.count <= 4 ? e + 8 : qint64(r.u32(e + 8));
        tags.insert(r.u16(e), t);
    }
    // Answers the fallback when the tag is absent, the index is past its count or the value lies
    // outside the file, so damaged offsets are not followed. The fallbacks passed below therefore
    // decide what a missing tag means.
    auto value = [&](int tag, quint32 index, quint32 fallback) -> quint32 {
        auto it = tags.find(tag);
        if (it == tags.end() || index >= it->count)
            return fallback;
        const int size = it->type == 3 ? 2 : (it->type == 4 ? 4 : 1);
        const qint64 off = it->valueOffset + qint64(index) * size;
        if (!r.has(off, size))
            return fallback;
        return size == 2 ? r.u16(off) : (size == 4 ? r.u32(off) : quint32(uchar(data[off])));
    };
    const quint32 w = value(256, 0, 0), h = value(257, 0, 0);
    if (w == 0 || h == 0)
        return fail(QStringLiteral("image of zero size"));
    if (quint64(w) * h > quint64(Image::maximumPixelCount()))
        return fail(QStringLiteral("image of %1 x %2 pixels exceeds the limit of %3 pixels")
                        .arg(w)
                        .arg(h)
                        .arg(Image::maximumPixelCount()));
    const quint32 spp = value(277, 0, 1), compression = value(259, 0, 1), photometric = value(262, 0, 1);
    // Clamped to the height, since a file may give a huge number to say that all rows are in one
    // strip. The clamp also keeps the rounding up in stripCount from overflowing.
    const quint32 planar = value(284, 0, 1), rowsPerStrip = std::min<quint32>(value(278, 0, h), h);
    if (spp == 0 || spp > 4)
        return fail(QStringLiteral("%1 samples per pixel are not read").arg(spp));
    // A missing depth counts as 1 bit, the format's default, and is refused here.
    for (quint32 i = 0; i < spp; ++i)
        if (value(258, i, 1) != 8)
            return fail(QStringLiteral("only 8 bits per sample are read"));
    if (compression != 1 && compression != 32773)
        return fail(QStringLiteral("compression %1 is not supported").arg(compression));
    if (planar != 1 || spp < 1 || spp > 4 || (photometric != 0 && photometric != 1 && photometric != 2))
        return fail(QStringLiteral("unsupported sample layout"));
    if (photometric == 2 && spp < 3)
        return fail(QStringLiteral("RGB with fewer than three samples"));
    const bool alpha = (photometric == 2 && spp == 4) || (photometric < 2 && spp == 2);
    // Extra sample kind 1 means that the colours are already multiplied by alpha; other values are
    // read as straight alpha.
    const bool premultiplied = alpha && value(338, 0, 0) == 1;
    auto strips = tags.find(273);
    if (strips == tags.end() || rowsPerStrip == 0)
        return fail(QStringLiteral("no strips"));
    // Rounds up: 100 rows in strips of 32 make (100 + 31) / 32 = 4 strips, the last of them with 4
    // rows.
    const quint32 stripCount = (h + rowsPerStrip - 1) / rowsPerStrip;
    const qint64 rowBytes = qint64(w) * spp;
    // Every strip is checked against the file before anything is allocated: a short file
    // that claims a large image is refused for its size. PackBits makes at most 128 bytes
    // of 2, so no strip can decode to more than 64 times its length.
    for (quint32 s = 0; s < stripCount; ++s) {
        const qint64 off = value(273, s, 0), len = value(279, s, 0);
        const qint64 want = rowBytes * std::min<qint64>(rowsPerStrip, qint64(h) - qint64(s) * rowsPerStrip);
        if (!r.has(off, len) || (compression == 1 ? len < want : len * 64 < want))
            return fail(QStringLiteral("truncated strip data"));
    }
    QByteArray pixels;
    for (quint32 s = 0; s < stripCount; ++s) {
        const qint64 off = value(273, s, 0), len = value(279, s, 0);
        const qint64 want = rowBytes * std::min<qint64>(rowsPerStrip, qint64(h) - qint64(s) * rowsPerStrip);
        if (!r.has(off, len))
            return fail(QStringLiteral("truncated strip data"));
        if (compression == 1) {
            if (len < want)
                return fail(QStringLiteral("truncated strip data"));
            // Takes just the bytes the rows need. Each strip must add exactly its share, because
            // row y is later looked up at rowBytes * y.
            pixels.append(data.constData() + off, want);
        } else {
            QByteArray out;
            qint64 i = off;
            const qint64 end = off + len;
            while (out.size() < want && i < end) {
                // The count byte is signed. 2 copies the next 3 bytes as they are, 0xFE is -2 and
                // repeats the next byte 1 - (-2) = 3 times, and -128 does nothing.
                const int c = qint8(data[i++]);
                if (c >= 0) {
                    // The literal bytes must lie within this strip, not merely within the file.
                    if (i + c + 1 > end)
                        return fail(QStringLiteral("broken PackBits data"));
                    out.append(data.constData() + i, c + 1);
                    i += c + 1;
                } else if (c != -128) {
                    if (i >= end)
                        return fail(QStringLiteral("broken PackBits data"));
                    out.append(QByteArray(1 - c, data[i++]));
                }
            }
            if (out.size() < want)
                return fail(QStringLiteral("truncated strip data"));
            // A last run may decode past the strip's rows; the surplus is dropped.
            pixels.append(out.constData(), want);
        }
    }
    // The format tells Qt whether the colours are multiplied already, so a later conversion does
    // not multiply them twice.
    QImage img(int(w), int(h), premultiplied ? QImage::Format_RGBA8888_Premultiplied : QImage::Format_RGBA8888);
    for (quint32 y = 0; y < h; ++y) {
        const uchar* src = reinterpret_cast<const uchar*>(pixels.constData()) + rowBytes * y;
        uchar* dst = img.scanLine(int(y));
        for (quint32 x = 0; x < w; ++x, src += spp, dst += 4) {
            if (photometric == 2) {
                dst[0] = src[0];
                dst[1] = src[1];
                dst[2] = src[2];
                dst[3] = spp == 4 ? src[3] : 255;
            } else {
                // Photometric 0 stores white as zero, so the grey is inverted: 0 becomes 255.
                const uchar g = photometric == 0 ? uchar(255 - src[0]) : src[0];
                dst[0] = dst[1] = dst[2] = g;
                dst[3] = spp >= 2 ? src[1] : 255;
            }
        }
    }
    return img;
}

// Writes a fixed little-endian layout: the header, one directory, the four sample depths, then all
// rows as a single strip with straight alpha.
QByteArray encodeTIFF(const QImage& image)
{
    const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
    const quint32 w = quint32(rgba.width()), h = quint32(rgba.height());
    const quint32 stripBytes = 4 * w * h;
    QByteArray out;
    auto put16 = [&](quint16 v) { out.append(char(v & 0xff)).append(char(v >> 8)); };
    auto put32 = [&](quint32 v) { put16(quint16(v & 0xffff)); put16(quint16(v >> 16)); };
    out.append("II*\0", 4);
    const int entries = 11;
    // Offsets worked out before anything is written: 8 + 2 + 11 * 12 + 4 puts the depths at 146
    // and the pixels at 154. They hold only while entries equals the number of entry calls below.
    const quint32 ifd = 8, bitsAt = ifd + 2 + entries * 12 + 4, dataAt = bitsAt + 8;
    put32(ifd);
    put16(entries);
    auto entry = [&](quint16 tag, quint16 type, quint32 count, quint32 v) {
        put16(tag);
        put16(type);
        put32(count);
        // A lone 16-bit value fills the first half of the 4-byte field, and the other half is
        // zero.
        if (type == 3 && count == 1) {
            put16(quint16(v));
            put16(0);
        } else {
            put32(v);
        }
    };
    // TIFF wants the entries in ascending order of tag, so a new one goes in its place by number.
    entry(256, 4, 1, w);
    entry(257, 4, 1, h);
    // Four 16-bit depths do not fit into the entry, so it holds their offset.
    entry(258, 3, 4, bitsAt);
    entry(259, 3, 1, 1);
    entry(262, 3, 1, 2);
    entry(273, 4, 1, dataAt);
    entry(277, 3, 1, 4);
    entry(278, 4, 1, h);
    entry(279, 4, 1, stripBytes);
    entry(284, 3, 1, 1);
    entry(338, 3, 1, 2);  // unassociated alpha
    // No further directory follows.
    put32(0);
    for (int i = 0; i < 4; ++i)
        put16(8);
    for (quint32 y = 0; y < h; ++y)
        out.append(reinterpret_cast<const char*>(rgba.constScanLine(int(y))), qsizetype(4) * w);
    return out;
}

}  // namespace fw

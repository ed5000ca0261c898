/*
 * Reads, creates, edits and writes images whose pixels are held as a premultiplied ARGB32 QImage
 * beside a separate size in points. Encoded data passes through decodeImageData, which tries the
 * TIFF and TGA readers before Qt's and holds the result to a shared pixel limit; adopt then stores
 * the pixels in the one format that the row loops here rely on. Images looked up by name share a
 * table behind a mutex, emptied when their scale changes. Drawing goes to the current
 * GraphicsContext, and lockFocus makes the image itself that target until unlockFocus. The colour
 * operations run through mapPixels and answer new images.
 */
#include "Platform/Graphics/Image.h"

#include "Platform/Core/Bundle.h"
#include "Platform/Core/Log.h"

#include <QtCore/QBuffer>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QHash>
#include <QtCore/QSaveFile>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QImageReader>
#include <QtGui/QImageWriter>
#include <QtGui/QPainter>
#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <mutex>

namespace fw {

FW_DEFINE_CLASS(Image, Object, NotArchivable)

QImage decodeTIFF(const QByteArray& data, QString* error);
// These declarations repeat definitions in the TIFF and TGA sources and have to be changed
// together with them.
QByteArray encodeTIFF(const QImage& image);
bool looksLikeTGA(const QByteArray& data);
QSize sizeOfTGA(const QByteArray& data);
QImage decodeTGA(const QByteArray& data, QString* error, qint64 pixelLimit);

namespace {

// 67,108,864 pixels at first. Atomic, so that one thread may decode while another sets the limit.
std::atomic<qint64> pixelLimit{qint64(64) * 1024 * 1024};
constexpr qint64 maximumFileBytes = qint64(512) * 1024 * 1024;
// 72 dots per inch in dots per metre: 72 / 0.0254 = 2834.6, rounded.
constexpr int pixelsPerMeterAt72 = 2835;

void setImageError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

// Turns Qt's transformation into the EXIF orientation number, 1 to 8; a combination not listed
// counts as 1, upright.
int orientationFromTransformation(QImageIOHandler::Transformations t)
{
    switch (int(t)) {
    case QImageIOHandler::TransformationNone: return 1;
    case QImageIOHandler::TransformationMirror: return 2;
    case QImageIOHandler::TransformationRotate180: return 3;
    case QImageIOHandler::TransformationFlip: return 4;
    case QImageIOHandler::TransformationFlipAndRotate90: return 5;
    case QImageIOHandler::TransformationRotate90: return 6;
    case QImageIOHandler::TransformationMirrorAndRotate90: return 7;
    case QImageIOHandler::TransformationRotate270: return 8;
    default: return 1;
    }
}

bool isTIFF(const QByteArray& d)
{
    // The lengths are given because both signatures contain a zero byte, at which a plain C string
    // would end.
    return d.size() >= 4 && (d.startsWith(QByteArray("II*\0", 4)) || d.startsWith(QByteArray("MM\0*", 4)));
}

// Whether the data ends the way a complete file of its format does.
QString truncationProblem(const QByteArray& d)
{
    // The end marker is looked for anywhere, so bytes that follow the end of the picture do no
    // harm. Formats other than PNG and JPEG are not judged: the empty answer means no problem
    // found.
    if (d.startsWith("\x89PNG\r\n\x1a\n")) {
        if (d.indexOf("IEND") < 0)
            return QStringLiteral("truncated PNG data (no end chunk)");
    } else if (d.size() >= 3 && uchar(d[0]) == 0xFF && uchar(d[1]) == 0xD8 && uchar(d[2]) == 0xFF) {
        if (d.lastIndexOf(QByteArray("\xFF\xD9", 2)) < 0)
            return QStringLiteral("truncated JPEG data (no end marker)");
    }
    return {};
}

// The pixel size a PNG, JPEG, GIF or BMP header declares; invalid when it cannot be told.
QSize declaredSize(const QByteArray& d)
{
    // Bytes past the end read as 0, so the wider reads built on this need no checks of their own.
    auto u8 = [&](qsizetype i) { return i < d.size() ? uchar(d[i]) : 0u; };
    auto be16 = [&](qsizetype i) { return quint32(u8(i)) << 8 | u8(i + 1); };
    auto be32 = [&](qsizetype i) { return be16(i) << 16 | be16(i + 2); };
    // PNG sizes are unsigned 32-bit numbers; without the clamp, one above INT_MAX would turn
    // negative in the QSize.
    if (d.startsWith("\x89PNG\r\n\x1a\n") && d.size() >= 24 && d.mid(12, 4) == "IHDR")
        return QSize(int(std::min<quint32>(be32(16), INT_MAX)), int(std::min<quint32>(be32(20), INT_MAX)));
    if (d.size() >= 4 && u8(0) == 0xFF && u8(1) == 0xD8) {
        // Walks the JPEG's segments from just after the start marker until a frame header gives
        // the size.
        qsizetype i = 2;
        while (i + 9 < d.size()) {
            // Not at a marker: moves on byte by byte until the next 0xFF.
            if (u8(i) != 0xFF) {
                ++i;
                continue;
            }
            const uint m = u8(i + 1);
            // A marker may be preceded by any number of 0xFF fill bytes.
            if (m == 0xFF) {
                ++i;
                continue;
            }
            // These markers stand alone, with no length after them, so only their two bytes are
            // skipped.
            if (m == 0xD8 || m == 0x01 || (m >= 0xD0 && m <= 0xD7)) {
                i += 2;
                continue;
            }
            // The frame headers lie in C0 to CF, but C4, C8 and CC are other segments. After the
            // marker (2 bytes), the length (2) and the precision (1) comes the height at i + 5 and
            // then the width at i + 7.
            if (m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC)
                return QSize(int(be16(i + 7)), int(be16(i + 5)));
            // Compressed data or the end of the image starts here, so no frame header is to be
            // expected in what follows.
            if (m == 0xDA || m == 0xD9)
                break;
            // The length counts its own two bytes but not the marker: a segment of length 16 moves
            // i on by 18.
            i += 2 + qsizetype(be16(i + 2));
        }
        return {};
    }
    if ((d.startsWith("GIF87a") || d.startsWith("GIF89a")) && d.size() >= 10)
        return QSize(int(u8(6) | u8(7) << 8), int(u8(8) | u8(9) << 8));
    if (d.startsWith("BM") && d.size() >= 26) {
        const qint32 w = qint32(u8(18) | u8(19) << 8 | u8(20) << 16 | quint32(u8(21)) << 24);
        const qint32 h = qint32(u8(22) | u8(23) << 8 | u8(24) << 16 | quint32(u8(25)) << 24);
        // A negative BMP height means that rows run from the top down. INT_MIN is handled apart,
        // as its absolute value does not fit in an int.
        return QSize(w, h == INT_MIN ? INT_MAX : std::abs(h));
    }
    return {};
}

// Answers why a size is refused, or an empty string when it is acceptable. The product is taken in
// 64 bits, since two large int sides would overflow.
QString sizeProblem(const QSize& s, qint64 limit)
{
    if (s.width() <= 0 || s.height() <= 0)
        return QStringLiteral("image of zero size");
    if (qint64(s.width()) * s.height() > limit)
        return QStringLiteral("image of %1 x %2 pixels exceeds the limit of %3 pixels")
            .arg(s.width())
            .arg(s.height())
            .arg(limit);
    return {};
}

// Opens a regular file of at most maximumFileBytes for reading.
bool openImageFile(QFile& f, QString* error)
{
    const QString path = f.fileName();
    const QFileInfo info(path);
    if (!info.exists()) {
        setImageError(error, QStringLiteral("no file at %1").arg(path));
        return false;
    }
    if (!info.isFile()) {
        setImageError(error, QStringLiteral("%1 is not a regular file").arg(path));
        return false;
    }
    // Checked before opening, because initWithContentsOfFile reads the whole file into memory.
    if (info.size() > maximumFileBytes) {
        setImageError(error, QStringLiteral("%1 is too large (%2 bytes)").arg(path).arg(info.size()));
        return false;
    }
    if (!f.open(QIODevice::ReadOnly)) {
        setImageError(error, QStringLiteral("cannot read %1: %2").arg(path, f.errorString()));
        return false;
    }
    return true;
}

// Brings pixels into the one form that Image keeps. The resolution and pixel ratio a file or
// caller brought are replaced, so that Qt does not scale by them; the size in points is kept by
// Image alone.
QImage normalised(QImage img)
{
    if (img.format() != QImage::Format_ARGB32_Premultiplied)
        img = img.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    img.setDotsPerMeterX(pixelsPerMeterAt72);
    img.setDotsPerMeterY(pixelsPerMeterAt72);
    img.setDevicePixelRatio(1);
    return img;
}

// Runs f on every pixel (premultiplied ARGB in and out, as floats 0..1).
template <class F>
Ref<Image> mapPixels(const Image& src, F f)
{
    if (!src.isValid())
        return nullptr;
    // A deep copy, so the source image keeps its pixels while the rows are rewritten in place.
    QImage out = src.qimage().copy();
    for (int y = 0; y < out.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const QRgb p = line[x];
            float r = qRed(p) / 255.f, g = qGreen(p) / 255.f, b = qBlue(p) / 255.f, a = qAlpha(p) / 255.f;
            f(r, g, b, a);
            // Alpha is clamped first because it bounds the colours: a premultiplied channel may
            // not exceed it. If f answers r = 0.8 with a = 0.5, r is cut to 0.5 and both are
            // stored as 128.
            a = std::clamp(a, 0.f, 1.f);
            auto ch = [a](float v) { return int(std::lround(std::clamp(v, 0.f, a) * 255.f)); };
            line[x] = qRgba(ch(r), ch(g), ch(b), int(std::lround(a * 255.f)));
        }
    }
    // The new image would start unflipped, so the flag is carried over along with the size in
    // points.
    auto img = Image::imageWithQImage(out, src.size());
    if (img)
        img->setFlipped(src.isFlipped());
    return img;
}

// Guards the table below; hold it for each use of namedImages.
std::mutex namedMutex;
QHash<QString, Ref<Image>>& namedImages()
{
    static QHash<QString, Ref<Image>> m;
    return m;
}

}  // namespace

qint64 Image::maximumPixelCount() { return pixelLimit.load(); }

// Estimates the memory a decode needs: the decoder's own buffer plus, unless that is already
// premultiplied ARGB32, the 4 bytes per pixel of the converted copy. For 1000 x 1000 pixels in a
// 32-bit format this is 4,000,000 + 4,000,000 bytes, or 4,000,000 when no conversion follows.
// Negative sides count as 0.
qint64 Image::decodedByteCount(int width, int height, int decoderFormat)
{
    // A decoder may answer a value that names no format for a damaged header: counted as 32 bits.
    const bool known = decoderFormat > int(QImage::Format_Invalid) && decoderFormat < int(QImage::NImageFormats);
    const auto format = known ? QImage::Format(decoderFormat) : QImage::Format_Invalid;
    const int bits = known ? QImage::toPixelFormat(format).bitsPerPixel() : 32;
    const qint64 pixels = qint64(std::max(width, 0)) * std::max(height, 0);
    const qint64 decoded = pixels * std::max(bits, 1) / 8;
    return format == QImage::Format_ARGB32_Premultiplied ? decoded : decoded + pixels * 4;
}

namespace {
// Backstop for formats that do not declare their size up front: the decoders' own allocation limit.
void setDecoderAllocationLimit(qint64 pixels)
{
    // Qt takes this limit in megabytes, and 0 would switch it off, hence the + 1. The initial
    // pixel limit gives 256 + 1 = 257. The cap keeps the value within an int.
    QImageReader::setAllocationLimit(int(std::min<qint64>(pixels * 4 / (1024 * 1024) + 1, 1 << 20)));
}
}  // namespace

void Image::setMaximumPixelCount(qint64 pixels)
{
    // At least one pixel, so that zero or a negative number does not make the limit meaningless.
    // The limit applies to the whole process, and Qt's own has to follow it.
    pixelLimit.store(std::max<qint64>(1, pixels));
    setDecoderAllocationLimit(pixelLimit.load());
}

QImage decodeImageData(const QByteArray& data, QString* error, int* orientation, bool applyOrientation)
{
    // Set before the first return, so failures and the TIFF and TGA paths, which tell no
    // orientation, report upright.
    if (orientation)
        *orientation = 1;
    if (data.isEmpty()) {
        setImageError(error, QStringLiteral("no image data"));
        return {};
    }
    const QString cut = truncationProblem(data);
    if (!cut.isEmpty()) {
        setImageError(error, cut);
        return {};
    }
    const qint64 limit = Image::maximumPixelCount();
    // Gives Qt the limit at the first decode, for a process that has not called
    // setMaximumPixelCount.
    static std::once_flag limitSet;
    std::call_once(limitSet, [] { setDecoderAllocationLimit(Image::maximumPixelCount()); });
    if (isTIFF(data)) {
        // Final either way: a TIFF that our reader refuses is not offered to Qt.
        QImage t = decodeTIFF(data, error);
        return t.isNull() ? QImage() : normalised(std::move(t));
    }
    // TGA has no signature; a header no signed kind can have (Qt's readers take few TGA files and
    // let others claim the rest).
    if (looksLikeTGA(data)) {
        // A failure here is not final. The header test can match data of another kind, so Qt's
        // readers get their turn.
        QImage t = decodeTGA(data, error, limit);
        if (!t.isNull())
            return normalised(std::move(t));
    }
    // QBuffer wants a QByteArray it could write to; the copy shares the bytes, as it is only
    // opened for reading.
    QByteArray copy = data;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // The format is told from the bytes, as there is no file name to go by.
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(applyOrientation);
    if (!reader.canRead()) {
        setImageError(error, QStringLiteral("unknown or unreadable image format"));
        return {};
    }
    // The header is read here first, and Qt is asked only for formats that declaredSize cannot
    // tell.
    QSize declared = declaredSize(data);
    if (!declared.isValid())
        declared = reader.size();
    // An unknown size is -1 x -1 and skips these checks; the one after decoding still applies. A
    // side of 0 does enter and is refused.
    if (declared.isValid() || declared.width() == 0 || declared.height() == 0) {
        const QString why = sizeProblem(declared, limit);
        if (!why.isEmpty()) {
            setImageError(error, why);
            return {};
        }
        // A size within the pixel limit can still need too much memory, as some formats decode to
        // more than 4 bytes per pixel.
        const qint64 bytes = Image::decodedByteCount(declared.width(), declared.height(), int(reader.imageFormat()));
        if (bytes > Image::maximumDecodedBytes()) {
            setImageError(error, QStringLiteral("image of %1 x %2 pixels would take %3 MB to decode, more than the limit of %4 MB")
                                     .arg(declared.width())
                                     .arg(declared.height())
                                     .arg((bytes + (1 << 20) - 1) >> 20)
                                     .arg(Image::maximumDecodedBytes() >> 20));
            return {};
        }
    }
    QImage img;
    if (!reader.read(&img) || img.isNull()) {
        setImageError(error, QStringLiteral("cannot decode image: %1").arg(reader.errorString()));
        return {};
    }
    // Checked again on the real pixels, since the header may have declared no size or a different
    // one.
    const QString why = sizeProblem(img.size(), limit);
    if (!why.isEmpty()) {
        setImageError(error, why);
        return {};
    }
    // Reported whether or not the reader applied it. With applyOrientation the pixels are already
    // turned and must not be turned again by this number.
    if (orientation)
        *orientation = orientationFromTransformation(reader.transformation());
    return normalised(std::move(img));
}

// ---------------------------------------------------------------------------

Image::Image() = default;
Image::~Image() = default;

// Takes over the pixels and resets the size in points to one point per pixel, so a caller that
// wants another size sets it afterwards.
bool Image::adopt(QImage&& img, QString* error)
{
    if (img.isNull()) {
        setImageError(error, QStringLiteral("no pixels"));
        return false;
    }
    pixels_ = std::make_unique<QImage>(normalised(std::move(img)));
    // Points follow the resolution the file states (72 dpi: one point per pixel).
    size_ = Size(pixels_->width(), pixels_->height());
    return true;
}

bool Image::initWithData(const QByteArray& data, QString* error, bool applyOrientation)
{
    QString why;
    int orient = 1;
    // Decoded into a local first: on failure the image keeps what it had.
    QImage raw = decodeImageData(data, &why, &orient, applyOrientation);
    if (raw.isNull()) {
        setImageError(error, why);
        return false;
    }
    // Asked before adopt, which moves the pixels out of raw.
    colorModel_ = raw.allGray() ? ColorModel::White : ColorModel::RGB;
    adopt(std::move(raw), error);
    orientation_ = orient;
    return true;
}

bool Image::initWithContentsOfFile(const QString& path, QString* error)
{
    QFile f(path);
    if (!openImageFile(f, error))
        return false;
    QString why;
    if (!initWithData(f.readAll(), &why)) {
        setImageError(error, QStringLiteral("%1: %2").arg(path, why));
        return false;
    }
    return true;
}

// Sides that are negative or not finite count as 0, and fractions round up: 10.2 points get 11
// pixels, so the whole area is covered.
void Image::initWithSize(const Size& size)
{
    const double w = std::isfinite(size.width) ? std::max(0.0, size.width) : 0.0;
    const double h = std::isfinite(size.height) ? std::max(0.0, size.height) : 0.0;
    size_ = Size(w, h);
    const qint64 pw = qint64(std::ceil(w)), ph = qint64(std::ceil(h));
    if (pw <= 0 || ph <= 0 || pw * ph > maximumPixelCount() || pw > 1000000 || ph > 1000000) {
        // The size in points stays set although there are no pixels; isValid then answers false,
        // which imageWithSize turns into null.
        pixels_.reset();
        return;
    }
    pixels_ = std::make_unique<QImage>(int(pw), int(ph), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds arbitrary memory until it is filled.
    pixels_->fill(Qt::transparent);
    pixels_->setDotsPerMeterX(pixelsPerMeterAt72);
    pixels_->setDotsPerMeterY(pixelsPerMeterAt72);
}

Ref<Image> Image::imageWithContentsOfFile(const QString& path)
{
    auto img = make<Image>();
    QString why;
    if (!img->initWithContentsOfFile(path, &why)) {
        logf("%s - %@", "Image::imageWithContentsOfFile", why);
        return nullptr;
    }
    return img;
}

Ref<Image> Image::imageWithData(const QByteArray& data)
{
    auto img = make<Image>();
    QString why;
    if (!img->initWithData(data, &why)) {
        logf("%s - %@", "Image::imageWithData", why);
        return nullptr;
    }
    return img;
}

Ref<Image> Image::imageWithSize(const Size& size)
{
    auto img = make<Image>();
    img->initWithSize(size);
    if (!img->isValid()) {
        logf("%s - %@", "Image::imageWithSize", QStringLiteral("no image of size %1").arg(stringFromSize(size)));
        return nullptr;
    }
    return img;
}

// Pixels and points are independent here: 200 x 100 pixels with a size of 100 x 50 points give two
// pixels per point each way.
Ref<Image> Image::imageWithPixelSize(int pixelsWide, int pixelsHigh, const Size& pointSize)
{
    if (pixelsWide <= 0 || pixelsHigh <= 0 || qint64(pixelsWide) * pixelsHigh > maximumPixelCount()) {
        logf("%s - %@", "Image::imageWithPixelSize",
             QStringLiteral("no image of %1 x %2 pixels").arg(pixelsWide).arg(pixelsHigh));
        return nullptr;
    }
    QImage q(pixelsWide, pixelsHigh, QImage::Format_ARGB32_Premultiplied);
    q.fill(Qt::transparent);
    return imageWithQImage(q, pointSize);
}

Ref<Image> Image::imageWithRGBA8(const QByteArray& bytes, int pixelsWide, int pixelsHigh, int bytesPerRow,
                                 const Size& pointSize, bool bottomRowFirst)
{
    // The last row needs only its pixels, not a whole stride: 2 x 3 pixels at 12 bytes per row
    // need 12 * 2 + 8 = 32 bytes.
    if (pixelsWide <= 0 || pixelsHigh <= 0 || bytesPerRow < 4 * pixelsWide
        || qint64(pixelsWide) * pixelsHigh > maximumPixelCount()
        || qint64(bytes.size()) < qint64(bytesPerRow) * (pixelsHigh - 1) + 4 * qint64(pixelsWide)) {
        logf("%s - %@", "Image::imageWithRGBA8",
             QStringLiteral("bitmap of %1 x %2 pixels, %3 bytes per row does not fit %4 bytes")
                 .arg(pixelsWide)
                 .arg(pixelsHigh)
                 .arg(bytesPerRow)
                 .arg(bytes.size()));
        return nullptr;
    }
    // The bytes are taken as straight alpha; adopt multiplies the colours when it converts.
    QImage q(pixelsWide, pixelsHigh, QImage::Format_RGBA8888);
    for (int y = 0; y < pixelsHigh; ++y) {
        // Row 0 of a QImage is the top one, so bitmaps that start at the bottom are read from
        // their last row backwards.
        const int srcRow = bottomRowFirst ? pixelsHigh - 1 - y : y;
        memcpy(q.scanLine(y), bytes.constData() + qint64(srcRow) * bytesPerRow, size_t(4 * pixelsWide));
    }
    return imageWithQImage(q, pointSize);
}

Ref<Image> Image::imageWithQImage(const QImage& image, const Size& pointSize)
{
    if (image.isNull())
        return nullptr;
    auto img = make<Image>();
    // Shares the pixels until one side writes, when Qt separates them, so the caller's image is
    // not changed.
    QImage copy = image;
    img->adopt(std::move(copy), nullptr);
    // A size with a side of zero or less is ignored, which leaves one point per pixel.
    if (pointSize.width > 0 && pointSize.height > 0)
        img->size_ = pointSize;
    return img;
}

QStringList Image::imageFileTypes()
{
    return {QStringLiteral("png"), QStringLiteral("jpg"),  QStringLiteral("jpeg"), QStringLiteral("tif"),
            QStringLiteral("tiff"), QStringLiteral("gif"), QStringLiteral("bmp"),  QStringLiteral("tga")};
}

bool Image::canReadImageFile(const QString& path, QString* error)
{
    QFile f(path);
    if (!openImageFile(f, error))
        return false;
    // Judges by the first 64 KB without decoding, so a true answer does not promise that the rest
    // of the file is intact.
    const QByteArray head = f.read(64 * 1024);
    // A TIFF's directory may lie anywhere in the file, so the size is left to decodeTIFF.
    if (isTIFF(head))
        return true;
    QBuffer buf;
    buf.setData(head);
    buf.open(QIODevice::ReadOnly);
    QImageReader reader(&buf);
    reader.setDecideFormatFromContent(true);
    if (looksLikeTGA(head)) {
        const QString why = sizeProblem(sizeOfTGA(head), maximumPixelCount());
        if (!why.isEmpty())
            setImageError(error, QStringLiteral("%1: %2").arg(path, why));
        return why.isEmpty();
    }
    if (!reader.canRead()) {
        setImageError(error, QStringLiteral("%1: unknown or unreadable image format").arg(path));
        return false;
    }
    QSize declared = declaredSize(head);
    if (!declared.isValid())
        declared = reader.size();
    // A size that cannot be told from the head passes; decodeImageData checks it later.
    const QString why = declared.isValid() ? sizeProblem(declared, maximumPixelCount()) : QString();
    if (!why.isEmpty()) {
        setImageError(error, QStringLiteral("%1: %2").arg(path, why));
        return false;
    }
    return true;
}

// Differs from optionalImageNamed only in logging a name that gives no image.
Ref<Image> Image::imageNamed(const QString& name)
{
    Ref<Image> image = optionalImageNamed(name);
    if (!image)
        logf("%s - %@", "Image::imageNamed", QStringLiteral("no image named \"%1\"").arg(name));
    return image;
}

Ref<Image> Image::optionalImageNamed(const QString& name)
{
    // Names are resource names, not paths: anything with a slash or two dots in a row is refused
    // before the bundle is asked.
    if (name.isEmpty() || name.contains(QLatin1String("..")) || name.contains(QLatin1Char('/')))
        return nullptr;
    {
        // Held for the lookup only, not while a file is loaded. Two threads may therefore load the
        // same name at once; both get an image, and the later insert stays in the table.
        std::lock_guard<std::mutex> l(namedMutex);
        auto it = namedImages().find(name);
        if (it != namedImages().end())
            return it.value();
    }
    static const QStringList types = {QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg"),
                                      QStringLiteral("tiff"), QStringLiteral("tif")};
    const QFileInfo fi(name);
    // "photo.png" is looked up as photo of type png alone. "icon.v2" has no known type, so the
    // whole name is kept and the types are tried in order, png first.
    const bool typed = types.contains(fi.suffix().toLower());
    const QString base = typed ? fi.completeBaseName() : name;
    auto find = [&](const QString& resource) {
        if (typed)
            return Bundle::mainBundle().pathForResource(resource, fi.suffix());
        QString found;
        for (int i = 0; found.isEmpty() && i < types.size(); ++i)
            found = Bundle::mainBundle().pathForResource(resource, types[i]);
        return found;
    };
    const QString path = find(base);
    if (path.isEmpty())
        return nullptr;
    auto img = imageWithContentsOfFile(path);
    if (!img)
        return nullptr;
    // On a high-resolution screen the double-resolution picture beside it ("name@2x") gives the pixels;
    // the point size stays the plain picture's.
    if (namedImageScale() > 1) {
        const QString path2x = find(base + QStringLiteral("@2x"));
        if (!path2x.isEmpty())
            if (auto hi = imageWithContentsOfFile(path2x)) {
                // A 64 x 64 picture beside a 32 x 32 one keeps the size of 32 x 32 points and so
                // draws at twice the detail. If it is missing or unreadable, the plain picture
                // stays.
                hi->setSize(img->size());
                img = hi;
            }
    }
    std::lock_guard<std::mutex> l(namedMutex);
    // Keyed by the name as asked, so "photo" and "photo.png" are separate entries. Failures are
    // not kept, and a later call looks for the file again.
    namedImages().insert(name, img);
    return img;
}

// 0 means that no scale was set and the application's pixel ratio counts.
static std::atomic<double> namedScale{0};

double Image::namedImageScale()
{
    const double s = namedScale.load();
    if (s > 0)
        return s;
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    return app ? app->devicePixelRatio() : 1.0;
}

void Image::setNamedImageScale(double scale)
{
    // A scale that is not positive and finite goes back to the application's. It is stored before
    // the table is emptied, as the entries were chosen for the old scale and their keys do not
    // tell it.
    namedScale = std::isfinite(scale) && scale > 0 ? scale : 0;
    forgetNamedImages();
}

void Image::forgetNamedImages()
{
    std::lock_guard<std::mutex> l(namedMutex);
    namedImages().clear();
}

bool Image::isValid() const { return pixels_ && !pixels_->isNull(); }

// Changes only how large the image draws, not its pixels. Negative or non-finite sizes are
// ignored.
void Image::setSize(const Size& s)
{
    if (std::isfinite(s.width) && std::isfinite(s.height) && s.width >= 0 && s.height >= 0)
        size_ = s;
}

int Image::pixelsWide() const { return pixels_ ? pixels_->width() : 0; }
int Image::pixelsHigh() const { return pixels_ ? pixels_->height() : 0; }

// The pixels are copied deeply, so drawing into one image does not show in the other. An open
// focus is not carried over.
Ref<Image> Image::copy() const
{
    auto img = make<Image>();
    if (pixels_)
        img->pixels_ = std::make_unique<QImage>(pixels_->copy());
    img->size_ = size_;
    img->flipped_ = flipped_;
    img->orientation_ = orientation_;
    img->colorModel_ = colorModel_;
    return img;
}

const QImage& Image::qimage() const
{
    // Gives images without pixels something to refer to that outlives the call.
    static const QImage none;
    return pixels_ ? *pixels_ : none;
}

// Whoever writes through this must keep the format premultiplied ARGB32, since hasAlpha and
// mapPixels read the rows as 32-bit pixels.
QImage& Image::mutableQImage()
{
    if (!pixels_)
        pixels_ = std::make_unique<QImage>();
    return *pixels_;
}

QString Image::description() const
{
    return QStringLiteral("Image %1 (%2 x %3 pixels)%4")
        .arg(stringFromSize(size_))
        .arg(pixelsWide())
        .arg(pixelsHigh())
        .arg(flipped_ ? QStringLiteral(" flipped") : QString());
}

// ---------------------------------------------------------------------------
// Drawing.

void Image::drawInRect(const Rect& rect)
{
    drawInRect(rect, Rect(), CompositingOperation::SourceOver, 1.0);
}

void Image::drawInRect(const Rect& rect, const Rect& fromRect, CompositingOperation op, double fraction)
{
    if (GraphicsContext* c = GraphicsContext::currentContextOrLog("Image::drawInRect"))
        c->drawImage(*this, rect, fromRect, op, fraction);
}

void Image::drawAtPoint(const Point& point, const Rect& fromRect, CompositingOperation op, double fraction)
{
    // A source rect of zero size means the whole image, drawn at its size in points.
    const Size s = (fromRect.size.width == 0 && fromRect.size.height == 0) ? size_ : fromRect.size;
    if (GraphicsContext* c = GraphicsContext::currentContextOrLog("Image::drawAtPoint"))
        c->drawImage(*this, Rect(point, s), fromRect, op, fraction);
}

void Image::lockFocus()
{
    if (focus_) {
        log(QStringLiteral("Image::lockFocus - the image is already focused"));
        return;
    }
    if (!isValid()) {
        log(QStringLiteral("Image::lockFocus - the image has no pixels to draw into"));
        return;
    }
    // The flipped flag is passed on now, so changing it matters from the next lock on. Each lock
    // that succeeds puts one context on the stack and needs one unlockFocus on the same thread.
    focus_ = GraphicsContext::graphicsContextWithImage(Ref<Image>(this), flipped_);
    GraphicsContext::pushContext(focus_);
}

void Image::unlockFocus()
{
    if (!focus_) {
        log(QStringLiteral("Image::unlockFocus - the image is not focused"));
        return;
    }
    // Keeps the context alive until it has been finished and popped, after focus_ has let go of
    // it.
    Ref<GraphicsContext> c = focus_;
    focus_ = nullptr;
    c->finish();
    // Pops only its own context; if pushes and pops were not balanced in between, the top belongs
    // to someone else and stays.
    if (GraphicsContext::currentContext() == c.get())
        GraphicsContext::popContext();
    else
        log(QStringLiteral("Image::unlockFocus - the image's context is not the current one"));
}

bool Image::isFocused() const { return bool(focus_); }

// ---------------------------------------------------------------------------
// Pixels.

Color Image::colorAtPixel(int x, int y) const
{
    if (!isValid() || x < 0 || y < 0 || x >= pixelsWide() || y >= pixelsHigh())
        return Color::clearColor();
    // Qt divides the colour by alpha here, so the answer is straight, not premultiplied. Row 0 is
    // the top one, whatever isFlipped says.
    const QColor c = pixels_->pixelColor(x, y);
    return Color::deviceRGB(c.redF(), c.greenF(), c.blueF(), c.alphaF());
}

void Image::setColorAtPixel(const Color& c, int x, int y)
{
    if (!isValid() || x < 0 || y < 0 || x >= pixelsWide() || y >= pixelsHigh())
        return;
    pixels_->setPixelColor(x, y, c.qcolor());
}

QByteArray Image::bitmapDataRGBA8() const
{
    if (!isValid())
        return {};
    // The result has straight alpha, the top row first and no padding between rows.
    const QImage rgba = pixels_->convertToFormat(QImage::Format_RGBA8888);
    QByteArray out;
    out.resize(qsizetype(4) * rgba.width() * rgba.height());
    for (int y = 0; y < rgba.height(); ++y)
        memcpy(out.data() + qsizetype(4) * rgba.width() * y, rgba.constScanLine(y), size_t(4 * rgba.width()));
    return out;
}

bool Image::hasAlpha() const
{
    if (!isValid())
        return false;
    // The stored format has an alpha channel even for opaque pictures, so the pixels themselves
    // are searched. The first one that is not opaque ends it; an opaque image is read in full.
    for (int y = 0; y < pixels_->height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(pixels_->constScanLine(y));
        for (int x = 0; x < pixels_->width(); ++x)
            if (qAlpha(line[x]) != 255)
                return true;
    }
    return false;
}

QByteArray Image::PNGRepresentation(double dpi) const
{
    if (!isValid())
        return {};
    // PNG stores straight alpha, so the colours are divided back first.
    QImage img = pixels_->convertToFormat(QImage::Format_ARGB32);
    const double d = std::isfinite(dpi) && dpi > 0 ? dpi : 72;
    // Written into the file as dots per metre: 144 dpi gives 5669. The pixels stay the same.
    img.setDotsPerMeterX(int(std::lround(d / 0.0254)));
    img.setDotsPerMeterY(int(std::lround(d / 0.0254)));
    QByteArray out;
    QBuffer buf(&out);
    buf.open(QIODevice::WriteOnly);
    QImageWriter w(&buf, "png");
    if (!w.write(img)) {
        logf("%s - %@", "Image::PNGRepresentation", w.errorString());
        return {};
    }
    return out;
}

QByteArray Image::JPEGRepresentation(int quality) const
{
    if (!isValid())
        return {};
    // No alpha in JPEG: clear pixels come out black, as premultiplied colour without alpha.
    QImage img = pixels_->convertToFormat(QImage::Format_RGB32);
    QByteArray out;
    QBuffer buf(&out);
    buf.open(QIODevice::WriteOnly);
    QImageWriter w(&buf, "jpeg");
    w.setQuality(quality);
    if (!w.write(img)) {
        logf("%s - %@", "Image::JPEGRepresentation", w.errorString());
        return {};
    }
    return out;
}

QByteArray Image::TIFFRepresentation() const
{
    if (!isValid())
        return {};
    return encodeTIFF(*pixels_);
}

bool Image::writeToFile(const QString& path, const QByteArray& data) const
{
    // The representation methods answer empty data on failure; refusing it here keeps an existing
    // file from being replaced by an empty one.
    if (data.isEmpty()) {
        logf("%s - %@", "Image::writeToFile", QStringLiteral("nothing to write to %1").arg(path));
        return false;
    }
    // QSaveFile writes beside the target and replaces it only at commit, which is reached only
    // after every byte was written, so a failure leaves the old file as it was.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size() || !f.commit()) {
        logf("%s - %@", "Image::writeToFile", QStringLiteral("cannot write %1: %2").arg(path, f.errorString()));
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------
// Pixel operations.

namespace {
// The weights of red, green and blue in the brightness. They add up to 1, so white stays white.
constexpr float lumR = 0.2125f, lumG = 0.7154f, lumB = 0.0721f;
}

Ref<Image> Image::grayscaleImage() const
{
    return mapPixels(*this, [](float& r, float& g, float& b, float&) {
        // Works on premultiplied colours without dividing: the weighted mean of channels that are
        // at most alpha is itself at most alpha.
        const float l = lumR * r + lumG * g + lumB * b;
        r = g = b = l;
    });
}

Ref<Image> Image::whitePointAdjustedImage(const Color& white) const
{
    // Factors of at most 1 keep each channel within alpha. White turns into the given colour and
    // black stays black.
    const float wr = float(std::clamp(white.red, 0.0, 1.0)), wg = float(std::clamp(white.green, 0.0, 1.0)),
                wb = float(std::clamp(white.blue, 0.0, 1.0));
    return mapPixels(*this, [=](float& r, float& g, float& b, float&) {
        r *= wr;
        g *= wg;
        b *= wb;
    });
}

Ref<Image> Image::colorMonochromeImage(const Color& color, double intensity) const
{
    const float cr = float(std::clamp(color.red, 0.0, 1.0)), cg = float(std::clamp(color.green, 0.0, 1.0)),
                cb = float(std::clamp(color.blue, 0.0, 1.0));
    // An intensity that is not a number counts as full.
    const float k = float(std::clamp(std::isnan(intensity) ? 1.0 : intensity, 0.0, 1.0));
    return mapPixels(*this, [=](float& r, float& g, float& b, float&) {
        const float l = lumR * r + lumG * g + lumB * b;
        // Moves each channel the share k of the way to the tinted grey: with r = 0.3, l = 0.5, cr
        // = 0.8 and k = 0.5 it becomes 0.3 + (0.4 - 0.3) * 0.5 = 0.35.
        r = r + (l * cr - r) * k;
        g = g + (l * cg - g) * k;
        b = b + (l * cb - b) * k;
    });
}

Ref<Image> Image::hueAdjustedImage(double angle) const
{
    // Rotation about the grey axis.
    const float c = float(std::cos(angle)), s = float(std::sin(angle));
    // The unit vector of the grey axis has three equal parts, sq = 1/√3, whose products are k =
    // 1/3. Each row of the matrix adds up to 1, so greys do not change. The angle is in radians:
    // 2π/3 turns red into green.
    const float k = 1.f / 3.f, sq = std::sqrt(k);
    const float m00 = c + (1 - c) * k, m01 = k * (1 - c) - sq * s, m02 = k * (1 - c) + sq * s;
    const float m10 = k * (1 - c) + sq * s, m11 = c + k * (1 - c), m12 = k * (1 - c) - sq * s;
    const float m20 = k * (1 - c) - sq * s, m21 = k * (1 - c) + sq * s, m22 = c + k * (1 - c);
    return mapPixels(*this, [=](float& r, float& g, float& b, float&) {
        // All three are worked out before any is stored, as r, g and b refer to the pixel being
        // read. Results outside 0 to alpha are clamped by mapPixels.
        const float nr = m00 * r + m01 * g + m02 * b, ng = m10 * r + m11 * g + m12 * b,
                    nb = m20 * r + m21 * g + m22 * b;
        r = nr;
        g = ng;
        b = nb;
    });
}

Ref<Image> Image::maskToAlphaImage() const
{
    return mapPixels(*this, [](float& r, float& g, float& b, float& a) {
        const float l = std::clamp(lumR * r + lumG * g + lumB * b, 0.f, 1.f);  // of the premultiplied colour
        // With all four equal, the pixel is white at opacity l: opaque black becomes clear, opaque
        // white stays, and white at half alpha keeps about half.
        a = l;
        r = g = b = l;
    });
}

}  // namespace fw

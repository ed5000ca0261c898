/*
 * Decodes a sequential archive in one forward pass over a byte buffer. After the header is
 * checked, a recursive function reads a tag, then the payload that tag calls for, and calls itself
 * for the members of arrays and dictionaries. The helpers share one position and one error string:
 * each checks the remaining bytes before it reads, and a false result travels up through every
 * level. The public entry point turns a recorded error into a null value and a log line.
 */
#include "Platform/Archive/Unarchiver.h"

#include "Platform/Archive/Archiver.h"
#include "Platform/Archive/SequentialArchiveTags.h"

#include "Platform/Core/Array.h"
#include "Platform/Core/Dictionary.h"
#include "Platform/Core/Log.h"

#include <QtCore/QtEndian>
#include <cstring>

namespace fw {

namespace T = SequentialArchiveTags;

namespace {

// Keeps a pointer into the caller's bytes, not a copy, so the data must outlive the reader. Meant
// for a single read, since the error is not cleared between calls.
class SequentialReader {
public:
    explicit SequentialReader(const QByteArray& data)
        : d_(reinterpret_cast<const uchar*>(data.constData())), n_(size_t(data.size())) {}

    QString error;

    Value read()
    {
        // Five bytes are the four of the magic and one for the version. The length is tested first
        // so that the comparison stays inside the buffer.
        if (n_ < 5 || std::memcmp(d_, Archiver::Magic, 4) != 0) {
            fail(QStringLiteral("not a sequential archive"));
            return {};
        }
        if (d_[4] == 0 || d_[4] > Archiver::Version) {
            fail(QStringLiteral("sequential archive version %1 is not readable (this reader knows %2)")
                     .arg(d_[4]).arg(Archiver::Version));
            return {};
        }
        pos_ = 5;
        Value v;
        if (!value(v, 0))
            return {};
        // The archive holds exactly one value, so leftover bytes make the whole archive an error
        // even though the value itself was read.
        if (pos_ != n_) {
            fail(QStringLiteral("sequential archive has %1 bytes after its value").arg(n_ - pos_));
            return {};
        }
        return v;
    }

private:
    const uchar* d_;
    size_t n_;
    size_t pos_ = 0;

    bool fail(const QString& message)
    {
        // The first message is kept because it describes where decoding broke. Returning false
        // lets callers report and leave in one statement.
        if (error.isEmpty())
            error = message;
        return false;
    }

    bool need(size_t bytes)
    {
        // pos_ never passes n_, so the subtraction cannot wrap, whereas adding a large request to
        // pos_ could.
        if (bytes > n_ - pos_)
            return fail(QStringLiteral("sequential archive is truncated at offset %1").arg(pos_));
        return true;
    }

    template <class I>
    bool integer(I& out)
    {
        if (!need(sizeof(I)))
            return false;
        // Values lie at arbitrary offsets in the stream, so they are copied out instead of being
        // read through a cast pointer, which could be misaligned.
        std::memcpy(&out, d_ + pos_, sizeof(I));
        out = qFromLittleEndian(out);
        pos_ += sizeof(I);
        return true;
    }

    bool real(double& out)
    {
        quint64 bits = 0;
        if (!integer(bits))
            return false;
        std::memcpy(&out, &bits, 8);
        return true;
    }

    // A count of items that each take at least itemSize bytes of what is left.
    bool count(quint32& out, size_t itemSize)
    {
        if (!integer(out))
            return false;
        // Checked before anything is sized from the count. Dividing avoids the overflow a
        // multiplication could have: with 11 bytes left and items of 2 bytes, 5 items pass and 6
        // fail. The message points back at the count, 4 bytes before pos_.
        if (size_t(out) > (n_ - pos_) / itemSize)
            return fail(QStringLiteral("sequential archive claims %1 items at offset %2, more than the data holds").arg(out).arg(pos_ - 4));
        return true;
    }

    bool string(QString& out)
    {
        quint32 units = 0;
        if (!count(units, 2))
            return false;
        out = QString(qsizetype(units), Qt::Uninitialized);
        for (quint32 i = 0; i < units; ++i) {
            quint16 c = 0;
            // The result needs no test, because count has already made sure that two bytes per
            // unit are there.
            integer(c);
            out[qsizetype(i)] = QChar(c);
        }
        return true;
    }

    bool value(Value& out, int depth)
    {
        // The outermost value has depth 0, so a value at depth 512 is still read and one at 513
        // fails. This bounds the recursion.
        if (depth > Unarchiver::MaximumDepth)
            return fail(QStringLiteral("sequential archive is nested deeper than %1 levels").arg(Unarchiver::MaximumDepth));
        if (!need(1))
            return false;
        const uchar tag = d_[pos_++];
        switch (tag) {
        case T::Null: out = Value(); return true;
        case T::False: out = false; return true;
        case T::True: out = true; return true;
        case T::Integer: {
            qint64 i = 0;
            if (!integer(i))
                return false;
            out = i;
            return true;
        }
        case T::Float: {
            quint32 bits = 0;
            if (!integer(bits))
                return false;
            float f;
            std::memcpy(&f, &bits, 4);
            out = f;
            return true;
        }
        case T::Double:
        case T::Date: {
            double d = 0;
            if (!real(d))
                return false;
            // Both tags carry the same eight bytes; only the type of the resulting value differs.
            out = tag == T::Date ? Value(Date{d}) : Value(d);
            return true;
        }
        case T::String: {
            QString s;
            if (!string(s))
                return false;
            out = s;
            return true;
        }
        case T::Data: {
            quint32 size = 0;
            if (!count(size, 1))
                return false;
            out = QByteArray(reinterpret_cast<const char*>(d_ + pos_), qsizetype(size));
            pos_ += size;
            return true;
        }
        case T::Point:
        case T::Size: {
            double a = 0, b = 0;
            if (!real(a) || !real(b))
                return false;
            out = tag == T::Point ? Value(Point(a, b)) : Value(Size(a, b));
            return true;
        }
        case T::Rect: {
            double x = 0, y = 0, w = 0, h = 0;
            if (!real(x) || !real(y) || !real(w) || !real(h))
                return false;
            out = Rect(x, y, w, h);
            return true;
        }
        case T::Range: {
            qint64 location = 0, length = 0;
            if (!integer(location) || !integer(length))
                return false;
            out = Range(location, length);
            return true;
        }
        case T::Color: {
            if (!need(1))
                return false;
            const uchar space = d_[pos_++];
            // The byte is checked before the cast below, so that no number beyond the last known
            // space becomes a Color::Space.
            if (space > uchar(Color::Space::CalibratedWhite))
                return fail(QStringLiteral("sequential archive has an unknown colour space %1").arg(space));
            double r = 0, g = 0, b = 0, a = 0;
            if (!real(r) || !real(g) || !real(b) || !real(a))
                return false;
            out = Color(r, g, b, a, Color::Space(space));
            return true;
        }
        case T::Array: {
            quint32 items = 0;
            // The smallest member is a lone tag byte, such as a null, hence an item size of 1.
            if (!count(items, 1))
                return false;
            auto array = make<Array>();
            for (quint32 i = 0; i < items; ++i) {
                Value e;
                if (!value(e, depth + 1))
                    return false;
                array->addObject(e);
            }
            // Assigned only once all members are read, so a failure part way never hands out a
            // partial array.
            out = array;
            return true;
        }
        case T::Dictionary: {
            quint32 entries = 0;
            // The smallest entry is 5 bytes: a 4-byte key length of zero and a one-byte value.
            // With 12 bytes left, at most 2 entries are accepted.
            if (!count(entries, 5))
                return false;
            auto dict = make<Dictionary>();
            for (quint32 i = 0; i < entries; ++i) {
                QString key;
                Value e;
                // Keys are stored without a tag, so the string payload is read directly and not
                // through value.
                if (!string(key) || !value(e, depth + 1))
                    return false;
                if (dict->containsKey(key))
                    return fail(QStringLiteral("sequential archive dictionary holds the key '%1' twice").arg(key));
                dict->setObject(e, key);
            }
            out = dict;
            return true;
        }
        default:
            return fail(QStringLiteral("sequential archive has an unknown value tag 0x%1 at offset %2")
                            .arg(tag, 2, 16, QLatin1Char('0')).arg(pos_ - 1));
        }
    }
};

}  // namespace

Value Unarchiver::unarchiveObjectWithData(const QByteArray& data, QString* error)
{
    SequentialReader r(data);
    Value v = r.read();
    // The error string decides, not the value, because a null value is also a valid archive
    // content.
    if (!r.error.isEmpty()) {
        logf("Unarchiver - %@", r.error);
        v = Value();
    }
    // Written on success too, which clears a message left over from an earlier call.
    if (error)
        *error = r.error;
    return v;
}

}  // namespace fw

// The binary form: "bplist00", the objects, an offset table and a 32-byte trailer.
#include "Platform/Archive/PropertyList.h"
#include "Platform/Archive/PropertyListUID.h"

#include "Platform/Core/Array.h"
#include "Platform/Core/Dictionary.h"
#include "Platform/Core/Set.h"

#include <QtCore/QHash>
#include <cstring>
#include <vector>

namespace fw {

namespace {

// The trailer is 6 bytes the reader skips, one byte each for the width of offsets and of
// references, then three 8-byte numbers: object count, top object and start of the offset table.
// That makes 6 + 2 + 24 = 32.
constexpr int TrailerSize = 32;
constexpr int HeaderSize = 8;

// ---------------------------------------------------------------------------
class BinaryReader {
public:
    // Keeps a bare pointer into the caller's bytes, so data must outlive the reader. The values
    // produced do not depend on it, because strings and data are copied out while parsing.
    BinaryReader(const QByteArray& data) : d_(reinterpret_cast<const uchar*>(data.constData())), n_(quint64(data.size())) {}

    // Loads the trailer first, since every later step relies on its checked sizes, then reads the
    // top object and, through its references, whatever it reaches. Objects nobody refers to are
    // never parsed. On success *error is left untouched.
    Value read(QString* error)
    {
        Value v;
        if (!readTrailer() || !readObject(top_, v, 0)) {
            if (error)
                *error = error_;
            return {};
        }
        return v;
    }

private:
    const uchar* d_;
    quint64 n_;
    int offsetSize_ = 0, refSize_ = 0;
    // table_ is also the end of the object data: nothing belonging to an object may reach it or
    // lie beyond it.
    quint64 count_ = 0, top_ = 0, table_ = 0;
    std::vector<Value> cache_;
    std::vector<unsigned char> state_;  // 0 unread, 1 being read, 2 read
    QString error_;

    // Keeps the first message only, so the innermost cause survives when a caller adds a more
    // general failure on the way out. It returns false so that checks can fail in one statement.
    bool fail(const QString& message)
    {
        if (error_.isEmpty())
            error_ = message;
        return false;
    }

    // Joins bytes with the most significant first: 01 2C with size 2 gives (1 << 8) | 0x2C = 300.
    // There is no bounds check here; the caller must have shown that pos + size stays within the
    // data.
    quint64 bigEndian(quint64 pos, int size) const
    {
        quint64 v = 0;
        for (int i = 0; i < size; ++i)
            v = (v << 8) | d_[pos + quint64(i)];
        return v;
    }

    bool readTrailer()
    {
        // The smallest file is a header, one object byte and a trailer, 41 bytes. This check must
        // come first: it keeps the header comparison within the data and n_ - TrailerSize from
        // wrapping below zero.
        if (n_ < quint64(HeaderSize + 1 + TrailerSize))
            return fail(QStringLiteral("binary property list is truncated (%1 bytes)").arg(n_));
        if (std::memcmp(d_, "bplist00", HeaderSize) != 0)
            return fail(QStringLiteral("not a binary property list"));
        const quint64 t = n_ - TrailerSize;
        offsetSize_ = d_[t + 6];
        refSize_ = d_[t + 7];
        count_ = bigEndian(t + 8, 8);
        top_ = bigEndian(t + 16, 8);
        table_ = bigEndian(t + 24, 8);
        if (offsetSize_ < 1 || offsetSize_ > 8 || refSize_ < 1 || refSize_ > 8)
            return fail(QStringLiteral("binary property list has invalid integer sizes (%1, %2)").arg(offsetSize_).arg(refSize_));
        if (count_ == 0 || top_ >= count_)
            return fail(QStringLiteral("binary property list has an invalid top object (%1 of %2)").arg(top_).arg(count_));
        // At least one object byte must precede the table, and the table must start no later than
        // the trailer. The subtraction t - table_ in the next check depends on this.
        if (table_ < quint64(HeaderSize + 1) || table_ > t)
            return fail(QStringLiteral("binary property list offset table at %1 lies outside the file").arg(table_));
        // Dividing avoids the overflow that count_ * offsetSize_ could have. With 10 bytes of
        // table and 2-byte offsets at most 5 entries pass. It also ties the size of the two
        // vectors below to the size of the file.
        if (count_ > (t - table_) / quint64(offsetSize_))
            return fail(QStringLiteral("binary property list offset table of %1 entries does not fit the file").arg(count_));
        cache_.resize(size_t(count_));
        state_.assign(size_t(count_), 0);
        return true;
    }

    // Reads a count that follows a marker (low nibble, or 0xF then an integer object).
    bool readCount(quint64& pos, quint64 marker, quint64& count)
    {
        // Counts up to 14 sit in the marker itself and leave pos alone. For 0xAF 0x10 0x14 the
        // nibble is 15, so the integer object 0x10 0x14 is read: count becomes 20 and pos moves on
        // by 2, to the first item.
        count = marker & 0x0F;
        if (count != 0x0F)
            return true;
        if (pos >= table_)
            return fail(QStringLiteral("binary property list count at %1 is truncated").arg(pos));
        const uchar m = d_[pos];
        // Only integer objects of 1, 2, 4 or 8 bytes may hold a count; the 16-byte form would not
        // fit the result.
        if ((m & 0xF0) != 0x10 || (m & 0x0F) > 3)
            return fail(QStringLiteral("binary property list has an invalid count at offset %1").arg(pos));
        const int size = 1 << (m & 0x0F);
        if (pos + 1 + quint64(size) > table_)
            return fail(QStringLiteral("binary property list count at %1 is truncated").arg(pos));
        count = bigEndian(pos + 1, size);
        pos += 1 + quint64(size);
        return true;
    }

    // Checks that count items of itemSize bytes starting at pos lie before the offset table.
    bool fits(quint64 pos, quint64 count, quint64 itemSize, quint64 objectOffset)
    {
        // Compares by division so that a huge count cannot overflow a product: with 10 bytes left
        // and 2-byte items, a count of 1000 fails against 5. pos must not exceed table_, or the
        // subtraction wraps; parse starts at most at table_ and readCount never moves past it.
        if (count > (table_ - pos) / itemSize)
            return fail(QStringLiteral("binary property list object at offset %1 claims %2 items past the end of the data")
                            .arg(objectOffset).arg(count));
        return true;
    }

    bool readRefs(quint64 pos, quint64 count, std::vector<quint64>& out)
    {
        // The callers run fits first, so this size is bounded by the file and the loop stays
        // inside the object data.
        out.resize(size_t(count));
        for (quint64 i = 0; i < count; ++i) {
            out[size_t(i)] = bigEndian(pos + i * quint64(refSize_), refSize_);
            // readObject indexes state_ and cache_ without a check of its own, so each reference
            // has to be proved in range here; the top index gets the same check in readTrailer.
            if (out[size_t(i)] >= count_)
                return fail(QStringLiteral("binary property list object reference %1 is out of range (%2 objects)")
                                .arg(out[size_t(i)]).arg(count_));
        }
        return true;
    }

    bool readObject(quint64 index, Value& out, int depth)
    {
        // An object referred to from several places is parsed once and answered from the cache
        // afterwards. Without this, a small file whose arrays each name the next one twice would
        // take exponential time.
        if (state_[size_t(index)] == 2) {
            out = cache_[size_t(index)];
            return true;
        }
        // State 1 means the object is still being parsed further up the call chain, so meeting it
        // again is a cycle. Merely shared objects have reached state 2 by then and were answered
        // above.
        if (state_[size_t(index)] == 1)
            return fail(QStringLiteral("binary property list object %1 contains itself").arg(index));
        // readObject and parse call each other once per nesting level; this limit bounds the stack
        // they use.
        if (depth > PropertyList::MaximumDepth)
            return fail(QStringLiteral("binary property list is nested deeper than %1 levels").arg(PropertyList::MaximumDepth));
        const quint64 offset = bigEndian(table_ + index * quint64(offsetSize_), offsetSize_);
        // An accepted offset lies before the table, so parse can read the marker byte, and the
        // position after it is at most table_, as fits requires.
        if (offset < quint64(HeaderSize) || offset >= table_)
            return fail(QStringLiteral("binary property list object %1 has offset %2 outside the object data").arg(index).arg(offset));
        // Must be set before parse, which may come back to this index through a child. It stays 1
        // after a failure, which does no harm because a failure ends the whole read.
        state_[size_t(index)] = 1;
        if (!parse(offset, out, depth))
            return false;
        cache_[size_t(index)] = out;
        state_[size_t(index)] = 2;
        return true;
    }

    bool parse(quint64 offset, Value& out, int depth)
    {
        // The high nibble of the marker picks the kind of object; the low nibble gives a size or a
        // count, except in the first group, where it picks the value.
        const uchar marker = d_[offset];
        quint64 pos = offset + 1;
        const int low = marker & 0x0F;
        quint64 count = 0;
        switch (marker >> 4) {
        case 0x0:
            // Of this group only false (0x08) and true (0x09) are accepted; the format's null
            // marker, 0x00, is refused like the rest.
            if (marker == 0x08 || marker == 0x09) {
                out = marker == 0x09;
                return true;
            }
            return fail(QStringLiteral("binary property list has an unsupported object 0x%1 at offset %2")
                            .arg(marker, 2, 16, QLatin1Char('0')).arg(offset));
        case 0x1: {
            if (low > 4)
                return fail(QStringLiteral("binary property list integer at offset %1 has an invalid size").arg(offset));
            const int size = 1 << low;
            if (!fits(pos, 1, quint64(size), offset))
                return false;
            if (size == 16) {
                // 128-bit integers: writers use them for unsigned values of 2^63 and more;
                // every value from -2^63 to 2^64-1 is kept.
                const quint64 high = bigEndian(pos, 8), lowPart = bigEndian(pos + 8, 8);
                // A high half of zero leaves a plain unsigned value. A high half of all ones is a
                // negative number, but it fits 64 bits only if the low half has its top bit set
                // too; otherwise the value lies below -2^63.
                if (high == 0)
                    out = lowPart;
                else if (high == ~quint64(0) && qint64(lowPart) < 0)
                    out = qint64(lowPart);
                else
                    return fail(QStringLiteral("binary property list integer at offset %1 does not fit 64 bits").arg(offset));
            } else {
                out = qint64(bigEndian(pos, size));  // 1, 2 and 4 bytes unsigned, 8 bytes signed
            }
            return true;
        }
        case 0x2:
            // When fits fails here its message is already stored, so the general failure after
            // both cases only passes false on and does not replace it.
            if (low == 2 && fits(pos, 1, 4, offset)) {
                const quint32 bits = quint32(bigEndian(pos, 4));
                float f;
                std::memcpy(&f, &bits, 4);
                out = f;
                return true;
            }
            if (low == 3 && fits(pos, 1, 8, offset)) {
                const quint64 bits = bigEndian(pos, 8);
                double d;
                std::memcpy(&d, &bits, 8);
                out = d;
                return true;
            }
            return fail(QStringLiteral("binary property list real at offset %1 is invalid").arg(offset));
        case 0x3: {
            if (marker != 0x33 || !fits(pos, 1, 8, offset))
                return fail(QStringLiteral("binary property list date at offset %1 is invalid").arg(offset));
            const quint64 bits = bigEndian(pos, 8);
            double d;
            std::memcpy(&d, &bits, 8);
            out = Date{d};
            return true;
        }
        case 0x4:
            if (!readCount(pos, marker, count) || !fits(pos, count, 1, offset))
                return false;
            out = QByteArray(reinterpret_cast<const char*>(d_ + pos), qsizetype(count));
            return true;
        case 0x5:
            if (!readCount(pos, marker, count) || !fits(pos, count, 1, offset))
                return false;
            out = QString::fromLatin1(reinterpret_cast<const char*>(d_ + pos), qsizetype(count));
            return true;
        case 0x6: {
            // The count is in UTF-16 units, hence 2 bytes per item; a character outside the basic
            // plane counts as two.
            if (!readCount(pos, marker, count) || !fits(pos, count, 2, offset))
                return false;
            QString s(qsizetype(count), Qt::Uninitialized);
            char16_t* chars = reinterpret_cast<char16_t*>(s.data());
            const uchar* p = d_ + pos;
            for (quint64 i = 0; i < count; ++i, p += 2)
                chars[i] = char16_t((p[0] << 8) | p[1]);
            out = s;
            return true;
        }
        case 0x8:
            if (!fits(pos, 1, quint64(low + 1), offset))
                return false;
            out = PropertyListUID::create(bigEndian(pos, low + 1));
            return true;
        case 0xA:
        case 0xC: {
            std::vector<quint64> refs;
            // The order matters: readCount moves pos to the first reference, fits proves that they
            // all lie in the data, and only then does readRefs allocate and read.
            if (!readCount(pos, marker, count) || !fits(pos, count, quint64(refSize_), offset) || !readRefs(pos, count, refs))
                return false;
            std::vector<Value> items(refs.size());
            for (size_t i = 0; i < refs.size(); ++i)
                if (!readObject(refs[i], items[i], depth + 1))
                    return false;
            if ((marker >> 4) == 0xA) {
                out = make<Array>(std::move(items));
            } else {
                auto set = make<Set>();
                for (const auto& v : items)
                    set->addObject(v);
                out = set;
            }
            return true;
        }
        case 0xD: {
            std::vector<quint64> refs;
            // Each pair takes two references, so fits is asked for double-width items. That also
            // shows that 2 * count cannot overflow in the call after it.
            if (!readCount(pos, marker, count) || !fits(pos, count, 2 * quint64(refSize_), offset)
                || !readRefs(pos, 2 * count, refs))
                return false;
            std::vector<Dictionary::Entry> entries;
            // Keys may repeat in a crafted file: reserve no more than a plausible dictionary needs.
            entries.reserve(size_t(std::min<quint64>(count, 1 << 16)));
            for (quint64 i = 0; i < count; ++i) {
                Value key, value;
                if (!readObject(refs[size_t(i)], key, depth + 1))
                    return false;
                if (!key.isString())
                    return fail(QStringLiteral("binary property list dictionary at offset %1 has a key that is not a string").arg(offset));
                // All key references come first, then all values in the same order. With 3 pairs,
                // the key at position 1 belongs to the value at position 4.
                if (!readObject(refs[size_t(count + i)], value, depth + 1))
                    return false;
                entries.emplace_back(key.toString(), std::move(value));
            }
            auto dict = make<Dictionary>();
            dict->setEntries(std::move(entries));
            out = dict;
            return true;
        }
        default:
            return fail(QStringLiteral("binary property list has an unknown object type 0x%1 at offset %2")
                            .arg(marker, 2, 16, QLatin1Char('0')).arg(offset));
        }
    }
};

// ---------------------------------------------------------------------------
// Writing: objects get indexes depth first (the top object is 0); equal scalars are
// written once, collections once per identity; then the objects, the table, the trailer.
class BinaryWriter {
public:
    // Works in two passes: assign gives each distinct value an index, then the entries are written
    // in that order. The second pass needs the final entry count to choose the reference width.
    // Nothing is cleared afterwards, so a writer serves for one call.
    QByteArray write(const Value& root, QString* error)
    {
        quint64 top = 0;
        if (!assign(root, top, 0)) {
            if (error)
                *error = error_;
            return {};
        }
        // Chosen from the number of entries, so every index fits: 255 entries take 1-byte
        // references, 256 take 2.
        refSize_ = bytesFor(entries_.size());
        QByteArray out("bplist00");
        // Room for everything up front: appending long strings and data to a growing
        // buffer would copy it again and again.
        out.reserve(qsizetype(entries_.size()) * 12 + payload_ + 64);
        std::vector<quint64> offsets;
        offsets.reserve(entries_.size());
        for (const Entry& e : entries_) {
            offsets.push_back(quint64(out.size()));
            writeEntry(out, e);
        }
        const quint64 table = quint64(out.size());
        // Each recorded offset is smaller than the table's own, so a width that holds the table
        // position holds them all.
        const int offsetSize = bytesFor(table);
        for (quint64 o : offsets)
            appendBigEndian(out, o, offsetSize);
        out.append(6, '\0');
        out.append(char(offsetSize));
        out.append(char(refSize_));
        appendBigEndian(out, entries_.size(), 8);
        appendBigEndian(out, top, 8);
        appendBigEndian(out, table, 8);
        return out;
    }

private:
    struct Entry {
        Value value;
        std::vector<quint64> refs;  // collections: elements (dictionaries: keys then values)
    };
    std::vector<Entry> entries_;
    std::vector<char> inProgress_;  // by entry: a collection whose elements are being assigned
    // Holds booleans, integers, reals, dates and UIDs together; the kind keeps values with equal
    // bits apart, such as true and the integer 1.
    QHash<QPair<int, quint64>, quint64> numbers_;  // (kind, bits)
    QHash<QString, quint64> strings_;
    QHash<quint64, std::vector<quint64>> data_;  // sampled hash -> entries with that hash
    QHash<const Object*, quint64> collections_;
    int refSize_ = 1;
    // Strings are counted at two bytes per unit, the wider of the two encodings, so for plain
    // ASCII text this is an overestimate. It only sizes the buffer.
    qsizetype payload_ = 0;  // bytes of the strings and data written
    QString error_;

    static int bytesFor(quint64 v)
    {
        if (v < (quint64(1) << 8)) return 1;
        if (v < (quint64(1) << 16)) return 2;
        if (v < (quint64(1) << 32)) return 4;
        return 8;
    }

    static void appendBigEndian(QByteArray& out, quint64 v, int size)
    {
        char bytes[8] = {};
        for (int i = 0; i < size; ++i)
            bytes[i] = char((v >> (8 * (size - 1 - i))) & 0xFF);
        out.append(bytes, size);
    }

    bool fail(const QString& message)
    {
        if (error_.isEmpty())
            error_ = message;
        return false;
    }

    // entries_ and inProgress_ are indexed alike and have to grow together, which is why entries
    // are added only here. The returned index is also the object's number in the file.
    quint64 add(const Value& v)
    {
        entries_.push_back({v, {}});
        inProgress_.push_back(0);
        return entries_.size() - 1;
    }

    // Equal scalars are written once.
    template <class Map, class Key>
    bool scalar(Map& map, const Key& key, const Value& v, quint64& index, qsizetype payload = 0)
    {
        auto it = map.constFind(key);
        if (it != map.constEnd()) {
            index = it.value();
            return true;
        }
        index = add(v);
        map.insert(key, index);
        // Counted only when a new entry is made; a repeated string adds a reference but no more
        // text.
        payload_ += payload;
        return true;
    }

    // Equal data is written once too, but hashing every byte of large blobs costs more than
    // writing them: the hash samples the length and a few runs, equality is checked in full.
    static quint64 sampledHash(const QByteArray& d)
    {
        constexpr qsizetype Run = 64;
        const qsizetype n = d.size();
        if (n <= 4 * Run)
            return qHash(d);
        const QByteArrayView all(d);
        size_t h = qHash(n);
        // The runs are taken from the start, one third, two thirds and the end. More than 256
        // bytes guarantee that each fits: for 257 bytes they start at 0, 85, 171 and 193, and the
        // last ends exactly at 257. Two different blobs may share a hash, so the result only
        // selects candidates.
        for (qsizetype at : {qsizetype(0), n / 3, 2 * n / 3, n - Run})
            h = qHashMulti(h, qHash(all.sliced(at, Run)));
        return quint64(h);
    }

    bool dataScalar(const Value& v, quint64& index)
    {
        const QByteArray d = v.toData();
        // This reference into data_ stays valid until push_back below, because add does not touch
        // data_.
        std::vector<quint64>& same = data_[sampledHash(d)];
        for (quint64 candidate : same) {
            const QByteArray other = entries_[size_t(candidate)].value.toData();
            if (other.size() == d.size()
                && (other.constData() == d.constData() || std::memcmp(other.constData(), d.constData(), size_t(d.size())) == 0)) {
                index = candidate;
                return true;
            }
        }
        index = add(v);
        same.push_back(index);
        payload_ += d.size();
        return true;
    }

    template <class T>
    static QPair<int, quint64> keyOf(int kind, const T& payload)
    {
        // Starts at zero so that the bytes a smaller payload leaves uncovered are the same each
        // time. Comparing bits rather than numbers keeps 0.0 and -0.0 apart and lets a NaN match
        // another with the same bits.
        quint64 bits = 0;
        static_assert(sizeof(T) <= sizeof bits);
        std::memcpy(&bits, &payload, sizeof payload);
        return {kind, bits};
    }

    bool assign(const Value& v, quint64& index, int depth)
    {
        if (depth > PropertyList::MaximumDepth)
            return fail(QStringLiteral("property list is nested deeper than %1 levels").arg(PropertyList::MaximumDepth));
        switch (v.type()) {
        case Value::Type::Bool: return scalar(numbers_, keyOf('b', v.toBool()), v, index);
        case Value::Type::Integer: return scalar(numbers_, keyOf(v.isUnsigned() ? 'U' : 'i', v.toInt()), v, index);
        case Value::Type::Double: return scalar(numbers_, keyOf(v.isFloat() ? 'f' : 'r', v.toDouble()), v, index);
        case Value::Type::Date: return scalar(numbers_, keyOf('d', v.toDate().secondsSinceReferenceDate), v, index);
        case Value::Type::String: return scalar(strings_, v.toString(), v, index, 2 * v.toString().size());
        case Value::Type::Data: return dataScalar(v, index);
        case Value::Type::Object: break;
        default:
            return fail(QStringLiteral("a property list cannot hold a %1 value").arg(QString::fromLatin1(Value::typeName(v.type()))));
        }
        Object* o = v.toObject();
        if (auto* uid = dynamic_cast<PropertyListUID*>(o))
            return scalar(numbers_, keyOf('u', uid->value()), v, index);
        auto* array = dynamic_cast<Array*>(o);
        auto* dict = dynamic_cast<Dictionary*>(o);
        auto* set = dynamic_cast<Set*>(o);
        if (!array && !dict && !set)
            return fail(QStringLiteral("a property list cannot hold an object of class %1").arg(o->className()));
        auto seen = collections_.constFind(o);
        if (seen != collections_.constEnd()) {
            // Found but unfinished means the collection is its own ancestor, which the reader
            // would refuse as well. A finished one is simply referenced again.
            if (inProgress_[size_t(seen.value())])
                return fail(QStringLiteral("a property list cannot hold a collection that contains itself"));
            index = seen.value();
            return true;
        }
        // The index is taken before the elements are visited, so the root gets 0 and the recursion
        // can recognise this collection if it meets it again.
        index = add(v);
        collections_.insert(o, index);
        inProgress_[size_t(index)] = 1;
        // Collected in a local vector because assigning elements adds to entries_, which may move
        // its storage; a reference to this entry's own refs would then dangle.
        std::vector<quint64> refs;
        if (dict) {
            refs.resize(size_t(dict->count()) * 2);
            size_t i = 0;
            for (const auto& [k, value] : *dict) {
                // Keys fill the first half and values the second: for two pairs the order is key,
                // key, value, value, as the reader expects.
                if (!assign(Value(k), refs[i], depth + 1) || !assign(value, refs[size_t(dict->count()) + i], depth + 1))
                    return false;
                ++i;
            }
        } else {
            const auto& items = array ? array->values() : set->values();
            refs.resize(items.size());
            for (size_t i = 0; i < items.size(); ++i)
                if (!assign(items[i], refs[i], depth + 1))
                    return false;
        }
        entries_[size_t(index)].refs = std::move(refs);
        inProgress_[size_t(index)] = 0;
        return true;
    }

    void marker(QByteArray& out, int type, quint64 count)
    {
        // A count of 15 already needs the long form, since the nibble 0xF announces it. An array
        // of 14 items starts with 0xAE, one of 15 with 0xAF 0x10 0x0F.
        if (count < 15) {
            out.append(char((type << 4) | int(count)));
            return;
        }
        out.append(char((type << 4) | 0x0F));
        writeInteger(out, qint64(count));
    }

    void writeInteger(QByteArray& out, qint64 v)
    {
        // Negative values always take 8 bytes, because the reader treats shorter integers as
        // unsigned: -1 in one byte would come back as 255.
        if (v < 0) {
            out.append(char(0x13));
            appendBigEndian(out, quint64(v), 8);
            return;
        }
        const int size = bytesFor(quint64(v));
        // The low nibble is the power of two of the width, so 300 is written as 0x11 0x01 0x2C.
        out.append(char(0x10 | (size == 1 ? 0 : size == 2 ? 1 : size == 4 ? 2 : 3)));
        appendBigEndian(out, quint64(v), size);
    }

    void writeEntry(QByteArray& out, const Entry& e)
    {
        const Value& v = e.value;
        switch (v.type()) {
        case Value::Type::Bool: out.append(char(v.toBool() ? 0x09 : 0x08)); return;
        case Value::Type::Integer:
            if (v.isUnsigned()) {
                // Beyond the signed range: a 16-byte integer whose high half is zero.
                out.append(char(0x14));
                appendBigEndian(out, 0, 8);
                appendBigEndian(out, v.toUInt64(), 8);
            } else {
                writeInteger(out, v.toInt());
            }
            return;
        case Value::Type::Double:
            if (v.isFloat()) {
                const float f = v.toFloat();
                quint32 bits;
                std::memcpy(&bits, &f, 4);
                out.append(char(0x22));
                appendBigEndian(out, bits, 4);
            } else {
                const double d = v.toDouble();
                quint64 bits;
                std::memcpy(&bits, &d, 8);
                out.append(char(0x23));
                appendBigEndian(out, bits, 8);
            }
            return;
        case Value::Type::Date: {
            const double d = v.toDate().secondsSinceReferenceDate;
            quint64 bits;
            std::memcpy(&bits, &d, 8);
            out.append(char(0x33));
            appendBigEndian(out, bits, 8);
            return;
        }
        case Value::Type::Data:
            marker(out, 0x4, quint64(v.toData().size()));
            out.append(v.toData());
            return;
        case Value::Type::String: {
            const QString s = v.toString();
            const char16_t* chars = reinterpret_cast<const char16_t*>(s.constData());
            const qsizetype n = s.size();
            char16_t any = 0;
            // OR-ing all units gives a value below 0x80 only if every unit is below it. A single
            // accented letter therefore puts the whole string in the two-byte form.
            for (qsizetype i = 0; i < n; ++i)
                any |= chars[i];
            const bool ascii = any < 0x80;
            marker(out, ascii ? 0x5 : 0x6, quint64(n));
            const qsizetype at = out.size();
            out.resize(at + (ascii ? n : 2 * n));
            // Taken after the resize, which may move the buffer.
            uchar* p = reinterpret_cast<uchar*>(out.data() + at);
            if (ascii) {
                for (qsizetype i = 0; i < n; ++i)
                    p[i] = uchar(chars[i]);
            } else {
                for (qsizetype i = 0; i < n; ++i, p += 2) {
                    p[0] = uchar(chars[i] >> 8);
                    p[1] = uchar(chars[i]);
                }
            }
            return;
        }
        default: break;
        }
        Object* o = v.toObject();
        if (auto* uid = dynamic_cast<PropertyListUID*>(o)) {
            const int size = bytesFor(uid->value());
            // The low nibble holds the width less one: the value 300 becomes 0x81 0x01 0x2C.
            out.append(char(0x80 | (size - 1)));
            appendBigEndian(out, uid->value(), size);
            return;
        }
        const int type = dynamic_cast<Dictionary*>(o) ? 0xD : dynamic_cast<Set*>(o) ? 0xC : 0xA;
        // For a dictionary the count is the number of pairs, not of references: 4 references give
        // 0xD2.
        marker(out, type, type == 0xD ? e.refs.size() / 2 : e.refs.size());
        for (quint64 r : e.refs)
            appendBigEndian(out, r, refSize_);
    }
};

}  // namespace

Value PropertyList::readBinary(const QByteArray& data, QString* error)
{
    return BinaryReader(data).read(error);
}

// An empty result means failure, as a successful one holds at least the header and the trailer.
QByteArray PropertyList::writeBinary(const Value& plist, QString* error)
{
    return BinaryWriter().write(plist, error);
}

}  // namespace fw

#include "Platform/Archive/Archiver.h"

#include "Platform/Archive/SequentialArchiveTags.h"
#include "Platform/Archive/Unarchiver.h"

#include "Platform/Core/Array.h"
#include "Platform/Core/Dictionary.h"
#include "Platform/Core/Log.h"

#include <QtCore/QtEndian>
#include <cstring>
#include <vector>

namespace fw {

namespace T = SequentialArchiveTags;

namespace {

class SequentialWriter {
public:
    QByteArray out;
    QString error;

    bool fail(const QString& message)
    {
        if (error.isEmpty())
            error = message;
        return false;
    }

    template <class I>
    void integer(I v)
    {
        I le = qToLittleEndian(v);
        out.append(reinterpret_cast<const char*>(&le), sizeof le);
    }
    void real(double d)
    {
        quint64 bits;
        std::memcpy(&bits, &d, 8);
        integer(bits);
    }
    bool count(qint64 n)
    {
        if (n > qint64(UINT32_MAX))
            return fail(QStringLiteral("a collection or text of %1 elements is too large to archive").arg(n));
        integer(quint32(n));
        return true;
    }
    bool string(const QString& s)
    {
        if (!count(s.size()))
            return false;
        for (QChar c : s)
            integer(quint16(c.unicode()));
        return true;
    }

    bool value(const Value& v, int depth)
    {
        if (depth > Unarchiver::MaximumDepth)
            return fail(QStringLiteral("the value is nested deeper than %1 levels").arg(Unarchiver::MaximumDepth));
        switch (v.type()) {
        case Value::Type::Null: out.append(char(T::Null)); return true;
        case Value::Type::Bool: out.append(char(v.toBool() ? T::True : T::False)); return true;
        case Value::Type::Integer:
            // The layout holds signed integers only; a larger one is refused, not wrapped.
            if (v.isUnsigned())
                return fail(QStringLiteral("the integer %1 does not fit the archive's 64-bit signed integers").arg(v.description()));
            out.append(char(T::Integer));
            integer(qint64(v.toInt()));
            return true;
        case Value::Type::Double:
            if (v.isFloat()) {
                const float f = v.toFloat();
                quint32 bits;
                std::memcpy(&bits, &f, 4);
                out.append(char(T::Float));
                integer(bits);
            } else {
                out.append(char(T::Double));
                real(v.toDouble());
            }
            return true;
        case Value::Type::String: out.append(char(T::String)); return string(v.toString());
        case Value::Type::Data:
            out.append(char(T::Data));
            if (!count(v.toData().size()))
                return false;
            out.append(v.toData());
            return true;
        case Value::Type::Date: out.append(char(T::Date)); real(v.toDate().secondsSinceReferenceDate); return true;
        case Value::Type::Point: {
            const Point p = v.toPoint();
            out.append(char(T::Point));
            real(p.x);
            real(p.y);
            return true;
        }
        case Value::Type::Size: {
            const Size s = v.toSize();
            out.append(char(T::Size));
            real(s.width);
            real(s.height);
            return true;
        }
        case Value::Type::Rect: {
            const Rect r = v.toRect();
            out.append(char(T::Rect));
            real(r.origin.x);
            real(r.origin.y);
            real(r.size.width);
            real(r.size.height);
            return true;
        }
        case Value::Type::Range: {
            const Range r = v.toRange();
            out.append(char(T::Range));
            integer(qint64(r.location));
            integer(qint64(r.length));
            return true;
        }
        case Value::Type::Color: {
            const Color c = v.toColor();
            out.append(char(T::Color));
            out.append(char(c.space));
            real(c.red);
            real(c.green);
            real(c.blue);
            real(c.alpha);
            return true;
        }
        case Value::Type::Pointer: return fail(QStringLiteral("a pointer value cannot be archived"));
        case Value::Type::Object: break;
        }
        Object* o = v.toObject();
        if (std::find(open_.begin(), open_.end(), o) != open_.end())
            return fail(QStringLiteral("a collection that contains itself cannot be archived"));
        if (auto* a = dynamic_cast<Array*>(o)) {
            out.append(char(T::Array));
            if (!count(a->count()))
                return false;
            open_.push_back(o);
            for (const Value& e : *a)
                if (!value(e, depth + 1))
                    return false;
            open_.pop_back();
            return true;
        }
        if (auto* d = dynamic_cast<Dictionary*>(o)) {
            out.append(char(T::Dictionary));
            if (!count(d->count()))
                return false;
            open_.push_back(o);
            for (const auto& [k, e] : *d)
                if (!string(k) || !value(e, depth + 1))
                    return false;
            open_.pop_back();
            return true;
        }
        return fail(QStringLiteral("an object of class %1 cannot be archived in a sequential archive").arg(o->className()));
    }

private:
    std::vector<const Object*> open_;
};

}  // namespace

QByteArray Archiver::archivedDataWithRootObject(const Value& root, QString* error)
{
    SequentialWriter w;
    w.out.append(Magic, 4);
    w.out.append(char(Version));
    if (!w.value(root, 0)) {
        logf("Archiver - %@", w.error);
        if (error)
            *error = w.error;
        return {};
    }
    if (error)
        error->clear();
    return w.out;
}

}  // namespace fw

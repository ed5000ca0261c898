/*
 * Keeps a process-wide table of transformers by name, filled with three built-in ones on first
 * use, and builds transformers from pairs of functions. Registration and lookup go through the
 * same table, so a built-in name can be replaced or removed like another.
 */
#include "Platform/UI/ValueTransformer.h"

#include <QtCore/QHash>

namespace fw {

const QString NegateBooleanTransformerName = QStringLiteral("NegateBoolean");
const QString IsNilTransformerName = QStringLiteral("IsNil");
const QString IsNotNilTransformerName = QStringLiteral("IsNotNil");

FW_DEFINE_CLASS(ValueTransformer, Object, fw::NotArchivable)
FW_DEFINE_CLASS(BlockValueTransformer, ValueTransformer, fw::NotArchivable)

Ref<BlockValueTransformer> BlockValueTransformer::transformer(Fn forward, Fn reverse)
{
    auto t = make<BlockValueTransformer>();
    t->forward_ = std::move(forward);
    t->reverse_ = std::move(reverse);
    return t;
}

static QHash<QString, Ref<ValueTransformer>>& transformerRegistry()
{
    // The lambda runs once, when the table is first asked for. Negation is its own inverse and so
    // has a reverse function; the two null tests lose the original value and have none.
    static QHash<QString, Ref<ValueTransformer>> r = [] {
        QHash<QString, Ref<ValueTransformer>> h;
        h.insert(NegateBooleanTransformerName,
                 BlockValueTransformer::transformer([](const Value& v) { return Value(!v.toBool()); },
                                                    [](const Value& v) { return Value(!v.toBool()); }));
        h.insert(IsNilTransformerName, BlockValueTransformer::transformer([](const Value& v) { return Value(v.isNull()); }));
        h.insert(IsNotNilTransformerName,
                 BlockValueTransformer::transformer([](const Value& v) { return Value(!v.isNull()); }));
        return h;
    }();
    return r;
}

void ValueTransformer::setValueTransformer(const Ref<ValueTransformer>& t, const QString& name)
{
    // A null transformer removes the name; an existing name is overwritten.
    if (t)
        transformerRegistry().insert(name, t);
    else
        transformerRegistry().remove(name);
}

ValueTransformer* ValueTransformer::valueTransformerForName(const QString& name)
{
    auto it = transformerRegistry().find(name);
    // The table keeps the ownership, and an unknown name gives null.
    return it == transformerRegistry().end() ? nullptr : it->get();
}

}  // namespace fw

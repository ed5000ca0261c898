#include "Platform/Core/Dictionary.h"

#include "Platform/Core/Array.h"

#include <atomic>

namespace fw {

FW_DEFINE_CLASS(Dictionary, Object, Archivable)

quint64 Dictionary::nextStamp()
{
    static std::atomic<quint64> last{0};
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

Dictionary::Dictionary(std::initializer_list<Entry> entries)
{
    for (const auto& e : entries)
        setObject(e.second, e.first);
}

Value Dictionary::objectForKey(const QString& key) const
{
    auto it = index_.constFind(key);
    return it == index_.constEnd() ? Value() : entries_[size_t(*it)].second;
}

QStringList Dictionary::allKeys() const
{
    QStringList out;
    out.reserve(qsizetype(entries_.size()));
    for (const auto& e : entries_)
        out.append(e.first);
    return out;
}

std::vector<Value> Dictionary::allValues() const
{
    std::vector<Value> out;
    out.reserve(entries_.size());
    for (const auto& e : entries_)
        out.push_back(e.second);
    return out;
}

void Dictionary::setObject(const Value& v, const QString& key)
{
    if (v.isNull()) {
        removeObjectForKey(key);
        return;
    }
    touch();
    auto it = index_.constFind(key);
    if (it != index_.constEnd()) {
        entries_[size_t(*it)].second = v;
        return;
    }
    index_.insert(key, int(entries_.size()));
    entries_.emplace_back(key, v);
}

void Dictionary::removeObjectForKey(const QString& key)
{
    auto it = index_.find(key);
    if (it == index_.end())
        return;
    touch();
    const int at = *it;
    entries_.erase(entries_.begin() + at);
    index_.erase(it);
    for (auto& i : index_)
        if (i > at)
            --i;
}

void Dictionary::removeAllObjects()
{
    touch();
    entries_.clear();
    index_.clear();
}

void Dictionary::addEntriesFromDictionary(const Dictionary& other)
{
    const auto copy = other.entries_;
    for (const auto& e : copy)
        setObject(e.second, e.first);
}

void Dictionary::setDictionary(const Dictionary& other)
{
    if (&other == this)
        return;
    entries_ = other.entries_;
    reindex();
}

void Dictionary::reindex()
{
    touch();
    index_.clear();
    for (size_t i = 0; i < entries_.size(); ++i)
        index_.insert(entries_[i].first, int(i));
}

Ref<Dictionary> Dictionary::copy() const
{
    auto out = make<Dictionary>();
    out->entries_ = entries_;
    out->index_ = index_;
    return out;
}

Ref<Dictionary> Dictionary::deepCopy() const
{
    auto out = make<Dictionary>();
    for (const auto& e : entries_) {
        if (Array* a = e.second.toArray())
            out->setObject(a->deepCopy(), e.first);
        else if (Dictionary* d = e.second.toDictionary())
            out->setObject(d->deepCopy(), e.first);
        else
            out->setObject(e.second, e.first);
    }
    return out;
}

Value Dictionary::valueForKey(const QString& key)
{
    if (key == QLatin1String("@count"))
        return count();
    return objectForKey(key);
}

void Dictionary::setValueForKey(const Value& value, const QString& key)
{
    const bool notify = hasObservers();
    if (notify)
        willChangeValueForKey(key);
    setObject(value, key);
    if (notify)
        didChangeValueForKey(key);
}

bool Dictionary::isEqual(const Object* other) const
{
    auto* o = dynamic_cast<const Dictionary*>(other);
    if (!o)
        return false;
    if (o == this)
        return true;
    if (o->entries_.size() != entries_.size())
        return false;
    for (const auto& e : entries_) {
        auto it = o->index_.constFind(e.first);
        if (it == o->index_.constEnd() || !(o->entries_[size_t(*it)].second == e.second))
            return false;
    }
    return true;
}

QString Dictionary::description() const
{
    QString out = QStringLiteral("{\n");
    for (const auto& e : entries_)
        out += QStringLiteral("    %1 = %2;\n").arg(e.first, e.second.description());
    return out + QLatin1Char('}');
}

}  // namespace fw

#include "Transactions/PlanItem.h"

#include "Platform/Core/Log.h"

#include <QtCore/QSet>
#include <mutex>

namespace PlanItem {

namespace {
void logMissingOnce(const fw::Object* item, const char* selector)
{
    static std::mutex m;
    static QSet<QString> logged;
    const QString key = item->className() + QLatin1Char(' ') + QLatin1String(selector);
    {
        std::lock_guard<std::mutex> g(m);
        if (logged.contains(key))
            return;
        logged.insert(key);
    }
    fw::logf("%s - %@ : %@", "PlanItem::send", "operation not available", fw::format("-[%@ %s]", item->className(), selector));
}
}  // namespace

bool answers(fw::Object* item, const char* selector)
{
    if (!item)
        return false;
    if (item->respondsToSelector(fw::Selector(selector)))
        return true;
    return !QByteArray(selector).contains(':') && item->objectClass().getterFor(QString::fromLatin1(selector));
}

fw::Value send(fw::Object* item, const char* selector, const fw::Arguments& args)
{
    if (!item)
        return {};
    const fw::Selector sel(selector);
    if (item->respondsToSelector(sel))
        return item->performSelectorWithArguments(sel, args);
    if (args.empty() && !QByteArray(selector).contains(':') && item->objectClass().getterFor(QString::fromLatin1(selector)))
        return item->valueForKey(QString::fromLatin1(selector));
    logMissingOnce(item, selector);
    return {};
}

bool isKindOfClassNamed(const fw::Object* item, const QString& className)
{
    for (const fw::Class* c = item ? &item->objectClass() : nullptr; c; c = c->superclass())
        if (c->name() == className)
            return true;
    return false;
}

bool isMemberOfClassNamed(const fw::Object* item, const QString& className)
{
    return item && item->className() == className;
}

void logAbsentOnce(const char* function, const char* what)
{
    static std::mutex m;
    static QSet<QString> logged;
    const QString key = QLatin1String(function) + QLatin1Char(' ') + QLatin1String(what);
    {
        std::lock_guard<std::mutex> g(m);
        if (logged.contains(key))
            return;
        logged.insert(key);
    }
    fw::logf("%s - %@ == NULL", function, QString::fromLatin1(what));
}

QString unique(fw::Object* item) { return send(item, "unique").toString(); }

bool flag(fw::Object* item, const char* selector) { return send(item, selector).toBool(); }

fw::Object* floorOf(fw::Object* item) { return send(item, "floor").toObject(); }

void invalidateBounds(fw::Object* item) { send(item, "invalidateBounds"); }

bool checkPointInObject(fw::Object* item, double x, double y)
{
    return send(item, "checkPointInObject:", {fw::Value(fw::Point{x, y})}).toBool();
}

}  // namespace PlanItem

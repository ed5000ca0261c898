/*
 * Carries out operations on plan objects that are known only by selector name. send tries three
 * routes in order: the C++ operations of rooms and plan objects, the class's method table, then a
 * property getter; when none fits it logs once and answers a null value. Small helpers such as
 * unique and flag are built on send, so they share its null and logging behaviour. makeObject and
 * sendToClass reach classes by name and answer null while the class cannot be found.
 */
#include "Classes/Transactions/PlanItem.h"

#include "Classes/Transactions/AccessorServicesBridge.h"
#include "Classes/Transactions/TransactionFloors.h"

#include "Classes/Model/IPlanRoom.h"
#include "Classes/Model/Selectable.h"

#include "Platform/Core/Log.h"
#include "Platform/Core/Seam.h"

namespace PlanItem {

namespace {
// The log key joins class and selector, so a selector missing on two classes gives two lines, and
// a hundred sends to one class give one.
void logMissingOnce(const fw::Object* item, const char* selector)
{
    // Once per class and operation in the process (what resetLogOnce forgets).
    fw::logOnce(QStringLiteral("PlanItem::send ") + item->className() + QLatin1Char(' ') + QLatin1String(selector),
                fw::format("%s - %@ : %@", "PlanItem::send", "operation not available",
                           fw::format("-[%@ %s]", item->className(), selector)));
}
template <class I>
fw::Ref<fw::Array> objectsOf(const std::vector<RoomGraphRef<I>>& refs)
{
    // Elements that are not fw::Object cannot go into the array and are left out, so it can be
    // shorter than refs.
    auto a = fw::make<fw::Array>();
    for (const auto& r : refs)
        if (auto* o = dynamic_cast<fw::Object*>(r.get()))
            a->addObject(o);
    return a;
}

// Rooms answer these through their C++ operations.
bool sendToRoom(IPlanRoom* room, const QByteArray& sel, const fw::Arguments& args, fw::Value& result)
{
    // An argument the caller left out reads as a null value instead of running past the end of
    // args.
    auto arg = [&args](size_t i) { return i < args.size() ? args[i] : fw::Value(); };
    if (sel == "unique") { result = room->unique(); return true; }
    if (sel == "containsNodeUnique:") { result = room->containsNodeUnique(arg(0).toString()); return true; }
    if (sel == "containsNode:") { result = room->containsNode(dynamic_cast<IRoomNode*>(arg(0).toObject())); return true; }
    if (sel == "containsWall:") { result = room->containsWall(dynamic_cast<IRoomWall*>(arg(0).toObject())); return true; }
    if (sel == "nodes") { result = objectsOf(room->nodes()); return true; }
    if (sel == "walls") { result = objectsOf(room->walls()); return true; }
    return false;
}

// The plan object base answers these through its C++ operations.
bool sendToPlanObject(fw::Object* item, const QByteArray& sel, const fw::Arguments& args, fw::Value& result)
{
    // A room is settled here: a selector sendToRoom does not know gives false, without trying the
    // graphics operations below.
    if (auto* room = dynamic_cast<IPlanRoom*>(item))
        return sendToRoom(room, sel, args, result);
    auto* gbo = dynamic_cast<GraphicsBaseObject*>(item);
    if (!gbo)
        return false;
    auto* selectable = dynamic_cast<Selectable*>(item);
    auto arg = [&args](size_t i) { return i < args.size() ? args[i] : fw::Value(); };
    // Operations without a result leave result null and return true, so send answers null although
    // the call was made.
    if (sel == "invalidateBounds") { gbo->invalidateBounds(); return true; }
    if (sel == "markAsSelected") { gbo->markAsSelected(); return true; }
    if (sel == "markAsDeselected") { gbo->markAsDeselected(); return true; }
    if (sel == "disconnectFromGraphicsLayer") { gbo->disconnectFromGraphicsLayer(); return true; }
    if (sel == "isConnectedToGraphicsLayer" || sel == "isValid") { result = gbo->isValid(); return true; }
    if (sel == "checkPointInObject:") { result = gbo->checkPointInObject(arg(0).toPoint()); return true; }
    if (sel == "origin") { result = gbo->origin(); return true; }
    // From here on the operations belong to Selectable; other graphics objects fall through to the
    // method table in send.
    if (!selectable)
        return false;
    if (sel == "unique") { result = selectable->unique(); return true; }
    if (sel == "floor") { result = fw::Seam<ITransactionFloors>::get().asObject(selectable->floor()); return true; }
    if (sel == "closeBounds") { result = selectable->closeBounds(); return true; }
    if (sel == "isWNCSelectable") { result = selectable->isWNCSelectable(); return true; }
    if (sel == "isXMLSelectable") { result = selectable->isXMLSelectable(); return true; }
    if (sel == "calculateSortLevel:") {
        selectable->calculateSortLevel(AccessorServices::unwrap(arg(0)));
        return true;
    }
    if (sel == "isContainedInFloor:") { result = selectable->isContainedInFloor(fw::Seam<ITransactionFloors>::get().asFloor(arg(0))); return true; }
    if (sel == "compare:") { result = selectable->compare(arg(0).as<Selectable>()); return true; }
    return false;
}
}  // namespace

// Repeats by hand the selectors compared in sendToRoom and sendToPlanObject; a selector added
// there has to be added here too. A name both of them answer, such as unique, stands once.
QStringList answeredByPlanObjects()
{
    return {"unique", "containsNodeUnique:", "containsNode:", "containsWall:", "nodes", "walls", "invalidateBounds",
            "markAsSelected", "markAsDeselected", "disconnectFromGraphicsLayer", "isConnectedToGraphicsLayer", "isValid",
            "checkPointInObject:", "origin", "floor", "closeBounds", "isWNCSelectable", "isXMLSelectable",
            "isContainedInFloor:", "calculateSortLevel:", "compare:"};
}

// Asks only the method table and the getters. The direct C++ operations are matched inside send
// and play no part here.
bool answers(fw::Object* item, const char* selector)
{
    if (!item)
        return false;
    if (item->respondsToSelector(fw::Selector(selector)))
        return true;
    // A colon marks a selector that takes an argument, which a getter cannot serve.
    return !QByteArray(selector).contains(':') && item->objectClass().getterFor(QString::fromLatin1(selector));
}

fw::Value send(fw::Object* item, const char* selector, const fw::Arguments& args)
{
    if (!item)
        return {};
    fw::Value direct;
    // Comes first, so for these selectors the C++ operation wins over a method registered under
    // the same name.
    if (sendToPlanObject(item, QByteArray(selector), args, direct))
        return direct;
    const fw::Selector sel(selector);
    if (item->respondsToSelector(sel))
        return item->performSelectorWithArguments(sel, args);
    // With arguments the getter is not tried, even for a name without a colon: the call is logged
    // as missing.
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

void logAbsentOnce(const char* function, const char* what) { fw::logAbsentOnce(function, what); }

QString unique(fw::Object* item) { return send(item, "unique").toString(); }

bool flag(fw::Object* item, const char* selector) { return send(item, selector).toBool(); }

// Casts directly instead of using send, so null or an object of another kind is passed over
// without a log line.
void invalidateBounds(fw::Object* item)
{
    // Every plan object is a graphics base object; anything else has no bounds to drop.
    if (auto* gbo = dynamic_cast<GraphicsBaseObject*>(item))
        gbo->invalidateBounds();
}

bool checkPointInObject(fw::Object* item, double x, double y)
{
    return send(item, "checkPointInObject:", {fw::Value(fw::Point{x, y})}).toBool();
}

// ---------------------------------------------------------------------------
// Classes of other subsystems, by name

fw::Ref<fw::Object> makeObject(const char* function, const char* className, const char* initialiser,
                               const fw::Arguments& args)
{
    const fw::Class* cls = fw::Class::classNamed(QString::fromLatin1(className));
    if (!cls || !cls->canCreate()) {
        logAbsentOnce(function, className);
        return {};
    }
    fw::Ref<fw::Object> object = cls->createInstance();
    if (!answers(object.get(), initialiser)) {
        logAbsentOnce(function, initialiser);
        return {};
    }
    // An initialiser that fails answers null.
    if (send(object.get(), initialiser, args).isNull())
        return {};
    // The initialiser's answer serves only as a success test; the instance made above is what is
    // returned.
    return object;
}

fw::Value sendToClass(const char* function, const char* className, const char* selector, const fw::Arguments& args)
{
    const fw::Class* cls = fw::Class::classNamed(QString::fromLatin1(className));
    if (!cls || !cls->instancesRespondToSelector(selector)) {
        // Names class and selector together, whichever of the two was missing.
        logAbsentOnce(function, fw::format("+[%s %s]", className, selector).toLatin1().constData());
        return {};
    }
    return cls->performClassSelector(selector, args);
}

}  // namespace PlanItem

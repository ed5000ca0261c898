/*
 * Reads and writes object properties by name, with neutral answers for null objects and missing
 * values. Reads by property key first look for PropertyAccessOverrides on the object and otherwise
 * log and return a neutral value. Reads by key path go through current() and convert what it
 * finds; most writes fetch that same value first and call write() only on a difference. The base
 * methods of PropertyAccessOverrides at the end lead back to the default functions, so a class
 * replaces just the ones it needs.
 */
#include "Classes/Base/ObjectExt.h"

#include "Classes/Base/PropertyAccessOverrides.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/RunLoop.h"

namespace ObjectExt {

namespace {

// A cross-cast to a second base class of the object; null for a null object and for a class that
// does not inherit the overrides.
PropertyAccessOverrides* overrides(fw::Object* o)
{
    return dynamic_cast<PropertyAccessOverrides*>(o);
}

void logOverwrite(const char* fn, fw::Object* o, const QString& key)
{
    fw::logf("%s - %@ : %@, %@", fn, "overwrite", o ? o->className() : QString(), key);
}

fw::Value current(fw::Object* o, const QString& keyPath)
{
    // A null object reads as a null value, which the typed readers then convert like any missing
    // value.
    return o ? o->valueForKeyPath(keyPath) : fw::Value();
}

void write(fw::Object* o, const fw::Value& v, const QString& keyPath)
{
    if (o)
        o->setValueForKeyPath(v, keyPath);
}

}  // namespace

// --- typed reads by property key ------------------------------------------------------------

#define OBJECT_EXT_PROPERTY_READ(Type, name, Name, neutral)                                    \
    Type default##Name(fw::Object* object, const QString& key)                                  \
    {                                                                                           \
        logOverwrite("-[NSObject(PatchValue) " #name ":]", object, key);                        \
        return neutral;                                                                         \
    }                                                                                           \
    Type name(fw::Object* object, const QString& key)                                           \
    {                                                                                           \
        if (PropertyAccessOverrides* o = overrides(object))                                     \
            return o->name(key);                                                                \
        return default##Name(object, key);                                                      \
    }
// Each line generates two functions: the default, which logs and returns the neutral value, and
// the public one, which asks the overrides first. For example, floatForPropertyKey on an object
// without overrides logs its name and class and returns 0.0f. A new type also needs a method of
// the same name in PropertyAccessOverrides, since the macro calls it there.
OBJECT_EXT_PROPERTY_READ(bool, boolForPropertyKey, BoolForPropertyKey, false)
OBJECT_EXT_PROPERTY_READ(int, intForPropertyKey, IntForPropertyKey, 0)
OBJECT_EXT_PROPERTY_READ(float, floatForPropertyKey, FloatForPropertyKey, 0.0f)
OBJECT_EXT_PROPERTY_READ(fw::Point, pointForPropertyKey, PointForPropertyKey, fw::Point())
OBJECT_EXT_PROPERTY_READ(fw::Size, sizeForPropertyKey, SizeForPropertyKey, fw::Size())
OBJECT_EXT_PROPERTY_READ(fw::Rect, rectForPropertyKey, RectForPropertyKey, fw::Rect())
OBJECT_EXT_PROPERTY_READ(QString, stringForPropertyKey, StringForPropertyKey, QString())
OBJECT_EXT_PROPERTY_READ(fw::Value, colorForPropertyKey, ColorForPropertyKey, fw::Value())
OBJECT_EXT_PROPERTY_READ(QByteArray, dataForPropertyKey, DataForPropertyKey, QByteArray())
#undef OBJECT_EXT_PROPERTY_READ

// --- typed reads by key path ----------------------------------------------------------------

bool boolForKeyPath(fw::Object* o, const QString& p) { return current(o, p).toBool(); }
// Narrowed to int in the same way as in bcPutInt, so reading and comparing agree.
int intForKeyPath(fw::Object* o, const QString& p) { return int(current(o, p).toInt()); }
float floatForKeyPath(fw::Object* o, const QString& p) { return current(o, p).toFloat(); }
fw::Point pointForKeyPath(fw::Object* o, const QString& p) { return current(o, p).toPoint(); }
fw::Size sizeForKeyPath(fw::Object* o, const QString& p) { return current(o, p).toSize(); }
fw::Rect rectForKeyPath(fw::Object* o, const QString& p) { return current(o, p).toRect(); }
// Left unconverted so that the caller can tell a missing value from an empty one or one of another
// type.
fw::Value stringForKeyPath(fw::Object* o, const QString& p) { return current(o, p); }
fw::Value colorForKeyPath(fw::Object* o, const QString& p) { return current(o, p); }
fw::Value dataForForKeyPath(fw::Object* o, const QString& p) { return current(o, p); }

// --- change-only writes ---------------------------------------------------------------------

bool bcPutValueDidChange(fw::Object* o, const fw::Value& v, const QString& p)
{
    // A null value skips the comparison, so null put over null is still written and reported as a
    // change.
    if (!v.isNull() && v == current(o, p))
        return false;
    write(o, v, p);
    return true;
}

void bcPutValue(fw::Object* o, const fw::Value& v, const QString& p)
{
    bcPutValueDidChange(o, v, p);
}

void bcPutBool(fw::Object* o, bool v, const QString& p)
{
    // The current value is converted before comparing. A missing one reads as false, so putting
    // false there writes nothing and the key stays absent; the number, point, size and rectangle
    // versions treat their neutral values alike.
    if (current(o, p).toBool() != v)
        write(o, fw::Value(v), p);
}

void bcPutInt(fw::Object* o, int v, const QString& p)
{
    if (int(current(o, p).toInt()) != v)
        write(o, fw::Value(v), p);
}

void bcPutFloat(fw::Object* o, float v, const QString& p)
{
    // The comparison is exact, without a tolerance. NaN equals nothing, itself included, so it is
    // written every time, while -0 over 0 is not.
    if (!(current(o, p).toFloat() == v))
        write(o, fw::Value(v), p);
}

bool bcPutPointDidChange(fw::Object* o, const fw::Point& v, const QString& p)
{
    if (current(o, p).toPoint() == v)
        return false;
    write(o, fw::Value(v), p);
    return true;
}

void bcPutPoint(fw::Object* o, const fw::Point& v, const QString& p)
{
    bcPutPointDidChange(o, v, p);
}

void bcPutSize(fw::Object* o, const fw::Size& v, const QString& p)
{
    if (current(o, p).toSize() != v)
        write(o, fw::Value(v), p);
}

void bcPutRect(fw::Object* o, const fw::Rect& v, const QString& p)
{
    if (current(o, p).toRect() != v)
        write(o, fw::Value(v), p);
}

void bcPutString(fw::Object* o, const QString& v, const QString& p)
{
    // Null and empty differ here: a null string writes a null value, while "" goes on to the
    // comparison below.
    if (v.isNull()) {
        write(o, fw::Value(), p);
        return;
    }
    fw::Value c = current(o, p);
    // The type is tested before the text, so a missing value or one of another type is replaced.
    // Qt calls a null and an empty QString equal, so comparing text alone could leave "" unwritten
    // where nothing is stored.
    if (!c.isString() || c.toString() != v)
        write(o, fw::Value(v), p);
}

void bcPutColor(fw::Object* o, const fw::Color& v, const QString& p)
{
    write(o, fw::Value(v), p);
}

void bcPutData(fw::Object* o, const QByteArray& v, const QString& p)
{
    if (v.isNull()) {
        write(o, fw::Value(), p);
        return;
    }
    fw::Value c = current(o, p);
    // The same type test as for strings, because a null and an empty QByteArray also compare
    // equal.
    if (!c.is(fw::Value::Type::Data) || c.toData() != v)
        write(o, fw::Value(v), p);
}

// --- field editors --------------------------------------------------------------------------

void fiePutValue(fw::Object* object, const fw::Value& value, const QString& keyPath)
{
    // An override that was not replaced ends in bcPutValue as well, so both branches do the same
    // until a class supplies its own.
    if (PropertyAccessOverrides* o = overrides(object))
        o->fiePutValue(value, keyPath);
    else
        bcPutValue(object, value, keyPath);
}

fw::Ref<fw::Array> keysForFieActiveUpdate(fw::Object* object)
{
    PropertyAccessOverrides* o = overrides(object);
    return o ? o->keysForFieActiveUpdate() : fw::Ref<fw::Array>();
}

bool fieldEditorIsActive(fw::Object* object, const QString& key)
{
    PropertyAccessOverrides* o = overrides(object);
    return o ? o->fieldEditorIsActive(key) : true;
}

// --- others ---------------------------------------------------------------------------------

void performSelector_forParameters(fw::Object* object, fw::Selector selector, const fw::Array* parameters)
{
    if (!object || !parameters)
        return;
    // A performed selector may drop the last outside reference to the array, so one is held until
    // the loop ends.
    fw::Ref<const fw::Array> keep(parameters);
    // The count is read again each round, so elements appended by a performed selector are visited
    // too.
    for (qint64 i = 0; i < parameters->count(); ++i)
        object->performSelector(selector, parameters->objectAtIndex(i));
}

void performSelector_forParametersInSet(fw::Object* object, fw::Selector selector, const fw::Set* parameters)
{
    if (!object || !parameters)
        return;
    const std::vector<fw::Value> elements = parameters->values();  // the set may change meanwhile
    // Only the copied values are used, so the set itself need not be held, unlike the array above.
    for (const fw::Value& v : elements)
        object->performSelector(selector, v);
}

void releaseLater(fw::Ref<fw::Object> object)
{
    if (!object)
        return;
    // Taken before the call, because the order in which arguments are evaluated is not fixed and
    // the move empties object.
    const void* target = object.get();
    // The closure takes over this function's reference and clears it when it fires, without
    // waiting for the closure itself to be destroyed. The delay can last longer than its nominal
    // time while the main loop runs in another mode.
    fw::RunLoop::main().performAfterDelay(
        ReleaseLaterDelay, [held = std::move(object)]() mutable { held = nullptr; }, target,
        QStringLiteral("releaseWithArgument:"), {fw::DefaultRunLoopMode});
}

}  // namespace ObjectExt

// --- the replaceable defaults -------------------------------------------------------------------

PropertyAccessOverrides::~PropertyAccessOverrides() = default;

fw::Object* PropertyAccessOverrides::self()
{
    // Casts sideways from the overrides to the object they are mixed into; null when the class is
    // not also an fw::Object.
    return dynamic_cast<fw::Object*>(this);
}

// These call the default functions and not the public ones, which would find the overrides again
// and recurse without end.
bool PropertyAccessOverrides::boolForPropertyKey(const QString& k) { return ObjectExt::defaultBoolForPropertyKey(self(), k); }
int PropertyAccessOverrides::intForPropertyKey(const QString& k) { return ObjectExt::defaultIntForPropertyKey(self(), k); }
float PropertyAccessOverrides::floatForPropertyKey(const QString& k) { return ObjectExt::defaultFloatForPropertyKey(self(), k); }
fw::Point PropertyAccessOverrides::pointForPropertyKey(const QString& k) { return ObjectExt::defaultPointForPropertyKey(self(), k); }
fw::Size PropertyAccessOverrides::sizeForPropertyKey(const QString& k) { return ObjectExt::defaultSizeForPropertyKey(self(), k); }
fw::Rect PropertyAccessOverrides::rectForPropertyKey(const QString& k) { return ObjectExt::defaultRectForPropertyKey(self(), k); }
QString PropertyAccessOverrides::stringForPropertyKey(const QString& k) { return ObjectExt::defaultStringForPropertyKey(self(), k); }
fw::Value PropertyAccessOverrides::colorForPropertyKey(const QString& k) { return ObjectExt::defaultColorForPropertyKey(self(), k); }
QByteArray PropertyAccessOverrides::dataForPropertyKey(const QString& k) { return ObjectExt::defaultDataForPropertyKey(self(), k); }

void PropertyAccessOverrides::fiePutValue(const fw::Value& value, const QString& keyPath)
{
    // Goes straight to bcPutValue for the same reason: ObjectExt::fiePutValue would come back
    // here.
    ObjectExt::bcPutValue(self(), value, keyPath);
}

fw::Ref<fw::Array> PropertyAccessOverrides::keysForFieActiveUpdate()
{
    return {};
}

bool PropertyAccessOverrides::fieldEditorIsActive(const QString&)
{
    return true;
}

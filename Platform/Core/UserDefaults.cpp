/*
 * Keeps the user's settings in a dictionary layered over registered factory values and saves the
 * user's layer as an XML property list. Reads ask values_ first and registered_ second, and the
 * typed getters convert what that lookup gives. The setters end in setObject, which marks the
 * store dirty, tells observers and schedules a delayed synchronize; another synchronize runs at
 * exit. What load accepts and what storableValue produces must agree, since a file that fails
 * isStoredForm is set aside and not used.
 */
#include "Platform/Core/UserDefaults.h"

#include "Platform/Archive/PropertyList.h"

#include "Platform/Core/Array.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/NotificationCenter.h"
#include "Platform/Core/RunLoop.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QSaveFile>
#include <QtCore/QSet>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>
#include <cstdlib>

namespace fw {

FW_DEFINE_CLASS(UserDefaults, Object, NotArchivable)

const QString UserDefaultsDidChangeNotification = QStringLiteral("UserDefaultsDidChangeNotification");

namespace {
QString defaultStorePath()
{
    QString dir = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (dir.isEmpty())
        dir = QDir::homePath() + QStringLiteral("/.config");
    return dir + QStringLiteral("/Domovia/Domovia.plist");
}
}  // namespace

UserDefaults::UserDefaults() : path_(defaultStorePath()) { load(); }

UserDefaults& UserDefaults::standardUserDefaults()
{
    // The object is never deleted, so the exit handler can still use it. The handler writes
    // changes whose delayed save has not run yet.
    static UserDefaults* d = [] {
        auto* u = new UserDefaults;
        std::atexit([] { standardUserDefaults().synchronize(); });
        return u;
    }();
    return *d;
}

void UserDefaults::useIsolatedStore()
{
    static QTemporaryDir* dir = new QTemporaryDir;
    static int n = 0;
    auto& d = standardUserDefaults();
    // The folder goes with the process; the store is written first, so that the final write at
    // exit finds nothing left to write and does not make the folder again.
    static const bool removedAtExit = [] {
        // Exit handlers run in reverse order of registration. The call to standardUserDefaults
        // above registered the store's own handler first, so this one runs before it and leaves
        // dirty_ false once the write succeeds.
        std::atexit([] {
            standardUserDefaults().synchronize();
            delete dir;
        });
        return true;
    }();
    (void)removedAtExit;
    d.registered_.removeAllObjects();
    d.setStorePath(dir->filePath(QStringLiteral("defaults-%1.plist").arg(++n)));
}

void UserDefaults::setStorePath(const QString& path)
{
    path_ = path;
    values_.removeAllObjects();
    load();
}

void UserDefaults::load()
{
    QFile f(path_);
    if (!f.exists())
        return;
    if (!f.open(QIODevice::ReadOnly)) {
        logf("UserDefaults - cannot read %@", path_);
        return;
    }
    const Value loaded = PropertyList::propertyListFromData(f.readAll());
    if (!loaded.toDictionary() || !isStoredForm(loaded)) {
        // Keep the broken file for the user; start from the factory values.
        if (loaded.toDictionary())
            logf("UserDefaults - %@ does not hold values as they are stored; factory values are used", path_);
        else
            logf("UserDefaults - %@ is not a readable property list; factory values are used", path_);
        // QFile::copy does not overwrite, so an earlier .broken file must go first or the newer
        // damaged one would not be kept.
        QFile::remove(path_ + QStringLiteral(".broken"));
        QFile::copy(path_, path_ + QStringLiteral(".broken"));
        return;
    }
    values_.setDictionary(*loaded.toDictionary());
}

namespace {
// The kinds a property list holds as they are.
bool isPlainKind(Value::Type t)
{
    switch (t) {
    case Value::Type::Bool:
    case Value::Type::Integer:
    case Value::Type::Double:
    case Value::Type::String:
    case Value::Type::Data:
    case Value::Type::Date: return true;
    default: return false;
    }
}

// Whether v is what synchronize writes: dictionaries and arrays, each reached once (a store
// whose collections share elements would grow exponentially when written out), holding
// the plain kinds storableValue keeps. Linear in the number of collections.
bool isTreeOfStorables(const Value& v, QSet<const Object*>& seen)
{
    if (isPlainKind(v.type()))
        return true;
    if (!v.isObject())
        return false;
    const Object* o = v.toObject();
    // Objects stay in seen after their branch is done, so sharing is refused as well as cycles:
    // one array stored under two keys fails when the second key reaches it.
    if (seen.contains(o))
        return false;
    seen.insert(o);
    if (auto* d = dynamic_cast<const Dictionary*>(o)) {
        for (const auto& [k, e] : *d)
            if (!isTreeOfStorables(e, seen))
                return false;
        return true;
    }
    if (auto* a = dynamic_cast<const Array*>(o)) {
        for (const auto& e : *a)
            if (!isTreeOfStorables(e, seen))
                return false;
        return true;
    }
    return false;
}
}  // namespace

bool UserDefaults::isStoredForm(const Value& v)
{
    QSet<const Object*> seen;
    return isTreeOfStorables(v, seen);
}

Value UserDefaults::storableValue(const Value& v)
{
    if (isPlainKind(v.type()))
        return v;
    switch (v.type()) {
    case Value::Type::Point:
    case Value::Type::Size:
    case Value::Type::Rect:
    case Value::Type::Range: return v.description();
    default: break;
    }
    if (Dictionary* d = v.toDictionary()) {
        auto out = make<Dictionary>();
        for (const auto& [k, e] : *d)
            out->setObject(storableValue(e), k);
        return out;
    }
    if (Array* a = v.toArray()) {
        auto out = make<Array>();
        for (const auto& e : *a) {
            Value s = storableValue(e);
            // Values that cannot be stored are skipped, which moves later elements forward: 1, a
            // colour, 3 is written as 1, 3.
            if (!s.isNull())
                out->addObject(s);
        }
        return out;
    }
    return {};
}

bool UserDefaults::synchronize()
{
    if (!dirty_)
        return true;
    QDir().mkpath(QFileInfo(path_).absolutePath());
    // QSaveFile writes to a temporary file and replaces the old one only in commit, so a failure
    // before that keeps the previous store intact.
    QSaveFile f(path_);
    if (!f.open(QIODevice::WriteOnly)) {
        logf("UserDefaults - cannot write %@", path_);
        return false;
    }
    const QByteArray data = PropertyList::dataFromPropertyList(storableValue(Value(&values_)), PropertyList::Format::XML);
    // On failure dirty_ stays true, so the next synchronize tries again. Empty data counts as
    // failure, or it would replace the store with an empty file.
    if (data.isEmpty() || f.write(data) != data.size() || !f.commit()) {
        logf("UserDefaults - cannot write %@", path_);
        return false;
    }
    dirty_ = false;
    return true;
}

// Registered values do not set dirty_ and are not part of what synchronize writes, so they have to
// be registered in each run.
void UserDefaults::registerDefaults(const Dictionary& defaults) { registered_.addEntriesFromDictionary(defaults); }

Value UserDefaults::objectForKey(const QString& key) const
{
    Value v = values_.objectForKey(key);
    return v.isNull() ? registered_.objectForKey(key) : v;
}

bool UserDefaults::hasUserValueForKey(const QString& key) const { return values_.containsKey(key); }
QString UserDefaults::stringForKey(const QString& key) const
{
    // Numbers are given as text, so true reads as "1"; other kinds and a missing key give a null
    // string.
    Value v = objectForKey(key);
    return v.isString() ? v.toString() : (v.isNumber() ? v.description() : QString());
}
qint64 UserDefaults::integerForKey(const QString& key) const { return objectForKey(key).toInt(); }
bool UserDefaults::boolForKey(const QString& key) const { return objectForKey(key).toBool(); }
float UserDefaults::floatForKey(const QString& key) const { return objectForKey(key).toFloat(); }
double UserDefaults::doubleForKey(const QString& key) const { return objectForKey(key).toDouble(); }
Ref<Array> UserDefaults::arrayForKey(const QString& key) const { return objectForKey(key).asRef<Array>(); }
Ref<Dictionary> UserDefaults::dictionaryForKey(const QString& key) const { return objectForKey(key).asRef<Dictionary>(); }

void UserDefaults::setObject(const Value& value, const QString& key)
{
    // Announced before the value moves, so that observers can still read the old one;
    // didChangeValueForKey must follow once the new value is in place.
    willChangeValueForKey(key);
    values_.setObject(value, key);
    dirty_ = true;
    didChangeValueForKey(key);
    // Written soon, once per burst of changes.
    RunLoop::main().cancelPerforms(this, QStringLiteral("save"));
    // The pending save under the same name was just cancelled, so each change restarts the delay:
    // changes at 0, 0.3 and 0.6 lead to one write at 1.1.
    RunLoop::main().performAfterDelay(0.5, [this] { synchronize(); }, this, QStringLiteral("save"), {RunLoopCommonModes});
    NotificationCenter::defaultCenter().postNotification(UserDefaultsDidChangeNotification, this);
}

}  // namespace fw

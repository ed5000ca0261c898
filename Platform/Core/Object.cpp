/*
 * Implements the object runtime: selectors interned to integers, a registry of classes by name,
 * reference counts with weak references, and access to methods and properties by name. Lookups
 * start at the object's own class and climb the superclass chain. Key-value observing builds on
 * this: setValueForKey wraps the setter in willChangeValueForKey and didChangeValueForKey, which
 * walk the registrations in KVOState. For a dotted path a KVOForwarder observes the child object
 * and reports its changes as changes of the whole path on the root.
 */
#include "Platform/Core/Object.h"

#include "Platform/Core/Array.h"
#include "Platform/Core/Dictionary.h"
#include "Platform/Core/Log.h"

#include <algorithm>
#include <QtCore/QHash>
#include <map>
#include <unordered_map>

namespace fw {

// Keys of the change dictionary handed to observers. "kind" holds 1 in the notices made here,
// "notificationIsPrior" appears only in notices sent before the change, and "old" and "new" depend
// on the options asked for.
const QString KVOChangeKindKey = QStringLiteral("kind");
const QString KVOChangeNewKey = QStringLiteral("new");
const QString KVOChangeOldKey = QStringLiteral("old");
const QString KVOChangeNotificationIsPriorKey = QStringLiteral("notificationIsPrior");

// ---------------------------------------------------------------------------
// Selectors

namespace {
// A selector's id is its position in names, so two selectors with equal names have equal ids and
// compare as integers.
struct SelectorTable {
    std::mutex mutex;
    QHash<QString, int> ids;
    // Position 0 is taken by the empty name, so names.size() is the next free id and real
    // selectors start at 1.
    std::vector<QString> names{QString()};
    static SelectorTable& shared()
    {
        static SelectorTable* t = new SelectorTable;
        return *t;
    }
    int intern(const QString& name)
    {
        if (name.isEmpty())
            return 0;
        std::lock_guard<std::mutex> g(mutex);
        auto it = ids.constFind(name);
        if (it != ids.constEnd())
            return *it;
        int id = int(names.size());
        names.push_back(name);
        ids.insert(name, id);
        return id;
    }
    const QString& name(int id)
    {
        std::lock_guard<std::mutex> g(mutex);
        return names[size_t(id)];
    }
};
}  // namespace

Selector::Selector(const char* name) : id_(SelectorTable::shared().intern(QString::fromLatin1(name))) {}
Selector::Selector(const QString& name) : id_(SelectorTable::shared().intern(name)) {}
const QString& Selector::name() const { return SelectorTable::shared().name(id_); }

// ---------------------------------------------------------------------------
// Classes

namespace {
// Filled by the Class constructor, partly during static initialisation; building it on first use
// makes the order of those initialisers irrelevant.
struct ClassRegistry {
    std::mutex mutex;
    QHash<QString, const Class*> byName;
    static ClassRegistry& shared()
    {
        static ClassRegistry* r = new ClassRegistry;
        return *r;
    }
};
}  // namespace

// The registry keeps the bare address, so a Class has to live as long as the program.
Class::Class(const char* name, const Class* superclass, Factory factory, bool archivable)
    : name_(QString::fromLatin1(name)), super_(superclass), factory_(factory), archivable_(archivable)
{
    auto& reg = ClassRegistry::shared();
    std::lock_guard<std::mutex> g(reg.mutex);
    if (reg.byName.contains(name_))
        fprintf(stderr, "fw::Class - class '%s' registered twice\n", name);
    // With two classes of one name, the later one wins lookups by name.
    reg.byName.insert(name_, this);
}

// A class counts as a subclass of itself. Identity is the address, not the name.
bool Class::isSubclassOfClass(const Class& other) const
{
    for (const Class* c = this; c; c = c->super_)
        if (c == &other)
            return true;
    return false;
}

// Gives a null Ref for a class that has no factory.
Ref<Object> Class::createInstance() const
{
    if (!factory_)
        return {};
    return Ref<Object>::adopt(factory_());
}

const Class* Class::classNamed(const QString& name)
{
    auto& reg = ClassRegistry::shared();
    std::lock_guard<std::mutex> g(reg.mutex);
    return reg.byName.value(name, nullptr);
}

// The order follows the hash table and is not stable; sort the result where order matters.
std::vector<const Class*> Class::allClasses()
{
    auto& reg = ClassRegistry::shared();
    std::lock_guard<std::mutex> g(reg.mutex);
    std::vector<const Class*> out(reg.byName.begin(), reg.byName.end());
    return out;
}

// The method table has no lock, and methodFor returns a pointer into it, so add methods before
// lookups start. Adding a selector again replaces its method.
void Class::addMethod(Selector sel, Method m) { methods_.insert(sel.id(), std::move(m)); }

// The nearest class wins, which is how a subclass overrides a method of its superclass.
const Method* Class::methodFor(Selector sel) const
{
    for (const Class* c = this; c; c = c->super_) {
        auto it = c->methods_.constFind(sel.id());
        if (it != c->methods_.constEnd())
            return &*it;
    }
    return nullptr;
}

void Class::addProperty(const QString& key, Getter get, Setter set)
{
    properties_.insert(key, Property{std::move(get), std::move(set)});
}

const Getter* Class::getterFor(const QString& key) const
{
    for (const Class* c = this; c; c = c->super_) {
        auto it = c->properties_.constFind(key);
        // An entry without a getter is passed over, so a subclass that registers only a setter
        // still inherits the getter. setterFor does the same the other way round.
        if (it != c->properties_.constEnd() && it->get)
            return &it->get;
    }
    return nullptr;
}

const Setter* Class::setterFor(const QString& key) const
{
    for (const Class* c = this; c; c = c->super_) {
        auto it = c->properties_.constFind(key);
        if (it != c->properties_.constEnd() && it->set)
            return &it->set;
    }
    return nullptr;
}

Value Class::performClassSelector(Selector sel) const { return performClassSelector(sel, Arguments()); }

// Class methods share the table of instance methods and are called with a null instance, so a
// method meant for both has to check it.
Value Class::performClassSelector(Selector sel, const Arguments& args) const
{
    if (const Method* m = methodFor(sel))
        return (*m)(nullptr, args);
    logf("+[%@ %@] - unrecognized selector", name_, sel.name());
    return {};
}

// ---------------------------------------------------------------------------
// Reference counting and weak references

Object* weakLock(WeakBlock* b)
{
    // Holding this mutex keeps the object's memory valid during the test: release has to take it
    // in _dropWeakBlock before it can delete. A non-null result carries a reference the caller
    // must give back.
    std::lock_guard<std::mutex> g(b->mutex);
    Object* o = b->object;
    // Only revive a live object: its count may already have reached zero on another thread.
    return (o && o->tryRetainForWeak()) ? o : nullptr;
}

bool Object::tryRetainForWeak() const
{
    int n = refs_.load(std::memory_order_relaxed);
    // The count is raised only from a positive value. If another thread takes it from 1 to 0
    // first, the exchange fails, reloads n as 0 and the loop ends with false.
    while (n > 0) {
        if (refs_.compare_exchange_weak(n, n + 1, std::memory_order_acq_rel))
            return true;
    }
    return false;
}

void Object::release() const
{
    // fetch_sub returns the value before the subtraction, so 1 marks the last reference. Weak
    // references are cut before the delete, so none can reach an object whose destructor has
    // begun.
    if (refs_.fetch_sub(1, std::memory_order_acq_rel) != 1)
        return;
    _dropWeakBlock();
    delete this;
}

void Object::_dropWeakBlock() const
{
    // The exchange lets one caller take the block, so the second call, from the destructor, finds
    // null and does nothing.
    if (WeakBlock* b = weak_.exchange(nullptr, std::memory_order_acq_rel)) {
        {
            std::lock_guard<std::mutex> g(b->mutex);
            b->object = nullptr;
        }
        // Called after the lock is released, since it may free the block and the mutex inside it.
        b->releaseBlock();
    }
}

WeakBlock* Object::weakBlock() const
{
    WeakBlock* b = weak_.load(std::memory_order_acquire);
    if (b)
        return b;
    auto* fresh = new WeakBlock;
    fresh->object = const_cast<Object*>(this);
    // Two threads may both build a block. The loser's exchange fails and writes the winner's
    // pointer into b, so it deletes its own and both share one.
    if (weak_.compare_exchange_strong(b, fresh, std::memory_order_acq_rel))
        return fresh;
    delete fresh;
    return b;
}

// ---------------------------------------------------------------------------
// Class identity

const Class& Object::staticClass()
{
    static Class* c = new Class("Object", nullptr, &classFactory<Object, Archivable>, true);
    return *c;
}
// Registers the root class at start-up, so classNamed finds it before anything else has asked for
// it.
static ClassRegistrar fw_registrar_Object(Object::staticClass());

const Class& Object::objectClass() const { return staticClass(); }
QString Object::className() const { return objectClass().name(); }

QString Object::description() const
{
    return QStringLiteral("<%1: 0x%2>").arg(className()).arg(quintptr(this), 0, 16);
}

// ---------------------------------------------------------------------------
// Selectors performed by name

bool Object::respondsToSelector(Selector sel) const { return objectClass().methodFor(sel) != nullptr; }

// An unknown selector is logged and gives an empty Value; use respondsToSelector to tell that from
// a method returning nothing.
Value Object::performSelectorWithArguments(Selector sel, const Arguments& args)
{
    if (const Method* m = objectClass().methodFor(sel))
        return (*m)(this, args);
    logf("-[%@ %@] - unrecognized selector sent to instance %p", className(), sel.name(), (const void*)this);
    return {};
}

Value Object::performSelector(Selector sel) { return performSelectorWithArguments(sel, {}); }
Value Object::performSelector(Selector sel, const Value& a) { return performSelectorWithArguments(sel, {a}); }
Value Object::performSelector(Selector sel, const Value& a, const Value& b)
{
    return performSelectorWithArguments(sel, {a, b});
}

// ---------------------------------------------------------------------------
// Key-value coding

Value Object::valueForKey(const QString& key)
{
    if (const Getter* g = objectClass().getterFor(key))
        return (*g)(this);
    return valueForUndefinedKey(key);
}

void Object::setValueForKey(const Value& value, const QString& key)
{
    const Setter* s = objectClass().setterFor(key);
    if (!s) {
        setValueForUndefinedKey(value, key);
        return;
    }
    // Decided once, so that will and did stay paired even if the setter adds the first observer. A
    // setter that sends both notices itself needs automaticallyNotifiesObserversForKey to return
    // false, or observers hear the change twice.
    const bool notify = kvo_ && automaticallyNotifiesObserversForKey(key);
    if (notify)
        willChangeValueForKey(key);
    (*s)(this, value);
    if (notify)
        didChangeValueForKey(key);
}

// Takes one step and lets the child do the rest: "a.b.c" reads "a" here and asks that object for
// "b.c". A step that is not an object ends in an empty Value without a log line.
Value Object::valueForKeyPath(const QString& keyPath)
{
    const qsizetype dot = keyPath.indexOf(QLatin1Char('.'));
    if (dot < 0)
        return valueForKey(keyPath);
    Value head = valueForKey(keyPath.left(dot));
    Object* child = head.toObject();
    if (!child)
        return {};
    return child->valueForKeyPath(keyPath.mid(dot + 1));
}

// When a step on the way is not an object, the value is dropped without a log line.
void Object::setValueForKeyPath(const Value& value, const QString& keyPath)
{
    const qsizetype dot = keyPath.indexOf(QLatin1Char('.'));
    if (dot < 0) {
        setValueForKey(value, keyPath);
        return;
    }
    Value head = valueForKey(keyPath.left(dot));
    if (Object* child = head.toObject())
        child->setValueForKeyPath(value, keyPath.mid(dot + 1));
}

Value Object::valueForUndefinedKey(const QString& key)
{
    logf("-[%@ valueForUndefinedKey:] - this class is not key value coding-compliant for the key %@.",
         className(), key);
    return {};
}

void Object::setValueForUndefinedKey(const Value&, const QString& key)
{
    logf("-[%@ setValue:forUndefinedKey:] - this class is not key value coding-compliant for the key %@.",
         className(), key);
}

// ---------------------------------------------------------------------------
// Key-value observing

class KVOForwarder;

// One registration. For the path "a.b.c" firstKey is "a", watched on this object, and rest is
// "b.c", watched on the child; without a dot rest is empty and no child is used.
struct Observation {
    int id = 0;
    // Not retained: an observer has to be removed before it is destroyed.
    Object* observer = nullptr;
    QString keyPath;
    QString firstKey;
    QString rest;
    int options = 0;
    void* context = nullptr;
    Ref<Object> child;              // the object observed for the rest of the path
    Ref<KVOForwarder> forwarder;    // observes child for `rest`
    // A stack, because changes of one key may nest: each did takes the value its own will pushed.
    std::vector<Value> pendingOld;  // old values between will and did
    bool removed = false;
};

// The registrations of one object. New entries go at the end with rising ids and erasing keeps
// their order, which the binary search in findObservation relies on.
class KVOState {
public:
    std::vector<std::unique_ptr<Observation>> observations;
    int nextId = 1;
    // Counts the will and did calls now walking the list, nested ones included; nothing is erased
    // while it is above 0.
    int dispatching = 0;
    // Taken before notifying: observers may add or remove registrations while notified.
    std::vector<int> idsObservingKey(const QString& key) const
    {
        std::vector<int> ids;
        for (const auto& o : observations)
            if (!o->removed && o->firstKey == key)
                ids.push_back(o->id);
        return ids;
    }
    int removedCount = 0;  // marked removed and not yet erased
    // The live registrations of each observer in their order: one object observed by many (the
    // defaults by every room surface) finds the one to remove without a search of them all.
    std::unordered_map<const Object*, std::vector<Observation*>> byObserver;
    void add(std::unique_ptr<Observation> o)
    {
        // The raw pointer stays valid as observations grows, since the vector moves the unique_ptr
        // and not the Observation.
        byObserver[o->observer].push_back(o.get());
        observations.push_back(std::move(o));
    }
    // With anyContext false the context must match and the earliest registration is returned; with
    // true the context is ignored.
    Observation* live(const Object* observer, const QString& keyPath, const void* context, bool anyContext)
    {
        const auto it = byObserver.find(observer);
        if (it == byObserver.end())
            return nullptr;
        const std::vector<Observation*>& mine = it->second;
        if (anyContext) {  // the most recent one
            for (auto r = mine.rbegin(); r != mine.rend(); ++r)
                if ((*r)->keyPath == keyPath)
                    return *r;
            return nullptr;
        }
        for (Observation* o : mine)
            if (o->keyPath == keyPath && o->context == context)
                return o;
        return nullptr;
    }
    // Takes the entry out of byObserver at once but leaves the Observation allocated, so callers
    // can still use the reference until compact runs.
    void markRemoved(Observation& o)
    {
        o.removed = true;
        ++removedCount;
        if (const auto it = byObserver.find(o.observer); it != byObserver.end()) {
            std::erase(it->second, &o);
            if (it->second.empty())
                byObserver.erase(it);
        }
    }
    // Erased once they are half the list: one object observed by many (the defaults by every room
    // surface) loses them one by one, and erasing each time would cost the list per removal.
    void compact()
    {
        // The loops in willChangeValueForKey and didChangeValueForKey hold pointers to entries
        // while observers run, and erasing would free them.
        if (dispatching)
            return;
        // With 10 entries, 4 removed ones stay; the fifth makes 5 * 2 = 10, and all five are
        // erased together.
        if (size_t(removedCount) * 2 < observations.size())
            return;
        std::erase_if(observations, [](const auto& o) { return o->removed; });
        removedCount = 0;
    }
};

// Observes the rest of a key path on a child and reports it as a change of the whole path.
class KVOForwarder : public Object {
public:
    Object* root = nullptr;
    // Kept as an id and not a pointer, so a notice that arrives after the registration is gone
    // finds nothing instead of freed memory.
    int observationId = 0;
    void observeValueForKeyPath(const QString&, Object*, const Dictionary& change, void*) override;
};

namespace {
void notifyObserver(Object* root, Observation& o, const Dictionary& change)
{
    if (o.observer)
        o.observer->observeValueForKeyPath(o.keyPath, root, change, o.context);
}

// Gives null for an id that was marked removed after idsObservingKey listed it, which is how the
// loops skip observers dropped by an earlier one.
Observation* findObservation(KVOState* st, int id)
{
    if (!st)
        return nullptr;
    // The list stays in the order of the ids given out: the defaults notify every room surface,
    // and a search of them all per observer made one change of a default cost their square.
    const auto it = std::lower_bound(st->observations.begin(), st->observations.end(), id,
                                     [](const std::unique_ptr<Observation>& o, int wanted) { return o->id < wanted; });
    return it != st->observations.end() && (*it)->id == id && !(*it)->removed ? it->get() : nullptr;
}

// Points the forwarder at the object firstKey now yields. It runs when a registration is made and
// after each change of firstKey. Deeper paths recurse: observing "b.c" on the child attaches that
// child's own forwarder for "c".
void attachChild(Object* root, Observation& o)
{
    if (o.rest.isEmpty())
        return;
    // The old child has to be left before o.child is overwritten, or its registration of the
    // forwarder would remain.
    if (o.child && o.forwarder)
        o.child->removeObserver(o.forwarder.get(), o.rest);
    o.child = nullptr;
    Value v = root->valueForKey(o.firstKey);
    if (Object* c = v.toObject()) {
        if (!o.forwarder) {
            o.forwarder = make<KVOForwarder>();
            o.forwarder->root = root;
            o.forwarder->observationId = o.id;
        }
        o.child = Ref<Object>(c);
        // Asks for all three whatever the observer wanted, as one forwarder registration serves
        // any options; KVOForwarder filters the notices.
        c->addObserver(o.forwarder.get(), o.rest, KVOPrior | KVOOld | KVONew, nullptr);
    }
}

void detachChild(Observation& o)
{
    if (o.child && o.forwarder)
        o.child->removeObserver(o.forwarder.get(), o.rest);
    o.child = nullptr;
}
}  // namespace

void KVOForwarder::observeValueForKeyPath(const QString&, Object*, const Dictionary& change, void*)
{
    Observation* o = findObservation(root->kvo_, observationId);
    if (!o)
        return;
    // The child reports before and after its change; an observer that did not ask for prior
    // notices gets only the second.
    const bool prior = change.objectForKey(KVOChangeNotificationIsPriorKey).toBool();
    if (prior && !(o->options & KVOPrior))
        return;
    // Built anew instead of passing the child's dictionary on, so that it holds just what the
    // observer's options name.
    Dictionary out;
    out.setObject(1, KVOChangeKindKey);
    if (prior)
        out.setObject(true, KVOChangeNotificationIsPriorKey);
    if (o->options & KVOOld)
        out.setObject(change.objectForKey(KVOChangeOldKey), KVOChangeOldKey);
    if (!prior && (o->options & KVONew))
        out.setObject(change.objectForKey(KVOChangeNewKey), KVOChangeNewKey);
    notifyObserver(root, *o, out);
}

void Object::addObserver(Object* observer, const QString& keyPath, int options, void* context)
{
    if (!kvo_)
        kvo_ = new KVOState;
    auto o = std::make_unique<Observation>();
    o->id = kvo_->nextId++;
    o->observer = observer;
    o->keyPath = keyPath;
    const qsizetype dot = keyPath.indexOf(QLatin1Char('.'));
    o->firstKey = dot < 0 ? keyPath : keyPath.left(dot);
    o->rest = dot < 0 ? QString() : keyPath.mid(dot + 1);
    o->options = options;
    o->context = context;
    Observation& ref = *o;
    kvo_->add(std::move(o));
    // Comes after add, and ref remains valid because the list owns the Observation by pointer.
    attachChild(this, ref);
    // This first notice arrives before addObserver returns and carries the current value as new,
    // with no old value.
    if (options & KVOInitial) {
        Dictionary change;
        change.setObject(1, KVOChangeKindKey);
        if (options & KVONew)
            change.setObject(valueForKeyPath(keyPath), KVOChangeNewKey);
        notifyObserver(this, ref, change);
    }
}

// Removes one registration whose context matches exactly; a call that matches none changes
// nothing. compact comes last because it may free the entry detachChild still uses.
void Object::removeObserver(Object* observer, const QString& keyPath, void* context)
{
    if (!kvo_)
        return;
    if (Observation* o = kvo_->live(observer, keyPath, context, false)) {
        kvo_->markRemoved(*o);
        detachChild(*o);
    }
    kvo_->compact();
}

void Object::removeObserver(Object* observer, const QString& keyPath)
{
    if (!kvo_)
        return;
    // The most recent matching registration goes first, as on the platform.
    if (Observation* o = kvo_->live(observer, keyPath, nullptr, true)) {
        kvo_->markRemoved(*o);
        detachChild(*o);
    }
    kvo_->compact();
}

bool Object::hasObservers() const
{
    if (!kvo_)
        return false;
    // The list may still hold entries marked removed, so its size alone does not answer this.
    for (const auto& o : kvo_->observations)
        if (!o->removed)
            return true;
    return false;
}

// Has to run before the value changes and be followed by didChangeValueForKey for the same key,
// which uses up the old values stored here.
void Object::willChangeValueForKey(const QString& key)
{
    if (!kvo_)
        return;
    kvo_->dispatching++;
    for (int id : kvo_->idsObservingKey(key)) {
        Observation* o = findObservation(kvo_, id);
        if (!o)
            continue;
        Value old = (o->options & KVOOld) ? valueForKeyPath(o->keyPath) : Value();
        // Pushed even when the observer wants no old value, so that each did finds exactly one
        // entry to pop.
        o->pendingOld.push_back(old);
        if (o->options & KVOPrior) {
            Dictionary change;
            change.setObject(1, KVOChangeKindKey);
            change.setObject(true, KVOChangeNotificationIsPriorKey);
            if (o->options & KVOOld)
                change.setObject(old, KVOChangeOldKey);
            notifyObserver(this, *o, change);
        }
    }
    kvo_->dispatching--;
    // Registrations removed by observers during the loop can be erased now, unless an outer change
    // is still being sent.
    kvo_->compact();
}

void Object::didChangeValueForKey(const QString& key)
{
    if (!kvo_)
        return;
    kvo_->dispatching++;
    for (int id : kvo_->idsObservingKey(key)) {
        Observation* o = findObservation(kvo_, id);
        if (!o)
            continue;
        Value old;
        // Empty for an observer added between will and did, which then gets an empty old value.
        if (!o->pendingOld.empty()) {
            old = o->pendingOld.back();
            o->pendingOld.pop_back();
        }
        // The key may now yield another object, so the forwarder moves before the observer is
        // told; a change the observer makes on the new child is then reported too.
        attachChild(this, *o);
        Dictionary change;
        change.setObject(1, KVOChangeKindKey);
        if (o->options & KVOOld)
            change.setObject(old, KVOChangeOldKey);
        if (o->options & KVONew)
            change.setObject(valueForKeyPath(o->keyPath), KVOChangeNewKey);
        notifyObserver(this, *o, change);
    }
    kvo_->dispatching--;
    kvo_->compact();
}

// Reached when an observer was registered but its class does not handle the notice.
void Object::observeValueForKeyPath(const QString& keyPath, Object*, const Dictionary&, void*)
{
    logf("-[%@ observeValueForKeyPath:ofObject:change:context:] - unhandled notice for %@", className(), keyPath);
}

Object::~Object()
{
    // An object that ends without its last release (one on the stack or inside another) lets go
    // of its weak references here.
    _dropWeakBlock();
    if (kvo_) {
        // A child may outlive this object, so the forwarders are taken off it before kvo_ is
        // deleted; their root pointer would otherwise dangle. The observers get no notice of this.
        for (auto& o : kvo_->observations)
            if (!o->removed)
                detachChild(*o);
        delete kvo_;
    }
}

}  // namespace fw

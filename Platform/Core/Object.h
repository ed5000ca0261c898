/*
 * Objects carry their own reference count, which starts at one, and a Ref keeps its object alive
 * by holding a share of that count. WeakRef holds a shared WeakBlock instead of the object and
 * asks it for a Ref on demand. Each class built with the macros below is described by a Class that
 * staticClass() creates on first use and links to its superclass; a static registrar triggers this
 * at start-up. The Class stores the functions behind selectors and keys, which makes objectClass()
 * the link from an instance to its named operations.
 */
#pragma once
// The root object: intrusive reference counting, class metaobjects, selectors,
// key-value coding and key-value observing.

#include <QtCore/QHash>
#include <QtCore/QString>
#include <atomic>
#include <cstddef>
#include <functional>
#include <mutex>
#include <type_traits>
#include <utility>
#include <vector>

namespace fw {

class Object;
class Class;
class Value;
class Dictionary;

// ---------------------------------------------------------------------------
// Ref<T>: owning pointer. Copy retains, destruction releases.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    // Adds a reference to whatever the caller holds. An object fresh from new already counts 1, so
    // wrapping it here gives 2 and leaves one reference that no Ref releases; make() and adopt()
    // exist for that case.
    explicit Ref(T* p) : p_(p) { if (p_) p_->retain(); }
    Ref(const Ref& o) : p_(o.p_) { if (p_) p_->retain(); }
    Ref(Ref&& o) noexcept : p_(o.p_) { o.p_ = nullptr; }
    // A template never counts as the copy constructor, so the plain one above is needed as well.
    // The condition admits Ref<Derived> to Ref<Base> and takes the reverse out of overload
    // resolution; ref_cast serves that direction.
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : p_(o.get()) { if (p_) p_->retain(); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(Ref<U>&& o) noexcept : p_(o.leak()) {}
    ~Ref() { if (p_) p_->release(); }

    // The new object is retained before the old one is released, because the temporary carries the
    // old pointer away after the swap. Assigning a Ref to itself therefore takes a count of 1 to 2
    // and back, never through 0.
    Ref& operator=(const Ref& o) { Ref(o).swap(*this); return *this; }
    Ref& operator=(Ref&& o) noexcept { Ref(std::move(o)).swap(*this); return *this; }
    Ref& operator=(std::nullptr_t) { Ref().swap(*this); return *this; }

    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    void swap(Ref& o) noexcept { std::swap(p_, o.p_); }
    // Gives up ownership without releasing.
    T* leak() { T* p = p_; p_ = nullptr; return p; }
    // Takes over a reference the caller already holds.
    static Ref adopt(T* p) { Ref r; r.p_ = p; return r; }

    // Compares identity, not content; isEqual is the comparison a subclass can redefine.
    template <class U> bool operator==(const Ref<U>& o) const { return p_ == o.get(); }
    bool operator==(std::nullptr_t) const { return p_ == nullptr; }
    bool operator==(const T* o) const { return p_ == o; }

private:
    T* p_ = nullptr;
};

// The constructor leaves the count at 1 and adopt takes that reference over without a retain, so
// the returned Ref is the sole owner unless the constructor of T shared the object.
template <class T, class... A>
Ref<T> make(A&&... a)
{
    return Ref<T>::adopt(new T(std::forward<A>(a)...));
}

// Checked downcast: null when the object is not of kind T.
template <class T, class U>
Ref<T> ref_cast(const Ref<U>& r)
{
    // The source keeps its reference and a successful cast adds one of its own. A null source
    // gives a null result, just like a failed cast.
    return Ref<T>(dynamic_cast<T*>(r.get()));
}

// ---------------------------------------------------------------------------
// Weak references: cleared when the object dies; safe to lock from any thread.
struct WeakBlock {
    std::mutex mutex;
    Object* object = nullptr;
    // The initial 1 belongs to whoever creates the block. A WeakRef adds its own share with
    // retainBlock and gives it back in its destructor.
    std::atomic<int> holders{1};
    void retainBlock() { holders.fetch_add(1, std::memory_order_relaxed); }
    // The thread that takes the count from 1 to 0 deletes the block. Acquire-release order makes
    // the other holders' earlier writes visible to it before the delete.
    void releaseBlock() { if (holders.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this; }
};

Object* weakLock(WeakBlock* b);  // retained object or null

template <class T>
class WeakRef {
public:
    WeakRef() = default;
    WeakRef(T* p);
    WeakRef(const Ref<T>& r) : WeakRef(r.get()) {}
    WeakRef(const WeakRef& o) : b_(o.b_) { if (b_) b_->retainBlock(); }
    WeakRef& operator=(const WeakRef& o) { WeakRef t(o); std::swap(b_, t.b_); return *this; }
    ~WeakRef() { if (b_) b_->releaseBlock(); }
    Ref<T> lock() const
    {
        if (!b_) return {};
        // The object comes back already retained, so adopt must take it over; an ordinary Ref
        // constructor would retain it twice and the object would never die. A null result becomes
        // an empty Ref.
        Object* o = weakLock(b_);
        return Ref<T>::adopt(static_cast<T*>(o));
    }
    // Takes and drops a real reference to find out. A false answer can be outdated at once when
    // another thread releases the object, so code that goes on to use it should call lock() and
    // test the result instead.
    bool expired() const { return !lock(); }

private:
    WeakBlock* b_ = nullptr;
};

// ---------------------------------------------------------------------------
// Selectors: interned operation names ("undoSetValue:forKey:").
class Selector {
public:
    Selector() = default;
    // This constructor and the next are implicit, so a plain string can be passed wherever a
    // Selector is expected.
    Selector(const char* name);
    Selector(const QString& name);
    const QString& name() const;
    bool isNull() const { return id_ == 0; }
    bool operator==(const Selector& o) const { return id_ == o.id_; }
    bool operator!=(const Selector& o) const { return id_ != o.id_; }
    // Orders by id, not alphabetically: good for sorted containers, but not for showing names in
    // order.
    bool operator<(const Selector& o) const { return id_ < o.id_; }
    int id() const { return id_; }

private:
    int id_ = 0;
};

using Arguments = std::vector<Value>;
using Method = std::function<Value(Object* self, const Arguments& args)>;
using Getter = std::function<Value(Object* self)>;
using Setter = std::function<void(Object* self, const Value& v)>;

// ---------------------------------------------------------------------------
// Class metaobjects: one per class, registered by name.
class Class {
public:
    using Factory = Object* (*)();
    // The superclass is held as a plain pointer and must outlive this object; the macros ensure
    // this by never deleting a Class. A null factory marks a class that can't be created by name.
    Class(const char* name, const Class* superclass, Factory factory, bool archivable);
    // Class identity is its address, which isMemberOfClass compares, so a copy would pass for a
    // different class.
    Class(const Class&) = delete;
    Class& operator=(const Class&) = delete;

    const QString& name() const { return name_; }
    const Class* superclass() const { return super_; }
    bool isSubclassOfClass(const Class& other) const;  // true for the class itself
    bool isArchivable() const { return archivable_; }
    bool canCreate() const { return factory_ != nullptr; }
    Ref<Object> createInstance() const;  // neutral fields only; caller runs the initialiser

    static const Class* classNamed(const QString& name);
    static std::vector<const Class*> allClasses();

    // Operations by name, found through the superclass chain.
    void addMethod(Selector sel, Method m);
    // Null when neither this class nor an ancestor has the operation; instancesRespondToSelector
    // relies on that.
    const Method* methodFor(Selector sel) const;
    bool instancesRespondToSelector(Selector sel) const { return methodFor(sel) != nullptr; }

    // Keys for key-value coding, found through the superclass chain.
    void addProperty(const QString& key, Getter get, Setter set = {});
    const Getter* getterFor(const QString& key) const;
    const Setter* setterFor(const QString& key) const;

    // Class operations dispatched through a class value: stored as methods with a null self.
    Value performClassSelector(Selector sel) const;
    // A method meant to be called this way must not dereference self.
    Value performClassSelector(Selector sel, const Arguments& args) const;

private:
    // Registration happens while the class is set up (before other threads look it up).
    struct Property { Getter get; Setter set; };
    QString name_;
    const Class* super_;
    Factory factory_;
    bool archivable_;
    QHash<int, Method> methods_;
    // A key added without a setter carries an empty std::function, and calling an empty one throws
    // std::bad_function_call, so a setter has to be tested before use.
    QHash<QString, Property> properties_;
};

// Key-value observing options and change-dictionary keys.
enum KVOOptions : int {
    // Single bits, to be combined with |: the default of addObserver, new and old values, is 0x01
    // | 0x02 = 0x03.
    KVONew = 0x01,
    KVOOld = 0x02,
    KVOInitial = 0x04,
    KVOPrior = 0x08,
};
extern const QString KVOChangeKindKey;      // "kind"
extern const QString KVOChangeNewKey;       // "new"
extern const QString KVOChangeOldKey;       // "old"
extern const QString KVOChangeNotificationIsPriorKey;  // "notificationIsPrior"

// ---------------------------------------------------------------------------
class Object {
public:
    Object() = default;
    // A copy starts with a count of 1 and without weak block or observers, since these belong to
    // the object at the source's address and not to its content.
    Object(const Object&) : Object() {}
    // Assignment leaves the target's count, weak block and observers alone for the same reason;
    // copying the count would break the Refs that already point here.
    Object& operator=(const Object&) { return *this; }
    virtual ~Object();

    // Relaxed order is enough, because the caller must already hold a reference and nothing is
    // published by adding another. It is const so that a const object can be shared too.
    void retain() const { refs_.fetch_add(1, std::memory_order_relaxed); }
    void release() const;
    // A snapshot that other threads may change at once, so no decision about ownership can rest on
    // it.
    int retainCount() const { return refs_.load(std::memory_order_relaxed); }
    WeakBlock* weakBlock() const;

    static const Class& staticClass();
    // Gives the class of the actual instance, whereas staticClass() gives that of the type named
    // in the source. A subclass without FW_OBJECT would report its parent here.
    virtual const Class& objectClass() const;
    QString className() const;
    virtual QString description() const;
    bool isKindOfClass(const Class& c) const { return objectClass().isSubclassOfClass(c); }
    bool isMemberOfClass(const Class& c) const { return &objectClass() == &c; }
    template <class T> bool isKindOf() const { return isKindOfClass(T::staticClass()); }

    virtual bool isEqual(const Object* other) const { return other == this; }
    // Hashes the address to match the identity test in isEqual. A subclass that redefines equality
    // must redefine both, so that equal objects have equal hashes.
    virtual size_t hash() const { return std::hash<const void*>()(this); }

    bool respondsToSelector(Selector sel) const;
    Value performSelector(Selector sel);
    Value performSelector(Selector sel, const Value& a);
    Value performSelector(Selector sel, const Value& a, const Value& b);
    Value performSelectorWithArguments(Selector sel, const Arguments& args);

    // Key-value coding.
    virtual Value valueForKey(const QString& key);
    virtual void setValueForKey(const Value& value, const QString& key);
    virtual Value valueForKeyPath(const QString& keyPath);
    virtual void setValueForKeyPath(const Value& value, const QString& keyPath);
    virtual Value valueForUndefinedKey(const QString& key);
    virtual void setValueForUndefinedKey(const Value& value, const QString& key);
    // Whether setting a registered key posts will/did-change by itself.
    virtual bool automaticallyNotifiesObserversForKey(const QString& key) const { return true; }

    // Key-value observing.
    void addObserver(Object* observer, const QString& keyPath, int options = KVONew | KVOOld, void* context = nullptr);
    void removeObserver(Object* observer, const QString& keyPath);
    void removeObserver(Object* observer, const QString& keyPath, void* context);
    void willChangeValueForKey(const QString& key);
    void didChangeValueForKey(const QString& key);
    virtual void observeValueForKeyPath(const QString& keyPath, Object* of, const Dictionary& change, void* context);
    bool hasObservers() const;

protected:
    friend class KVOState;
    friend class KVOForwarder;
    friend Object* weakLock(WeakBlock* b);

private:
    bool tryRetainForWeak() const;
    void _dropWeakBlock() const;
    // Mutable, because retain and release work on const objects. The first reference belongs to
    // the creator.
    mutable std::atomic<int> refs_{1};
    mutable std::atomic<WeakBlock*> weak_{nullptr};
    class KVOState* kvo_ = nullptr;
};

template <class T>
WeakRef<T>::WeakRef(T* p)
{
    // A null pointer leaves the WeakRef empty, and lock() then returns null.
    if (p) {
        b_ = p->weakBlock();
        // The block's existing shares are not this WeakRef's, so it takes its own, which the
        // destructor gives back.
        b_->retainBlock();
    }
}

}  // namespace fw

// ---------------------------------------------------------------------------
// Class declaration macros. In the class body:
//     FW_OBJECT(Wall, Selectable)
// and in its source file:
//     FW_DEFINE_CLASS(Wall, Selectable, fw::Archivable)
// Registration code (methods, keys) goes into a function given to FW_DEFINE_CLASS_WITH.
#define FW_OBJECT(Cls, Super)                                         \
public:                                                               \
    using SuperClass = Super;                                         \
    static const ::fw::Class& staticClass();                          \
    const ::fw::Class& objectClass() const override { return staticClass(); } \
                                                                      \
private:

namespace fw {
// Bits combined with |; NotArchivable is merely the absence of the bit, so Archivable | Abstract
// is 3 and still archivable.
enum ClassFlags : int { NotArchivable = 0, Archivable = 1, Abstract = 2 };
template <class T, int Flags>
Object* classFactory()
{
    // The branch not taken is discarded at compile time, so new T() is never instantiated for an
    // abstract type or one without a default constructor.
    if constexpr ((Flags & Abstract) != 0 || !std::is_default_constructible_v<T>)
        return nullptr;
    else
        return new T();
}
template <class T, int Flags>
constexpr Class::Factory factoryFor()
{
    // Returns a null pointer rather than a function that returns null, because canCreate() tests
    // the pointer itself.
    if constexpr ((Flags & Abstract) != 0 || !std::is_default_constructible_v<T>)
        return nullptr;
    else
        return &classFactory<T, Flags>;
}
// Forces registration at start-up so that classes are found by name.
struct ClassRegistrar {
    // The body is empty because evaluating the argument, a call of staticClass(), does the
    // registration.
    explicit ClassRegistrar(const Class&) {}
};
}  // namespace fw

// The local static builds the Class once, and building it asks for Super::staticClass() first, so
// the order in which source files initialise doesn't matter. SetupFn runs inside that
// initialisation and must use the Class it is given: calling Cls::staticClass() there would
// re-enter the unfinished static. Cls has to be a plain identifier, since it is also pasted into
// the registrar's name.
#define FW_DEFINE_CLASS_WITH(Cls, Super, Flags, SetupFn)                                       \
    const ::fw::Class& Cls::staticClass()                                                      \
    {                                                                                          \
        static ::fw::Class* c = [] {                                                           \
            auto* k = new ::fw::Class(#Cls, &Super::staticClass(),                             \
                                      ::fw::factoryFor<Cls, (Flags)>(), ((Flags) & ::fw::Archivable) != 0); \
            SetupFn(*k);                                                                       \
            return k;                                                                          \
        }();                                                                                   \
        return *c;                                                                             \
    }                                                                                          \
    static ::fw::ClassRegistrar fw_registrar_##Cls(Cls::staticClass());

// The setup is an empty lambda, which the other macro calls on the spot.
#define FW_DEFINE_CLASS(Cls, Super, Flags) FW_DEFINE_CLASS_WITH(Cls, Super, Flags, [](::fw::Class&) {})

// A class registered under another name than its C++ one (a name an archive class claims).
#define FW_DEFINE_CLASS_NAMED(Cls, Name, Super, Flags)                                         \
    const ::fw::Class& Cls::staticClass()                                                      \
    {                                                                                          \
        static ::fw::Class* c = new ::fw::Class(Name, &Super::staticClass(),                   \
                                                ::fw::factoryFor<Cls, (Flags)>(),             \
                                                ((Flags) & ::fw::Archivable) != 0);           \
        return *c;                                                                             \
    }                                                                                          \
    static ::fw::ClassRegistrar fw_registrar_##Cls(Cls::staticClass());

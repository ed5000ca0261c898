/*
 * Wraps a call in a small heap-allocated implementation object, so that callers can store, copy,
 * compare and run it without knowing the target's class. Bind makes the implementation, and the
 * delegate forwards to it through virtual calls. Each delegate owns its implementation alone, but
 * the target object is merely pointed to and must outlive the calls.
 */
#pragma once
// A delegate bound to a member operation of an object: what a queue's worker thread runs and
// what the work manager reports progress to. Copying clones the bound call; two delegates are
// equal when they call the same operation on the same object.

#include <utility>

template <class... Args>
class MemberDelegate {
public:
    class InternalBase {
    public:
        virtual ~InternalBase() = default;
        virtual void Invoke(Args... args) = 0;
        virtual InternalBase* Clone() const = 0;
        virtual bool Equals(const InternalBase& other) const = 0;
        virtual int Kind() const = 0;
    };

    template <class T>
    class InternalThisCall : public InternalBase {
    public:
        using Operation = void (T::*)(Args...);
        InternalThisCall(T* object, Operation operation) : object_(object), operation_(operation) {}
        void Invoke(Args... args) override
        {
            if (object_ && operation_)
                (object_->*operation_)(std::forward<Args>(args)...);
        }
        InternalBase* Clone() const override { return new InternalThisCall(object_, operation_); }
        bool Equals(const InternalBase& other) const override
        {
            if (other.Kind() != Kind())
                return false;
            // Kind is 0 for every T, so it is this cast that tells a binding to another class
            // apart: it gives null and the result is false.
            auto* o = dynamic_cast<const InternalThisCall*>(&other);
            return o && o->object_ == object_ && o->operation_ == operation_;
        }
        int Kind() const override { return 0; }

    private:
        T* object_;
        Operation operation_;
    };

    MemberDelegate() = default;
    // Takes ownership: the implementation must come from new and belong to no other delegate, as
    // the destructor deletes it.
    explicit MemberDelegate(InternalBase* implementation) : impl_(implementation) {}
    template <class T>
    static MemberDelegate Bind(T* object, void (T::*operation)(Args...))
    {
        return MemberDelegate(new InternalThisCall<T>(object, operation));
    }
    MemberDelegate(const MemberDelegate& o) : impl_(o.impl_ ? o.impl_->Clone() : nullptr) {}
    MemberDelegate& operator=(const MemberDelegate& o)
    {
        // Without this test, self-assignment would delete the implementation and then clone from
        // it.
        if (this != &o) {
            delete impl_;
            impl_ = o.impl_ ? o.impl_->Clone() : nullptr;
        }
        return *this;
    }
    virtual ~MemberDelegate() { delete impl_; }

    bool HasImplementation() const { return impl_ != nullptr; }
    void Invoke(Args... args) const
    {
        if (impl_)
            impl_->Invoke(std::forward<Args>(args)...);
    }
    bool operator==(const MemberDelegate& o) const
    {
        // With either side empty the pointers decide: two empty delegates are equal, an empty and
        // a bound one are not.
        if (!impl_ || !o.impl_)
            return impl_ == o.impl_;
        return impl_->Equals(*o.impl_);
    }

private:
    InternalBase* impl_ = nullptr;
};

using MessageQueueWorkerThreadStartDelegate = MemberDelegate<>;

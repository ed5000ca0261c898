#pragma once
// A linked stack that keeps a copy of its top value at hand.

template <class T>
class pilStack {
public:
    pilStack() = default;
    pilStack(const pilStack&) = delete;
    pilStack& operator=(const pilStack&) = delete;
    ~pilStack()
    {
        while (top)
            Pop();
    }

    void Push(const T& value)
    {
        top = new Element{value, top};
        ++count;
        current = value;
    }

    // Popping an empty stack leaves current all zero.
    void Pop()
    {
        if (top) {
            Element* e = top;
            top = e->below;
            delete e;
            --count;
        }
        current = top ? top->value : T{};
    }

    unsigned int GetCount() const { return count; }
    bool IsEmpty() const { return count == 0; }
    const T& GetCurrent() const { return current; }

private:
    struct Element {
        T value;
        Element* below;
    };
    unsigned int count = 0;
    Element* top = nullptr;
    T current{};
};

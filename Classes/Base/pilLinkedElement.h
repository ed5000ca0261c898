#pragma once
// The links of an element kept in a pilLinkedList; derive as `class X : public pilLinkedElement<X>`.

template <class T>
class pilLinkedList;

template <class T>
class pilLinkedElement {
public:
    T* GetPrevious() const { return previous; }
    T* GetNext() const { return next; }
    pilLinkedList<T>* GetList() const { return list; }

protected:
    pilLinkedElement() = default;
    pilLinkedElement(const pilLinkedElement&) {}  // a copy is in no list
    pilLinkedElement& operator=(const pilLinkedElement&) { return *this; }
    ~pilLinkedElement() = default;

private:
    friend class pilLinkedList<T>;
    T* previous = nullptr;
    T* next = nullptr;
    pilLinkedList<T>* list = nullptr;
};

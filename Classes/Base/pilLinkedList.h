#pragma once
// An intrusive doubly linked list. It never owns or allocates: the links live in the elements.

#include "Classes/Base/pilLinkedElement.h"

#include <cstdio>

template <class T>
class pilLinkedList {
public:
    pilLinkedList() = default;
    pilLinkedList(const pilLinkedList&) = delete;
    pilLinkedList& operator=(const pilLinkedList&) = delete;

    T* GetFirst() const { return first; }
    T* GetLast() const { return last; }
    int GetCount() const { return count; }
    bool IsEmpty() const { return count == 0; }

    void Append(T* element)
    {
        pilLinkedElement<T>* e = element;
        e->previous = last;
        e->next = nullptr;
        if (last)
            static_cast<pilLinkedElement<T>*>(last)->next = element;
        else
            first = element;
        last = element;
        e->list = this;
        ++count;
    }

    // Throws an integer 1 (after a line on the standard output) when another list holds it.
    void Remove(T* element)
    {
        pilLinkedElement<T>* e = element;
        if (e->list != this) {
            std::printf("Element %p/%p is not contained in pilLinkedList %p!\n", static_cast<void*>(element),
                        static_cast<void*>(e->list), static_cast<void*>(this));
            std::fflush(stdout);
            throw 1;
        }
        if (e->previous)
            static_cast<pilLinkedElement<T>*>(e->previous)->next = e->next;
        else
            first = e->next;
        if (e->next)
            static_cast<pilLinkedElement<T>*>(e->next)->previous = e->previous;
        else
            last = e->previous;
        e->previous = e->next = nullptr;
        e->list = nullptr;
        --count;
    }

    // Unlinks every element; each is then in no list.
    void Clear()
    {
        for (T* x = first; x;) {
            pilLinkedElement<T>* e = x;
            x = e->next;
            e->previous = e->next = nullptr;
            e->list = nullptr;
        }
        first = last = nullptr;
        count = 0;
    }

private:
    T* first = nullptr;
    T* last = nullptr;
    int count = 0;
};

#pragma once
// qlQueue<T> and qlStack<T>: a first-in-first-out queue and a last-in-first-out stack over one growable list.
// Every instance holds object references, so all share one implementation over objects (the records
// "qlQueue`1" and "qlStack`1"); the templates only type what goes in and comes out.
#include "Platform/Transil/Collections.h"

namespace Packages {

using qlObjects = Transil::List<Transil::Object*>*;

struct qlQueueBase : Transil::Object {
    TRANSIL_CLASS(qlQueueBase);
    TRANSIL_DECLARE_FIELD(qlObjects, backingList, .Flags(Transil::kFieldPrivate));

    void Ctor();
    int32_t get_Count() { return backingList->get_Count(); }
    void Enqueue(Transil::Object* item) { backingList->Add(item); }
    // The front entry; ArgumentOutOfRangeException ("index") when empty, the queue unchanged.
    Transil::Object* Dequeue();
    void Clear() { backingList->Clear(); }
};

struct qlStackBase : Transil::Object {
    TRANSIL_CLASS(qlStackBase);
    TRANSIL_DECLARE_FIELD(qlObjects, backingList, .Flags(Transil::kFieldPrivate));

    void Ctor();
    int32_t get_Count() { return backingList->get_Count(); }
    void Push(Transil::Object* item) { backingList->Add(item); }
    // The top entry; ArgumentOutOfRangeException ("index") when empty, the stack unchanged.
    Transil::Object* Pop();
    Transil::Object* Peek();
    void Clear() { backingList->Clear(); }
};

template <class T>
struct qlQueue : qlQueueBase {
    static qlQueue* New() { return static_cast<qlQueue*>(Transil::New<qlQueueBase>()); }
    void Enqueue(T* item) { qlQueueBase::Enqueue(item); }
    T* Dequeue() { return static_cast<T*>(qlQueueBase::Dequeue()); }
};

template <class T>
struct qlStack : qlStackBase {
    static qlStack* New() { return static_cast<qlStack*>(Transil::New<qlStackBase>()); }
    void Push(T* item) { qlStackBase::Push(item); }
    T* Pop() { return static_cast<T*>(qlStackBase::Pop()); }
    T* Peek() { return static_cast<T*>(qlStackBase::Peek()); }
};

}  // namespace Packages

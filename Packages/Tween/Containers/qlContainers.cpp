#include "Packages/Tween/Containers/qlContainers.h"

namespace Packages {

TRANSIL_DEFINE_CLASS(qlQueueBase, "Packages", "qlQueue`1", "Packages", Transil::Object)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(get_Count);
    TRANSIL_METHOD(Enqueue);
    TRANSIL_METHOD(Dequeue);
    TRANSIL_METHOD(Clear);
}

TRANSIL_DEFINE_CLASS(qlStackBase, "Packages", "qlStack`1", "Packages", Transil::Object)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(get_Count);
    TRANSIL_METHOD(Push);
    TRANSIL_METHOD(Pop);
    TRANSIL_METHOD(Peek);
    TRANSIL_METHOD(Clear);
}

void qlQueueBase::Ctor() { backingList = Transil::New<Transil::List<Transil::Object*>>(); }

Transil::Object* qlQueueBase::Dequeue()
{
    Transil::Object* front = backingList->get_Item(0);
    // The first entry equal to the front one is the front one itself.
    backingList->Remove(front);
    return front;
}

void qlStackBase::Ctor() { backingList = Transil::New<Transil::List<Transil::Object*>>(); }

Transil::Object* qlStackBase::Pop()
{
    int32_t last = backingList->get_Count() - 1;
    Transil::Object* top = backingList->get_Item(last);
    backingList->RemoveAt(last);
    return top;
}

Transil::Object* qlStackBase::Peek() { return backingList->get_Item(backingList->get_Count() - 1); }

}  // namespace Packages

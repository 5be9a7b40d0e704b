#pragma once
// System.Collections.Stack: the non-generic last-in, first-out stack of objects (values boxed), with the
// storage and operations of Stack`1 over objects. The C++ name differs from the script name because
// Transil::Stack is the generic one.
#include "Platform/Transil/Collections.h"

namespace Transil {

struct ObjectStack : Stack<Object*> {
    TRANSIL_CLASS(ObjectStack);
    using Base = Stack<Object*>;
    static ObjectStack* New();
    void Ctor() {}
};

}  // namespace Transil

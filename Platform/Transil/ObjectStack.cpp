/*
 * Registers the non-generic stack under its script name, binding the fields and methods inherited
 * from Stack over Object*, so both stacks share one implementation.
 */
#include "Platform/Transil/ObjectStack.h"

#include "Platform/Transil/ClassRecord.h"

namespace Transil {

TRANSIL_DEFINE_CLASS(ObjectStack, "System.Collections", "Stack", "mscorlib", Object)
{
    b.Interface<IEnumerable>();
    b.Flags(kClassSerializable);
    b.Field<&Base::m_Array>("m_Array", kFieldPrivate);
    b.Field<&Base::m_Size>("m_Size", kFieldPrivate);
    b.Field<&Base::m_Version>("m_Version", kFieldPrivate);
    TRANSIL_CONSTRUCTOR(Ctor);
    b.Method<&Base::Push>("Push");
    b.Method<&Base::Pop>("Pop");
    b.Method<&Base::Peek>("Peek");
    b.Method<&Base::get_Count>("get_Count");
    b.Method<&Base::Clear>("Clear");
    b.Method<&Base::Contains>("Contains");
    b.Method<&Base::ToArray>("ToArray");
    b.Method<&Base::GetEnumerator>("GetEnumerator");
}

// NewObject runs no constructor, and none is needed: Ctor is empty, so the zero-filled fields are
// already the starting state.
ObjectStack* ObjectStack::New() { return static_cast<ObjectStack*>(NewObject(StaticClass())); }

}  // namespace Transil

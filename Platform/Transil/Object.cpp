/*
 * Allocates script objects, boxes values and checks unboxing. NewObject has two paths: the first
 * allocations of a class run its setup, its static initialiser and the checks on its kind, then
 * record the outcome in the class's allocation info, and later calls read only those bits. Objects
 * that need a finalizer are registered with RunObjectFinalizer, which finds the function again
 * through the object's header. Box and Unbox share one layout, the header followed directly by the
 * value's bytes.
 */
#include "Platform/Transil/Object.h"

#include <cstring>

#include "Platform/Transil/Class.h"
#include "Platform/Transil/Exception.h"
#include "Platform/Transil/Heap.h"
#include "Platform/Transil/Log.h"

namespace Transil {
namespace {

// Catches whatever the finalizer throws, script or native, and logs it, so nothing unwinds into
// the caller that runs finalizers.
void RunObjectFinalizer(void* block, void*)
{
    Object* object = static_cast<Object*>(block);
    Class::ObjectFinalizer finalizer = object->m_Class ? object->m_Class->FinalizerFunction() : nullptr;
    if (finalizer == nullptr)
        return;
    try {
        finalizer(object);
    } catch (ScriptException& exception) {
        LogError("The finalizer of %s threw %s", object->m_Class->Name(), DescribeException(exception.Get()).c_str());
    } catch (...) {
        LogError("The finalizer of %s threw a native exception", object->m_Class->Name());
    }
}

Object* AllocateInstance(Class* klass, size_t size)
{
    // NewObject's fast path repeats this choice from kAllocationAtomic, so both must keep
    // following HasReferences.
    void* block = klass->HasReferences() ? Heap::Allocate(size) : Heap::AllocateAtomic(size);
    if (block == nullptr)
        ThrowOutOfMemory();
    Object* object = static_cast<Object*>(block);
    object->m_Class = klass;
    return object;
}

}  // namespace

Object* NewObject(Class* klass)
{
    if (klass == nullptr)
        ThrowArgumentNull("class");
    uint8_t info = klass->AllocationInfo();
    // These bits stand in for every check further down; a class may carry kAllocationReady only
    // after passing them all.
    if (__builtin_expect(info & Class::kAllocationReady, 1)) {
        size_t size = static_cast<size_t>(klass->InstanceSize());
        void* block = (info & Class::kAllocationAtomic) ? Heap::AllocateAtomic(size) : Heap::Allocate(size);
        if (block == nullptr)
            ThrowOutOfMemory();
        Object* object = static_cast<Object*>(block);
        object->m_Class = klass;
        if (info & Class::kAllocationFinalizer)
            Heap::RegisterFinalizer(object, &RunObjectFinalizer, nullptr);
        return object;
    }
    klass->EnsureSetup();
    klass->EnsureStaticInitialized();
    if (klass->Flags() & (kClassAbstract | kClassInterface)) {
        std::string message = "Cannot create an abstract class '" + klass->FullName() + "'.";
        Raise<MissingMethodException>(message.c_str());
    }
    if (klass->IsArray() || klass->IsString())
        ThrowArgument("Arrays and strings are made by their own functions");
    Object* object = AllocateInstance(klass, static_cast<size_t>(klass->InstanceSize()));
    if (klass->FinalizerFunction())
        Heap::RegisterFinalizer(object, &RunObjectFinalizer, nullptr);
    // While StaticInitialized is still false nothing is recorded, so the next call comes through
    // here again.
    if (klass->StaticInitialized())
        klass->SetAllocationInfo(Class::kAllocationReady | (klass->HasReferences() ? 0 : Class::kAllocationAtomic) |
                                 (klass->FinalizerFunction() ? Class::kAllocationFinalizer : 0));
    return object;
}

Class* GetClass(const Object* object) noexcept { return object ? object->m_Class : nullptr; }

Object* Box(Class* valueClass, const void* value)
{
    if (valueClass == nullptr)
        ThrowArgumentNull("class");
    // For a reference class, value points to the slot holding the reference, not to the object.
    if (!valueClass->IsValueType())
        return *static_cast<Object* const*>(value);  // references box to themselves
    valueClass->EnsureSetup();
    valueClass->EnsureStaticInitialized();
    // A 4-byte value takes 20 bytes: 16 of header, then the value.
    Object* object = AllocateInstance(valueClass, sizeof(Object) + static_cast<size_t>(valueClass->ValueSize()));
    std::memcpy(UnboxAddress(object), value, static_cast<size_t>(valueClass->ValueSize()));
    return object;
}

static Class* Underlying(Class* klass) { return klass->IsEnum() ? klass->ElementClass() : klass; }

void* Unbox(Object* boxed, Class* valueClass)
{
    if (boxed == nullptr)
        ThrowNullReference();
    Class* actual = boxed->m_Class;
    // An enum and its underlying class unbox as each other, as do two enums over the same class.
    // The null test must precede Underlying, which dereferences its argument; a null class ends in
    // the invalid cast.
    if (actual == valueClass || (valueClass && actual->IsValueType() && Underlying(actual) == Underlying(valueClass)))
        return UnboxAddress(boxed);
    ThrowInvalidCast(actual, valueClass);
}

void ThrowNullReference() { Raise<NullReferenceException>(nullptr); }

}  // namespace Transil

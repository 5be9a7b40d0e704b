/*
 * Calls script methods through the thunk stored in their record, and turns boxed arguments into
 * the raw bytes a parameter needs. Invoke goes straight to the thunk when nothing is left to
 * prepare; otherwise InvokeSlow takes over and reports a missing body or a failing static
 * initialiser as an exception object. Failures of a call travel through the exception slot, and
 * InvokeOrThrow turns a filled slot back into a C++ throw. The argument helpers throw directly, so
 * they must run where a C++ exception may pass.
 */
#include "Platform/Transil/Invoke.h"

#include <cstring>
#include <string>

#include "Platform/Transil/ClassRecord.h"
#include "Platform/Transil/Exception.h"
#include "Platform/Transil/Log.h"

namespace Transil {
namespace {

bool IsSignedInteger(TypeKind kind)
{
    return kind == TypeKind::SByte || kind == TypeKind::Int16 || kind == TypeKind::Int32 || kind == TypeKind::Int64;
}
bool IsUnsignedInteger(TypeKind kind)
{
    return kind == TypeKind::Byte || kind == TypeKind::UInt16 || kind == TypeKind::UInt32 || kind == TypeKind::UInt64 ||
           kind == TypeKind::Char;
}
int IntegerBytes(TypeKind kind)
{
    switch (kind) {
    case TypeKind::SByte:
    case TypeKind::Byte:
        return 1;
    case TypeKind::Int16:
    case TypeKind::UInt16:
    case TypeKind::Char:
        return 2;
    case TypeKind::Int32:
    case TypeKind::UInt32:
        return 4;
    // Also reached for kinds that are no integers; Widen tests the signedness of the target as
    // well, so this 8 alone lets nothing through.
    default:
        return 8;
    }
}

// An enum counts as its underlying integer, so a boxed Int32 matches an enum over Int32 and a
// boxed Int16 can widen to it.
Class* EffectiveClass(Class* klass) { return klass->IsEnum() ? klass->ElementClass() : klass; }

// Widening conversions of boxed primitives, as reflection allows them.
bool Widen(const void* source, TypeKind from, TypeKind to, void* out, size_t size)
{
    bool fromSigned = IsSignedInteger(from), fromUnsigned = IsUnsignedInteger(from);
    if (fromSigned || fromUnsigned) {
        int64_t value = 0;
        switch (from) {
        case TypeKind::SByte:
            value = *static_cast<const int8_t*>(source);
            break;
        case TypeKind::Int16:
            value = *static_cast<const int16_t*>(source);
            break;
        case TypeKind::Int32:
            value = *static_cast<const int32_t*>(source);
            break;
        case TypeKind::Int64:
            value = *static_cast<const int64_t*>(source);
            break;
        case TypeKind::Byte:
            value = *static_cast<const uint8_t*>(source);
            break;
        case TypeKind::UInt16:
        case TypeKind::Char:
            value = *static_cast<const uint16_t*>(source);
            break;
        case TypeKind::UInt32:
            value = *static_cast<const uint32_t*>(source);
            break;
        default:
            // A value above the Int64 maximum is kept as its bit pattern; the floating-point
            // branches below cast it back to uint64_t for unsigned sources, so it does not turn
            // negative.
            value = static_cast<int64_t>(*static_cast<const uint64_t*>(source));
            break;
        }
        if (to == TypeKind::Single) {
            float f = fromSigned ? static_cast<float>(value) : static_cast<float>(static_cast<uint64_t>(value));
            std::memcpy(out, &f, sizeof(f));
            return size == sizeof(f);
        }
        if (to == TypeKind::Double) {
            double d = fromSigned ? static_cast<double>(value) : static_cast<double>(static_cast<uint64_t>(value));
            std::memcpy(out, &d, sizeof(d));
            return size == sizeof(d);
        }
        // Integers must grow strictly: UInt16 to Int32 passes (4 > 2), UInt32 to Int32 does not (4
        // > 4 fails). Signed to unsigned is refused at every width, and Char is accepted as a
        // source but not as a target.
        bool toSigned = IsSignedInteger(to), toUnsigned = IsUnsignedInteger(to) && to != TypeKind::Char;
        int fromBytes = IntegerBytes(from), toBytes = IntegerBytes(to);
        bool ok = (fromSigned && toSigned && toBytes > fromBytes) ||
                  (fromUnsigned && toSigned && toBytes > fromBytes) ||
                  (fromUnsigned && toUnsigned && toBytes > fromBytes);
        if (!ok || static_cast<size_t>(toBytes) != size)
            return false;
        // The value was already sign- or zero-extended to 64 bits, so a Byte of 200 going to Int32
        // is written as C8 00 00 00.
        std::memcpy(out, &value, size);  // little-endian: the low bytes
        return true;
    }
    if (from == TypeKind::Single && to == TypeKind::Double && size == sizeof(double)) {
        double d = *static_cast<const float*>(source);
        std::memcpy(out, &d, sizeof(d));
        return true;
    }
    return false;
}

[[noreturn]] void ThrowCannotConvert(const Class* from, const Class* to)
{
    std::string message =
        "Object of type '" + from->FullName() + "' cannot be converted to type '" + to->FullName() + "'.";
    ThrowArgument(message.c_str());
}

}  // namespace

void UnboxArgument(Object* boxed, Class* parameterClass, void* out, size_t size)
{
    // The order matters: null has no class to read, an equal class is copied as it stands, and
    // only then is widening tried. Equal classes have to be handled first because Widen refuses
    // integers of the same width.
    if (boxed == nullptr) {
        std::memset(out, 0, size);  // a missing value argument takes the default value
        return;
    }
    Class* actual = boxed->m_Class;
    if (actual == parameterClass ||
        (actual->IsValueType() && EffectiveClass(actual) == EffectiveClass(parameterClass))) {
        std::memcpy(out, UnboxAddress(boxed), size);
        return;
    }
    if (actual->IsValueType() && Widen(UnboxAddress(boxed), EffectiveClass(actual)->GetType()->m_Kind,
                                       EffectiveClass(parameterClass)->GetType()->m_Kind, out, size))
        return;
    ThrowCannotConvert(actual, parameterClass);
}

void CheckArgumentClass(Object* argument, Class* parameterClass)
{
    // Reads the argument's class at once, so a null argument has to be dealt with before this
    // call.
    if (argument->m_Class->IsSubclassOf(parameterClass))
        return;
    ThrowCannotConvert(argument->m_Class, parameterClass);
}

void ThrowMissingArgument() { ThrowArgumentNull("argument"); }

void ThrowMissingMethod(const char* what) { Raise<MissingMethodException>(what); }

// Everything but the plain call: no method, no body, a static initialiser still to run.
__attribute__((noinline)) static Object* InvokeSlow(const Method* method, Object* target, void** args,
                                                    Object** exception, uint32_t mode, void* result) noexcept
{
    // Gives the rest of the function a slot to write when the caller passed none; the exception is
    // then dropped.
    Object* ignored = nullptr;
    if (exception == nullptr)
        exception = &ignored;
    *exception = nullptr;
    // A null method is only logged: the result and *exception are both null, which looks the same
    // to the caller as a call that returned null.
    if (method == nullptr) {
        LogError("Invoke: no method to call");
        return nullptr;
    }
    int32_t depth = CurrentStackDepth();
    try {
        // Tested before the static initialiser, so a method without a body is refused without
        // running any script code.
        if (method->m_Thunk == nullptr) {
            std::string message =
                "Method '" + method->m_Class->FullName() + "." + method->m_Name + "' has no body to call.";
            Raise<MissingMethodException>(message.c_str());
        }
        method->m_Class->EnsureStaticInitialized();
    } catch (...) {
        *exception = ExceptionObjectFromCurrent(depth);
        return nullptr;
    }
    // Outside the try block: the thunk reports through the exception slot, and a C++ exception
    // leaving it would end the program at this noexcept boundary.
    return method->m_Thunk(method, target, args, mode, result, exception);
}

Object* Invoke(const Method* method, Object* target, void** args, Object** exception, uint32_t mode,
               void* result) noexcept
{
    // The null tests come first because the later ones read through method. One unlikely branch
    // covers all the special cases, so an ordinary call pays only for these checks.
    if (__builtin_expect(exception == nullptr || method == nullptr || method->m_Thunk == nullptr ||
                             (method->IsStatic() && !method->m_Class->StaticInitialized()),
                         0))
        return InvokeSlow(method, target, args, exception, mode, result);
    *exception = nullptr;
    return method->m_Thunk(method, target, args, mode, result, exception);
}

Object* InvokeOrThrow(const Method* method, Object* target, void** args, uint32_t mode, void* result)
{
    Object* exception = nullptr;
    Object* value = Invoke(method, target, args, &exception, mode, result);
    if (exception)
        throw ScriptException(static_cast<Exception*>(exception));
    return value;
}

void RunDefaultConstructor(Object* object, Object** exception) noexcept
{
    if (exception)
        *exception = nullptr;
    if (object == nullptr)
        return;
    // Each step searches one class only, so the nearest class with a parameterless constructor
    // wins and just that one constructor is invoked here; an object whose own class has none gets
    // its parent's.
    for (Class* c = object->m_Class; c; c = c->Parent())
        if (Method* constructor = c->FindMethod(".ctor", 0, kSearchThisClassOnly)) {
            Invoke(constructor, object, nullptr, exception);
            return;
        }
}

const Method* GetVirtualMethod(Object* object, const Method* method) noexcept
{
    if (object == nullptr || method == nullptr)
        return method;
    return object->m_Class->ResolveVirtual(method);
}

}  // namespace Transil

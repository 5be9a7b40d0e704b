/*
 * Carries engine calls into script methods: arguments are gathered in a fixed block, checked
 * against the method's parameters and handed to the runtime as one pointer each. The adders fill
 * the next slot or mark the block overflowed; the `Invoke` overloads then end in `InvokeWith`,
 * which has `PrepareArguments` build a separate pointer list on the stack before the runtime is
 * called. A refused call and a thrown exception both come back as null, and the exception pointer
 * tells the two apart. The look-ups at the end supply the method, which has to be set before the
 * call.
 */
#include "Runtime/Transil/ScriptingInvocation.h"

#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Objects/BaseObject.h"
#include "Runtime/Objects/ScriptingBackendApi.h"
#include "Runtime/Objects/ScriptingStackTrace.h"
#include "Runtime/Objects/TransilManager.h"

#include "Platform/Transil/ClassRecord.h"

#include <bit>
#include <cstring>

// ---- ScriptingArguments ----

void ScriptingArguments::Clear() { std::memset(static_cast<void*>(this), 0, sizeof(*this)); }

namespace {

// An eleventh argument would be written past the block: refuse it and make the invocation refuse its call.
bool ReserveArgument(ScriptingArguments& arguments)
{
    if (arguments.count < ScriptingArguments::kMaxArguments)
        return true;
    // Logged on the first refusal alone, so several surplus arguments give one error. The flag
    // then stays set until `Clear`.
    if (!arguments.overflowed)
        VEXIL_ERROR("A script call was given more than 10 arguments; the call will not be made");
    arguments.overflowed = true;
    return false;
}

// A value argument: its four bytes in the argument's value cell, which its pointer points at.
void AddValueArgument(ScriptingArguments& arguments, UInt32 bytes, SInt32 kind)
{
    if (!ReserveArgument(arguments))
        return;
    const int index = arguments.count++;
    arguments.values[index] = bytes;
    // The pointer leads into this same block, so a filled block has to stay where it is: the
    // pointers of a copy would still address the cells of the first one.
    arguments.pointers[index] = &arguments.values[index];
    arguments.kinds[index] = kind;
}

// A reference argument: the pointer itself.
void AddPointerArgument(ScriptingArguments& arguments, void* pointer, SInt32 kind)
{
    if (!ReserveArgument(arguments))
        return;
    const int index = arguments.count++;
    arguments.pointers[index] = pointer;
    arguments.kinds[index] = kind;
}

}  // namespace

void ScriptingArguments::AddBoolean(int value)
{
    // A non-zero int is reduced to 1, so 5 and 1 give the same cell.
    AddValueArgument(*this, value != 0 ? 1u : 0u, kScriptingArgumentBoolean);
}

void ScriptingArguments::AddInt(int value)
{
    // The bits are kept unchanged: -7 is stored as 0xFFFFFFF9 and reads back as -7 through the
    // pointer.
    AddValueArgument(*this, std::bit_cast<UInt32>(value), kScriptingArgumentInt);
}

void ScriptingArguments::AddFloat(float value)
{
    AddValueArgument(*this, std::bit_cast<UInt32>(value), kScriptingArgumentFloat);
}

void ScriptingArguments::AddString(const char* utf8)
{
    // The string is made only once the argument has its place.
    if (!ReserveArgument(*this))
        return;
    AddPointerArgument(*this, ScriptingStringNew(utf8 != nullptr ? utf8 : ""), kScriptingArgumentString);
}

void ScriptingArguments::AddObject(ScriptingObjectPtr object)
{
    AddPointerArgument(*this, object, kScriptingArgumentObject);
}

// The block keeps the caller's address, not the bytes, so the data must stay alive until the call
// has been made.
void ScriptingArguments::AddStruct(void* data) { AddPointerArgument(*this, data, kScriptingArgumentStruct); }

void ScriptingArguments::AddArray(ScriptingArrayPtr array)
{
    AddPointerArgument(*this, array, kScriptingArgumentArray);
}

void ScriptingArguments::TruncateToMethod(ScriptingMethodPtr method)
{
    const int parameterCount = ScriptingMethodGetParamCount(method);
    // Lowers the count and nothing else. `overflowed` stays set, so eleven arguments cut down to
    // one parameter are still refused.
    if (parameterCount < count)
        count = parameterCount;
}

bool ScriptingArguments::MatchesMethod(ScriptingMethodPtr method) const
{
    // Compares counts only; whether each kind fits its parameter is found out in
    // `PrepareArguments`.
    return count == ScriptingMethodGetParamCount(method);
}

// ---- Invocation ----

namespace {

void LogRefusedCall(ScriptingMethodPtr method, SInt32 instanceID, const char* why)
{
    const std::string message = FormatString("The script method %s.%s was not called: %s",
                                             ScriptingClassGetName(method != nullptr ? method->m_Class : nullptr),
                                             ScriptingMethodGetName(method), why);
    VEXIL_ERROR_OBJECT(message.c_str(), instanceID);
}

// The runtime reads one pointer per parameter as the parameter's type: a value parameter reads the pointed-to
// bytes, a reference parameter takes the pointer as the object. An argument of the other family is converted
// where that is safe (a bool, int or float given to a reference parameter is boxed; a boxed value given to a
// value parameter passes its payload) and refused otherwise, so a raw value cell is never taken for an object.
// The converted pointers go to `pointers` (on the caller's stack, where the collector sees the boxes), so a
// record invoked twice converts its own arguments again.
bool PrepareArguments(ScriptingMethodPtr method, const ScriptingArguments& arguments, void** pointers,
                      SInt32 instanceID)
{
    const int parameterCount = ScriptingMethodGetParamCount(method);
    // Tested first because the count stops at 10 and hides the surplus: eleven arguments for a
    // method with one parameter would pass the next test.
    if (arguments.overflowed) {
        LogRefusedCall(method, instanceID, "more than 10 arguments were given");
        return false;
    }
    // Surplus arguments are let through and ignored, so three for one parameter still make the
    // call. Passing this test also bounds the loop below: the parameter count is then no larger
    // than `count`, which is at most 10.
    if (arguments.count < parameterCount) {
        LogRefusedCall(
            method, instanceID,
            FormatString("it takes %d arguments and %d were given", parameterCount, arguments.count).c_str());
        return false;
    }
    for (int i = 0; i < ScriptingArguments::kMaxArguments; ++i)
        pointers[i] = arguments.pointers[i];
    for (int i = 0; i < parameterCount; ++i) {
        const Transil::Type* type = method->ParameterType(i);
        // A by-reference parameter takes an address whatever its class, so its pointer is passed
        // on unchanged below.
        const bool valueParameter = !type->m_ByRef && type->m_Class != nullptr && type->m_Class->IsValueType();
        const SInt32 kind = arguments.kinds[i];
        const bool valueArgument = kind == kScriptingArgumentBoolean || kind == kScriptingArgumentInt ||
                                   kind == kScriptingArgumentFloat || kind == kScriptingArgumentStruct;
        // The families agree when both flags are true or both are false. Exact types are not
        // compared, so giving an int to an int parameter and not to a float one is up to the
        // caller.
        if (type->m_ByRef || valueParameter == valueArgument)
            continue;
        if (valueParameter) {
            Transil::Object* boxed = static_cast<Transil::Object*>(arguments.pointers[i]);
            // A null object, a string or an array has no value payload to pass and falls through
            // to the refusal.
            if (boxed != nullptr && boxed->m_Class->IsValueType()) {
                pointers[i] = Transil::UnboxAddress(boxed);
                continue;
            }
        } else if (kind != kScriptingArgumentStruct) {
            Transil::Class* boxClass = kind == kScriptingArgumentBoolean ? Transil::ClassOf<bool>()
                                       : kind == kScriptingArgumentInt   ? Transil::ClassOf<int32_t>()
                                                                         : Transil::ClassOf<float>();
            // The box of a bool is filled from a real bool, not from the four-byte cell; an int or
            // float fills its box straight from the cell.
            bool flag = arguments.values[i] != 0;
            const void* data =
                kind == kScriptingArgumentBoolean ? static_cast<const void*>(&flag) : &arguments.values[i];
            pointers[i] = Transil::Box(boxClass, data);
            continue;
        }
        // A struct meant for a reference parameter ends here too, because the block holds its
        // address but no class to box it with. Arguments are numbered from one in the message.
        LogRefusedCall(method, instanceID, FormatString("argument %d does not fit its parameter", i + 1).c_str());
        return false;
    }
    return true;
}

}  // namespace

ScriptingObjectPtr ScriptingInvocationNoArgs::InvokeWith(ScriptingArguments& arguments,
                                                         ScriptingExceptionPtr* exceptionOut)
{
    ScriptingExceptionPtr localException = nullptr;
    if (exceptionOut == nullptr)
        exceptionOut = &localException;
    *exceptionOut = nullptr;
    VEXIL_FAIL_IF_OBJECT_V(method == nullptr, objectInstanceID, nullptr,
                           "A script method call was made without a method");
    void* pointers[ScriptingArguments::kMaxArguments];
    if (!PrepareArguments(method, arguments, pointers, objectInstanceID))
        return nullptr;
    ScriptingObjectPtr result = ScriptingMethodInvoke(method, object, pointers, exceptionOut);
    if (*exceptionOut != nullptr) {
        // Stored before the logging choice, so a caller that turned logging off can still read it.
        exception = *exceptionOut;
        if (logException)
            LogScriptingException(exception, objectInstanceID, "");
        return nullptr;
    }
    return result;
}

ScriptingObjectPtr ScriptingInvocationNoArgs::Invoke(ScriptingExceptionPtr* exceptionOut)
{
    // An empty block makes a method with parameters fail the count test instead of running on
    // unset pointers.
    ScriptingArguments none;
    return InvokeWith(none, exceptionOut);
}

ScriptingObjectPtr ScriptingInvocationNoArgs::Invoke()
{
    ScriptingExceptionPtr thrown = nullptr;
    // Goes through the virtual overload, so a `ScriptingInvocation` called this way still passes
    // its arguments. The local pointer is dropped, but the exception stays in the member.
    return Invoke(&thrown);
}

bool ScriptingInvocationNoArgs::Check() { return true; }

// A failed check gives null without a log entry, unlike a refusal inside `Invoke`.
ScriptingObjectPtr ScriptingInvocationNoArgs::InvokeChecked() { return Check() ? Invoke() : nullptr; }

bool ScriptingInvocationNoArgs::InvokeBool(ScriptingExceptionPtr* exceptionOut)
{
    ScriptingExceptionPtr thrown = nullptr;
    ScriptingObjectPtr result = Invoke(&thrown);
    if (exceptionOut != nullptr)
        *exceptionOut = thrown;
    if (thrown != nullptr || result == nullptr)
        return false;
    Transil::Object* boxed = static_cast<Transil::Object*>(result);
    // The class must be exactly bool: a boxed int 1 gives false, and its payload is not read as a
    // bool.
    if (boxed->m_Class != Transil::ClassOf<bool>())
        return false;
    return *static_cast<const bool*>(Transil::UnboxAddress(boxed));
}

ScriptingInvocation ScriptingInvocation::FromNames(const char* assembly, const char* nameSpace, const char* className,
                                                   const char* methodName)
{
    return ScriptingInvocation(FindScriptingMethod(assembly, nameSpace, className, methodName));
}

ScriptingInvocation ScriptingInvocation::FromMethodName(ScriptingClassPtr klass, const char* methodName)
{
    // The -1 accepts any parameter count and the flags 0 set no filter. A null class gives an
    // invocation without a method, which is refused and logged once it is invoked.
    return ScriptingInvocation(klass != nullptr ? FindScriptingMethod(klass, methodName, -1, 0) : nullptr);
}

ScriptingObjectPtr ScriptingInvocation::Invoke(ScriptingExceptionPtr* exceptionOut)
{
    return InvokeWith(arguments, exceptionOut);
}

bool ScriptingInvocation::Check() { return arguments.MatchesMethod(method); }

void ScriptingInvocation::AdjustArgumentCount() { arguments.TruncateToMethod(method); }

// ---- Method lookup ----

ScriptingMethodPtr FindScriptingMethod(const char* assembly, const char* nameSpace, const char* className,
                                       const char* methodName)
{
    ScriptingClassPtr klass = FindScriptingClass(assembly, nameSpace, className);
    if (klass == nullptr)
        return nullptr;
    return FindScriptingMethod(klass, methodName, -1, 0);
}

ScriptingMethodPtr FindScriptingMethodInHierarchy(ScriptingClassPtr klass, const char* name, int flags)
{
    if (klass == nullptr)
        return nullptr;
    // The bridge's search already moves on to the bases unless flag 8 is set.
    return FindScriptingMethod(klass, name, -1, flags);
}

void CallStaticMethodWithObject(ScriptingMethodPtr method, Object* nativeObject)
{
    ScriptingInvocation invocation(method);
    // The target stays null, as the method is static, and `objectInstanceID` stays 0, so a logged
    // exception is not tied to `nativeObject`.
    invocation.arguments.AddObject(GetOrCreateScriptingObject(nativeObject));
    invocation.Invoke();
}

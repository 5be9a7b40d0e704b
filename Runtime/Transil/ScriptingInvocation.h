#pragma once
// The one way engine code calls into script code: an invocation names a method, a target (none for a static
// method) and up to ten arguments, calls through the script runtime, and catches and logs whatever script
// exception the call throws, with the instance ID of the engine object the call was made for. A script
// exception never reaches engine code: the call gives null and keeps the exception.
//
// Invocations are built on the caller's stack for one call and own nothing. The script objects they refer to
// are kept alive by those stack references, so the calling thread must be attached to the runtime.
#include "Runtime/Objects/ScriptingTypes.h"

class Object;

// Argument kinds, as the kinds array holds them.
enum ScriptingArgumentKind : SInt32 {
    kScriptingArgumentBoolean = 0,
    kScriptingArgumentInt = 1,
    kScriptingArgumentFloat = 2,
    kScriptingArgumentString = 3,
    kScriptingArgumentObject = 4,
    kScriptingArgumentStruct = 5,
    kScriptingArgumentArray = 6,
};

// A fixed block for at most ten arguments, no heap storage. A bool, int or float lives in the value cell of
// its own index and its pointer is that cell's address; a string, object or array pointer is the script
// object itself; a struct pointer is the address of the value's data.
struct ScriptingArguments {
    static constexpr int kMaxArguments = 10;

    UInt32 values[kMaxArguments];
    void* pointers[kMaxArguments];
    SInt32 kinds[kMaxArguments];
    SInt32 count;
    // Set when an adder was refused because the block was full: such an invocation makes no call.
    bool overflowed;

    ScriptingArguments() { Clear(); }
    void Clear();

    void AddBoolean(int value);
    void AddInt(int value);
    void AddFloat(float value);
    // A new script string made at once from the NUL-terminated UTF-8 text.
    void AddString(const char* utf8);
    void AddObject(ScriptingObjectPtr object);
    void AddStruct(void* data);
    void AddArray(ScriptingArrayPtr array);

    int GetCount() const { return count; }
    // Drops the arguments beyond the method's parameter count.
    void TruncateToMethod(ScriptingMethodPtr method);
    bool MatchesMethod(ScriptingMethodPtr method) const;
};

// A call without arguments.
class ScriptingInvocationNoArgs {
public:
    ScriptingInvocationNoArgs() = default;
    explicit ScriptingInvocationNoArgs(ScriptingMethodPtr m) : method(m) {}
    virtual ~ScriptingInvocationNoArgs() = default;

    // The method's result (a value result boxed), or null: for a method without result, after an exception
    // (stored in *exceptionOut and in `exception`), and when no call could be made (logged).
    virtual ScriptingObjectPtr Invoke(ScriptingExceptionPtr* exceptionOut);
    ScriptingObjectPtr Invoke();
    // Whether the arguments cover the method's parameters exactly.
    virtual bool Check();
    ScriptingObjectPtr InvokeChecked();
    // True only for a boxed true result of a call that threw nothing.
    bool InvokeBool(ScriptingExceptionPtr* exceptionOut = nullptr);

    ScriptingMethodPtr method = nullptr;
    ScriptingObjectPtr object = nullptr;
    SInt32 objectInstanceID = 0;  // context of the exception's log entry
    bool logException = true;
    // The exception of the last call that threw; a call that does not throw leaves it.
    ScriptingExceptionPtr exception = nullptr;

protected:
    ScriptingObjectPtr InvokeWith(ScriptingArguments& arguments, ScriptingExceptionPtr* exceptionOut);
};

class ScriptingInvocation : public ScriptingInvocationNoArgs {
public:
    ScriptingInvocation() = default;
    explicit ScriptingInvocation(ScriptingMethodPtr m) : ScriptingInvocationNoArgs(m) {}

    // The method found by `FindScriptingMethod` of the four names; empty when the class or method is missing.
    static ScriptingInvocation FromNames(const char* assembly, const char* nameSpace, const char* className,
                                         const char* methodName);
    // The class's method of that name (any parameter count, the class first, then its bases).
    static ScriptingInvocation FromMethodName(ScriptingClassPtr klass, const char* methodName);

    ScriptingObjectPtr Invoke(ScriptingExceptionPtr* exceptionOut) override;
    using ScriptingInvocationNoArgs::Invoke;
    bool Check() override;
    void AdjustArgumentCount();

    ScriptingArguments arguments;
};

// The method of a class found by (assembly, namespace, class); empty when the class is missing.
ScriptingMethodPtr FindScriptingMethod(const char* assembly, const char* nameSpace, const char* className,
                                       const char* methodName);
// The method of the class or, unless flag 8, of its bases; empty for a null class.
ScriptingMethodPtr FindScriptingMethodInHierarchy(ScriptingClassPtr klass, const char* name, int flags);

// Calls a static method with the script object of a native object as its one argument; an exception is
// logged.
void CallStaticMethodWithObject(ScriptingMethodPtr method, Object* nativeObject);

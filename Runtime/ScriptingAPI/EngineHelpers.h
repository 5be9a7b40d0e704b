#pragma once
// Static helpers of the engine assembly that the engine calls by name: stack traces, coroutine starts by
// name, attribute queries, and the entry points of the log, input and display callbacks (the GUI's are
// ImmediateGUIClasses.h).
#include "Platform/Transil/ClassRecord.h"

namespace Transil {
struct String;
struct TypeObject;
struct ArrayBase;
template <class T>
struct Array;
}  // namespace Transil

namespace VexilEngine {

struct StackTraceUtility : Transil::Object {
    TRANSIL_CLASS(StackTraceUtility);
    // The path prefix taken out of file names in traces; "" until the engine sets it.
    static Transil::String* projectFolder;
    static void StaticInit();
    // The calling script stack, innermost frame first, without this call: one
    // "Namespace.Class:Method(ParamType, ParamType)" line per frame.
    static Transil::String* ExtractStackTrace();
    // Whether the line (a string; anything else raises InvalidCastException) is a frame of the engine or the
    // class library.
    static bool IsSystemStacktraceType(Transil::Object* name);
    // The message, "\n", the stack trace.
    static Transil::String* ExtractStringFromException(Transil::Object* exception);
    // "Class: message" of the innermost exception; the trace holds the inner traces first, each wrapper
    // introduced by "Rethrow as Class: message", then the current stack.
    static void ExtractStringFromExceptionInternal(Transil::Object* exception, Transil::String*& message,
                                                   Transil::String*& stackTrace);
    // A raw trace as the console shows it: wrapper and empty lines dropped, offsets and unknown file names
    // removed, "  in file:line" as " (at file:line)"; stripping also drops engine-internal frames.
    static Transil::String* PostprocessStacktrace(Transil::String* stackTrace, bool stripEngineInternalInformation);
    static void SetProjectFolder(Transil::String* folder);
};

struct SetupCoroutine : Transil::Object {
    TRANSIL_CLASS(SetupCoroutine);
    // Calls the target's instance method of that name with the argument (none when null) and gives its
    // result; a missing method raises MissingMethodException.
    static Transil::Object* InvokeMember(Transil::Object* behaviour, Transil::String* name, Transil::Object* variable);
    static Transil::Object* InvokeStatic(Transil::TypeObject* klass, Transil::String* name, Transil::Object* variable);
};

struct AttributeHelperEngine : Transil::Object {
    TRANSIL_CLASS(AttributeHelperEngine);
    // The classes from the type up to (not including) TransilBehaviour are asked for the attributes they declare
    // themselves. RequireComponent: the types they name (a lone attribute directly below TransilBehaviour gives
    // its three slots, nulls included), null when none. DisallowMultipleComponent: the class nearest to
    // TransilBehaviour that declares it, or null. ExecuteInEditMode: whether any declares it.
    static Transil::Object* GetRequiredComponents(Transil::TypeObject* klass);
    static Transil::TypeObject* GetParentTypeDisallowingMultipleInclusion(Transil::TypeObject* klass);
    static bool CheckIsEditorScript(Transil::TypeObject* klass);
};

}  // namespace VexilEngine

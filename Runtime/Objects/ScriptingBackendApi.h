#pragma once
// The engine's one set of typed operations on the script runtime: objects, arrays, strings, classes,
// methods, fields, types, GC handles, threads and reachability scans. Every other engine module calls these
// instead of the runtime. Null handles are safe everywhere: they give null, 0, false or "" back. Nothing here
// throws: a script exception comes back through an exception out-slot or is logged.
//
// Script objects live on the collected heap, which does not scan engine memory: hold them across calls
// only through a GC handle (ScriptingGCHandleNew), and touch them only from a thread attached to the
// runtime.
#include "Runtime/Objects/ScriptingTypes.h"

#include <string>
#include <vector>

// ---- Objects ----

// A new zero-filled object of the class; the class's static initialiser runs first when it has not, the
// instance constructor does not. Null (and a logged error) when it cannot be made.
ScriptingObjectPtr ScriptingObjectNew(ScriptingClassPtr klass);
// Runs the parameterless constructor; a thrown exception goes to *exceptionOut (null when none).
void ScriptingObjectRunDefaultConstructor(ScriptingObjectPtr object, ScriptingExceptionPtr* exceptionOut);
// Runs the parameterless constructor; a thrown exception is logged.
void ScriptingObjectConstruct(ScriptingObjectPtr object);
ScriptingClassPtr ScriptingObjectGetClass(ScriptingObjectPtr object);
// The override of `method` for the object's class.
ScriptingMethodPtr ScriptingObjectGetVirtualMethod(ScriptingObjectPtr object, ScriptingMethodPtr method);

// The two fields every engine wrapper (VexilEngine.Object and below) starts with: m_InstanceID at byte 16
// and m_CachedPtr, the native object, at byte 24. Only for wrappers; get gives 0 or null for null.
void* ScriptingObjectGetCachedPtr(ScriptingObjectPtr object);
void ScriptingObjectSetCachedPtr(ScriptingObjectPtr object, void* cachedPtr);
SInt32 ScriptingObjectGetInstanceID(ScriptingObjectPtr object);
void ScriptingObjectSetInstanceID(ScriptingObjectPtr object, SInt32 instanceID);

// A new, unconstructed wrapper of the nearest script class the TransilManager has for the class ID or one
// of its bases; null when none has one.
ScriptingObjectPtr CreateScriptingObjectForClassID(int classID);
inline ScriptingObjectPtr ScriptingNull() { return nullptr; }

// ---- Arrays (length at byte 24, element i of size s at byte 32 + i * s) ----

ScriptingArrayPtr ScriptingArrayNew(ScriptingClassPtr elementClass, SInt32 length);
ScriptingClassPtr ScriptingArrayClassOf(ScriptingClassPtr elementClass, int rank);
SInt32 ScriptingArrayLength(ScriptingArrayPtr array);
// No bounds check: the caller passes an index below the length.
void* ScriptingArrayElementAddress(ScriptingArrayPtr array, SInt32 index, int elementSize);
ScriptingObjectPtr ScriptingArrayGetObject(ScriptingArrayPtr array, SInt32 index);
void ScriptingArraySetObject(ScriptingArrayPtr array, SInt32 index, ScriptingObjectPtr object);
ScriptingObjectPtr ScriptingArrayGetElement(ScriptingArrayPtr array, SInt32 index);
void ScriptingArraySetElement(ScriptingArrayPtr array, SInt32 index, ScriptingObjectPtr object);
int ScriptingArrayGetElementSize(ScriptingClassPtr arrayClass);

// ---- Classes ----

// The class by namespace and name: the core library first, then every assembly the TransilManager opened,
// in its order. The assembly name is not consulted.
ScriptingClassPtr FindScriptingClass(const char* assembly, const char* nameSpace, const char* name);
// A class of namespace "VexilEngine" in the engine's assembly. A missing one is logged unless optional.
ScriptingClassPtr GetBuiltinScriptingClass(const char* name, bool optional = false);
ScriptingClassPtr ScriptingClassFromName(ScriptingImagePtr image, const char* nameSpace, const char* name);

const char* ScriptingClassGetName(ScriptingClassPtr klass);
const char* ScriptingClassGetNamespace(ScriptingClassPtr klass);
ScriptingClassPtr ScriptingClassGetParent(ScriptingClassPtr klass);
ScriptingImagePtr ScriptingClassGetImage(ScriptingClassPtr klass);
const char* ScriptingImageGetName(ScriptingImagePtr image);
// Equal, derived or implementing (interfaces counted).
bool ScriptingClassIsSubclassOf(ScriptingClassPtr klass, ScriptingClassPtr base);
bool ScriptingClassHasAttribute(ScriptingClassPtr klass, ScriptingClassPtr attributeClass);
bool ScriptingMethodHasAttribute(ScriptingMethodPtr method, ScriptingClassPtr attributeClass);
bool ScriptingFieldHasAttribute(ScriptingFieldPtr field, ScriptingClassPtr attributeClass);
bool ScriptingClassIsEnum(ScriptingClassPtr klass);
bool ScriptingClassIsValueType(ScriptingClassPtr klass);
bool ScriptingClassIsAbstract(ScriptingClassPtr klass);
bool ScriptingClassIsInterface(ScriptingClassPtr klass);
bool ScriptingClassIsGeneric(ScriptingClassPtr klass);
UInt32 ScriptingClassGetFlags(ScriptingClassPtr klass);
// With the 16-byte object header.
int ScriptingClassGetInstanceSize(ScriptingClassPtr klass);
// A value type's payload.
int ScriptingClassGetValueSize(ScriptingClassPtr klass);
// Every method or field the class itself declares, in declaration order, appended to the list.
void ScriptingClassGetMethods(ScriptingClassPtr klass, std::vector<ScriptingMethodPtr>& methods);
void ScriptingClassGetFields(ScriptingClassPtr klass, std::vector<ScriptingFieldPtr>& fields);

// ---- Types ----

// Arrays: the element's type; enums: the underlying integer type.
ScriptingTypePtr ScriptingClassGetElementType(ScriptingClassPtr klass);
ScriptingTypePtr ScriptingClassGetType(ScriptingClassPtr klass);
// The System.Type object of the class.
ScriptingObjectPtr ScriptingClassGetTypeObject(ScriptingClassPtr klass);
ScriptingClassPtr ScriptingTypeToClass(ScriptingTypePtr type);
ScriptingClassPtr ScriptingTypeObjectToClass(ScriptingObjectPtr typeObject);
// The element-type code (1 void ... 14 string, 17 value type, 18 class, 29 one-dimensional array); 0 for null.
int ScriptingTypeGetKind(ScriptingTypePtr type);
ScriptingClassPtr ScriptingTypeGetElementClass(ScriptingTypePtr type);
// The full name ("System.Int32"); a new C string the caller frees with
// FreeWithLabel(name, kMemScriptingNativeRuntime). Null for null.
char* ScriptingTypeGetName(ScriptingTypePtr type);

// ---- Methods ----

// Method search flags.
enum : int {
    kScriptingMethodInstanceOnly = 0x1,
    kScriptingMethodStaticOnly = 0x2,
    kScriptingMethodNoParameters = 0x4,
    kScriptingMethodThisClassOnly = 0x8,
};
// Whether a method passes the instance, static and parameter filters (bits 1, 2 and 4) of a search, and
// whether the flags hold any of those filters.
bool MethodMatchesSearchFlags(int flags, bool isInstance, int parameterCount);
bool HasMethodSearchFilter(int flags);

// The first method of the class (then of its bases, unless kScriptingMethodThisClassOnly) with that name,
// the argument count (-1: any) and the flags; open generic methods never match.
ScriptingMethodPtr FindScriptingMethod(ScriptingClassPtr klass, const char* name, int argumentCount = -1,
                                       int flags = 0);
const char* ScriptingMethodGetName(ScriptingMethodPtr method);
int ScriptingMethodGetParamCount(ScriptingMethodPtr method);
ScriptingTypePtr ScriptingMethodGetParamType(ScriptingMethodPtr method, int index);  // null beyond the count
ScriptingTypePtr ScriptingMethodGetReturnType(ScriptingMethodPtr method);
bool ScriptingMethodIsInstance(ScriptingMethodPtr method);

// Calls the method with one argument per parameter: with `boxedArguments` each is an object the runtime
// converts to the parameter type, otherwise each points at its value (a reference argument is the object
// itself). Gives the result (a value result boxed; null for none) or null after an exception, which goes
// to *exceptionOut.
ScriptingObjectPtr ScriptingMethodInvoke(ScriptingMethodPtr method, ScriptingObjectPtr object, void** arguments,
                                         ScriptingExceptionPtr* exceptionOut, bool boxedArguments);
ScriptingObjectPtr ScriptingMethodInvoke(ScriptingMethodPtr method, ScriptingObjectPtr object, void** arguments,
                                         ScriptingExceptionPtr* exceptionOut);

// ---- Fields ----

// The field of the class or its bases.
ScriptingFieldPtr ScriptingClassGetField(ScriptingClassPtr klass, const char* name);
const char* ScriptingFieldGetName(ScriptingFieldPtr field);
UInt32 ScriptingFieldGetFlags(ScriptingFieldPtr field);
ScriptingClassPtr ScriptingFieldGetParent(ScriptingFieldPtr field);
ScriptingTypePtr ScriptingFieldGetType(ScriptingFieldPtr field);
// From the object start, header included; -1 for statics.
int ScriptingFieldGetOffset(ScriptingFieldPtr field);
// Writes the value into the named field of a reference-type object of the class; nothing when the class has
// no such field.
template <class T>
void ScriptingObjectSetFieldValue(ScriptingObjectPtr object, ScriptingClassPtr klass, const char* name, const T& value)
{
    ScriptingFieldPtr field = ScriptingClassGetField(klass, name);
    if (field == nullptr)
        return;
    *reinterpret_cast<T*>(reinterpret_cast<char*>(object) + ScriptingFieldGetOffset(field)) = value;
}
inline bool ScriptingFieldIsPublic(UInt32 flags) { return (flags & 0xF) == 6; }

// The core library's List`1 and, for such a class, its item array field (its second declared field).
bool IsGenericListClass(ScriptingClassPtr klass);
ScriptingFieldPtr GetGenericListItemsField(ScriptingClassPtr klass);
// "Unsupported enum type '<underlying>' used for field '<field>' in class '<declaring class>'".
std::string FormatUnsupportedEnumMessage(ScriptingFieldPtr field);

// ---- Strings ----

ScriptingStringPtr ScriptingStringNew(const char* utf8);
// `length` bytes of UTF-8, NULs kept.
ScriptingStringPtr ScriptingStringNewWithLength(const char* utf8, size_t length);
// The UTF-8 text; "" for null.
std::string ScriptingStringToUtf8(ScriptingStringPtr string);
std::string ScriptingStringToStdString(ScriptingStringPtr string);
std::string ScriptingStringToStdStringCopy(ScriptingStringPtr string);
inline bool ScriptingStringIsNull(ScriptingStringPtr string) { return string == nullptr; }

// ---- GC handles ----

// A pinned (strong) handle: the object lives at least until the handle is freed. 0 for null.
ScriptingGCHandle ScriptingGCHandleNew(ScriptingObjectPtr object);
void ScriptingGCHandleFree(ScriptingGCHandle handle);
ScriptingObjectPtr ScriptingGCHandleGetTarget(ScriptingGCHandle handle);

// ---- Threads, domain and reachability scans ----

ScriptingDomainPtr ScriptingGetRootDomain();
// Null when the calling thread is not attached.
ScriptingThreadPtr ScriptingThreadCurrent();
// The calling thread attaches or detaches itself (counted: as many detaches as attaches).
ScriptingThreadPtr ScriptingThreadAttach();
void ScriptingThreadDetach(ScriptingThreadPtr thread);

// Visits, once each, the objects reachable from the given objects and from static fields of initialised
// classes, and hands those that are instances of one of `classes` to the callback in batches.
typedef void (*ScriptingReachabilityCallback)(Transil::Object** objects, UInt32 count, void* userData);
ScriptingReachabilityScanPtr ScriptingReachabilityScanBegin(ScriptingClassPtr const* classes, UInt32 classCount,
                                                            ScriptingReachabilityCallback callback, void* userData,
                                                            UInt32 sizeHint = 0);
void ScriptingReachabilityScanFromObject(ScriptingObjectPtr object, ScriptingReachabilityScanPtr scan);
void ScriptingReachabilityScanFromStatics(ScriptingReachabilityScanPtr scan);
void ScriptingReachabilityScanEnd(ScriptingReachabilityScanPtr scan);

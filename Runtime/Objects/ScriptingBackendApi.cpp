/*
 * Gives engine code a flat set of calls onto the Transil script runtime: objects, arrays, classes,
 * methods, fields, strings, GC handles, threads and reachability scans. Many calls answer null, 0,
 * false or an empty string for a missing pointer, so lookups can be chained without a check at
 * each step. Class lookups go through the TransilManager when there is one, or straight to an
 * image. Script exceptions are handed back as objects through out parameters. No state is kept
 * here, and what is allocated for a caller, such as a type name or a GC handle, is the caller's to
 * free.
 */
#include "Runtime/Objects/ScriptingBackendApi.h"

#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Foundation/MemoryLabel.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ScriptingStackTrace.h"
#include "Runtime/Objects/TransilManager.h"

#include "Platform/Transil/Array.h"
#include "Platform/Transil/Class.h"
#include "Platform/Transil/Exception.h"
#include "Platform/Transil/Heap.h"
#include "Platform/Transil/Invoke.h"
#include "Platform/Transil/RuntimeApi.h"
#include "Platform/Transil/String.h"

#include <cstring>

namespace {

Transil::Object* AsObject(ScriptingObjectPtr object) { return static_cast<Transil::Object*>(object); }

// Valid only for wrappers of engine objects. The cast checks nothing, so any other script object
// would have unrelated memory read as m_CachedPtr or m_InstanceID.
Transil::EngineObjectLayout* AsWrapper(ScriptingObjectPtr object)
{
    return static_cast<Transil::EngineObjectLayout*>(object);
}

// Shared by the lookups in the core image, the engine image and an image given by the caller, so a
// null image or name ends in null for all of them.
ScriptingClassPtr FindInImage(ScriptingImagePtr image, const char* nameSpace, const char* name)
{
    if (image == nullptr || nameSpace == nullptr || name == nullptr)
        return nullptr;
    return image->FindClass(nameSpace, name);
}

// The flags that test the method itself. kScriptingMethodThisClassOnly is left out because it
// limits how far FindScriptingMethod climbs, not which methods match.
constexpr int kSearchFilterMask =
    kScriptingMethodInstanceOnly | kScriptingMethodStaticOnly | kScriptingMethodNoParameters;

// UTF-16 to UTF-8 into a buffer of 4 bytes per unit (always enough: a pair of units makes 4 bytes, one unit
// at most 3). Unpaired surrogates become U+FFFD, so the result is always valid UTF-8.
size_t ConvertUTF16ToUTF8(const char16_t* units, size_t count, char* out)
{
    unsigned char* write = reinterpret_cast<unsigned char*>(out);
    for (size_t i = 0; i < count; ++i) {
        UInt32 code = units[i];
        // The test of i + 1 comes before units[i + 1] is read, so a high surrogate at the very end
        // does not read past the input. Example: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
        // 0x1F600.
        if (code >= 0xD800 && code <= 0xDBFF && i + 1 < count && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            code = 0x10000 + ((code - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            // The low half has been used up with the high one; without this step it would be seen
            // again as an unpaired surrogate.
            ++i;
        } else if (code >= 0xD800 && code <= 0xDFFF) {
            // Reached for a low surrogate on its own or a high one without its partner. The
            // replacement takes three bytes, EF BF BD.
            code = 0xFFFD;
        }
        // The code's size picks the length: 0x41 stays one byte, 0xE9 becomes C3 A9, 0x20AC
        // becomes E2 82 AC, and 0x1F600 becomes F0 9F 98 80.
        if (code < 0x80) {
            *write++ = static_cast<unsigned char>(code);
        } else if (code < 0x800) {
            *write++ = static_cast<unsigned char>(0xC0 | (code >> 6));
            *write++ = static_cast<unsigned char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            *write++ = static_cast<unsigned char>(0xE0 | (code >> 12));
            *write++ = static_cast<unsigned char>(0x80 | ((code >> 6) & 0x3F));
            *write++ = static_cast<unsigned char>(0x80 | (code & 0x3F));
        } else {
            *write++ = static_cast<unsigned char>(0xF0 | (code >> 18));
            *write++ = static_cast<unsigned char>(0x80 | ((code >> 12) & 0x3F));
            *write++ = static_cast<unsigned char>(0x80 | ((code >> 6) & 0x3F));
            *write++ = static_cast<unsigned char>(0x80 | (code & 0x3F));
        }
    }
    // The number of bytes written. No terminator is added, so the caller has to use this count.
    return static_cast<size_t>(write - reinterpret_cast<unsigned char*>(out));
}

}  // namespace

// ---- Objects ----

ScriptingObjectPtr ScriptingObjectNew(ScriptingClassPtr klass)
{
    if (klass == nullptr)
        return nullptr;
    return RuntimeApi::ObjectNew(klass);
}

// A given exceptionOut is written on every path: null after a clean run or for a null object,
// otherwise the exception the constructor threw.
void ScriptingObjectRunDefaultConstructor(ScriptingObjectPtr object, ScriptingExceptionPtr* exceptionOut)
{
    Transil::Object* exception = nullptr;
    if (object != nullptr)
        Transil::RunDefaultConstructor(AsObject(object), &exception);
    if (exceptionOut != nullptr)
        *exceptionOut = static_cast<ScriptingExceptionPtr>(exception);
}

// For callers that cannot handle a script exception: it is logged and goes no further, so they get
// no sign that the constructor stopped early.
void ScriptingObjectConstruct(ScriptingObjectPtr object)
{
    ScriptingExceptionPtr exception = nullptr;
    ScriptingObjectRunDefaultConstructor(object, &exception);
    if (exception != nullptr)
        LogScriptingException(exception, 0, "");
}

ScriptingClassPtr ScriptingObjectGetClass(ScriptingObjectPtr object) { return Transil::GetClass(AsObject(object)); }

ScriptingMethodPtr ScriptingObjectGetVirtualMethod(ScriptingObjectPtr object, ScriptingMethodPtr method)
{
    if (method == nullptr)
        return nullptr;
    return Transil::GetVirtualMethod(AsObject(object), method);
}

// The pointer is handed over raw; neither this getter nor the setter follows it or takes ownership
// of it.
void* ScriptingObjectGetCachedPtr(ScriptingObjectPtr object)
{
    return object != nullptr ? AsWrapper(object)->m_CachedPtr : nullptr;
}

void ScriptingObjectSetCachedPtr(ScriptingObjectPtr object, void* cachedPtr)
{
    if (object != nullptr)
        AsWrapper(object)->m_CachedPtr = cachedPtr;
}

// 0 is also the answer for a null object, so a caller that must tell the two apart has to test the
// object first.
SInt32 ScriptingObjectGetInstanceID(ScriptingObjectPtr object)
{
    return object != nullptr ? AsWrapper(object)->m_InstanceID : 0;
}

void ScriptingObjectSetInstanceID(ScriptingObjectPtr object, SInt32 instanceID)
{
    if (object != nullptr)
        AsWrapper(object)->SetInstanceID(instanceID);
}

// Climbs from the class ID towards its bases until one has a script class, then makes an object of
// that class. If class 114 had none but its base did, the result would be of the base's class. The
// cached pointer and instance ID are not set here; that is left to the caller.
ScriptingObjectPtr CreateScriptingObjectForClassID(int classID)
{
    const TransilManager* manager = GetTransilManager();
    if (manager == nullptr)
        return nullptr;
    // Every class ID chain ends at Object (0); the step cap only guards a corrupt registry with a cycle.
    for (int steps = 0; classID != 0 && steps < kClassCount; ++steps) {
        if (ScriptingClassPtr klass = manager->GetClassForClassID(classID))
            return ScriptingObjectNew(klass);
        classID = GetBaseClassID(classID);
    }
    // Also the answer for class ID 0: the loop ends before looking 0 up, so the root class is
    // never instantiated from here.
    return nullptr;
}

// ---- Arrays ----

ScriptingArrayPtr ScriptingArrayNew(ScriptingClassPtr elementClass, SInt32 length)
{
    if (elementClass == nullptr)
        return nullptr;
    return RuntimeApi::ArrayNew(elementClass, length);
}

ScriptingClassPtr ScriptingArrayClassOf(ScriptingClassPtr elementClass, int rank)
{
    if (elementClass == nullptr)
        return nullptr;
    return Transil::Class::ArrayClassOf(elementClass, rank);
}

SInt32 ScriptingArrayLength(ScriptingArrayPtr array) { return Transil::ArrayBase::LengthOf(array); }

// Neither the index nor elementSize is checked here. The size must be that of the array's real
// elements, or the address falls in the wrong place.
void* ScriptingArrayElementAddress(ScriptingArrayPtr array, SInt32 index, int elementSize)
{
    if (array == nullptr)
        return nullptr;
    return array->ElementAddress(index, elementSize);
}

// Only for arrays whose elements are references: the slot is read as an object pointer with a
// stride of sizeof(void*). Arrays of value types have to go through ScriptingArrayElementAddress.
ScriptingObjectPtr ScriptingArrayGetObject(ScriptingArrayPtr array, SInt32 index)
{
    if (array == nullptr)
        return nullptr;
    // An array of length 4 takes indices 0 to 3. This assertion is the only bounds check here, so
    // callers must keep the index in range themselves.
    VEXIL_ASSERT(index >= 0 && index < array->Length());
    return *static_cast<Transil::Object**>(array->ElementAddress(index, sizeof(void*)));
}

// The same limits hold as for ScriptingArrayGetObject. A null object is a valid value and clears
// the slot, while a null array makes the call do nothing.
void ScriptingArraySetObject(ScriptingArrayPtr array, SInt32 index, ScriptingObjectPtr object)
{
    if (array == nullptr)
        return;
    VEXIL_ASSERT(index >= 0 && index < array->Length());
    *static_cast<Transil::Object**>(array->ElementAddress(index, sizeof(void*))) = AsObject(object);
}

// Does not box: like the call it forwards to, it handles only arrays of references.
ScriptingObjectPtr ScriptingArrayGetElement(ScriptingArrayPtr array, SInt32 index)
{
    return ScriptingArrayGetObject(array, index);
}

void ScriptingArraySetElement(ScriptingArrayPtr array, SInt32 index, ScriptingObjectPtr object)
{
    ScriptingArraySetObject(array, index, object);
}

// Expects the class of the array, not the class of its elements.
int ScriptingArrayGetElementSize(ScriptingClassPtr arrayClass)
{
    return arrayClass != nullptr ? arrayClass->ElementSize() : 0;
}

// ---- Classes ----

ScriptingClassPtr FindScriptingClass(const char* assembly, const char* nameSpace, const char* name)
{
    // With a manager the assembly name takes part in the search, and a miss there is final: the
    // core image is not tried afterwards.
    if (const TransilManager* manager = GetTransilManager())
        return manager->FindClass(assembly, nameSpace, name);
    // Before the manager exists only the core image is searched and the assembly argument is
    // ignored, so a class from another assembly is not found yet.
    return FindInImage(Transil::Image::Core(), nameSpace, name);
}

// Looks only in the engine's own image and namespace. A miss returns null either way; optional
// just decides whether it is also logged as an error.
ScriptingClassPtr GetBuiltinScriptingClass(const char* name, bool optional)
{
    ScriptingClassPtr klass = FindInImage(Transil::Image::Find("VexilEngine.dll"), "VexilEngine", name);
    if (klass == nullptr && !optional)
        VEXIL_ERROR(FormatString("Transil Class %s couldn't be found! This might lead to random crashes later on!",
                                 name != nullptr ? name : "")
                        .c_str());
    return klass;
}

ScriptingClassPtr ScriptingClassFromName(ScriptingImagePtr image, const char* nameSpace, const char* name)
{
    return FindInImage(image, nameSpace, name);
}

// The empty string in place of null lets the result go straight into strcmp or a %s format, as
// FormatUnsupportedEnumMessage does.
const char* ScriptingClassGetName(ScriptingClassPtr klass) { return klass != nullptr ? klass->Name() : ""; }
const char* ScriptingClassGetNamespace(ScriptingClassPtr klass) { return klass != nullptr ? klass->Namespace() : ""; }
ScriptingClassPtr ScriptingClassGetParent(ScriptingClassPtr klass)
{
    return klass != nullptr ? klass->Parent() : nullptr;
}
ScriptingImagePtr ScriptingClassGetImage(ScriptingClassPtr klass)
{
    return klass != nullptr ? klass->GetImage() : nullptr;
}
const char* ScriptingImageGetName(ScriptingImagePtr image) { return image != nullptr ? image->Name() : ""; }

bool ScriptingClassIsSubclassOf(ScriptingClassPtr klass, ScriptingClassPtr base)
{
    return klass != nullptr && base != nullptr && klass->IsSubclassOf(base);
}

bool ScriptingClassHasAttribute(ScriptingClassPtr klass, ScriptingClassPtr attributeClass)
{
    return klass != nullptr && attributeClass != nullptr && klass->HasAttribute(attributeClass);
}

bool ScriptingMethodHasAttribute(ScriptingMethodPtr method, ScriptingClassPtr attributeClass)
{
    return method != nullptr && attributeClass != nullptr && method->HasAttribute(attributeClass);
}

bool ScriptingFieldHasAttribute(ScriptingFieldPtr field, ScriptingClassPtr attributeClass)
{
    return field != nullptr && attributeClass != nullptr && field->HasAttribute(attributeClass);
}

bool ScriptingClassIsEnum(ScriptingClassPtr klass) { return klass != nullptr && klass->IsEnum(); }
bool ScriptingClassIsValueType(ScriptingClassPtr klass) { return klass != nullptr && klass->IsValueType(); }
bool ScriptingClassIsAbstract(ScriptingClassPtr klass) { return klass != nullptr && klass->IsAbstract(); }
bool ScriptingClassIsInterface(ScriptingClassPtr klass) { return klass != nullptr && klass->IsInterface(); }
bool ScriptingClassIsGeneric(ScriptingClassPtr klass) { return klass != nullptr && klass->IsGeneric(); }
UInt32 ScriptingClassGetFlags(ScriptingClassPtr klass) { return klass != nullptr ? klass->Flags() : 0; }

int ScriptingClassGetInstanceSize(ScriptingClassPtr klass)
{
    if (klass == nullptr)
        return 0;
    // The class has to be set up before its size is read, so even this plain query can trigger the
    // setup. ScriptingClassGetValueSize keeps the same order.
    klass->EnsureSetup();
    return klass->InstanceSize();
}

int ScriptingClassGetValueSize(ScriptingClassPtr klass)
{
    if (klass == nullptr)
        return 0;
    klass->EnsureSetup();
    return klass->ValueSize();
}

// Appends to the vector without clearing it, so a caller can gather several classes into one list.
// Parents are not visited; the caller has to walk them.
void ScriptingClassGetMethods(ScriptingClassPtr klass, std::vector<ScriptingMethodPtr>& methods)
{
    if (klass == nullptr)
        return;
    for (const Transil::Method* method : klass->Methods())
        methods.push_back(method);
}

// Appends in the same way as ScriptingClassGetMethods, without visiting parents.
void ScriptingClassGetFields(ScriptingClassPtr klass, std::vector<ScriptingFieldPtr>& fields)
{
    if (klass == nullptr)
        return;
    for (const Transil::Field* field : klass->Fields())
        fields.push_back(field);
}

// ---- Types ----

ScriptingTypePtr ScriptingClassGetElementType(ScriptingClassPtr klass)
{
    // A class without an element class gives null. FormatUnsupportedEnumMessage also uses this
    // call on enum classes, to get the underlying type.
    if (klass == nullptr || klass->ElementClass() == nullptr)
        return nullptr;
    return klass->ElementClass()->GetType();
}

ScriptingTypePtr ScriptingClassGetType(ScriptingClassPtr klass)
{
    return klass != nullptr ? klass->GetType() : nullptr;
}

ScriptingObjectPtr ScriptingClassGetTypeObject(ScriptingClassPtr klass)
{
    return klass != nullptr ? klass->TypeObject() : nullptr;
}

ScriptingClassPtr ScriptingTypeToClass(ScriptingTypePtr type) { return type != nullptr ? type->m_Class : nullptr; }

// The reverse of ScriptingClassGetTypeObject: from the script-side type object back to its class.
ScriptingClassPtr ScriptingTypeObjectToClass(ScriptingObjectPtr typeObject)
{
    return typeObject != nullptr ? Transil::Class::FromTypeObject(AsObject(typeObject)) : nullptr;
}

int ScriptingTypeGetKind(ScriptingTypePtr type) { return type != nullptr ? static_cast<int>(type->m_Kind) : 0; }

ScriptingClassPtr ScriptingTypeGetElementClass(ScriptingTypePtr type)
{
    if (type == nullptr || type->m_Class == nullptr)
        return nullptr;
    return type->m_Class->ElementClass();
}

// The caller owns the returned buffer and must release it with FreeWithLabel under
// kMemScriptingNativeRuntime. Null means there was no type or class, or that the allocation
// failed.
char* ScriptingTypeGetName(ScriptingTypePtr type)
{
    if (type == nullptr || type->m_Class == nullptr)
        return nullptr;
    std::string name = type->m_Class->FullName();
    // The class is the same with or without by-ref, so the mark has to come from the type. A full
    // name of "System.Int32" becomes "System.Int32&", which takes 14 bytes with its terminator.
    if (type->m_ByRef)
        name += '&';
    char* copy = static_cast<char*>(MallocWithLabel(name.size() + 1, 16, kMemScriptingNativeRuntime));
    if (copy != nullptr)
        std::memcpy(copy, name.c_str(), name.size() + 1);
    return copy;
}

// ---- Methods ----

ScriptingMethodPtr FindScriptingMethod(ScriptingClassPtr klass, const char* name, int argumentCount, int flags)
{
    // A null class needs no test of its own, since the loop below then never starts.
    if (name == nullptr)
        return nullptr;
    // Bounded by the depth of the class hierarchy: every parent chain ends at System.Object.
    for (ScriptingClassPtr current = klass; current != nullptr; current = current->Parent()) {
        // Classes are searched from klass upwards, so a method declared in a derived class hides a
        // matching one in its parents. Within a class the first match in list order wins.
        for (const Transil::Method* method : current->Methods()) {
            if (std::strcmp(method->m_Name, name) != 0 || method->IsOpenGeneric())
                continue;
            // -1 accepts any number of parameters. With overloads of one and two parameters, -1
            // takes whichever is listed first, while 2 takes only the second kind.
            if (argumentCount != -1 && argumentCount != method->ParameterCount())
                continue;
            if (HasMethodSearchFilter(flags) &&
                !MethodMatchesSearchFlags(flags, method->IsInstance(), method->ParameterCount()))
                continue;
            return method;
        }
        // Tested after the class has been searched in full, so klass itself is always covered and
        // only its parents are skipped.
        if ((flags & kScriptingMethodThisClassOnly) != 0)
            break;
    }
    return nullptr;
}

const char* ScriptingMethodGetName(ScriptingMethodPtr method) { return method != nullptr ? method->m_Name : ""; }
int ScriptingMethodGetParamCount(ScriptingMethodPtr method) { return method != nullptr ? method->ParameterCount() : 0; }

ScriptingTypePtr ScriptingMethodGetParamType(ScriptingMethodPtr method, int index)
{
    return method != nullptr ? method->ParameterType(index) : nullptr;
}

ScriptingTypePtr ScriptingMethodGetReturnType(ScriptingMethodPtr method)
{
    return method != nullptr ? method->m_ReturnType : nullptr;
}

bool ScriptingMethodIsInstance(ScriptingMethodPtr method) { return method != nullptr && method->IsInstance(); }

// Runs the method and keeps its result apart from a thrown exception. A null return can mean a
// null result, a missing method or an exception; only exceptionOut shows that an exception was
// thrown, and without it the exception is dropped.
ScriptingObjectPtr ScriptingMethodInvoke(ScriptingMethodPtr method, ScriptingObjectPtr object, void** arguments,
                                         ScriptingExceptionPtr* exceptionOut, bool boxedArguments)
{
    // Cleared before the method is checked, so that the early return below does not leave an old
    // exception in the caller's variable.
    if (exceptionOut != nullptr)
        *exceptionOut = nullptr;
    VEXIL_FAIL_IF_V(method == nullptr, nullptr, "A script method call was made without a method");
    Transil::Object* exception = nullptr;
    // boxedArguments tells the runtime how to read the arguments array, so it has to agree with
    // the way the caller filled it.
    Transil::Object* result = Transil::Invoke(method, AsObject(object), arguments, &exception,
                                              boxedArguments ? Transil::kInvokeBoxed : Transil::kInvokePointers);
    if (exception != nullptr) {
        if (exceptionOut != nullptr)
            *exceptionOut = static_cast<ScriptingExceptionPtr>(exception);
        return nullptr;
    }
    return result;
}

// Shorthand for callers whose arguments are plain pointers rather than boxed objects.
ScriptingObjectPtr ScriptingMethodInvoke(ScriptingMethodPtr method, ScriptingObjectPtr object, void** arguments,
                                         ScriptingExceptionPtr* exceptionOut)
{
    return ScriptingMethodInvoke(method, object, arguments, exceptionOut, false);
}

// ---- Fields ----

ScriptingFieldPtr ScriptingClassGetField(ScriptingClassPtr klass, const char* name)
{
    if (klass == nullptr || name == nullptr)
        return nullptr;
    return klass->FindField(name);
}

const char* ScriptingFieldGetName(ScriptingFieldPtr field) { return field != nullptr ? field->m_Name : ""; }
UInt32 ScriptingFieldGetFlags(ScriptingFieldPtr field) { return field != nullptr ? field->m_Flags : 0; }
ScriptingClassPtr ScriptingFieldGetParent(ScriptingFieldPtr field)
{
    return field != nullptr ? field->m_Parent : nullptr;
}
ScriptingTypePtr ScriptingFieldGetType(ScriptingFieldPtr field) { return field != nullptr ? field->m_Type : nullptr; }
int ScriptingFieldGetOffset(ScriptingFieldPtr field) { return field != nullptr ? field->m_Offset : 0; }

// The image is compared as well as the name, so a class called List`1 in another assembly does not
// count. The `1 is the runtime's suffix for one type parameter.
bool IsGenericListClass(ScriptingClassPtr klass)
{
    return klass != nullptr && std::strcmp(klass->Name(), "List`1") == 0 && klass->GetImage() == Transil::Image::Core();
}

// Finds the field by position, not by name: it relies on the core List`1 declaring its items array
// as the second field. A change to that order must be matched here.
ScriptingFieldPtr GetGenericListItemsField(ScriptingClassPtr klass)
{
    if (!IsGenericListClass(klass))
        return nullptr;
    const std::vector<Transil::Field*>& fields = klass->Fields();
    return fields.size() >= 2 ? fields[1] : nullptr;
}

// Null links in the chain from field to type to class to element type are tolerated; each part
// that cannot be found appears as an empty name in the message.
std::string FormatUnsupportedEnumMessage(ScriptingFieldPtr field)
{
    std::string underlying;
    ScriptingClassPtr enumClass = ScriptingTypeToClass(ScriptingFieldGetType(field));
    if (ScriptingTypePtr type = ScriptingClassGetElementType(enumClass)) {
        if (char* name = ScriptingTypeGetName(type)) {
            underlying = name;
            // The name is a buffer of our own from ScriptingTypeGetName; it is copied into the
            // std::string first and freed with the label it was allocated under.
            FreeWithLabel(name, kMemScriptingNativeRuntime);
        }
    }
    return FormatString("Unsupported enum type '%s' used for field '%s' in class '%s'", underlying.c_str(),
                        ScriptingFieldGetName(field), ScriptingClassGetName(ScriptingFieldGetParent(field)));
}

// ---- Strings ----

ScriptingStringPtr ScriptingStringNew(const char* utf8) { return RuntimeApi::StringNew(utf8); }

ScriptingStringPtr ScriptingStringNewWithLength(const char* utf8, size_t length)
{
    return RuntimeApi::StringNewWithLength(utf8, length);
}

// Converts through a temporary buffer sized for the worst case. A null or empty string gives an
// empty result, and so does a failed allocation, so an empty answer does not prove that the script
// string was empty.
std::string ScriptingStringToUtf8(ScriptingStringPtr string)
{
    if (string == nullptr || string->Length() <= 0)
        return std::string();
    const size_t units = static_cast<size_t>(string->Length());
    // Three units reserve 12 bytes, though plain ASCII text would fill only 3 of them.
    char* buffer = static_cast<char*>(MallocWithLabel(units * 4, 16, kMemTempAlloc));
    if (buffer == nullptr)
        return std::string();
    const size_t bytes = ConvertUTF16ToUTF8(string->Chars(), units, buffer);
    // Built with an explicit length, because the buffer has no terminator and the text may itself
    // contain zero characters.
    std::string result(buffer, bytes);
    FreeWithLabel(buffer, kMemTempAlloc);
    return result;
}

std::string ScriptingStringToStdString(ScriptingStringPtr string) { return ScriptingStringToUtf8(string); }
std::string ScriptingStringToStdStringCopy(ScriptingStringPtr string) { return ScriptingStringToUtf8(string); }

// ---- GC handles ----

ScriptingGCHandle ScriptingGCHandleNew(ScriptingObjectPtr object)
{
    // 0 stands for "no handle" throughout these calls: it can be freed or asked for its target
    // without effect.
    if (object == nullptr)
        return 0;
    // A strong handle keeps its object alive until ScriptingGCHandleFree is called, so each handle
    // needs a matching free.
    return Transil::GCHandleNew(AsObject(object), Transil::HandleKind::Strong);
}

void ScriptingGCHandleFree(ScriptingGCHandle handle)
{
    if (handle != 0)
        Transil::GCHandleFree(handle);
}

ScriptingObjectPtr ScriptingGCHandleGetTarget(ScriptingGCHandle handle)
{
    return handle != 0 ? Transil::GCHandleTarget(handle) : nullptr;
}

// ---- Threads, domain and reachability scans ----

ScriptingDomainPtr ScriptingGetRootDomain() { return RuntimeApi::GetRootDomain(); }
ScriptingThreadPtr ScriptingThreadCurrent() { return RuntimeApi::GetCurrentThread(); }
// Attaches the calling thread to the root domain. The returned thread is what
// ScriptingThreadDetach takes later.
ScriptingThreadPtr ScriptingThreadAttach() { return RuntimeApi::AttachCurrentThread(RuntimeApi::GetRootDomain()); }

void ScriptingThreadDetach(ScriptingThreadPtr thread)
{
    if (thread != nullptr)
        RuntimeApi::DetachThread(thread);
}

// Starts a scan. Its result is passed to the FromObject and FromStatics calls to feed in roots,
// and finally to ScriptingReachabilityScanEnd. A null scan makes those later calls do nothing.
ScriptingReachabilityScanPtr ScriptingReachabilityScanBegin(ScriptingClassPtr const* classes, UInt32 classCount,
                                                            ScriptingReachabilityCallback callback, void* userData,
                                                            UInt32 sizeHint)
{
    return RuntimeApi::ReachabilityScanBegin(classes, classCount, callback, userData, sizeHint);
}

void ScriptingReachabilityScanFromObject(ScriptingObjectPtr object, ScriptingReachabilityScanPtr scan)
{
    if (object != nullptr && scan != nullptr)
        RuntimeApi::ReachabilityScanFromObject(AsObject(object), scan);
}

void ScriptingReachabilityScanFromStatics(ScriptingReachabilityScanPtr scan)
{
    if (scan != nullptr)
        RuntimeApi::ReachabilityScanFromStatics(scan);
}

void ScriptingReachabilityScanEnd(ScriptingReachabilityScanPtr scan)
{
    if (scan != nullptr)
        RuntimeApi::ReachabilityScanEnd(scan);
}

// Each set flag can only reject, so flags combine as "and". Asking for static-only and
// instance-only together matches no method, and flags of 0 match every method.
bool MethodMatchesSearchFlags(int flags, bool isInstance, int parameterCount)
{
    if ((flags & kScriptingMethodStaticOnly) != 0 && isInstance)
        return false;
    if ((flags & kScriptingMethodInstanceOnly) != 0 && !isInstance)
        return false;
    if ((flags & kScriptingMethodNoParameters) != 0 && parameterCount > 0)
        return false;
    return true;
}

// False when only kScriptingMethodThisClassOnly is set, in which case FindScriptingMethod skips
// the per-method check.
bool HasMethodSearchFilter(int flags) { return (flags & kSearchFilterMask) != 0; }

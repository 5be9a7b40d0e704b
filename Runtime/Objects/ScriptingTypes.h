#pragma once
// Handles of the script runtime as engine code holds them. They are opaque here: only the scripting bridge
// looks inside, so including this costs nothing of the runtime's headers.
#include "Runtime/Serialization/SerializationTypes.h"

#include <cstdint>

namespace Transil {
class Class;
class Image;
struct Object;
struct Method;
struct Field;
struct Type;
struct String;
struct ArrayBase;
struct Exception;
}  // namespace Transil

namespace RuntimeApi {
struct Domain;
struct Thread;
struct ReachabilityScan;
}  // namespace RuntimeApi

// Any script object (the wrapper of an engine object included); opaque to the object model.
typedef void* ScriptingObjectPtr;
typedef Transil::Class* ScriptingClassPtr;
typedef Transil::Image* ScriptingImagePtr;
typedef const Transil::Method* ScriptingMethodPtr;
typedef const Transil::Field* ScriptingFieldPtr;
typedef const Transil::Type* ScriptingTypePtr;
typedef Transil::String* ScriptingStringPtr;
typedef Transil::ArrayBase* ScriptingArrayPtr;
typedef Transil::Exception* ScriptingExceptionPtr;
typedef RuntimeApi::Domain* ScriptingDomainPtr;
typedef RuntimeApi::Thread* ScriptingThreadPtr;
typedef RuntimeApi::ReachabilityScan* ScriptingReachabilityScanPtr;
// A GC handle; 0 is none.
typedef UInt32 ScriptingGCHandle;

#pragma once
// Calling script methods through their records: the engine's invoke path and reflection.
#include <cstdint>

#include "Platform/Transil/Class.h"

namespace Transil {

constexpr int32_t kMaxInvokeArguments = 10;

// Calls a method with `args` covering each of its parameters (see kInvokePointers and
// kInvokeBoxed). An instance method needs a target (null gives NullReferenceException); a static
// method runs its class's static initialiser first. A value result is written to `result` when
// given, else returned boxed. Never throws: *exception (which must not be null) is set to the
// thrown exception object, or null.
Object* Invoke(const Method* method, Object* target, void** args, Object** exception, uint32_t mode = kInvokePointers,
               void* result = nullptr) noexcept;

// The same, but a thrown exception is rethrown as a C++ script exception: for script code that
// calls by reflection.
Object* InvokeOrThrow(const Method* method, Object* target, void** args, uint32_t mode = kInvokePointers,
                      void* result = nullptr);

// Runs the class's parameterless constructor (".ctor" without parameters) on the object; a class
// without one is left as it is.
void RunDefaultConstructor(Object* object, Object** exception) noexcept;

// The override of `method` for the object's class (null object: the method itself).
const Method* GetVirtualMethod(Object* object, const Method* method) noexcept;

}  // namespace Transil

#pragma once
// The native value a script wrapper owns through its `m_Ptr`: made by the wrapper's constructor unless it already
// has one, freed by its finalizer. Script memory labels it as the scripting runtime's.
#include "Runtime/Foundation/MemoryLabel.h"

#include "Platform/Transil/Exception.h"

namespace VexilEngine {

inline constexpr MemoryLabel kOwnedNativeValueLabel = kMemScriptingNativeRuntime;

// A failed allocation raises OutOfMemoryException.
template <class T>
void MakeOwnedNativeValue(void*& pointer)
{
    if (pointer == nullptr)
        pointer = VexilNew<T>(kOwnedNativeValueLabel);
    if (pointer == nullptr)
        Transil::ThrowOutOfMemory();
}

template <class T>
void FreeOwnedNativeValue(void*& pointer)
{
    VexilDelete(static_cast<T*>(pointer), kOwnedNativeValueLabel);
    pointer = nullptr;
}

}  // namespace VexilEngine

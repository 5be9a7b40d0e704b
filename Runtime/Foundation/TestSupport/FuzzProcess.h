#pragma once
// The start of a fuzz target's process that the engine's own targets share.
#include "Runtime/Foundation/FileSystem.h"
#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Foundation/MemorySystem.h"
#include "Runtime/Foundation/Thread.h"

#include <cstdarg>

// What the code under test logs is its own business, not the fuzz target's: the output stays quiet.
inline int QuietFuzzConsole(int, const char*, va_list) { return 0; }

// On the first call only: the calling thread becomes the main thread, with its temp allocator, the file system
// registry is made, and the console goes quiet. Answers whether this call did it, so that a target adds its own
// set-up once:
//     if (!StartFuzzProcessOnce())
//         return;
inline bool StartFuzzProcessOnce()
{
    static bool started = false;
    if (started)
        return false;
    started = true;
    SetMainThreadID(CurrentThreadID());
    MemorySystem::Get().InitializeThreadTempAllocator(0);
    CreateFileSystemRegistry();
    SetConsoleOutputHook(&QuietFuzzConsole);
    return true;
}

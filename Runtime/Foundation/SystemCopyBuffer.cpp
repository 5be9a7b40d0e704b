/*
 * Keeps one text for the whole process, with reads and writes serialised by its mutex.
 */
#include "Runtime/Foundation/SystemCopyBuffer.h"

#include "Runtime/Foundation/Mutex.h"

namespace {
// Built on first use and destroyed at exit.
struct CopyBuffer {
    Mutex mutex;
    LabeledString text;
};
CopyBuffer& GetCopyBuffer()
{
    static CopyBuffer buffer;
    return buffer;
}
}  // namespace

LabeledString GetSystemCopyBuffer()
{
    CopyBuffer& buffer = GetCopyBuffer();
    AutoLock lock(buffer.mutex);
    // The returned copy is built before the lock is destroyed, so no setter can interleave.
    return buffer.text;
}

void SetSystemCopyBuffer(std::string_view text)
{
    CopyBuffer& buffer = GetCopyBuffer();
    AutoLock lock(buffer.mutex);
    buffer.text.assign(text);
}

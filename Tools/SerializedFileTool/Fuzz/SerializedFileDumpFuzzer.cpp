// libFuzzer entry: each input the reader accepts is dumped as text, header and fields, through the file's type
// trees or this build's layouts. The dump must print or report any input without a crash, a hang or a read
// outside the input.
#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Serialization/CacheReader.h"
#include "Runtime/Persistence/SerializedFile.h"
#include "Tools/SerializedFileTool/ToolEngine.h"
#include "Tools/SerializedFileWriter/SerializedFileWriter.h"

#include <cstdarg>
#include <memory>
#include <vector>

namespace {
// The log is the reader's business, not the fuzzer's: keep the output quiet.
int QuietConsole(int, const char*, va_list) { return 0; }

void InitializeOnce()
{
    static bool initialized = false;
    if (initialized)
        return;
    initialized = true;
    StartToolEngine();
    SetConsoleOutputHook(&QuietConsole);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    InitializeOnce();
    const std::vector<UInt8> bytes(data, data + size);
    SerializedObjectFile* file = new SerializedObjectFile();
    if (file->InitializeRead(std::unique_ptr<CacheReaderBase>(new MemoryCacheReader(bytes)), ResourceImageGroup(), 0, 0,
                             -1)) {
        bool complete = true;
        const std::string text = DumpSerializedFile(*file) + DumpSerializedFileFields(*file, bytes, complete);
        if (text.empty())
            __builtin_trap();
    }
    file->Release();
    return 0;
}

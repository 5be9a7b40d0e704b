// libFuzzer target of the save-file reader (Tools/RunFuzzer.sh CofferReaderFuzzer builds and runs it). The
// input is a stored file: it is read whole (ReadAll) and through the typed loads of the seeds' tags, plain and
// with a password. Whatever the bytes, a read either succeeds or raises CofferInvalidDataException (or, for a
// component record, the missing engine's MissingMethodException); anything else stops the run.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "Packages/SaveFiles/Coffer.h"

#include "Platform/Transil/RuntimeApi.h"

using namespace Packages;

namespace {

void IgnoreLog(const std::string&) {}

template <class F>
void Expect(F&& read)
{
    try {
        read();
    } catch (const Transil::ScriptException& e) {
        Transil::Class* raised = e.Get()->m_Class;
        if (raised != Transil::ClassOf<CofferInvalidDataException>() &&
            raised != Transil::ClassOf<Transil::MissingMethodException>())
            __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool started = [] {
        RuntimeApi::Initialize("Fuzz Root Domain");
        CofferLogHooks::s_LogError = &IgnoreLog;
        Coffer::initialised = true;  // no engine: the handlers are registered without the start-up prefab
        CofferInit::Init();
        return true;
    }();
    (void)started;
    auto* bytes = Transil::Array<uint8_t>::New(static_cast<int32_t>(size));
    if (size > 0)
        std::memcpy(bytes->Data(), data, size);
    for (const char* password : {"", "fuzz"}) {
        CofferSettings settings(SaveLocation::Memory);
        settings.encryptionPassword = password;
        Expect([&] {
            CofferReader reader(bytes, settings);
            reader.ReadAll();
        });
        Expect([&] {
            CofferReader reader(bytes, settings);
            reader.GetTags();
        });
        Expect([&] {
            CofferReader reader(bytes, settings);
            reader.Read<int32_t>("i");
        });
        Expect([&] {
            CofferReader reader(bytes, settings);
            reader.ReadList<Transil::String*>("l");
        });
        Expect([&] {
            CofferReader reader(bytes, settings);
            reader.ReadDictionary<Transil::String*, int32_t>("d");
        });
        Expect([&] {
            CofferReader reader(bytes, settings);
            reader.Read2DArray<float>("g");
        });
        Expect([&] {
            CofferReader reader(bytes, settings);
            reader.ReadStack<VexilEngine::Vector3>("s");
        });
    }
    return 0;
}

// The save-file library against the bare file work it does, in the same run:
// - BM_CofferSaveProfile/1000: Coffer.SaveDictionary of a 1,000-entry string-to-int dictionary over the file it
//   wrote before (the old record dropped, the file replaced crash-safe), against BM_WriteSameBytesOnce, those
//   bytes by one write to the temporary file, a flush to the device and the rename. Goal: at most 3x, wall and
//   CPU time.
// - BM_CofferLoadString/262144: Coffer.Load of a 256 KB string record, against BM_ReadFileBytes/262144, the
//   file read whole in one call. Goal: at most 5x.
#include "Runtime/ScriptingBindings/TestSupport/ScriptEngineStart.h"
#include "Benchmarks/Common/BenchmarkRatio.h"

#include "Packages/SaveFiles/Coffer.h"

#include "Runtime/Foundation/ApplicationFolders.h"
#include "Runtime/Foundation/Thread.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/InstanceID.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/ObjectModelRegistration.h"
#include "Runtime/Objects/ScriptingBridge.h"
#include "Runtime/Player/HeadlessKeyboard.h"
#include "Runtime/ScriptingAPI/ScriptingAPI.h"
#include "Runtime/ScriptingBindings/ScriptingBindings.h"
#include "Runtime/Transil/TransilEngineRegistration.h"

#include "Platform/Transil/File.h"
#include "Platform/Transil/FileStream.h"
#include "Platform/Transil/String.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

namespace {

using Packages::Coffer;
using Transil::String;

std::string g_Root;

void StartEngineOnce()
{
    static bool started = false;
    if (started)
        return;
    started = true;
    char pattern[] = "/tmp/CofferBenchXXXXXX";
    if (mkdtemp(pattern) != nullptr)
        g_Root = pattern;
    SetApplicationRootPath(g_Root.c_str());
    StartScriptEngine();
    Packages::CofferLogHooks::s_LogError = [](const std::string&) {};  // no start-up prefab here
}

Transil::Dictionary<String*, int32_t>* Profile(int64_t entries)
{
    auto* profile = Transil::Dictionary<String*, int32_t>::New();
    for (int64_t i = 0; i < entries; ++i)
        profile->Add(String::New("quest_" + std::to_string(i)), static_cast<int32_t>(i * 3));
    return profile;
}

std::string FullPath(const std::string& relative)
{
    return Packages::CofferFilenameData::GetPersistentPath() + "/" + relative;
}

void BM_CofferSaveProfile(benchmark::State& state)
{
    StartEngineOnce();
    auto* profile = Profile(state.range(0));
    String* identifier = String::New("bench/profile.sav");
    Coffer::SaveDictionary(profile, identifier);
    for (auto _ : state)
        Coffer::SaveDictionary(profile, identifier);
    state.SetBytesProcessed(state.iterations() *
                            Transil::File::ReadAllBytes(String::New(FullPath("bench/profile.sav")))->Length());
}
BENCHMARK(BM_CofferSaveProfile)->Arg(1000);

void BM_WriteSameBytesOnce(benchmark::State& state)
{
    StartEngineOnce();
    Coffer::SaveDictionary(Profile(1000), String::New("bench/profile-bytes.sav"));
    String* target = String::New(FullPath("bench/profile-bytes.sav"));
    String* temporary = String::New(FullPath("bench/profile-bytes.savtmp"));
    Transil::Array<uint8_t>* bytes = Transil::File::ReadAllBytes(target);
    for (auto _ : state) {
        Transil::FileStream* file = Transil::File::Open(temporary, Transil::FileMode::Create);
        file->Write(bytes, 0, bytes->Length());
        file->Flush(true);
        file->Dispose();
        Transil::File::Move(temporary, target, true);
    }
    state.SetBytesProcessed(state.iterations() * bytes->Length());
}
BENCHMARK(BM_WriteSameBytesOnce);
// Judged on both clocks: the device flush dominates the wall time of both sides and can hide the writer's own
// work, which the benchmark thread's CPU time shows; the CPU time misses the collector's marker threads a save
// waits on, which the wall time shows.
VEXIL_BENCHMARK_RATIO_WALL_AND_CPU("BM_CofferSaveProfile/1000", "BM_WriteSameBytesOnce", 3.0);

std::string LongText(int64_t bytes)
{
    std::string text;
    while (static_cast<int64_t>(text.size()) < bytes)
        text += "{\"quest\":\"caf\xC3\xA9\",\"done\":true},";
    text.resize(static_cast<size_t>(bytes));
    return text;
}

void BM_CofferLoadString(benchmark::State& state)
{
    StartEngineOnce();
    String* identifier = String::New("bench/text.sav");
    Coffer::Save(String::New(LongText(state.range(0))), identifier);
    for (auto _ : state)
        benchmark::DoNotOptimize(Coffer::Load<String*>(identifier));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CofferLoadString)->Arg(262144);

void BM_ReadFileBytes(benchmark::State& state)
{
    StartEngineOnce();
    Coffer::SaveRaw(String::New(LongText(state.range(0))), String::New("bench/text.raw"));
    String* path = String::New(FullPath("bench/text.raw"));
    for (auto _ : state)
        benchmark::DoNotOptimize(Transil::File::ReadAllBytes(path));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ReadFileBytes)->Arg(262144);
VEXIL_BENCHMARK_RATIO("BM_CofferLoadString/262144", "BM_ReadFileBytes/262144", 5.0);

}  // namespace

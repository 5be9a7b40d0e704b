#pragma once
// The engine the tween and pool benchmarks run on, shared by the files of TweenBenchmarks: the object system,
// the script runtime with the engine's, the packages' and the benchmarks' assemblies, and the behaviour managers,
// started once per program.
#include "Benchmarks/Common/AllocationCounter.h"
#include "Runtime/ScriptingAPI/EngineObjects.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace TweenBench {

// Starts the engine on the first call; later calls do nothing.
void StartEngineOnce();

// The collected-heap byte counter the benchmarks share.
using ::AllocationCounter;

VexilEngine::GameObject* MakeObject(const char* name);

// The objects destroyed, and the finalizers the player runs once a frame (whatever they keep alive would pile
// up on the heap otherwise, and every collection would take longer).
void DestroyAll(std::vector<VexilEngine::GameObject*>& objects);

}  // namespace TweenBench

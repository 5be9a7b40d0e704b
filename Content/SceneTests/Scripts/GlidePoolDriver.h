#pragma once
// The chained-tween and pool scene's driver (Content/SceneTests/ChainsAndPools): plays a chain and a flow of
// position tweens through the chained-tween package and spawns and despawns flashes through the pool "Flashes",
// checking in every LateUpdate that each quad stands where the collection's clock puts it and that the pool
// holds the counts its schedule gives; FlashProbe, on the flash prefab, counts the pool's messages.
#include "Runtime/ScriptingAPI/EngineObjects.h"
#include "Runtime/ScriptingAPI/RenderingObjects.h"
#include "Runtime/ScriptingAPI/VectorMath.h"

#include <string>

namespace Packages {
struct GlideTweenChain;
struct GlideTweenFlow;
}  // namespace Packages

namespace Poolcraft {
struct SpawnPool;
}

namespace SceneTests {

// Counts the "OnSpawned" and "OnDespawned" messages its instance receives.
struct FlashProbe : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(FlashProbe);
    TRANSIL_DECLARE_FIELD(int32_t, m_Spawns, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(int32_t, m_Despawns, .Flags(Transil::kFieldPrivate));

    void OnSpawned(Poolcraft::SpawnPool* pool);
    void OnDespawned(Poolcraft::SpawnPool* pool);
};

struct GlidePoolDriver : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(GlidePoolDriver);
    TRANSIL_DECLARE_FIELD(VexilEngine::Transform*, m_ChainFirst);
    TRANSIL_DECLARE_FIELD(VexilEngine::Transform*, m_ChainSecond);
    TRANSIL_DECLARE_FIELD(VexilEngine::Transform*, m_FlowFirst);
    TRANSIL_DECLARE_FIELD(VexilEngine::Transform*, m_FlowSecond);
    TRANSIL_DECLARE_FIELD(VexilEngine::GameObject*, m_FlashPrefab);
    TRANSIL_DECLARE_FIELD(VexilEngine::Material*, m_Verdict);
    TRANSIL_DECLARE_FIELD(Packages::GlideTweenChain*, m_Chain, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(Packages::GlideTweenFlow*, m_Flow, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(Transil::Array<VexilEngine::Transform*>*, m_Flashes, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(bool, m_Failed, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(int32_t, m_Frames, .Flags(Transil::kFieldPrivate));
    // C++ only: the collections' clocks seen in the last LateUpdate (-1: not yet).
    float m_LastChainTime = -1.0f;
    float m_LastFlowTime = -1.0f;

    void Start();
    void LateUpdate();

private:
    void CheckChain();
    void CheckFlow();
    void RunPoolSchedule();
    void CheckFinal();
    void CheckAt(VexilEngine::Transform* quad, const char* name, float expected, float tolerance);
    void CheckPool(int32_t spawned, int32_t parked, int32_t total);
    void CheckProbe(int32_t flash, int32_t spawns, int32_t despawns);
    void Fail(const std::string& text);
};

}  // namespace SceneTests

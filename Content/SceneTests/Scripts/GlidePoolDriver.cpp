/*
 * Runs two tween collections and an object pool through a fixed timetable and compares them with
 * values worked out here independently. Start builds and plays the collections; LateUpdate counts
 * frames, checks both clocks and the quads they move, then carries out the pool step due in that
 * frame and checks the counts. A failure is logged and remembered in m_Failed without stopping the
 * run, and CheckFinal turns the result into the verdict's colour. The slots of m_Flashes tie the
 * schedule's spawns to its later despawns and to the final checks.
 */
#include "Content/SceneTests/Scripts/GlidePoolDriver.h"

#include "Packages/Tween/ChainedTweens/GlideProperties.h"
#include "Packages/Tween/ChainedTweens/GlideTween.h"
#include "Packages/Tween/Pools/SpawnPool.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"
#include "Runtime/ScriptingAPI/InputClasses.h"

#include "Platform/Transil/Array.h"
#include "Platform/Transil/String.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace SceneTests {

using Packages::Glide;
using Packages::GlideEaseType;
using Packages::GlideTween;
using Packages::GlideTweenChain;
using Packages::GlideTweenConfig;
using Packages::GlideTweenFlow;
using Packages::GlideTweenState;
using Poolcraft::PoolRegistry;
using Poolcraft::PrefabPool;
using Poolcraft::SpawnPool;
using Transil::String;
using VexilEngine::Color;
using VexilEngine::Debug;
using VexilEngine::Quaternion;
using VexilEngine::Time;
using VexilEngine::Transform;
using VexilEngine::Vector3;

TRANSIL_DEFINE_CLASS(FlashProbe, "SceneTests", "FlashProbe", "SceneTests", VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD(OnSpawned);
    TRANSIL_METHOD(OnDespawned);
}

TRANSIL_DEFINE_CLASS(GlidePoolDriver, "SceneTests", "GlidePoolDriver", "SceneTests", VexilEngine::TransilBehaviour)
{
    // These two are plain C++ members, declared without the field macro the others use, so they
    // are named to the class builder here.
    b.Native<&GlidePoolDriver::m_LastChainTime>();
    b.Native<&GlidePoolDriver::m_LastFlowTime>();
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(LateUpdate);
}

// Nothing resets these counters, so they cover an instance's whole life, reuse included;
// CheckFinal relies on that.
void FlashProbe::OnSpawned(SpawnPool*) { ++m_Spawns; }
void FlashProbe::OnDespawned(SpawnPool*) { ++m_Despawns; }

namespace {

// The scene's timings (seconds): the chain's first move, its pause and its second move; the flow's two moves,
// the second starting halfway through the first.
constexpr float kChainMove = 0.25f;
constexpr float kChainPause = 0.1f;
constexpr float kFlowMove = 0.3f;
constexpr float kFlowSecondStart = 0.15f;
// The starting x assumed for all four quads. GlidePoolLinear measures from it, so the scene has to
// place them there.
constexpr float kStartX = -3.0f;
// The goals along x of the chain's and the flow's quads.
constexpr float kChainFirstGoal = 1.0f;
constexpr float kChainSecondGoal = 0.0f;
constexpr float kFlowFirstGoal = 2.0f;
constexpr float kFlowSecondGoal = -1.0f;
// Where a linear move of `duration` starting at `start` stands at time t of its collection.
float GlidePoolLinear(float goal, float start, float duration, float t)
{
    // The clamp keeps a quad at kStartX before its move begins and on its goal afterwards. Chain B
    // at t = 0.475 gives p = (0.475 - 0.35) / 0.25 = 0.5, so x = -3 + 3 * 0.5 = -1.5.
    float p = std::clamp((t - start) / duration, 0.0f, 1.0f);
    return kStartX + (goal - kStartX) * p;
}

std::string GlidePoolText(float value)
{
    char text[32];
    // Nine significant digits are enough to tell any two floats apart, so a mismatch in the last
    // bit is visible in the message.
    std::snprintf(text, sizeof(text), "%.9g", double(value));
    return text;
}

std::string GlidePoolName(VexilEngine::Object* object)
{
    // Both the bare pointer and the engine's own comparison with null are tested before the name
    // is read; a spawn that gave no object is logged as "none".
    if (object == nullptr || VexilEngine::Object::op_Equality(object, nullptr))
        return "none";
    return object->get_name()->ToUtf8();
}

GlideTween* GlidePoolMove(Transform* quad, float duration, float goal)
{
    // The goal takes y and z from the quad's present position, so the move changes x alone.
    Vector3 where = quad->get_position();
    where.x = goal;
    // The easing must stay linear, since GlidePoolLinear computes the expected positions on that
    // basis.
    return Glide::to(quad, duration,
                     Transil::New<GlideTweenConfig>()->position(where, false)->setEaseType(GlideEaseType::Linear));
}

// One step of the pool's schedule: in frame `frame`, spawn a flash at x (`spawnAt`, slot `slot`) or despawn
// the flash of slot `slot` (after `delay` seconds when positive); then the pool holds `spawned` instances out,
// `parked` in and `total` in all.
struct GlidePoolStep {
    // Compared with m_Frames, the driver's own count, and not with the engine's frame count.
    int32_t frame;
    bool spawn;
    // Index into m_Flashes, from 0 to 3.
    int32_t slot;
    // Read when spawning; a despawn step ignores it.
    float spawnAt;
    float delay;
    // The three counts are those expected straight after the step, in the same frame. A delayed
    // despawn therefore lists the counts from before it takes effect.
    int32_t spawned;
    int32_t parked;
    int32_t total;
};

// The pool preloads two flashes and refuses a fourth (limit 3, no reuse of the oldest).
constexpr GlidePoolStep kGlidePoolSchedule[] = {
    {5, true, 0, -3.0f, 0.0f, 1, 1, 2},    // a preloaded flash (001)
    {10, true, 1, -1.5f, 0.0f, 2, 0, 2},   // the other preloaded one (002)
    {15, true, 2, 0.0f, 0.0f, 3, 0, 3},    // a new one (003)
    {20, true, 3, 1.5f, 0.0f, 3, 0, 3},    // refused: none
    {25, false, 1, 0.0f, 0.0f, 2, 1, 3},   // 002 parked
    {30, true, 3, 1.5f, 0.0f, 3, 0, 3},    // 002 again, at x 1.5
    {32, false, 0, 0.0f, 0.05f, 3, 0, 3},  // 001 parked three frames later
};
constexpr float kFlashY = -2.0f;
// By this frame the delayed despawn of frame 32 and the 0.6 s chain must both be over, which needs
// frames of about 0.015 s or longer.
constexpr int32_t kFinalFrame = 40;

}  // namespace

void GlidePoolDriver::Fail(const std::string& text)
{
    // Nothing here clears the flag, so a single failure in any frame makes the final verdict red,
    // even if later checks pass.
    m_Failed = true;
    Debug::LogError(String::New(("GlidePoolDriver: " + text).c_str()));
}

void GlidePoolDriver::Start()
{
    // One element for each slot number in the schedule.
    m_Flashes = Transil::Array<Transform*>::New(4);
    // A then, after a pause, B; C and D overlapping, D from halfway through C.
    m_Chain = Transil::New<GlideTweenChain>();
    // Appended items follow one another: A runs from 0 to 0.25 s, the pause lasts until 0.35 s,
    // and B runs until 0.6 s.
    m_Chain->append(GlidePoolMove(m_ChainFirst, kChainMove, kChainFirstGoal))
        ->appendDelay(kChainPause)
        ->append(GlidePoolMove(m_ChainSecond, kChainMove, kChainSecondGoal));
    m_Chain->play();
    m_Flow = Transil::New<GlideTweenFlow>();
    // Inserted items carry their own start time: C runs from 0 to 0.3 s and D from 0.15 to 0.45 s.
    m_Flow->insert(0.0f, GlidePoolMove(m_FlowFirst, kFlowMove, kFlowFirstGoal))
        ->insert(kFlowSecondStart, GlidePoolMove(m_FlowSecond, kFlowMove, kFlowSecondGoal));
    m_Flow->play();
    if (m_Chain->duration != 2 * kChainMove + kChainPause || m_Flow->duration != kFlowSecondStart + kFlowMove)
        Fail("the chain lasts " + GlidePoolText(m_Chain->duration) + " s and the flow " +
             GlidePoolText(m_Flow->duration) + " s");
}

void GlidePoolDriver::CheckAt(Transform* quad, const char* name, float expected, float tolerance)
{
    float x = quad->get_position().x;
    // Written as a negated <= so that a NaN position fails too, since every ordered comparison
    // with NaN is false. A tolerance of 0 demands the exact value.
    if (!(std::fabs(x - expected) <= tolerance))
        Fail(std::string(name) + " at x " + GlidePoolText(x) + " where the reference is " + GlidePoolText(expected));
}

void GlidePoolDriver::CheckChain()
{
    // The collection's clock advances by the frame's time while it runs; each quad stands where a linear move
    // placed on that clock puts it (within float rounding of the item times).
    float t = m_Chain->get_totalElapsedTime();
    // The first call has no earlier clock to compare with (-1), and a collection that is no longer
    // running is not expected to advance by a whole frame.
    if (m_LastChainTime >= 0.0f && m_Chain->state == GlideTweenState::Running &&
        std::fabs(t - (m_LastChainTime + Time::get_deltaTime())) > 1e-6f)
        Fail("the chain's clock went from " + GlidePoolText(m_LastChainTime) + " to " + GlidePoolText(t));
    // Stored after a failure as well, so the next frame is measured from the clock as observed and
    // one jump is reported once.
    m_LastChainTime = t;
    CheckAt(m_ChainFirst, "chain A", GlidePoolLinear(kChainFirstGoal, 0.0f, kChainMove, t), 1e-5f);
    // B's start on the chain's clock is the first move plus the pause, 0.35 s; until then it is
    // expected at kStartX.
    CheckAt(m_ChainSecond, "chain B", GlidePoolLinear(kChainSecondGoal, kChainMove + kChainPause, kChainMove, t),
            1e-5f);
    Debug::Log(String::New(("GlidePoolDriver: frame " + std::to_string(m_Frames) + " chain t " + GlidePoolText(t) +
                            " A x " + GlidePoolText(m_ChainFirst->get_position().x) + " B x " +
                            GlidePoolText(m_ChainSecond->get_position().x))
                               .c_str()));
}

void GlidePoolDriver::CheckFlow()
{
    float t = m_Flow->get_totalElapsedTime();
    if (m_LastFlowTime >= 0.0f && m_Flow->state == GlideTweenState::Running &&
        std::fabs(t - (m_LastFlowTime + Time::get_deltaTime())) > 1e-6f)
        Fail("the flow's clock went from " + GlidePoolText(m_LastFlowTime) + " to " + GlidePoolText(t));
    m_LastFlowTime = t;
    CheckAt(m_FlowFirst, "flow C", GlidePoolLinear(kFlowFirstGoal, 0.0f, kFlowMove, t), 1e-5f);
    // D is judged from 0.15 s on the shared clock, so between 0.15 and 0.3 s both quads are
    // expected to be moving.
    CheckAt(m_FlowSecond, "flow D", GlidePoolLinear(kFlowSecondGoal, kFlowSecondStart, kFlowMove, t), 1e-5f);
    Debug::Log(String::New(("GlidePoolDriver: frame " + std::to_string(m_Frames) + " flow t " + GlidePoolText(t) +
                            " C x " + GlidePoolText(m_FlowFirst->get_position().x) + " D x " +
                            GlidePoolText(m_FlowSecond->get_position().x))
                               .c_str()));
}

void GlidePoolDriver::CheckPool(int32_t spawned, int32_t parked, int32_t total)
{
    SpawnPool* pool = PoolRegistry::get_Pools()->get_Item(String::New("Flashes"));
    PrefabPool* flashes = pool->GetPrefabPool(m_FlashPrefab);
    // Without the prefab pool there are no parked or total counts to read, so the check ends here.
    if (flashes == nullptr) {
        Fail("the pool Flashes has no prefab pool for the flash");
        return;
    }
    int32_t out = pool->get_Count();
    int32_t in = flashes->get_despawned()->get_Count();
    Debug::Log(
        String::New(("GlidePoolDriver: frame " + std::to_string(m_Frames) + " Flashes spawned " + std::to_string(out) +
                     " parked " + std::to_string(in) + " total " + std::to_string(flashes->get_totalCount()))
                        .c_str()));
    // The spawned count is compared twice, for the whole pool and for the flash prefab, so an
    // instance of another prefab in the same pool would be noticed.
    if (out != spawned || in != parked || flashes->get_totalCount() != total ||
        flashes->get_spawned()->get_Count() != spawned)
        Fail("the pool holds " + std::to_string(out) + " out, " + std::to_string(in) + " parked, " +
             std::to_string(flashes->get_totalCount()) + " in all where the schedule gives " + std::to_string(spawned) +
             ", " + std::to_string(parked) + ", " + std::to_string(total));
}

void GlidePoolDriver::RunPoolSchedule()
{
    for (const GlidePoolStep& step : kGlidePoolSchedule) {
        // Steps that share a frame would run in table order, each followed by its own count check.
        if (step.frame != m_Frames)
            continue;
        SpawnPool* pool = PoolRegistry::get_Pools()->get_Item(String::New("Flashes"));
        if (step.spawn) {
            Transform* flash =
                pool->Spawn(m_FlashPrefab, Vector3{step.spawnAt, kFlashY, 0.0f}, Quaternion::get_identity());
            // The result is stored whatever it is: the spawn refused in frame 20 fills slot 3
            // first, and the one in frame 30 replaces it.
            m_Flashes->Set(step.slot, flash);
            Debug::Log(String::New(
                ("GlidePoolDriver: frame " + std::to_string(m_Frames) + " spawned " + GlidePoolName(flash)).c_str()));
        } else if (step.delay > 0.0f) {
            // The counts checked below are still 3 out and 0 parked in frame 32; the effect of
            // this call is tested in CheckFinal, which expects 2 and 1.
            pool->Despawn(m_Flashes->Get(step.slot), step.delay);
        } else {
            pool->Despawn(m_Flashes->Get(step.slot));
        }
        CheckPool(step.spawned, step.parked, step.total);
    }
}

void GlidePoolDriver::CheckProbe(int32_t flash, int32_t spawns, int32_t despawns)
{
    Transform* instance = m_Flashes->Get(flash);
    // A slot may hold null, so the component is looked up only when there is an instance; both
    // cases end in the same failure.
    auto* probe = instance != nullptr ? instance->GetComponent<FlashProbe>() : nullptr;
    if (probe == nullptr) {
        Fail("flash " + std::to_string(flash) + " has no probe");
        return;
    }
    if (probe->m_Spawns != spawns || probe->m_Despawns != despawns)
        Fail(GlidePoolName(instance) + " heard " + std::to_string(probe->m_Spawns) + " spawns and " +
             std::to_string(probe->m_Despawns) + " despawns");
}

void GlidePoolDriver::CheckFinal()
{
    // Every move has arrived exactly, both collections are complete, and the pool holds the two flashes out
    // (003 at x 0, 002 at x 1.5) and 001 parked.
    CheckAt(m_ChainFirst, "chain A", kChainFirstGoal, 0.0f);
    CheckAt(m_ChainSecond, "chain B", kChainSecondGoal, 0.0f);
    CheckAt(m_FlowFirst, "flow C", kFlowFirstGoal, 0.0f);
    CheckAt(m_FlowSecond, "flow D", kFlowSecondGoal, 0.0f);
    if (m_Chain->state != GlideTweenState::Complete || m_Flow->state != GlideTweenState::Complete)
        Fail("a collection is not complete");
    CheckPool(2, 1, 3);
    // The numbers follow the order of creation, which for slots 0 to 2 is also the slot order.
    const char* names[] = {"Flash(Clone)001", "Flash(Clone)002", "Flash(Clone)003"};
    for (int32_t i = 0; i < 3; ++i)
        if (GlidePoolName(m_Flashes->Get(i)) != names[i])
            Fail("flash " + std::to_string(i) + " is named " + GlidePoolName(m_Flashes->Get(i)));
    // Comparing pointers shows that frame 30 returned the very instance parked in frame 25, not
    // another with equal settings.
    if (m_Flashes->Get(3) != m_Flashes->Get(1))
        Fail("the last spawn did not reuse the parked flash 002");
    if (m_Flashes->Get(0)->get_gameObject()->get_activeSelf() || !m_Flashes->Get(1)->get_gameObject()->get_activeSelf())
        Fail("the parked flash is shown or a spawned one hidden");
    // Arguments are slot, spawns and despawns. Slot 1 was spawned in frames 10 and 30 and
    // despawned in frame 25, hence 2 and 1; slot 2 was spawned once and stays out.
    CheckProbe(0, 1, 1);
    CheckProbe(1, 2, 1);
    CheckProbe(2, 1, 0);
    // The material is optional; without it the log alone carries the result. This has to come
    // after all the checks above, since each can still set m_Failed.
    if (m_Verdict != nullptr)
        m_Verdict->set_color(m_Failed ? Color{1, 0, 0, 1} : Color{0, 1, 0, 1});
    if (!m_Failed)
        Debug::Log(String::New("GlidePoolDriver: every quad and the pool are where their references say"));
}

void GlidePoolDriver::LateUpdate()
{
    // Counted before anything else, so the first LateUpdate is frame 1 and the schedule's numbers
    // start from there.
    ++m_Frames;
    CheckChain();
    CheckFlow();
    RunPoolSchedule();
    // Tested for equality, so the final check runs once, after that frame's ordinary checks, which
    // continue in later frames.
    if (m_Frames == kFinalFrame)
        CheckFinal();
}

}  // namespace SceneTests

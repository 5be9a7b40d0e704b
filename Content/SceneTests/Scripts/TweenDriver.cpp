/*
 * Start launches six tweens and mirrors two of them in m_Moves. Each LateUpdate compares those two
 * with a curve computed here, to the exact float; the 40th also checks end results, paints
 * m_Verdict and logs success if nothing failed. Failures go through Fail, which sets m_Failed for
 * good, so one bad frame up to then turns the verdict red.
 */
#include "Content/SceneTests/Scripts/TweenDriver.h"

#include "Packages/Tween/ComponentTweens/HashTween.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"
#include "Runtime/ScriptingAPI/InputClasses.h"

#include "Platform/Transil/String.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace SceneTests {

using Packages::HashTween;
using Transil::String;
using namespace VexilEngine;

TRANSIL_DEFINE_CLASS(TweenDriver, "SceneTests", "TweenDriver", "SceneTests", VexilEngine::TransilBehaviour)
{
    b.Native<&TweenDriver::m_Moves>();
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(LateUpdate);
    // Registered because the value tween is given this method by name, as its "onupdate".
    TRANSIL_METHOD(OnValue);
}

namespace {

Transil::Object* F(float value) { return Transil::BoxValue(value); }
String* S(const char* text) { return String::New(text); }

// The reference curve, written out here: d * (1 - 2^(-10 v)) + s, the power in double precision as Mathf's.
float EaseOutExpo(float start, float end, float value)
{
    // At v = 0.5 a move from -3 to -1 stands at -1.0625. The mix of float and double steps
    // matters, since Follow compares without a tolerance.
    return (end - start) * (1.0f - float(std::pow(2.0, double(-10.0f * value)))) + start;
}

std::string TweenNumberText(float value)
{
    // Nine significant digits tell any two float32 values apart, so a mismatch in the last bit
    // shows in the log.
    char text[32];
    std::snprintf(text, sizeof(text), "%.9g", double(value));
    return text;
}

bool Running(GameObject* object)
{
    auto* tweens = object->GetComponents<HashTween>();
    for (int32_t i = 0; i < tweens->Length(); ++i)
        if (tweens->Get(i)->isRunning)
            return true;
    return false;
}

}  // namespace

void TweenDriver::Start()
{
    // Everything runs at half speed but the real-time tween.
    Time::set_timeScale(0.5f);
    // Start, goal and time must match the object's x in the scene and the arguments below. Those
    // two tweens name no easetype, so the reference relies on the default being the curve of
    // EaseOutExpo.
    m_Moves[0] = {-3.0f, -1.0f, 0.25f, 0.0f, 0, false};
    m_Moves[1] = {-3.0f, 1.0f, 1.0f, 0.0f, 0, false};
    HashTween::MoveTo(m_Mover, HashTween::HashOf(S("x"), F(-1.0f), S("time"), F(0.25f)));
    HashTween::MoveTo(m_Slow, HashTween::HashOf(S("x"), F(1.0f), S("time"), F(1.0f)));
    HashTween::ScaleBy(m_Grower,
                       HashTween::HashOf(S("amount"), Transil::BoxValue(Vector3{2, 2, 1}), S("time"), F(0.2f)));
    HashTween::ColorTo(m_Flasher, HashTween::HashOf(S("color"), Transil::BoxValue(Color{0, 0, 1, 1}), S("time"),
                                                    F(0.1f), S("looptype"), S("pingPong")));
    HashTween::MoveTo(m_Real, HashTween::HashOf(S("x"), F(1.0f), S("time"), F(0.25f), S("ignoretimescale"),
                                                Transil::BoxValue(true), S("easetype"), S("linear")));
    HashTween::ValueTo(get_gameObject(), HashTween::HashOf(S("from"), F(0.0f), S("to"), F(1.0f), S("time"), F(0.1f),
                                                           S("onupdate"), S("OnValue")));
}

void TweenDriver::OnValue(float value)
{
    ++m_Values;
    m_LastValue = value;
    Debug::Log(String::New(("TweenDriver: value " + TweenNumberText(value)).c_str()));
}

void TweenDriver::Fail(const std::string& text)
{
    m_Failed = true;
    Debug::LogError(String::New(("TweenDriver: " + text).c_str()));
}

void TweenDriver::Follow(FollowedMove& move, GameObject* object, const char* name)
{
    float x = object->get_transform()->get_position().x;
    if (move.done)
        return;
    // Asked only until the first step is seen; later the object is still compared even if its
    // tween no longer runs.
    if (move.steps == 0 && !Running(object))
        return;
    // The sum holds the deltas of earlier followed frames only, as this frame's is added at the
    // end. With a time of 0.25 and deltas of 0.01, the first compare expects the start and the
    // second uses p = 0.04. From p = 1 the goal itself is expected, because the curve reaches only
    // 1 - 2^-10 there.
    float p = move.sum / move.time;
    float expected = move.steps == 0 ? move.start : (p < 1.0f ? EaseOutExpo(move.start, move.goal, p) : move.goal);
    Debug::Log(String::New(("TweenDriver: " + std::string(name) + " x " + TweenNumberText(x)).c_str()));
    if (x != expected)
        Fail(std::string(name) + " at x " + TweenNumberText(x) + " where the reference is " +
             TweenNumberText(expected));
    if (move.steps > 0 && p >= 1.0f)
        move.done = true;
    ++move.steps;
    move.sum += Time::get_deltaTime();
}

void TweenDriver::LateUpdate()
{
    ++m_Frames;
    Follow(m_Moves[0], m_Mover, "mover");
    Follow(m_Moves[1], m_Slow, "slow");
    if (m_Frames == 40) {
        // The mover and the real-time tween have arrived, the slow one is on its way, the grower is twice its size,
        // the value reported its steps and ended on exactly 1.
        if (!m_Moves[0].done)
            Fail("the mover has not arrived");
        // At a time scale of 0.5 its one second takes two real seconds.
        if (m_Moves[1].done)
            Fail("the slow tween has arrived at half speed");
        if (m_Real->get_transform()->get_position().x != 1.0f)
            Fail("the real-time tween is at x " + TweenNumberText(m_Real->get_transform()->get_position().x));
        // Scaling by (2, 2, 1) ends at 1 on every axis for a grower that begins at (0.5, 0.5, 1).
        Vector3 scale = m_Grower->get_transform()->get_localScale();
        if (scale.x != 1.0f || scale.y != 1.0f || scale.z != 1.0f)
            Fail("the grower's scale is " + TweenNumberText(scale.x));
        if (m_Values < 3 || m_LastValue != 1.0f)
            Fail(std::to_string(m_Values) + " values, the last " + TweenNumberText(m_LastValue));
        if (m_Verdict != nullptr)
            m_Verdict->set_color(m_Failed ? Color{1, 0, 0, 1} : Color{0, 1, 0, 1});
        if (!m_Failed)
            Debug::Log(String::New("TweenDriver: every tween is where its reference says"));
    }
}

}  // namespace SceneTests

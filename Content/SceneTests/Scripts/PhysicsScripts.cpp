/*
 * Logs the physics messages that reach a game object, and drives the 3D and 2D scenes by frame
 * number. All output passes through Record, which puts the frame in front; the directors' ray and
 * probe answers go through RecordChange, which drops repeats. In a frame where several things are
 * due, a director acts first, then casts its ray, and logs positions last. The movers keep no
 * position of their own: they read the current one at each step and go on from there.
 */
#include "Content/SceneTests/Scripts/PhysicsScripts.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"
#include "Runtime/ScriptingAPI/InputClasses.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace SceneTests {

using Transil::String;
using VexilEngine::Debug;

namespace {

// Gives "nothing" both for a null object and for a null name, so callers can pass an unchecked
// result straight in.
std::string NameOf(VexilEngine::Object* object)
{
    if (object == nullptr)
        return "nothing";
    String* name = object->get_name();
    return name != nullptr ? name->ToUtf8() : "nothing";
}

// "[physics] frame 12: " then the text.
void Record(const std::string& text)
{
    Debug::Log(String::New("[physics] frame " + std::to_string(VexilEngine::Time::get_frameCount()) + ": " + text));
}

std::string Position(VexilEngine::Vector3 p)
{
    char text[96];
    std::snprintf(text, sizeof text, "(%.3f, %.3f, %.3f)", double(p.x), double(p.y), double(p.z));
    return text;
}

// Logs "<what> <name>" when the name differs from the one kept in last, and keeps it.
void RecordChange(Transil::String*& last, const std::string& what, const std::string& seen)
{
    // A null last means that nothing has been logged yet, so the first answer is always written,
    // even when it is "nothing". The parameter is a reference to the caller's field, which is how
    // the answer survives until the next frame.
    if (last == nullptr || last->ToUtf8() != seen) {
        last = String::New(seen);
        Record(what + " " + seen);
    }
}

void RecordPositions(Transil::Array<VexilEngine::Transform*>* tracked)
{
    // The null test sits in the loop condition, so an unset array logs nothing; empty entries are
    // passed over.
    for (int32_t i = 0; tracked != nullptr && i < tracked->Length(); ++i) {
        if (VexilEngine::Transform* transform = tracked->Get(i))
            Record(NameOf(transform->get_gameObject()) + " at " + Position(transform->get_position()));
    }
}

}  // namespace

TRANSIL_DEFINE_CLASS(PhysicsRecorder, "SceneTests", "PhysicsRecorder", "SceneTests", VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD(OnTriggerEnter);
    TRANSIL_METHOD(OnTriggerExit);
    TRANSIL_METHOD(OnCollisionEnter);
    TRANSIL_METHOD(OnCollisionExit);
    TRANSIL_METHOD(OnJointBreak);
}

void PhysicsRecorder::OnJointBreak(float force)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", double(force));
    Record(NameOf(get_gameObject()) + " OnJointBreak " + text);
}

void PhysicsRecorder::OnTriggerEnter(VexilEngine::Collider* other)
{
    Record(NameOf(get_gameObject()) + " OnTriggerEnter " + NameOf(other));
}
void PhysicsRecorder::OnTriggerExit(VexilEngine::Collider* other)
{
    Record(NameOf(get_gameObject()) + " OnTriggerExit " + NameOf(other));
}
void PhysicsRecorder::OnCollisionEnter(VexilEngine::Collision* collision)
{
    Record(NameOf(get_gameObject()) + " OnCollisionEnter " + NameOf(collision->get_gameObject()));
}
void PhysicsRecorder::OnCollisionExit(VexilEngine::Collision* collision)
{
    Record(NameOf(get_gameObject()) + " OnCollisionExit " + NameOf(collision->get_gameObject()));
}

TRANSIL_DEFINE_CLASS(PhysicsProjectile, "SceneTests", "PhysicsProjectile", "SceneTests", VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD(FixedUpdate);
}

// Steps by velocity times the fixed step: at 10 units a second and a step of 0.02 s, x grows by
// 0.2. The stop is tested before the move, so the last step may pass it: with m_StopX 5 and x at
// 4.9, the body is sent to 5.1 and rests there. Only x is tested, so a velocity without a positive
// x never brings about the stop.
void PhysicsProjectile::FixedUpdate()
{
    if (m_Body == nullptr)
        return;
    const VexilEngine::Vector3 at = m_Body->get_position();
    if (at.x >= m_StopX)
        return;
    const float dt = VexilEngine::Time::get_fixedDeltaTime();
    m_Body->MovePosition(
        VexilEngine::Vector3{at.x + m_Velocity.x * dt, at.y + m_Velocity.y * dt, at.z + m_Velocity.z * dt});
}

TRANSIL_DEFINE_CLASS(PhysicsDirector, "SceneTests", "PhysicsDirector", "SceneTests", VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD(Update);
}

void PhysicsDirector::Update()
{
    const int32_t frame = VexilEngine::Time::get_frameCount();
    if (frame == m_ExplodeFrame && m_Pushed != nullptr) {
        for (int32_t i = 0; i < m_Pushed->Length(); ++i) {
            if (VexilEngine::Rigidbody* body = m_Pushed->Get(i))
                body->AddExplosionForce(m_Force, m_Centre, m_Radius);
        }
        // Logged once for the whole array, even if it is empty or holds only null entries.
        Record("explosion at " + Position(m_Centre));
    }
    if (m_Toggled != nullptr && (frame == m_DisableFrame || frame == m_EnableFrame)) {
        // One test serves both frames: in the disable frame the comparison is false and switches
        // the collider off. If both fields name the same frame, enabling wins.
        m_Toggled->set_enabled(frame == m_EnableFrame);
        Record(NameOf(m_Toggled->get_gameObject()) + (frame == m_EnableFrame ? " enabled" : " disabled"));
    }
    VexilEngine::Transform* transform = get_transform();
    // Read only when the cast reports a hit. The layer mask -5 has every bit set except bit 2.
    VexilEngine::RaycastHit hit;
    // The default ray layers: every layer but "Ignore Raycast".
    const bool found =
        VexilEngine::Physics::Raycast(transform->get_position(), transform->get_forward(), hit, 100.0f, -5);
    RecordChange(m_LastHit, "the ray hits", found ? NameOf(hit.get_collider()) : "nothing");
    // The test for a positive interval comes first, so a zero turns the position log off instead
    // of dividing by zero. With 30 it logs in frames 30, 60, 90 and so on.
    if (m_PoseEvery > 0 && frame % m_PoseEvery == 0)
        RecordPositions(m_Tracked);
}

TRANSIL_DEFINE_CLASS(Physics2DRecorder, "SceneTests", "Physics2DRecorder", "SceneTests", VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD(OnTriggerEnter2D);
    TRANSIL_METHOD(OnTriggerExit2D);
    TRANSIL_METHOD(OnCollisionEnter2D);
    TRANSIL_METHOD(OnCollisionExit2D);
}

void Physics2DRecorder::OnTriggerEnter2D(VexilEngine::Collider2D* other)
{
    Record(NameOf(get_gameObject()) + " OnTriggerEnter2D " + NameOf(other));
}
void Physics2DRecorder::OnTriggerExit2D(VexilEngine::Collider2D* other)
{
    Record(NameOf(get_gameObject()) + " OnTriggerExit2D " + NameOf(other));
}
void Physics2DRecorder::OnCollisionEnter2D(VexilEngine::Collision2D* collision)
{
    // A contact a one-way platform lets through arrives disabled.
    Record(NameOf(get_gameObject()) + " OnCollisionEnter2D " + NameOf(collision->get_gameObject()) +
           (collision->get_enabled() ? "" : " (disabled)"));
}
void Physics2DRecorder::OnCollisionExit2D(VexilEngine::Collision2D* collision)
{
    // Exits are logged without the disabled mark that entries carry.
    Record(NameOf(get_gameObject()) + " OnCollisionExit2D " + NameOf(collision->get_gameObject()));
}

TRANSIL_DEFINE_CLASS(Physics2DShuttle, "SceneTests", "Physics2DShuttle", "SceneTests", VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD(Update);
}

// Moves by a fixed amount per frame, not per second, so the distance covered depends on the frame
// count and not on the frame rate.
void Physics2DShuttle::Update()
{
    VexilEngine::Transform* transform = get_transform();
    VexilEngine::Vector3 at = transform->get_position();
    if (at.x >= m_StopX)
        return;
    // Clamped, so the shuttle ends exactly on the stop: from 4.9 with a step of 0.2 and a stop of
    // 5, x becomes 5, not 5.1. The test above then holds it there.
    at.x = std::min(at.x + m_Step, m_StopX);
    transform->set_position(at);
}

TRANSIL_DEFINE_CLASS(Physics2DDirector, "SceneTests", "Physics2DDirector", "SceneTests", VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD(Update);
}

void Physics2DDirector::Update()
{
    const int32_t frame = VexilEngine::Time::get_frameCount();
    if (frame == m_PushFrame && m_Pushed != nullptr) {
        // The force acts at the transform's position, so it also turns the body if the centre of
        // mass lies elsewhere.
        const VexilEngine::Vector3 at = m_Pushed->get_transform()->get_position();
        m_Pushed->AddForceAtPosition(m_Push, VexilEngine::Vector2{at.x, at.y});
        Record("push " + NameOf(m_Pushed->get_gameObject()));
    }
    if (frame == m_JumpFrame && m_Jumper != nullptr) {
        const VexilEngine::Vector3 at = m_Jumper->get_transform()->get_position();
        m_Jumper->AddForceAtPosition(m_Jump, VexilEngine::Vector2{at.x, at.y});
        Record("jump " + NameOf(m_Jumper->get_gameObject()));
    }
    const VexilEngine::Vector3 origin = get_transform()->get_position();
    // The default ray layers: every layer but "Ignore Raycast".
    VexilEngine::RaycastHit2D hit =
        VexilEngine::Physics2D::Raycast(VexilEngine::Vector2{origin.x, origin.y}, m_RayDirection, 100.0f, -5);
    // There is no separate hit flag here: a miss shows as a null collider, which NameOf turns into
    // "nothing".
    RecordChange(m_LastHit, "the ray hits", NameOf(hit.get_collider()));
    // The ray and the probe each keep their last answer in a field of their own; sharing one would
    // make them overwrite each other and log every frame in which they differ.
    RecordChange(m_LastProbe, "the probe is in", NameOf(VexilEngine::Physics2D::OverlapPoint(m_Probe, -5)));
    if (m_PoseEvery > 0 && frame % m_PoseEvery == 0)
        RecordPositions(m_Tracked);
}

}  // namespace SceneTests

#include "Content/SceneTests/Scripts/PhysicsScripts.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"
#include "Runtime/ScriptingAPI/InputClasses.h"

#include <cstdio>
#include <string>

namespace SceneTests {

using Transil::String;
using VexilEngine::Debug;

namespace {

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

}  // namespace

TRANSIL_DEFINE_CLASS(PhysicsRecorder, "SceneTests", "PhysicsRecorder", "SceneTests", VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD(OnTriggerEnter);
    TRANSIL_METHOD(OnTriggerExit);
    TRANSIL_METHOD(OnCollisionEnter);
    TRANSIL_METHOD(OnCollisionExit);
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
        Record("explosion at " + Position(m_Centre));
    }
    if (m_Toggled != nullptr && (frame == m_DisableFrame || frame == m_EnableFrame)) {
        m_Toggled->set_enabled(frame == m_EnableFrame);
        Record(NameOf(m_Toggled->get_gameObject()) + (frame == m_EnableFrame ? " enabled" : " disabled"));
    }
    VexilEngine::Transform* transform = get_transform();
    VexilEngine::RaycastHit hit;
    // The default ray layers: every layer but "Ignore Raycast".
    const bool found =
        VexilEngine::Physics::Raycast(transform->get_position(), transform->get_forward(), hit, 100.0f, -5);
    const std::string seen = found ? NameOf(hit.get_collider()) : "nothing";
    if (m_LastHit == nullptr || m_LastHit->ToUtf8() != seen) {
        m_LastHit = String::New(seen);
        Record("the ray hits " + seen);
    }
    if (m_PoseEvery > 0 && frame % m_PoseEvery == 0 && m_Tracked != nullptr) {
        for (int32_t i = 0; i < m_Tracked->Length(); ++i) {
            if (VexilEngine::Transform* tracked = m_Tracked->Get(i))
                Record(NameOf(tracked->get_gameObject()) + " at " + Position(tracked->get_position()));
        }
    }
}

}  // namespace SceneTests

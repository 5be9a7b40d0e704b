#pragma once
// The physics scenes' scripts (assembly "SceneTests"): they move bodies the way a game does (kinematic moves, an
// explosion, a collider switched off and on, a ray cast each frame) and log, on lines beginning "[physics] ", what
// the engine tells them, so that the scene's record says what happened in which frame.
#include "Runtime/ScriptingAPI/EngineObjects.h"
#include "Runtime/ScriptingAPI/Physics2DAPI.h"
#include "Runtime/ScriptingAPI/PhysicsAPI.h"
#include "Runtime/ScriptingAPI/VectorMath.h"

#include "Platform/Transil/Array.h"
#include "Platform/Transil/String.h"

namespace SceneTests {

// Logs the trigger and collision messages its game object receives: "[physics] frame 12: Gate OnTriggerEnter
// Projectile".
struct PhysicsRecorder : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(PhysicsRecorder);

    void OnTriggerEnter(VexilEngine::Collider* other);
    void OnTriggerExit(VexilEngine::Collider* other);
    void OnCollisionEnter(VexilEngine::Collision* collision);
    void OnCollisionExit(VexilEngine::Collision* collision);
    // "[physics] frame 40: Shelf OnJointBreak 123.4" (the breaking force in newtons).
    void OnJointBreak(float force);
};

// Moves m_Body (kinematic) by MovePosition each fixed step, m_Velocity a second, until its x reaches m_StopX.
struct PhysicsProjectile : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(PhysicsProjectile);
    TRANSIL_DECLARE_FIELD(VexilEngine::Rigidbody*, m_Body);
    TRANSIL_DECLARE_FIELD(VexilEngine::Vector3, m_Velocity);
    TRANSIL_DECLARE_FIELD(float, m_StopX);

    void FixedUpdate();
};

// The scene's director. In frame m_ExplodeFrame it pushes each of m_Pushed with AddExplosionForce(m_Force,
// m_Centre, m_Radius); it switches m_Toggled off in frame m_DisableFrame and on in m_EnableFrame; each frame it casts
// a ray from its transform along its forward and logs what the ray hits whenever that changes; every m_PoseEvery
// frames it logs the positions of m_Tracked to the millimetre.
struct PhysicsDirector : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(PhysicsDirector);
    TRANSIL_DECLARE_FIELD(Transil::Array<VexilEngine::Rigidbody*>*, m_Pushed);
    TRANSIL_DECLARE_FIELD(float, m_Force);
    TRANSIL_DECLARE_FIELD(VexilEngine::Vector3, m_Centre);
    TRANSIL_DECLARE_FIELD(float, m_Radius);
    TRANSIL_DECLARE_FIELD(int32_t, m_ExplodeFrame);
    TRANSIL_DECLARE_FIELD(VexilEngine::Collider*, m_Toggled);
    TRANSIL_DECLARE_FIELD(int32_t, m_DisableFrame);
    TRANSIL_DECLARE_FIELD(int32_t, m_EnableFrame);
    TRANSIL_DECLARE_FIELD(Transil::Array<VexilEngine::Transform*>*, m_Tracked);
    TRANSIL_DECLARE_FIELD(int32_t, m_PoseEvery);
    TRANSIL_DECLARE_FIELD(Transil::String*, m_LastHit, .Flags(Transil::kFieldPrivate));

    void Update();
};

// The 2D messages its game object receives, logged as PhysicsRecorder logs the 3D ones; a collision that enters
// disabled (a one-way platform letting a body through) is marked " (disabled)".
struct Physics2DRecorder : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(Physics2DRecorder);

    void OnTriggerEnter2D(VexilEngine::Collider2D* other);
    void OnTriggerExit2D(VexilEngine::Collider2D* other);
    void OnCollisionEnter2D(VexilEngine::Collision2D* collision);
    void OnCollisionExit2D(VexilEngine::Collision2D* collision);
};

// Moves its transform by m_Step along x each frame until x reaches m_StopX: a kinematic body carried by its
// transform, as a game slides a platform.
struct Physics2DShuttle : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(Physics2DShuttle);
    TRANSIL_DECLARE_FIELD(float, m_Step);
    TRANSIL_DECLARE_FIELD(float, m_StopX);

    void Update();
};

// The 2D scene's director. In frame m_PushFrame it pushes m_Pushed with AddForceAtPosition(m_Push, its body's
// position), and in frame m_JumpFrame m_Jumper with m_Jump; each frame it casts a 2D ray from its transform's x, y along m_RayDirection and asks which collider
// holds m_Probe, logging each answer whenever it changes; every m_PoseEvery frames it logs the positions of
// m_Tracked to the millimetre.
struct Physics2DDirector : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(Physics2DDirector);
    TRANSIL_DECLARE_FIELD(VexilEngine::Rigidbody2D*, m_Pushed);
    TRANSIL_DECLARE_FIELD(VexilEngine::Vector2, m_Push);
    TRANSIL_DECLARE_FIELD(int32_t, m_PushFrame);
    TRANSIL_DECLARE_FIELD(VexilEngine::Rigidbody2D*, m_Jumper);
    TRANSIL_DECLARE_FIELD(VexilEngine::Vector2, m_Jump);
    TRANSIL_DECLARE_FIELD(int32_t, m_JumpFrame);
    TRANSIL_DECLARE_FIELD(VexilEngine::Vector2, m_RayDirection);
    TRANSIL_DECLARE_FIELD(VexilEngine::Vector2, m_Probe);
    TRANSIL_DECLARE_FIELD(Transil::Array<VexilEngine::Transform*>*, m_Tracked);
    TRANSIL_DECLARE_FIELD(int32_t, m_PoseEvery);
    TRANSIL_DECLARE_FIELD(Transil::String*, m_LastHit, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(Transil::String*, m_LastProbe, .Flags(Transil::kFieldPrivate));

    void Update();
};

}  // namespace SceneTests

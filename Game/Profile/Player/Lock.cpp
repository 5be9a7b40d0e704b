/*
 * Plays a lock's opening as a coroutine: Unlock starts DoUnlock, which lights the flashes, waits a
 * frame, frees both halves to physics around one shared burst point, then puts the flashes out and
 * schedules the object's destruction. SetColor and GetA work on the sprites alone, outside that
 * sequence. Each half, sprite and flash is tested with Alive before use, so a lock that lacks some
 * of them still plays the rest.
 */
#include "Game/Profile/Player/Lock.h"

#include "Game/Framework/ScriptShortcuts.h"

#include "Runtime/ScriptingAPI/GeometryMath.h"
#include "Runtime/ScriptingAPI/InputClasses.h"
#include "Runtime/ScriptingAPI/YieldInstructions.h"

using VexilEngine::Object;
using VexilEngine::Vector3;

namespace Game {

TRANSIL_DEFINE_CLASS(Lock, "", "Lock", "Game", VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD(Unlock);
    TRANSIL_METHOD(DoUnlock);
    TRANSIL_METHOD(SetColor);
    TRANSIL_METHOD(GetA);
}

namespace {

// The material is only swapped when showing; hiding passes null and leaves the last material on
// the disabled renderer.
void ShowFlash(SpriteToolkit::sk2dSprite* flash, VexilEngine::Material* material, bool shown)
{
    if (!Alive(flash))
        return;
    if (auto* renderer = flash->GetComponent<VexilEngine::Renderer>(); Alive(renderer)) {
        if (shown && Alive(material))
            renderer->set_material(material);
        renderer->set_enabled(shown);
    }
}

}  // namespace

void Lock::Unlock() { StartCoroutine(DoUnlock()); }

void Lock::SetColor(VexilEngine::Color color)
{
    if (Alive(TopHalfSprite))
        TopHalfSprite->set_color(color);
    if (Alive(BottomHalfSprite))
        BottomHalfSprite->set_color(color);
}

float Lock::GetA() { return Alive(TopHalfSprite) ? TopHalfSprite->get_color().a : 1.0f; }

Transil::Enumerator Lock::DoUnlock()
{
    ShowFlash(TopFlash, whiteoutMaterial, true);
    ShowFlash(BottomFlash, whiteoutMaterial, true);
    // Resuming on the next frame lets the flashes be drawn before the halves start to move.
    co_yield nullptr;
    // The burst's point: under the top half's lower edge, somewhere across it.
    VexilEngine::Renderer* topRenderer = nullptr;
    if (Alive(TopHalf))
        topRenderer = TopHalf->GetComponent<VexilEngine::Renderer>();
    // The body's own renderer comes first, the sprite's second; with neither, the burst starts
    // from the lock's own position.
    if (!Alive(topRenderer) && Alive(TopHalfSprite))
        topRenderer = TopHalfSprite->GetComponent<VexilEngine::Renderer>();
    const float z = get_transform()->get_position().z + 0.1f;
    float x = get_transform()->get_position().x;
    float y = get_transform()->get_position().y;
    if (Alive(topRenderer)) {
        VexilEngine::Bounds bounds = topRenderer->get_bounds();
        y = bounds.get_min().y;
        // Bounds from x 2 to 4 give a point between 1 and 5, so the burst may start beside the
        // lock and throw the halves sideways.
        x = VexilEngine::Random::Range(bounds.get_min().x - 1.0f, bounds.get_max().x + 1.0f);
    }
    if (Alive(TopHalf)) {
        // A kinematic body ignores forces, so this must precede the explosion.
        TopHalf->set_isKinematic(false);
        TopHalf->AddExplosionForce(VexilEngine::Random::Range(250.0f, 300.0f), Vector3{x, y - 0.2f, z}, 1.8f);
    }
    if (Alive(BottomHalf)) {
        BottomHalf->set_isKinematic(false);
        BottomHalf->AddExplosionForce(VexilEngine::Random::Range(250.0f, 300.0f), Vector3{x, y + 0.5f, z}, 1.8f);
    }
    co_yield nullptr;
    co_yield Transil::New<VexilEngine::WaitForSeconds>(0.116f);
    ShowFlash(TopFlash, nullptr, false);
    ShowFlash(BottomFlash, nullptr, false);
    Object::Destroy(get_gameObject(), 0.8f);
}

}  // namespace Game

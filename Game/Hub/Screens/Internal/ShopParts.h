#pragma once
// The small steps the shop's browsing and purchase files share: liveness, a part's renderer and collider, and
// the alpha of a sprite or text keeping its colour.
#include "Game/Framework/Helpers.h"

#include "Packages/DistanceFieldText/SdfTextMesh.h"
#include "Packages/SpriteToolkit/Sprite.h"

#include "Runtime/ScriptingAPI/EngineObjects.h"
#include "Runtime/ScriptingAPI/Physics2DAPI.h"
#include "Runtime/ScriptingAPI/PhysicsAPI.h"
#include "Runtime/ScriptingAPI/RenderingObjects.h"

namespace Game {

inline bool ShopAlive(VexilEngine::Object* object) { return VexilEngine::Object::op_Implicit(object); }

// The renderer on the part's object on or off.
inline void ShopShow(VexilEngine::Component* part, bool shown)
{
    if (!ShopAlive(part))
        return;
    if (auto* renderer = part->GetComponent<VexilEngine::Renderer>(); ShopAlive(renderer))
        renderer->set_enabled(shown);
}

// The collider on the part's object on or off: a 2D one (the taps' ray meets those first) and a 3D one.
inline void ShopCollider(VexilEngine::Component* part, bool enabled)
{
    if (!ShopAlive(part))
        return;
    if (auto* flat = part->GetComponent<VexilEngine::Collider2D>(); ShopAlive(flat))
        flat->set_enabled(enabled);
    if (auto* solid = part->GetComponent<VexilEngine::Collider>(); ShopAlive(solid))
        solid->set_enabled(enabled);
}

// Whether the part's object has an enabled collider of either kind.
inline bool ShopColliderOn(VexilEngine::Component* part)
{
    if (!ShopAlive(part))
        return false;
    auto* flat = part->GetComponent<VexilEngine::Collider2D>();
    auto* solid = part->GetComponent<VexilEngine::Collider>();
    return (ShopAlive(flat) && flat->get_enabled()) || (ShopAlive(solid) && solid->get_enabled());
}

inline void ShopAlpha(SpriteToolkit::sk2dBaseSprite* sprite, float alpha)
{
    if (ShopAlive(sprite))
        sprite->set_color(ExtensionMethods::WithA(sprite->get_color(), alpha));
}

inline void ShopAlpha(SdfText::SdfTextMesh* text, float alpha)
{
    if (ShopAlive(text))
        text->set_color(ExtensionMethods::WithA(text->get_color(), alpha));
}

}  // namespace Game

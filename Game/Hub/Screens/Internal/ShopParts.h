#pragma once
// The small steps the shop's browsing and purchase files share: liveness, a part's renderer and collider, and
// the alpha of a sprite or text keeping its colour.
#include "Game/Framework/Helpers.h"
#include "Game/Framework/ScriptShortcuts.h"

#include "Packages/DistanceFieldText/SdfTextMesh.h"
#include "Packages/SpriteToolkit/Sprite.h"

#include "Runtime/ScriptingAPI/EngineObjects.h"
#include "Runtime/ScriptingAPI/Physics2DAPI.h"
#include "Runtime/ScriptingAPI/PhysicsAPI.h"
#include "Runtime/ScriptingAPI/RenderingObjects.h"

namespace Game {

// The renderer on the part's object on or off.
inline void ShopShow(VexilEngine::Component* part, bool shown)
{
    if (!Alive(part))
        return;
    if (auto* renderer = part->GetComponent<VexilEngine::Renderer>(); Alive(renderer))
        renderer->set_enabled(shown);
}

// The collider on the part's object on or off: a 2D one (the taps' ray meets those first) and a 3D one.
inline void ShopCollider(VexilEngine::Component* part, bool enabled)
{
    if (!Alive(part))
        return;
    if (auto* flat = part->GetComponent<VexilEngine::Collider2D>(); Alive(flat))
        flat->set_enabled(enabled);
    if (auto* solid = part->GetComponent<VexilEngine::Collider>(); Alive(solid))
        solid->set_enabled(enabled);
}

// Whether the part's object has an enabled collider of either kind.
inline bool ShopColliderOn(VexilEngine::Component* part)
{
    if (!Alive(part))
        return false;
    auto* flat = part->GetComponent<VexilEngine::Collider2D>();
    auto* solid = part->GetComponent<VexilEngine::Collider>();
    return (Alive(flat) && flat->get_enabled()) || (Alive(solid) && solid->get_enabled());
}

inline void ShopAlpha(SpriteToolkit::sk2dBaseSprite* sprite, float alpha)
{
    if (Alive(sprite))
        sprite->set_color(ExtensionMethods::WithA(sprite->get_color(), alpha));
}

inline void ShopAlpha(SdfText::SdfTextMesh* text, float alpha)
{
    if (Alive(text))
        text->set_color(ExtensionMethods::WithA(text->get_color(), alpha));
}

}  // namespace Game

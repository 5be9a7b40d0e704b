#pragma once
// The finale's small parts: fire-and-forget fades of one sprite or text (the framework's fade components, added
// and set in the same frame; a part already gone is left alone) and the prefabs' curves.
#include "Game/Framework/Fades.h"
#include "Game/Framework/ScriptShortcuts.h"
#include "Game/Hub/Screens/Internal/ShopParts.h"

#include "Runtime/ScriptingAPI/NativeValueWrappers.h"
#include "Runtime/ScriptingAPI/YieldInstructions.h"

namespace Game {

// A wait of scaled game time, for a coroutine to yield.
inline VexilEngine::WaitForSeconds* Seconds(float seconds)
{
    return Transil::New<VexilEngine::WaitForSeconds>(seconds);
}

inline void FadeSpriteOver(SpriteToolkit::sk2dSprite* sprite, float from, float to, float time)
{
    if (!Alive(sprite))
        return;
    auto* fade = sprite->get_gameObject()->AddComponent<FadeSprite>();
    fade->spriteToFade = sprite;
    fade->SetParams(from, to, time);
}

inline void FadeTextOver(SdfText::SdfTextMesh* text, float from, float to, float time)
{
    if (!Alive(text))
        return;
    auto* fade = text->get_gameObject()->AddComponent<FadeText>();
    fade->textToFade = text;
    fade->SetParams(from, to, time, 0.0f);
}

// The curve at p, or the fallback for a curve without keys: a prefab that sets none holds an empty curve, not
// none, and an empty curve is 0 everywhere (a balloon would never leave its start).
inline float CurveAt(VexilEngine::AnimationCurve* curve, float p, float fallback)
{
    return curve == nullptr || curve->get_length() == 0 ? fallback : curve->Evaluate(p);
}

}  // namespace Game

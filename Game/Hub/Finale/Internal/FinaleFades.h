#pragma once
// The finale's fire-and-forget fades of one sprite or text (the framework's fade components, added and set in
// the same frame); a part already gone is left alone.
#include "Game/Framework/Fades.h"
#include "Game/Hub/Screens/Internal/ShopParts.h"

namespace Game {

inline void FadeSpriteOver(SpriteToolkit::sk2dSprite* sprite, float from, float to, float time)
{
    if (!ShopAlive(sprite))
        return;
    auto* fade = sprite->get_gameObject()->AddComponent<FadeSprite>();
    fade->spriteToFade = sprite;
    fade->SetParams(from, to, time);
}

inline void FadeTextOver(SdfText::SdfTextMesh* text, float from, float to, float time)
{
    if (!ShopAlive(text))
        return;
    auto* fade = text->get_gameObject()->AddComponent<FadeText>();
    fade->textToFade = text;
    fade->SetParams(from, to, time, 0.0f);
}

}  // namespace Game

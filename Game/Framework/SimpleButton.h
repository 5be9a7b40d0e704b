#pragma once
// A screen's button: its tap target, and its sprite and text (either may be absent).
// FadeElementsTo sets the alpha of those present and keeps their red, green and blue.

#include "Packages/DistanceFieldText/SdfTextMesh.h"
#include "Packages/SpriteToolkit/Sprite.h"

#include "Platform/Transil/ClassRecord.h"

namespace Game {

struct FingerTappable;

struct SimpleButton : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(SimpleButton);
    TRANSIL_DECLARE_FIELD(FingerTappable*, tappable, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SpriteToolkit::sk2dSprite*, ButtonSprite, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SdfText::SdfTextMesh*, ButtonText, .Flags(Transil::kFieldPublic));

    void FadeElementsTo(float alpha);
};

}  // namespace Game

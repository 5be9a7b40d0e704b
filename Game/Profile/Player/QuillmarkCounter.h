#pragma once
// The wall counter of the best score imported from the earlier game: hidden until Go, which shows the score as
// at least eight digits, each followed by a blank; without an imported record it stays hidden.
#include "Packages/DistanceFieldText/SdfTextMesh.h"
#include "Packages/SpriteToolkit/Sprite.h"

#include "Runtime/ScriptingAPI/EngineObjects.h"

#include "Platform/Transil/ClassRecord.h"

namespace Game {

struct QuillmarkCounter : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(QuillmarkCounter);
    TRANSIL_DECLARE_FIELD(SdfText::SdfTextMesh*, ScoreText, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SdfText::SdfTextMesh*, FreedomText, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SpriteToolkit::sk2dSprite*, Sprite, .Flags(Transil::kFieldPublic));

    // Hides the three parts.
    void Awake();
    void Start() {}
    void Update() {}
    // Fills and shows the counter ("Read import score of" and the score logged); an absent record hides it.
    void Go();
    // "00001234" as "0 0 0 0 1 2 3 4 ".
    static Transil::String* SpacedScore(int32_t score);

private:
    void ShowParts(bool visible);
};

}  // namespace Game

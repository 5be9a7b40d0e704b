#pragma once
// The floating label where loot or currency is gained: for two seconds it grows from almost nothing, rises and
// fades along three curves of its prefab; loot of rarity Rare or better flickers between its rarity colours and a
// brightened copy. The code that spawned it removes it.
#include "Game/Framework/ContentTemplates.h"
#include "Game/Framework/GameEnums.h"

#include "Packages/DistanceFieldText/SdfTextMesh.h"
#include "Packages/SpriteToolkit/Sprite.h"

#include "Runtime/ScriptingAPI/EngineObjects.h"
#include "Runtime/ScriptingAPI/NativeValueWrappers.h"

#include "Platform/Transil/ClassRecord.h"

namespace Game {

struct LootTemplate;

struct ItemNotification : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(ItemNotification);
    TRANSIL_DECLARE_FIELD(SdfText::SdfTextMesh*, itemMesh, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SdfText::SdfTextMesh*, currencyMesh, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SpriteToolkit::sk2dSprite*, currencyIcon, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Vector3, originalLocal, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SdfText::VertexGradient, BaseColor, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SdfText::VertexGradient, FlashColor, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(LootTemplate*, thisTemplate, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SdfText::SdfTextMesh*, meshToModify, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::AnimationCurve*, TextScaleCurve, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::AnimationCurve*, YCurve, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::AnimationCurve*, AlphaCurve, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, ScaleExaggeration, .Flags(Transil::kFieldPublic));

    void Ctor() { ScaleExaggeration = 1.0f; }
    void Start() {}
    void Update() {}
    void GoWith(LootTemplate* loot);
    void GoWith(CurrencyType currencyType, int32_t currencyAmount);
    void TextEffectsUpdate(float f);
    // A loot template is shown and its rarity is above Uncommon.
    bool ShouldFlash() { return thisTemplate != nullptr && thisTemplate->Rarity > LootRarity::Uncommon; }

private:
    void StartRise(SdfText::VertexGradient gradient);
};

}  // namespace Game

#pragma once
// The appraiser: one button sells the first loot item waiting in the profile, paying its values (gold at 1.35
// times, halves away from zero) and writing the profile once per sale. Each sale lifts a label with the item's
// name and values from the button; rarer items play louder, shake the button, the screen and the camera, slow
// the game down and keep fingers out for a moment of real time. Past 2000 gold appraised in one opening, the
// "Skeleton King" joins, once. AppraiserItem is the rising label.
#include "Game/Framework/ClosableGui.h"
#include "Game/Framework/GameEnums.h"

#include "Packages/DistanceFieldText/SdfTextMesh.h"

#include "Runtime/ScriptingAPI/EngineObjects.h"
#include "Runtime/ScriptingAPI/NativeValueWrappers.h"
#include "Runtime/ScriptingAPI/VectorMath.h"

#include "Platform/Transil/ClassRecord.h"
#include "Platform/Transil/Coroutine.h"

namespace Game {

struct CurrencyDisplay;
struct EventArgs;
struct FingerTappable;
struct LootTemplate;
struct SimpleButton;

struct AppraiserItem : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(AppraiserItem);
    TRANSIL_DECLARE_FIELD(CurrencyDisplay*, Currency, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SdfText::SdfTextMesh*, TheText, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SdfText::VertexGradient, BaseColor, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SdfText::VertexGradient, FlashColor, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(LootTemplate*, thisTemplate, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Vector3, originalLocal, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, StartScale, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::AnimationCurve*, TextScaleCurve, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::AnimationCurve*, YCurve, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::AnimationCurve*, AlphaCurve, .Flags(Transil::kFieldPublic));

    void Start() {}
    void Update() {}
    void GoWith(LootTemplate* item);
    // Rare, epic and relic labels flash.
    bool ShouldFlash();
    void TextEffectsUpdate(float x);
    void FlashTextEffectsUpdate(float x);
};

struct AppraiserGui : ClosableGui {
    TRANSIL_CLASS(AppraiserGui);
    TRANSIL_DECLARE_FIELD(AppraiserItem*, ItemPrefab, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SimpleButton*, UpgradeButton, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(FingerTappable*, CloseButton, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(int32_t, totalAppraisedThisGui, .Flags(Transil::kFieldPublic | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(VexilEngine::Vector3, ButtonOriginalPos,
                          .Flags(Transil::kFieldPublic | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(LootTemplate*, NextItemToSell, .Flags(Transil::kFieldPublic | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(VexilEngine::AnimationCurve*, RareLootCurve, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::AnimationCurve*, EpicLootCurve, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::AnimationCurve*, RelicLootCurve, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(AppraiserItem*, LastSaleItem, .Flags(Transil::kFieldPublic | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(float, pitch, .Flags(Transil::kFieldPublic | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(float, resetTime, .Flags(Transil::kFieldPublic | Transil::kFieldNotSerialized));

    // The gold appraised in one opening past which the secret recruit joins, and its name.
    static constexpr int32_t kSecretRecruitGold = 2000;
    static constexpr const char* kSecretRecruit = "Skeleton King";

    void Ctor() { pitch = 1.0f; }
    void Start();
    void Update() {}
    void SyncButton();
    static LootTemplate* CalculateNextItemToSell();
    void sellItem_OnTap(Transil::Object* sender, EventArgs* e);
    void CloseButton_OnTap(Transil::Object* sender, EventArgs* e);
    void CloseSlot() { CloseButton_OnTap(nullptr, nullptr); }
    void DisplaySale();
    void BlockFor(float seconds);
    Transil::Enumerator ResetPos();
    Transil::Enumerator DoBlock(float seconds);

    // The gold an item pays: its value times 1.35, halves away from zero.
    static int32_t AppraisedGold(LootTemplate* item);

private:
    void RarityEffects(LootRarity rarity, AppraiserItem* label);
};

}  // namespace Game

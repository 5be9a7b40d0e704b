#pragma once
// The four currencies on screen: CurrencyDisplay (a price block of up to four icon-and-number entries, in a row or
// a column, hiding what it has nothing to show for), CurrencyButton (a tappable with a label and a price),
// PlayerBar (the scene's bar of the player's amounts, counting smoothly to every change of the profile and
// flashing a currency), and QuickTextFlash (a throw-away white flash of a text).
#include "Game/Framework/GameEnums.h"

#include "Packages/DistanceFieldText/SdfTextMesh.h"
#include "Packages/SpriteToolkit/Sprite.h"

#include "Runtime/ScriptingAPI/EngineObjects.h"

#include "Platform/Transil/ClassRecord.h"
#include "Platform/Transil/Coroutine.h"

namespace Game {

struct FingerTappable;

struct CurrencyDisplay : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(CurrencyDisplay);
    TRANSIL_DECLARE_FIELD(SdfText::SdfTextMesh*, goldCostTextMesh, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SpriteToolkit::sk2dSprite*, goldCostSprite, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SdfText::SdfTextMesh*, thoughtCostMesh, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SpriteToolkit::sk2dSprite*, thoughtCostSprite, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SdfText::SdfTextMesh*, powerCostMesh, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SpriteToolkit::sk2dSprite*, powerCostSprite, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SdfText::SdfTextMesh*, dustCostMesh, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SpriteToolkit::sk2dSprite*, dustCostSprite, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, showZeroItems, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, horizontalOrientation, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, customArrangement, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, showZeroWhenSprited, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, noNumberMode, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Vector3, horizontalPadding, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Vector3, verticalPadding, .Flags(Transil::kFieldPublic));

    void Ctor();
    void Start() {}
    // Note the order: gold, thought, power, dust.
    void SetValues(int32_t gold, int32_t thought, int32_t power, int32_t dust);
    void ArrangeItems();
    void DoArrange(VexilEngine::Vector3 nextItemPosition, VexilEngine::Vector3 pad, float goldBonus);
    void HideAll();
    // Both replace every element's alpha; SetAlpha in field order, FadeElementsTo the icons first.
    void SetAlpha(float alphaMod);
    void FadeElementsTo(float newFade);
};

using CurrencyButtonDisplay = CurrencyDisplay*;

struct CurrencyButton : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(CurrencyButton);
    TRANSIL_DECLARE_FIELD(FingerTappable*, tappable, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SpriteToolkit::sk2dSprite*, ButtonSprite, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SdfText::SdfTextMesh*, ButtonText, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(CurrencyButtonDisplay, CurrencyDisplay, .Flags(Transil::kFieldPublic));

    // Note the order: gold, power, thought, dust.
    void ShowCurrency(int32_t gold, int32_t power, int32_t thought, int32_t dust);
    void ShowNoCurrency(Transil::String* p);
    void FadeElementsTo(float fadeAmount);
};

struct PlayerBar : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(PlayerBar);
    // The scene's player object, whose profile record the bar shows (the profile's hooks read it).
    TRANSIL_DECLARE_FIELD(VexilEngine::TransilBehaviour*, PlayerToWatch, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(int32_t, CurrentGoldAmount, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SpriteToolkit::sk2dSprite*, GoldIcon, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SdfText::SdfTextMesh*, GoldText, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(int32_t, CurrentDustAmount, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SpriteToolkit::sk2dSprite*, DustIcon, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SdfText::SdfTextMesh*, DustText, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(int32_t, CurrentPowerAmount, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SpriteToolkit::sk2dSprite*, PowerIcon, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SdfText::SdfTextMesh*, PowerText, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(int32_t, CurrentThoughtAmount, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SpriteToolkit::sk2dSprite*, ThoughtIcon, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SdfText::SdfTextMesh*, ThoughtText, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SdfText::VertexGradient, GoldGradient, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SdfText::VertexGradient, PowerGradient, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SdfText::VertexGradient, ThoughtGradient, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SdfText::VertexGradient, DustGradient, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, steppingGold, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, steppingDust, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, steppingPower, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, steppingThought, .Flags(Transil::kFieldPublic));
    static PlayerBar* instance;

    static PlayerBar* Get();
    void Start();
    void Update();
    void FlashCurrency(CurrencyType currencyType);
    void FadeIn(float p);
    void FadeElementsTo(float p);
    static SdfText::VertexGradient GradientWithA(SdfText::VertexGradient input, float a);
    Transil::Enumerator StepGoldAmount();
    Transil::Enumerator StepDustAmount();
    Transil::Enumerator StepPowerAmount();
    Transil::Enumerator StepThoughtAmount();

private:
    // One second's count of a shown amount to the profile's, which is read again at every step.
    Transil::Enumerator StepAmount(int32_t* shown, SdfText::SdfTextMesh* text, bool* stepping,
                                   int32_t (*target)(Transil::Object* profile));
};

struct QuickTextFlash : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(QuickTextFlash);
    TRANSIL_DECLARE_FIELD(bool, PunchToo, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SdfText::VertexGradient, BaseColor, .Flags(Transil::kFieldPublic));
    void Start();
    Transil::Enumerator DoIt();
};

}  // namespace Game

#pragma once
// A recruit's arrival on the boat: the bubble at a free spawn position, the bonus texts, the currency bonuses
// paid (and saved) 3.5 s and 4 s in, the camera there and back, and the new wanderer; 6.4 s in all.
#include "Game/Framework/GameEnums.h"

#include "Packages/DistanceFieldText/SdfTextMesh.h"
#include "Packages/SpriteToolkit/Sprite.h"

#include "Runtime/ScriptingAPI/EngineObjects.h"
#include "Runtime/ScriptingAPI/VectorMath.h"

#include "Platform/Transil/ClassRecord.h"
#include "Platform/Transil/Coroutine.h"
#include "Platform/Transil/String.h"

namespace Game {

struct Ark;
struct MainInputManager;
struct MobTemplate;

struct NewRecruitEffect : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(NewRecruitEffect);
    TRANSIL_DECLARE_FIELD(Ark*, TheArk, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(MainInputManager*, InputManager, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SpriteToolkit::sk2dSprite*, MobSprite, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SdfText::SdfTextMesh*, mainText, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SdfText::SdfTextMesh*, fullSetText, .Flags(Transil::kFieldPublic));

    void GoWith(MobTemplate* ExcitedMob, Transil::String* bonusText, Transil::String* setText,
                VexilEngine::Vector3 returnPoint, Transil::String* bonusToken, Transil::String* setToken);
    Transil::Enumerator DoBubbleEffect(MobTemplate* ExcitedMob, Transil::String* bonusText, Transil::String* setText,
                                       VexilEngine::Vector3 returnPoint, Transil::String* bonusToken,
                                       Transil::String* setToken);
    // "+" and the text in the currency's colours; the first word, a whole number, paid after 3.5 s (the main
    // text) or 4 s. A text that does not start with a whole number pays nothing (logged).
    void SetToCurrency(SdfText::SdfTextMesh* theText, Transil::String* bonusText, CurrencyType currencyType);
    // Pays with the quest notification, then saves the profile.
    Transil::Enumerator ActuallyAddIt(float timeToAdd, CurrencyType currencyType, int32_t amountToAdd);
    void DoThud();
    void Update() {}
    // The leading whole number of the text's first word; false when there is none.
    static bool ReadBonusAmount(Transil::String* bonusText, int32_t& amount);
};

}  // namespace Game

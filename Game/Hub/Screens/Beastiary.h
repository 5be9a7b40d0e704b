#pragma once
// The bestiary: the captured monsters waiting to be recruited, one team at a time. Teams are sorted by their
// completion score (waiting monsters first, fully recruited teams last); a team shows its monsters (recruited in
// colour, the others black), as many bonuses as it has recruits, in slot order, and the set bonus once complete.
// The first captured, unrecruited monster is singled out: it shakes, the next hidden bonus flickers with question
// marks and the recruit button shows its price. A recruit pays and records the monster in one save and hands over
// to the new-recruit effect (with the set bonus only when it completes the team). Next and previous step through
// the met teams in one pass at most.
#include "Game/Framework/ClosableGui.h"

#include "Packages/DistanceFieldText/SdfTextMesh.h"
#include "Packages/SpriteToolkit/Sprite.h"

#include "Platform/Transil/ClassRecord.h"
#include "Platform/Transil/Collections.h"
#include "Platform/Transil/Coroutine.h"
#include "Platform/Transil/HashCollections.h"

namespace Game {

struct CurrencyButton;
struct EventArgs;
struct InfoPanel;
struct MobTeamTemplate;
struct MobTemplate;
struct NewRecruitEffect;
struct SimpleButton;

struct BeastiaryInfoPair : Transil::Object {
    TRANSIL_CLASS(BeastiaryInfoPair);
    TRANSIL_DECLARE_FIELD(SdfText::SdfTextMesh*, Header, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SdfText::SdfTextMesh*, Description, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SpriteToolkit::sk2dSprite*, Mobsprite, .Flags(Transil::kFieldPublic));

    // The texts take the alpha; the picture is cleared (white, alpha 0) until a team load colours it.
    void FadeElementsTo(float alpha);
};

struct BeastiaryGui;
struct BeastiaryTeamInfo;

using BeastiaryTeams = Transil::List<MobTeamTemplate*>*;
using BeastiaryPairs = Transil::Array<BeastiaryInfoPair*>*;
using BeastiaryMobMap = Transil::Dictionary<Transil::String*, MobTemplate*>*;

struct BeastiaryGui : ClosableGui {
    TRANSIL_CLASS(BeastiaryGui);
    TRANSIL_DECLARE_FIELD(SimpleButton*, CloseButton, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SimpleButton*, NextTeamButton, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SimpleButton*, PreviousTeamButton, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(CurrencyButton*, RecruitButton, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(BeastiaryTeamInfo*, InfoPanel, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SdfText::SdfTextMesh*, ShopBlurb, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(int32_t, CurrentTeamIndex, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(BeastiaryTeams, AllTeams, .Flags(Transil::kFieldPublic));

    void Start();
    void Update() {}
    void SetShopBlurb();
    void SyncTeam();
    void nextTeam_OnTap(Transil::Object* sender, EventArgs* e);
    void previousTeam_OnTap(Transil::Object* sender, EventArgs* e);
    void close_OnTap(Transil::Object* sender, EventArgs* e);
    void CloseSlot() { close_OnTap(nullptr, nullptr); }
    // Every team of the repository, highest completion score first (equal scores keep the repository's order).
    static BeastiaryTeams SortedTeams();

private:
    // From the shown team by step (+1 or -1), wrapping, to the next met team; one pass at most, so with no met
    // team the index comes back to where it was.
    void StepTeams(int32_t step);
};

struct BeastiaryTeamInfo : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(BeastiaryTeamInfo);
    TRANSIL_DECLARE_FIELD(SdfText::SdfTextMesh*, TeamName, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(BeastiaryPairs, TextPairs, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(BeastiaryInfoPair*, SetPair, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(CurrencyButton*, RecruitButton, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(BeastiaryInfoPair*, ExcitedTargetPair, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SpriteToolkit::sk2dSprite*, ExcitedMobSprite, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(MobTemplate*, ExcitedMob, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(BeastiaryGui*, MainGui, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(NewRecruitEffect*, theEffect, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(MobTeamTemplate*, CurrentTeamTemplate, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(Transil::String*, ExciteTweenName, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(BeastiaryMobMap, mobsInTeam, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(BeastiaryMobMap, mobsCaughtButNotRecruited, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(BeastiaryMobMap, mobsRecruited, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SdfText::SdfTextMesh*, GibberishTarget, .Flags(Transil::kFieldPublic));

    void Ctor();
    void Start();
    void LoadToTeam(MobTeamTemplate* team);
    void ExciteMob();
    void recruit_OnTap(Transil::Object* sender, EventArgs* e);
    Transil::Enumerator GibberishGenerator();
};

}  // namespace Game

#pragma once
// The quest card (SingleQuestPanel: its type's icon, coloured word and title gradient, the title and the
// completion line; marked met or failed at the run's end; faded by the reward screen and away by the dungeon
// select; a close button shown on hover in the hub with a pointer) and the landscape run screen's three reminder
// slots (LandscapeQuestReminder).

#include "Packages/DistanceFieldText/SdfTextMesh.h"
#include "Packages/SpriteToolkit/Sprite.h"

#include "Runtime/ScriptingAPI/EngineObjects.h"

#include "Platform/Transil/ClassRecord.h"

namespace Game {

struct EventArgs;
struct FingerTappable;
struct Quest;

struct SingleQuestPanel : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(SingleQuestPanel);
    TRANSIL_DECLARE_FIELD(SpriteToolkit::sk2dSprite*, questIcon, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SdfText::SdfTextMesh*, questTypeMesh, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SdfText::SdfTextMesh*, questDescriptionMesh, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(Quest*, underlyingQuest, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SpriteToolkit::sk2dSprite*, BackgroundSprite, .Flags(Transil::kFieldPublic));
    // Placed only for their collections: monsters and chests, characters and items.
    TRANSIL_DECLARE_FIELD(SpriteToolkit::sk2dSprite*, MobSpriteForCollectionLookup, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SpriteToolkit::sk2dSprite*, CharacterSpriteForCollectionLookup,
                          .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(FingerTappable*, CloseButton, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SdfText::SdfTextMesh*, QuestTitle, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, Closable, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Vector3, CaptureSpritePos, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Vector3, RescueSpritePos, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Vector3, ArtifactSpritePos, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Vector3, TreasureSpritePos, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, dying, .Flags(Transil::kFieldPublic));

    void Ctor();
    void Start();
    // The close button shows while the pointer is over the card (never on touch platforms).
    void Update();
    // A type other than the four raises ArgumentOutOfRangeException ("questType") after the title and line.
    void ShowQuestStats(Quest* quest);
    void FadeElementsTo(float alpha);
    // The completion line turns green when met and a light red when failed: a red as bright as pure red reads at
    // barely 3:1 on the card's dark face, this one at 4.6:1, a small line's share.
    static constexpr VexilEngine::Color kFailedColour{1.0f, 0.35f, 0.3f, 1.0f};
    void SyncToSuccess();
    void SyncToFail();
    // Fades the card out; its owner destroys it.
    void FadeAway(bool quiet, float duration);
    void CloseButton_OnTap(Transil::Object* sender, EventArgs* e);
};

struct LandscapeQuestReminder : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(LandscapeQuestReminder);
    TRANSIL_DECLARE_FIELD(Transil::Array<SingleQuestPanel*>*, panels, .Flags(Transil::kFieldPublic));

    // One quest takes the middle slot, two the first two, three all; none hides them; more changes nothing.
    void Start();
    void Update() {}
};

}  // namespace Game

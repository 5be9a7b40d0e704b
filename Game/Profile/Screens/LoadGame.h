#pragma once
// The load-game screen: the profile in play on a fixed entry, every other profile of the store as a list entry
// (quests complete, captures, ace level), an entry that starts a new game (portrait only, unless hidden), and the
// load button that switches to the entry tapped and reloads the game. The list scrolls in its area's window
// (swiped upright, by the scroll bar both ways); only the rows wholly inside the window show and take taps.
#include "Game/Framework/ClosableGui.h"

#include "Packages/DistanceFieldText/SdfTextMesh.h"
#include "Packages/SpriteToolkit/Sprite.h"
#include "Packages/SpriteToolkit/UI/UIScrolling.h"

#include "Runtime/ScriptingAPI/EngineObjects.h"

#include "Platform/Transil/ClassRecord.h"

namespace Game {

struct EventArgs;
struct FingerTappable;
struct GameResetter;
struct PlayerData;

struct SaveGamePanel : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(SaveGamePanel);
    TRANSIL_DECLARE_FIELD(PlayerData*, data, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SdfText::SdfTextMesh*, QuestsCompleteMesh, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SdfText::SdfTextMesh*, CapturesMesh, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SdfText::SdfTextMesh*, AceLevelMesh, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(FingerTappable*, tappable, .Flags(Transil::kFieldPublic));

    void SetToGame(PlayerData* profile);
};

struct LoadGameGui : ClosableGui {
    TRANSIL_CLASS(LoadGameGui);
    TRANSIL_DECLARE_FIELD(SpriteToolkit::sk2dUIScrollableArea*, ScrollableArea, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SpriteToolkit::sk2dUIScrollbar*, Scrollbar, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::GameObject*, StartNewGameParent, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(FingerTappable*, StartNewTappable, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SaveGamePanel*, CurrentPanel, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SaveGamePanel*, PanelPrefab, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(GameResetter*, resetter, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SpriteToolkit::sk2dSprite*, Glowback, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::GameObject*, ScrollableContentParent, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SaveGamePanel*, selectedPanel, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(FingerTappable*, DoLoadButton, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(FingerTappable*, CloseButton, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, hideNew, .Flags(Transil::kFieldPublic));

    void Start();
    void Update() {}
    // One entry per profile other than the one in play, 1.4 apart from y -0.8, then the new-game entry.
    void LoadSaves();
    void StartNewTappable_OnTap(Transil::Object* sender, EventArgs* e);
    void DoLoadButton_OnTap(Transil::Object* sender, EventArgs* e);
    void CloseButton_OnTap(Transil::Object* sender, EventArgs* e);
    void tappable_OnTap(Transil::Object* sender, EventArgs* e);
    void CloseSlot();
    void HideNew();
    // Shows the list's rows that lie wholly inside the scroll area's window and hides the others.
    void ShowRowsInWindow();
    void ScrollableArea_OnScroll(SpriteToolkit::sk2dUIScrollableArea* area) { ShowRowsInWindow(); }

    // The rows' spacing in the list.
    static constexpr float kRowSpacing = 1.4f;
};

}  // namespace Game

/*
 * Builds the load-game screen once in Start and then answers taps and scrolls. Start fills the
 * fixed panel, hooks up the handlers and calls LoadSaves, which clones a panel for each listed
 * profile, sets the list's length and ends in ShowRowsInWindow. Tapping an entry stores it in
 * selectedPanel, which the load button reads, so the tap has to come first. Loading and starting
 * anew both switch the player's profile before they run the resetter.
 */
#include "Game/Framework/SceneStartup.h"
#include "Game/Profile/Screens/LoadGame.h"

#include "Game/Framework/ClosableGui.h"
#include "Game/Framework/FingerTappable.h"
#include "Game/Framework/GameEvents.h"
#include "Game/Framework/MainInputManager.h"
#include "Game/Framework/ScreenLayout.h"
#include "Game/Profile/Saves/SaveGameManager.h"
#include "Game/Profile/ThePlayer.h"

#include "Platform/Transil/String.h"

#include <algorithm>
#include <string>

using Transil::String;
using VexilEngine::GameObject;
using VexilEngine::Object;
using VexilEngine::Vector3;

namespace Game {

TRANSIL_DEFINE_CLASS(SaveGamePanel, "", "SaveGamePanel", "Game", VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD(SetToGame);
}

TRANSIL_DEFINE_CLASS(LoadGameGui, "", "LoadGameGui", "Game", ClosableGui)
{
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(Update);
    TRANSIL_METHOD(LoadSaves);
    TRANSIL_METHOD(StartNewTappable_OnTap);
    TRANSIL_METHOD(DoLoadButton_OnTap);
    TRANSIL_METHOD(CloseButton_OnTap);
    TRANSIL_METHOD(tappable_OnTap);
    // Registered as Close, not under its C++ name, so a lookup by name has to use Close.
    TRANSIL_METHOD_AS(CloseSlot, "Close").Virtual();
    TRANSIL_METHOD(HideNew);
    TRANSIL_METHOD(ShowRowsInWindow);
    TRANSIL_METHOD(ScrollableArea_OnScroll);
}

// Keeps the profile pointer for the load button and writes the labels once, so later changes to
// the profile do not show until the next call. Both counts are numbers of entries, whatever value
// an entry holds.
void SaveGamePanel::SetToGame(PlayerData* profile)
{
    data = profile;
    QuestsCompleteMesh->set_text(
        String::New("Quests Complete : " + std::to_string(profile->completedQuests->get_Count())));
    CapturesMesh->set_text(String::New("Captures : " + std::to_string(profile->capturedMobs->get_Count())));
    AceLevelMesh->set_text(String::New("Ace Level : " + std::to_string(profile->CurrentAceLevel)));
}

void LoadGameGui::Start()
{
    CurrentPanel->SetToGame(ThePlayer::Get()->data);
    // Both wait far up at y 500: a tap moves the glow onto an entry, and LoadSaves brings the
    // new-game entry into the list in portrait.
    Glowback->get_transform()->set_position({0.0f, 500.0f, 0.0f});
    StartNewGameParent->get_transform()->set_position({0.0f, 500.0f, 0.0f});
    CloseButton->add_OnTap(Transil::NewDelegate<EventHandler, &LoadGameGui::CloseButton_OnTap>(this));
    DoLoadButton->add_OnTap(Transil::NewDelegate<EventHandler, &LoadGameGui::DoLoadButton_OnTap>(this));
    StartNewTappable->add_OnTap(Transil::NewDelegate<EventHandler, &LoadGameGui::StartNewTappable_OnTap>(this));
    if (Object::op_Implicit(ScrollableArea))
        ScrollableArea->OnScroll += Transil::NewDelegate<Transil::Action<SpriteToolkit::sk2dUIScrollableArea*>,
                                                         &LoadGameGui::ScrollableArea_OnScroll>(this);
    LoadSaves();
    if (MainInputManager* input = MainInputManager::Get(); Object::op_Implicit(input))
        input->DisablePan = true;
    if (!ScreenLayout::Portrait() && Object::op_Implicit(ScrollableArea))
        ScrollableArea->allowSwipeScrolling = false;
}

// Appends without clearing, so a second call would list the same profiles again.
void LoadGameGui::LoadSaves()
{
    Transil::List<PlayerData*>* saves = SaveGameManager::GetAllSaveGames();
    String* live = ThePlayer::Get()->data->id;
    float y = -0.8f;
    for (int32_t i = 0; i < saves->get_Count(); ++i) {
        PlayerData* profile = saves->get_Item(i);
        // The skip comes before y changes, so the profile in play leaves no gap: two others land
        // at -0.8 and -2.2 wherever it stands among the saves.
        if (String::Equals(profile->id, live))
            continue;
        auto* panel = Object::Instantiate<SaveGamePanel>(PanelPrefab);
        panel->SetToGame(profile);
        panel->get_transform()->set_parent(ScrollableContentParent->get_transform());
        panel->get_transform()->set_localPosition({2.9f, y, 0.0f});
        panel->tappable->add_OnTap(Transil::NewDelegate<EventHandler, &LoadGameGui::tappable_OnTap>(this));
        y -= kRowSpacing;
    }
    // Here y is the first free slot, for example -3.6 after two entries.
    if (!hideNew && ScreenLayout::Portrait()) {
        StartNewGameParent->get_transform()->set_parent(ScrollableContentParent->get_transform());
        StartNewGameParent->get_transform()->set_localPosition({2.9f, y, 0.0f});
    } else {
        StartNewGameParent->SetActive(false);
    }
    // An empty list has nothing to measure: it is no longer than nothing.
    if (Object::op_Implicit(ScrollableArea))
        ScrollableArea->set_ContentLength(ScrollableContentParent->get_transform()->get_childCount() > 0
                                              ? ScrollableArea->MeasureContentLength()
                                              : 0.0f);
    ShowRowsInWindow();
}

void LoadGameGui::ShowRowsInWindow()
{
    if (!Object::op_Implicit(ScrollableArea) || !Object::op_Implicit(ScrollableContentParent))
        return;
    // The window runs from the area's origin down its visible length; the content is scrolled up by the share of
    // its range the area's value says (read from the value: the area tells of a scroll before it moves the content).
    constexpr float kHalfRow = kRowSpacing / 2.0f;
    constexpr float kSlack = 0.15f;
    const float window = ScrollableArea->get_VisibleAreaLength();
    // A list shorter than the window would give a negative offset, hence the floor of 0. A length
    // of 8.4 in a window of 3 at value 0.5 gives 5.4 * 0.5 = 2.7.
    const float offset = std::max(0.0f, (ScrollableArea->get_ContentLength() - window) * ScrollableArea->get_Value());
    VexilEngine::Transform* content = ScrollableContentParent->get_transform();
    for (int32_t i = 0; i < content->get_childCount(); ++i) {
        VexilEngine::Transform* row = content->GetChild(i);
        const float y = row->get_localPosition().y + offset;
        // A row reaches half a spacing to either side of its y. In the same list at value 1 the
        // last row sits at -7.8 + 5.4 = -2.4, and its lower edge at -3.1 passes only because the
        // slack moves the limit to -3.15.
        const bool inside = y + kHalfRow <= kSlack && y - kHalfRow >= -window - kSlack;
        if (row->get_gameObject()->get_activeSelf() != inside)
            row->get_gameObject()->SetActive(inside);
    }
}

void LoadGameGui::tappable_OnTap(Transil::Object* sender, EventArgs*)
{
    // The cast below checks nothing itself, so a sender of another class has to be turned away
    // first.
    if (sender == nullptr || !sender->m_Class->IsSubclassOf(Transil::ClassOf<GameObject>()))
        return;
    auto* object = static_cast<GameObject*>(sender);
    selectedPanel = object->GetComponent<SaveGamePanel>();
    Glowback->get_transform()->set_parent(selectedPanel->get_transform());
    Glowback->get_transform()->set_localPosition({0.0f, 0.0f, -0.01f});
    DoLoadButton->get_gameObject()->SetActive(true);
    VexilEngine::Transform* close = CloseButton->get_transform();
    Vector3 p = close->get_localPosition();
    p.x = 1.55f;
    close->set_localPosition(p);
}

void LoadGameGui::DoLoadButton_OnTap(Transil::Object*, EventArgs*)
{
    ThePlayer::Get()->ReloadTo(selectedPanel->data);
    resetter->SupressMenu = true;
    resetter->Go();
}

void LoadGameGui::StartNewTappable_OnTap(Transil::Object*, EventArgs*)
{
    ThePlayer* player = ThePlayer::Get();
    // Both flushes have to run while the player still holds the old profile, before ReloadToFresh
    // replaces it.
    player->Flush();
    player->FlushToDisk();
    player->ReloadToFresh(player->get_gameObject(), player);
    resetter->Go();
}

void LoadGameGui::CloseButton_OnTap(Transil::Object*, EventArgs*) { CloseSlot(); }

void LoadGameGui::CloseSlot() { Object::Destroy(get_gameObject()); }

void LoadGameGui::HideNew()
{
    // LoadSaves reads this flag, so setting it beforehand keeps the entry out of the list even in
    // portrait.
    hideNew = true;
    StartNewGameParent->SetActive(false);
}

}  // namespace Game

#include "Game/Hub/Voyage/LibraryGui.h"

#include "Game/Framework/ClosableGui.h"
#include "Game/Framework/ContentTemplates.h"
#include "Game/Framework/FingerTappable.h"
#include "Game/Framework/GameEvents.h"
#include "Game/Framework/Helpers.h"
#include "Game/Framework/Jukebox.h"
#include "Game/Framework/MainInputManager.h"
#include "Game/Framework/PrefabManager.h"
#include "Game/Framework/Repository.h"
#include "Game/Framework/ScriptShortcuts.h"
#include "Game/Framework/Shakes.h"
#include "Game/Framework/SimpleButton.h"
#include "Game/Profile/ProfilePrefabs.h"
#include "Game/Profile/Screens/SecretCollect.h"
#include "Game/Profile/ThePlayer.h"
#include "Game/Run/Controller/Filter.h"
#include "Game/Run/Foes/Mob.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"
#include "Runtime/ScriptingAPI/InputClasses.h"
#include "Runtime/ScriptingAPI/RenderingObjects.h"

#include "Platform/Transil/Delegate.h"
#include "Platform/Transil/String.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <utility>

using Transil::String;
using VexilEngine::Object;
using VexilEngine::Vector3;

namespace Game {

TRANSIL_DEFINE_CLASS(LibraryGui, "", "LibraryGui", "Game", ClosableGui)
{
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(Update);
    TRANSIL_METHOD(SyncToNewDiscovery);
    TRANSIL_METHOD(SynctoEntry);
    TRANSIL_METHOD(SyncButtons);
    TRANSIL_METHOD(close_OnTap);
    TRANSIL_METHOD(back_OnTap);
    TRANSIL_METHOD(foward_OnTap);
    TRANSIL_METHOD_AS(CloseSlot, "Close").Virtual();
}

TRANSIL_DEFINE_CLASS(LibraryNotifier, "", "LibraryNotifier", "Game", VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(Sync);
    TRANSIL_METHOD(Recheck);
    TRANSIL_METHOD(Update);
}

namespace {

std::string LibraryText(String* text) { return text == nullptr ? std::string() : text->ToUtf8(); }

void LibraryShow(VexilEngine::Component* part, bool shown)
{
    if (!Alive(part))
        return;
    if (auto* renderer = part->GetComponent<VexilEngine::Renderer>(); Alive(renderer))
        renderer->set_enabled(shown);
}

void LibrarySet(SdfText::SdfTextMesh* mesh, const std::string& text)
{
    if (Alive(mesh))
        ExtensionMethods::SetText(mesh, String::New(text));
}

void LibraryButtonActive(SimpleButton* button, bool active)
{
    if (button != nullptr && Alive(button->tappable))
        button->tappable->get_gameObject()->SetActive(active);
}

}  // namespace

void LibraryGui::Start()
{
    if (MainInputManager* input = MainInputManager::Get(); Alive(input))
        input->DisablePan = true;
    ThePlayer* player = ThePlayer::Get();
    Repository* repository = Repository::Get();
    AllEntries = Transil::New<Transil::List<LibraryTemplate*>>();
    NotYetViewedEntries = Transil::New<Transil::List<LibraryTemplate*>>();
    if (repository != nullptr && Alive(player)) {
        for (LibraryTemplate* entry : *repository->GetAllLibraryEntries())
            if (entry != nullptr && player->HasDiscoveredLibraryEntry(entry->Headline))
                AllEntries->Add(entry);
        for (LibraryTemplate* entry : *AllEntries)
            if (!player->HasViewedEntry(entry->Headline))
                NotYetViewedEntries->Add(entry);
        if (AllEntries->get_Count() >= kCatapultEntries && !player->HasCapturedMob(String::New("Catapult"))) {
            ProfilePrefabs* prefabs = ProfilePrefabs::Get();
            SecretCollectNotifier* notice = nullptr;
            if (Alive(prefabs) && Alive(prefabs->CollectPrefab))
                notice = Object::Instantiate<SecretCollectNotifier>(prefabs->CollectPrefab);
            // Saved at once: the reward must not hang on a later save that may never come.
            player->data->capturedMobs->set_Item(String::New("Catapult"), true);
            player->Flush();
            String* words = String::New("What an impressive library!|I think I will join you");
            Repository* repository = Repository::Get();
            if (Alive(notice) && repository != nullptr)
                notice->GoWith(repository->GetMobByName(String::New("Catapult")), words);
            else
                VexilEngine::Debug::Log(words);
        }
    }
    if (BackButton != nullptr && Alive(BackButton->tappable))
        BackButton->tappable->add_OnTap(Transil::NewDelegate<EventHandler, &LibraryGui::back_OnTap>(this));
    if (ForwardButton != nullptr && Alive(ForwardButton->tappable))
        ForwardButton->tappable->add_OnTap(Transil::NewDelegate<EventHandler, &LibraryGui::foward_OnTap>(this));
    if (CloseButton != nullptr && Alive(CloseButton->tappable))
        CloseButton->tappable->add_OnTap(Transil::NewDelegate<EventHandler, &LibraryGui::close_OnTap>(this));
    if (AllEntries->get_Count() > 0) {
        if (NotYetViewedEntries->get_Count() > 0) {
            SyncToNewDiscovery();
        } else {
            CurrentlyDisplayedIndex = AllEntries->get_Count() - 1;
            SynctoEntry(AllEntries->get_Item(CurrentlyDisplayedIndex));
            SyncButtons();
        }
        return;
    }
    LibraryShow(SingleLineMesh, true);
    LibraryShow(FirstMonsterLine, false);
    LibraryShow(SecondMonsterLine, false);
    LibraryShow(ThirdMonsterLine, false);
    LibraryShow(MonsterSprite, false);
    LibraryShow(SupplementalSprite, false);
    LibrarySet(HeadlineMesh, "Nothing available yet");
    LibrarySet(SingleLineMesh, "Welcome to Woodward's!");
    LibrarySet(NumberMesh, "");
    LibraryButtonActive(ForwardButton, false);
    LibraryButtonActive(BackButton, false);
}

void LibraryGui::SetLabel(const char* label)
{
    if (CloseButton != nullptr)
        LibrarySet(CloseButton->ButtonText, label);
}

void LibraryGui::SyncToNewDiscovery()
{
    LibraryTemplate* entry = NotYetViewedEntries->get_Item(0);
    if (ThePlayer* player = ThePlayer::Get(); Alive(player))
        player->SetLibraryEntryViewed(entry->Headline);
    if (auto* notifier = Object::FindObjectOfType<LibraryNotifier>(); Alive(notifier))
        notifier->Sync();
    if (Shaker* shaker = Shaker::Get(); Alive(shaker)) {
        shaker->RequestCameraShake(shaker->XY * 0.05f, 0.1f, JuicePriority::Important, false);
        shaker->RequestObjectShake(get_gameObject(), shaker->XY * 0.05f, 0.1f, JuicePriority::Important, false);
    }
    if (Alive(DiscoveryNotifier)) {
        auto* effect = Transil::Cast<VexilEngine::GameObject>(Object::Instantiate(DiscoveryNotifier));
        effect->get_transform()->set_parent(get_transform());
        effect->get_transform()->set_localPosition(Vector3{0.0f, 0.0f, -3.0f});
    }
    if (Jukebox* jukebox = Jukebox::Get(); Alive(jukebox))
        jukebox->PlayWithPitch(String::New("QuestComplete"), 0.35f, 1.0f);
    SynctoEntry(entry);
    LibraryButtonActive(ForwardButton, false);
    LibraryButtonActive(BackButton, false);
    SetLabel(NotYetViewedEntries->get_Count() == 1 ? "Close" : "Next");
}

void LibraryGui::close_OnTap(Transil::Object*, EventArgs*)
{
    const int32_t remaining = NotYetViewedEntries == nullptr ? 0 : NotYetViewedEntries->get_Count();
    if (remaining >= 2) {
        SetLabel(remaining == 2 ? "Close" : "Next");
        NotYetViewedEntries->RemoveAt(0);
        SyncToNewDiscovery();
        return;
    }
    if (NotYetViewedEntries != nullptr)
        NotYetViewedEntries->Clear();
    if (MainInputManager* input = MainInputManager::Get(); Alive(input)) {
        ZoomBack();
        input->DisablePan = false;
    }
    Object::Destroy(get_gameObject());
}

void LibraryGui::back_OnTap(Transil::Object*, EventArgs*)
{
    CurrentlyDisplayedIndex -= 1;
    SynctoEntry(AllEntries->get_Item(CurrentlyDisplayedIndex));
    SyncButtons();
}

void LibraryGui::foward_OnTap(Transil::Object*, EventArgs*)
{
    CurrentlyDisplayedIndex += 1;
    SynctoEntry(AllEntries->get_Item(CurrentlyDisplayedIndex));
    SyncButtons();
}

void LibraryGui::SyncButtons()
{
    LibraryButtonActive(ForwardButton, CurrentlyDisplayedIndex < AllEntries->get_Count() - 1);
    LibraryButtonActive(BackButton, CurrentlyDisplayedIndex > 0);
}

void LibraryGui::ShowPicture(SpriteToolkit::sk2dSprite* sprite, bool shown, float localY, float scale, String* name)
{
    if (!Alive(sprite))
        return;
    LibraryShow(sprite, shown);
    if (!shown)
        return;
    VexilEngine::Transform* place = sprite->get_transform();
    Vector3 local = place->get_localPosition();
    local.y = localY;
    place->set_localPosition(local);
    place->set_localScale(Vector3{scale, scale, scale});
    if (name != nullptr)
        sprite->SetSpriteByName(name);
}

void LibraryGui::ShowLines(LibraryTemplate* entry, int32_t lines)
{
    SdfText::SdfTextMesh* meshes[3] = {FirstMonsterLine, SecondMonsterLine, ThirdMonsterLine};
    String* texts[3] = {entry->FirstLine, entry->SecondLine, entry->ThirdLine};
    for (int i = 0; i < 3; ++i) {
        LibraryShow(meshes[i], i < lines);
        if (i < lines)
            LibrarySet(meshes[i], LibraryText(texts[i]));
    }
}

void LibraryGui::SynctoEntry(LibraryTemplate* toDisplay)
{
    char number[16];
    std::snprintf(number, sizeof number, "%03d", toDisplay->IndexNumber);
    LibrarySet(NumberMesh, number);
    const std::string headline = LibraryText(toDisplay->Headline);
    VexilEngine::Debug::Log(
        String::New("Currnet Index is " + std::to_string(CurrentlyDisplayedIndex) + " Syncing to " + headline));
    const std::string type = LibraryText(toDisplay->EntryType);
    auto enchant = [this](bool active) {
        if (Alive(EnchantParticles))
            EnchantParticles->get_gameObject()->SetActive(active);
    };
    if (!KnowsEntryType(toDisplay->EntryType)) {
        VexilEngine::Debug::LogWarning(
            String::New("Library: entry " + headline + " has the unknown type \"" + type + "\""));
        return;
    }
    if (type == "Monster" || type == "Enchantment") {
        const bool monster = type == "Monster";
        std::string sprite = "RoomMob_Zombie";
        if (monster) {
            sprite = "RoomMob_";
            for (char c : headline)
                if (c != ' ')
                    sprite += c;
        }
        LibrarySet(HeadlineMesh, monster ? "Monster Analysis: " + headline : headline);
        ShowPicture(MonsterSprite, true, -0.12f, 2.0f, String::New(sprite));
        ShowPicture(SupplementalSprite, false, 0, 0, nullptr);
        ShowLines(toDisplay, 3);
        LibraryShow(SingleLineMesh, false);
        enchant(!monster);
        // The effect once for each kind the headline names, in this order.
        const std::pair<const char*, EnchantType> kinds[] = {{"Power", EnchantType::Power},
                                                             {"Life", EnchantType::Life},
                                                             {"Iron", EnchantType::Iron},
                                                             {"Magic", EnchantType::Magic}};
        if (!monster && Alive(EnchantParticles))
            for (const auto& [word, kind] : kinds)
                if (headline.find(word) != std::string::npos)
                    EnchantParticles->GoWith(kind);
    } else if (type == "DungeonModifier") {
        LibrarySet(HeadlineMesh, "Woodwardopedia: " + headline);
        ShowPicture(MonsterSprite, false, 0, 0, nullptr);
        ShowPicture(SupplementalSprite, false, 0, 0, nullptr);
        ShowLines(toDisplay, 0);
        LibraryShow(SingleLineMesh, true);
        LibrarySet(SingleLineMesh, LibraryText(toDisplay->FirstLine));
        enchant(false);
    } else if (type == "Spell" || type == "Item") {
        LibrarySet(HeadlineMesh, (type == "Spell" ? "Spell Analysis: " : "Item Analysis: ") + headline);
        ShowPicture(MonsterSprite, true, 0.75f, 2.0f, toDisplay->SpriteName);
        ShowPicture(SupplementalSprite, false, 0, 0, nullptr);
        ShowLines(toDisplay, 1);
        LibraryShow(SingleLineMesh, false);
        enchant(false);
    } else if (type == "Trap") {
        LibrarySet(HeadlineMesh, "Trap Analysis: " + headline);
        ShowPicture(MonsterSprite, true, 1.1f, 6.0f, String::New("Trapbat/0"));
        ShowPicture(SupplementalSprite, true, 0.92f, 1.5f, toDisplay->SpriteName);
        ShowLines(toDisplay, 1);
        LibraryShow(SingleLineMesh, false);
        enchant(false);
    }
}

bool LibraryGui::KnowsEntryType(String* type)
{
    const std::string name = LibraryText(type);
    for (const char* known : {"Monster", "DungeonModifier", "Spell", "Item", "Trap", "Enchantment"})
        if (name == known)
            return true;
    return false;
}

void LibraryNotifier::Start()
{
    StartLocal = get_transform()->get_localPosition();
    Sync();
}

void LibraryNotifier::Sync()
{
    ThePlayer* player = ThePlayer::Get();
    if (!Alive(player))
        return;
    if (player->data->discoveredLibraryEntries->get_Count() <= player->data->viewedLibraryEntries->get_Count())
        get_gameObject()->SetActive(false);
}

void LibraryNotifier::Update()
{
    const float bob = std::sin(10.0f * VexilEngine::Time::get_timeSinceLevelLoad()) * 0.025f;
    get_transform()->set_localPosition(StartLocal + Vector3{0.0f, bob, 0.0f});
}

}  // namespace Game

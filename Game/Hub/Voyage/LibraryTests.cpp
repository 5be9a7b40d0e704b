// The library: the empty shelf, new entries presented one by one with their labels and viewed marks, browsing
// from the last entry, the marker's count, and the reward of the 77th entry saved at once and granted once.
#include "Game/Framework/MainInputManager.h"
#include "Game/Framework/PrefabManager.h"
#include "Game/Hub/Voyage/LibraryGui.h"
#include "Game/Profile/Saves/SaveGameManager.h"
#include "Game/Profile/Screens/SecretCollect.h"
#include "Game/Profile/TestSupport/ProfileTestSupport.h"

#include "Runtime/ScriptingAPI/RenderingObjects.h"

#include "TestSupport/LogCapture.h"

#include "Platform/Transil/String.h"

#include <string>
#include <vector>

using Game::LibraryGui;
using GameDataTest::S;
using VexilEngine::GameObject;

namespace {

class LibraryTest : public ProfileTest::ProfileEngineTest {
protected:
    void SetUp() override
    {
        ProfileEngineTest::SetUp();
        if (HasFatalFailure())
            return;
        m_Repository = LoadedRepository();
        m_Player = Game::ThePlayer::Get();
    }
    SdfText::SdfTextMesh* Text(const char* name)
    {
        GameObject* object = MakeObject(name);
        object->AddComponent<VexilEngine::MeshRenderer>();
        return object->AddComponent<SdfText::SdfTextMesh>();
    }
    Game::SimpleButton* Button(const char* name)
    {
        auto* button = MakeObject("Button")->AddComponent<Game::SimpleButton>();
        button->tappable = MakeObject(name)->AddComponent<Game::FingerTappable>();
        button->ButtonText = Text(name);
        return button;
    }
    LibraryGui* Open()
    {
        GameObject* holder = MakeObject("LibraryGui");
        holder->SetActive(false);
        auto* library = holder->AddComponent<LibraryGui>();
        library->HeadlineMesh = Text("Headline");
        library->SingleLineMesh = Text("Single");
        library->NumberMesh = Text("Number");
        library->FirstMonsterLine = Text("Line1");
        library->SecondMonsterLine = Text("Line2");
        library->ThirdMonsterLine = Text("Line3");
        library->BackButton = Button("Back");
        library->ForwardButton = Button("Forward");
        library->CloseButton = Button("Close");
        holder->SetActive(true);
        Frame();
        return library;
    }
    // The headlines of the first n entries of the list.
    std::vector<std::string> Discover(int n, int from = 0)
    {
        std::vector<std::string> names;
        auto* entries = m_Repository->GetAllLibraryEntries();
        for (int i = from; i < from + n; ++i) {
            m_Player->SetLibraryEntryDiscovered(entries->get_Item(i)->Headline);
            names.push_back(entries->get_Item(i)->Headline->ToUtf8());
        }
        return names;
    }
    static std::string Of(SdfText::SdfTextMesh* mesh) { return mesh->get_text()->ToUtf8(); }
    static bool Active(Game::SimpleButton* button) { return button->tappable->get_gameObject()->get_activeSelf(); }

    Game::Repository* m_Repository = nullptr;
    Game::ThePlayer* m_Player = nullptr;
};

TEST_F(LibraryTest, AnEmptyLibraryWelcomesAndCloses)
{
    LibraryGui* library = Open();
    EXPECT_EQ(Of(library->HeadlineMesh), "Nothing available yet");
    EXPECT_EQ(Of(library->SingleLineMesh), "Welcome to Woodward's!");
    EXPECT_EQ(Of(library->NumberMesh), "");
    EXPECT_FALSE(Active(library->BackButton));
    EXPECT_FALSE(Active(library->ForwardButton));
    library->CloseButton->tappable->FireOnTap();
    Frame();
    EXPECT_FALSE(VexilEngine::Object::op_Implicit(library));
}

TEST_F(LibraryTest, NewEntriesShowOneByOneAndAreMarkedViewedAsTheyShow)
{
    // Monsters at positions 32 to 35 of the list; the first already viewed.
    const std::vector<std::string> old = Discover(1, 32);
    m_Player->SetLibraryEntryViewed(S(old[0].c_str()));
    const std::vector<std::string> fresh = Discover(3, 33);
    LibraryGui* library = Open();
    std::vector<std::string> labels;
    for (int i = 0; i < 3; ++i) {
        labels.push_back(Of(library->CloseButton->ButtonText));
        EXPECT_EQ(Of(library->HeadlineMesh), "Monster Analysis: " + fresh[i]);
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(m_Player->HasViewedEntry(S(fresh[k].c_str())), k <= i) << i << k;
        EXPECT_FALSE(Active(library->ForwardButton));
        library->CloseButton->tappable->FireOnTap();
    }
    EXPECT_EQ(labels, (std::vector<std::string>{"Next", "Next", "Close"}));
    Frame();
    EXPECT_FALSE(VexilEngine::Object::op_Implicit(library));

    // Nothing new: browsing from the last entry.
    LibraryGui* again = Open();
    EXPECT_EQ(again->CurrentlyDisplayedIndex, 3);
    EXPECT_EQ(Of(again->HeadlineMesh), "Monster Analysis: " + fresh[2]);
    EXPECT_FALSE(Active(again->ForwardButton));
    EXPECT_TRUE(Active(again->BackButton));
    for (int i = 0; i < 3; ++i)
        again->BackButton->tappable->FireOnTap();
    EXPECT_EQ(Of(again->HeadlineMesh), "Monster Analysis: " + old[0]);
    EXPECT_FALSE(Active(again->BackButton));
    EXPECT_TRUE(Active(again->ForwardButton));
}

TEST_F(LibraryTest, TheMarkerHidesOnceViewedEntriesCatchUp)
{
    Discover(2, 10);
    GameObject* marker = MakeObject("LibraryMarker");
    auto* notifier = marker->AddComponent<Game::LibraryNotifier>();
    Frame();
    EXPECT_TRUE(marker->get_activeSelf());
    m_Player->SetLibraryEntryViewed(S("someone else"));
    m_Player->SetLibraryEntryViewed(S("another"));
    notifier->Sync();  // counts only
    EXPECT_FALSE(marker->get_activeSelf());
}

TEST_F(LibraryTest, TheSeventySeventhEntryGrantsTheCatapultOnceAndSavesIt)
{
    Discover(77);
    for (int i = 0; i < 77; ++i)
        m_Player->SetLibraryEntryViewed(m_Repository->GetAllLibraryEntries()->get_Item(i)->Headline);
    LogCapture log;
    Open();
    // Stopped here: the save already holds the capture.
    Game::PlayerData* saved = Game::SaveGameManager::GetLatestSave();
    ASSERT_NE(saved, nullptr);
    EXPECT_TRUE(saved->capturedMobs->ContainsKey(S("Catapult")));
    Open();
    EXPECT_EQ(LogCapture::CountOccurrences(log.Stop(), "What an impressive library!"), 1);
}

// With the notice in the registry the capture is announced by it, once.
TEST_F(LibraryTest, TheCatapultsCaptureIsAnnouncedByTheSecretNotice)
{
    GameObject* holder = MakeObject("Prefabs");
    holder->SetActive(false);
    GameObject* notice = MakeObject("Collect");
    notice->get_transform()->set_parent(holder->get_transform());
    auto* registry = MakeObject("Registry")->AddComponent<Game::PrefabManager>();
    auto* collect = notice->AddComponent<Game::SecretCollectNotifier>();
    auto part = [&](const char* name) {
        GameObject* object = MakeObject(name);
        object->get_transform()->set_parent(notice->get_transform());
        object->AddComponent<VexilEngine::MeshRenderer>();
        return object;
    };
    collect->SecretText = part("Secret")->AddComponent<SdfText::SdfTextMesh>();
    collect->CollectText = part("Collect")->AddComponent<SdfText::SdfTextMesh>();
    collect->SayText = part("Say")->AddComponent<SdfText::SdfTextMesh>();
    collect->MobSprite = part("Mob")->AddComponent<SpriteToolkit::sk2dSprite>();
    collect->ColorBack = part("Back")->AddComponent<SpriteToolkit::sk2dSprite>();
    registry->CollectPrefab = collect;
    Discover(77);
    Open();
    Open();
    EXPECT_EQ(Transil::ArrayBase::LengthOf(VexilEngine::Object::FindObjectsOfType<Game::SecretCollectNotifier>()), 1);
    EXPECT_TRUE(m_Player->HasCapturedMob(S("Catapult")));
    Game::PrefabManager::instance = nullptr;
}

}  // namespace

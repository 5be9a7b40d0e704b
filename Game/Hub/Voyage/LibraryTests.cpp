// The library: the empty shelf, new entries presented one by one with their labels and viewed marks, browsing
// from the last entry, each type's page, the shipped list laid out without an unknown type or a picture the
// atlas lacks, the marker's count, and the reward of the 77th entry saved at once and granted once.
#include "Game/Framework/ContentTemplates.h"
#include "Game/Framework/FingerTappable.h"
#include "Game/Framework/MainInputManager.h"
#include "Game/Framework/PrefabManager.h"
#include "Game/Framework/SimpleButton.h"
#include "Game/TestSupport/GameDataTestSupport.h"
#include "Game/Hub/Screens/TestSupport/StallsTestSupport.h"
#include "Game/Hub/Voyage/LibraryGui.h"
#include "Game/Profile/ProfilePrefabs.h"
#include "Game/Profile/Saves/SaveGameManager.h"
#include "Game/Profile/Screens/SecretCollect.h"
#include "Game/Profile/ThePlayer.h"
#include "Game/Run/Controller/Filter.h"
#include "Game/Run/Foes/Mob.h"

#include "Runtime/ScriptingAPI/RenderingObjects.h"

#include "TestSupport/LogCapture.h"

#include "Platform/Transil/String.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using Game::LibraryGui;
using GameDataTest::S;
using VexilEngine::GameObject;

namespace {

// Builds a working LibraryGui from bare engine objects instead of loading a prefab. Tests call
// Discover before Open, so that the player's entries are in place when the screen starts up.
class LibraryTest : public StallsTest::StallsEngineTest {
protected:
    Game::SimpleButton* Button(const char* name)
    {
        // The name goes to the tappable's object and to the label, not to the button's own object.
        // Tests tap by calling FireOnTap on the tappable, with no input simulated.
        auto* button = MakeObject("Button")->AddComponent<Game::SimpleButton>();
        button->tappable = MakeObject(name)->AddComponent<Game::FingerTappable>();
        button->ButtonText = Text(name);
        return button;
    }
    // The screen, its two pictures on an atlas of the names given.
    LibraryGui* Open(std::initializer_list<std::string> pictures = {"Card"})
    {
        GameObject* holder = MakeObject("LibraryGui");
        // The holder stays inactive while the component is added and wired, so its start-up code
        // does not run against null fields. Activating it and running one frame then starts it
        // with everything in place.
        holder->SetActive(false);
        auto* library = holder->AddComponent<LibraryGui>();
        library->MonsterSprite = Sprite(MakeObject("Picture"), pictures);
        library->SupplementalSprite = Sprite(MakeObject("Supplement"), pictures);
        library->EnchantParticles = MakeObject("Enchant")->AddComponent<Game::Enchant>();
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
        // Counts positions in the repository's list, so Discover(3, 33) marks 33, 34 and 35. The
        // entries become discovered but not viewed, which is what makes them new to the screen.
        for (int i = from; i < from + n; ++i) {
            m_Player->SetLibraryEntryDiscovered(entries->get_Item(i)->Headline);
            names.push_back(entries->get_Item(i)->Headline->ToUtf8());
        }
        return names;
    }
    // Reads the flag of the tappable's object, which is a separate one from the object that
    // carries the button component.
    static bool Active(Game::SimpleButton* button) { return button->tappable->get_gameObject()->get_activeSelf(); }
    static Game::LibraryTemplate* Entry(const char* type, const char* headline, const char* sprite)
    {
        auto* entry = Transil::New<Game::LibraryTemplate>();
        // Expected on the page as "007", so the padding to three digits is covered too.
        entry->IndexNumber = 7;
        entry->EntryType = S(type);
        entry->Headline = S(headline);
        entry->FirstLine = S("first");
        entry->SecondLine = S("second");  // the third absent
        entry->SpriteName = S(sprite);
        return entry;
    }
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
    // The tap asks for the destroy and the frame carries it out. The pointer keeps its old value
    // afterwards, so the next check goes through op_Implicit, which tells whether the engine
    // object still lives.
    Frame();
    EXPECT_FALSE(VexilEngine::Object::op_Implicit(library));
}

// Four entries are discovered and one of them is viewed beforehand, so three count as new. The
// same player then opens the screen a second time, which must find nothing new because the first
// pass marked them.
TEST_F(LibraryTest, NewEntriesShowOneByOneAndAreMarkedViewedAsTheyShow)
{
    // Monsters at positions 32 to 35 of the list; the first already viewed.
    const std::vector<std::string> old = Discover(1, 32);
    m_Player->SetLibraryEntryViewed(S(old[0].c_str()));
    const std::vector<std::string> fresh = Discover(3, 33);
    LibraryGui* library = Open();
    std::vector<std::string> labels;
    for (int i = 0; i < 3; ++i) {
        // Read before the tap, because the tap moves on to the next entry and changes the label.
        labels.push_back(Of(library->CloseButton->ButtonText));
        EXPECT_EQ(Of(library->HeadlineMesh), "Monster Analysis: " + fresh[i]);
        // Being shown is what marks an entry, before its button is tapped. On the second pass (i =
        // 1) fresh[0] and fresh[1] must be viewed and fresh[2] must not.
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
    // Zero-based among the four discovered entries, not the position in the whole list: the entry
    // at list position 35 has index 3 here.
    EXPECT_EQ(again->CurrentlyDisplayedIndex, 3);
    EXPECT_EQ(Of(again->HeadlineMesh), "Monster Analysis: " + fresh[2]);
    EXPECT_FALSE(Active(again->ForwardButton));
    EXPECT_TRUE(Active(again->BackButton));
    // Three steps back lead from index 3 to 0, the entry viewed beforehand, where Back goes away
    // and Forward remains.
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
    // These names do not come from the discovered entries, yet two viewed marks against two
    // discoveries are enough to hide the marker. Comparing names instead of counts would break
    // this expectation.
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
    // Starts after the set-up, so the count at the end covers the two openings and nothing before
    // them.
    LogCapture log;
    Open();
    // Stopped here: the save already holds the capture.
    Game::PlayerData* saved = Game::SaveGameManager::GetLatestSave();
    // ASSERT ends the test here on a null save, so the next line does not dereference it.
    ASSERT_NE(saved, nullptr);
    EXPECT_TRUE(saved->capturedMobs->ContainsKey(S("Catapult")));
    // The player still has 77 entries, but the capture is already recorded, so the message count
    // must remain 1.
    Open();
    EXPECT_EQ(LogCapture::CountOccurrences(log.Stop(), "What an impressive library!"), 1);
}

// With the notice in the registry the capture is announced by it, once.
TEST_F(LibraryTest, TheCatapultsCaptureIsAnnouncedByTheSecretNotice)
{
    // The notice is hung under an inactive parent before its component is added, which keeps it
    // dormant like a prefab. The search at the end skips inactive objects, so the 1 it finds is
    // the copy spawned by the openings and not this template.
    GameObject* holder = MakeObject("Prefabs");
    holder->SetActive(false);
    GameObject* notice = MakeObject("Collect");
    notice->get_transform()->set_parent(holder->get_transform());
    auto* registry = MakeObject("Registry")->AddComponent<Game::PrefabManager>();
    auto* collect = notice->AddComponent<Game::SecretCollectNotifier>();
    // Each part is a child of the notice, so that copying the notice copies its parts too. It gets
    // its MeshRenderer before the text or sprite component is added.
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
    registry->get_gameObject()->AddComponent<Game::ProfilePrefabs>()->CollectPrefab = collect;
    Discover(77);
    Open();
    Open();
    EXPECT_EQ(Transil::ArrayBase::LengthOf(VexilEngine::Object::FindObjectsOfType<Game::SecretCollectNotifier>()), 1);
    EXPECT_TRUE(m_Player->HasCapturedMob(S("Catapult")));
    // The static outlives this test, and later tests in the same process would otherwise find its
    // registry.
    Game::PrefabManager::instance = nullptr;
}

// Each type's page: the headline, the two pictures (shown, name, height, scale), the lines, the large line and the
// enchantment's effect. Another type leaves the page as it was and is logged.
TEST_F(LibraryTest, EachEntryTypeLaysOutItsPage)
{
    struct Picture {
        const char* name;  // nullptr: hidden
        float y, scale;
    };
    // One row per page. The lines field counts the text lines shown from the top, so 1 means that
    // the first is drawn and the other two are hidden; single stands for the large line.
    struct Case {
        const char* type;
        const char* headline;
        const char* sprite;
        const char* title;
        Picture picture, supplement;
        int lines;
        bool single, enchant;
    };
    // Sprites are chosen in different ways. A monster's is built from its headline, "White Dragon"
    // giving RoomMob_WhiteDragon, while a spell or item uses the entry's SpriteName. A trap has
    // Trapbat/0 as its main picture and puts its SpriteName on the second.
    const Case kCases[] = {
        {"Monster",
         "White Dragon",
         "",
         "Monster Analysis: White Dragon",
         {"RoomMob_WhiteDragon", -0.12f, 2},
         {},
         3,
         false,
         false},
        {"DungeonModifier", "Long", "", "Woodwardopedia: Long", {}, {}, 0, true, false},
        {"Spell",
         "Fireball",
         "Special_Fireball",
         "Spell Analysis: Fireball",
         {"Special_Fireball", 0.75f, 2},
         {},
         1,
         false,
         false},
        {"Item",
         "Sword Tile",
         "Tile_Sword",
         "Item Analysis: Sword Tile",
         {"Tile_Sword", 0.75f, 2},
         {},
         1,
         false,
         false},
        {"Trap",
         "Ice Trap",
         "Trap_Ice",
         "Trap Analysis: Ice Trap",
         {"Trapbat/0", 1.1f, 6},
         {"Trap_Ice", 0.92f, 1.5f},
         1,
         false,
         false},
        {"Enchantment", "Life Enchant", "", "Life Enchant", {"RoomMob_Zombie", -0.12f, 2}, {}, 3, false, true},
    };
    LibraryGui* library = Open(
        {"Card", "RoomMob_WhiteDragon", "Special_Fireball", "Tile_Sword", "Trapbat/0", "Trap_Ice", "RoomMob_Zombie"});
    // A hidden picture is checked for visibility alone, since its old sprite, height and scale do
    // not matter until it is shown again.
    auto expectPicture = [&](SpriteToolkit::sk2dSprite* sprite, const Picture& picture, const char* type) {
        EXPECT_EQ(Drawn(sprite), picture.name != nullptr) << type;
        if (picture.name == nullptr)
            return;
        EXPECT_EQ(SpriteName(sprite), picture.name) << type;
        EXPECT_FLOAT_EQ(sprite->get_transform()->get_localPosition().y, picture.y) << type;
        EXPECT_FLOAT_EQ(sprite->get_transform()->get_localScale().x, picture.scale) << type;
    };
    SdfText::SdfTextMesh* lines[3] = {library->FirstMonsterLine, library->SecondMonsterLine, library->ThirdMonsterLine};
    const char* texts[3] = {"first", "second", ""};
    // One screen serves all rows in turn, so each page must also undo the one before: the three
    // lines drawn for the monster have to be hidden again for the dungeon modifier.
    for (const Case& c : kCases) {
        library->SynctoEntry(Entry(c.type, c.headline, c.sprite));
        EXPECT_EQ(Of(library->HeadlineMesh), c.title);
        EXPECT_EQ(Of(library->NumberMesh), "007");
        expectPicture(library->MonsterSprite, c.picture, c.type);
        expectPicture(library->SupplementalSprite, c.supplement, c.type);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(Drawn(lines[i]), i < c.lines) << c.type << i;
            if (i < c.lines) {
                EXPECT_EQ(Of(lines[i]), texts[i]) << c.type << i;
            }
        }
        EXPECT_EQ(Drawn(library->SingleLineMesh), c.single) << c.type;
        if (c.single) {
            EXPECT_EQ(Of(library->SingleLineMesh), "first");
        }
        EXPECT_EQ(ActiveSelf(library->EnchantParticles), c.enchant) << c.type;
    }
    // The last row was "Life Enchant", so its effect is the one still set.
    EXPECT_EQ(library->EnchantParticles->MyEnchantType, Game::EnchantType::Life);
    // The effect for each kind the headline names, in order: the last started is the magic one.
    library->SynctoEntry(Entry("Enchantment", "Magic and Life", ""));
    EXPECT_EQ(library->EnchantParticles->MyEnchantType, Game::EnchantType::Magic);

    // Opened after the table's pages, so the text searched belongs to the unknown type alone. The
    // headline kept from the entry before shows that the page was not touched.
    ConsoleCapture log;
    library->SynctoEntry(Entry("Potion", "Bounty", ""));
    EXPECT_EQ(Of(library->HeadlineMesh), "Magic and Life");
    EXPECT_NE(log.Text().find("Library: entry Bounty has the unknown type \"Potion\""), std::string::npos);
}

// Every entry of the shipped list, shown on pictures from the shops' atlas the library's prefab draws: none of an
// unknown type, none naming a picture the atlas lacks.
TEST_F(LibraryTest, TheShippedListShowsEveryEntryWithPicturesTheAtlasHolds)
{
    std::ifstream list(std::string(VEXIL_GAME_LISTS_DIR) + "/../Atlases/Shops.txt");
    ASSERT_TRUE(list.good());
    std::vector<std::string> names;
    // A name runs up to the last space of its line. Cutting there keeps names that contain spaces
    // whole; blank lines and lines starting with # are skipped.
    for (std::string line; std::getline(list, line);)
        if (!line.empty() && line[0] != '#')
            names.push_back(line.substr(0, line.rfind(' ')));
    LibraryGui* library = Open();
    library->MonsterSprite = Sprite(MakeObject("Picture"), {});
    library->SupplementalSprite = Sprite(MakeObject("Supplement"), {});
    // Both pictures need the full atlas, as a trap draws on the second one too. InitDictionary
    // follows the filling, so that it works on the new definitions.
    for (SpriteToolkit::sk2dSprite* sprite : {library->MonsterSprite, library->SupplementalSprite}) {
        auto* atlas = sprite->collection;
        atlas->spriteDefinitions = Transil::Array<SpriteToolkit::sk2dSpriteDefinition*>::New(int32_t(names.size()));
        for (int32_t i = 0; i < int32_t(names.size()); ++i)
            atlas->spriteDefinitions->Set(i, StallsTest::StallsQuad(names[i]));
        atlas->InitDictionary();
    }
    // Capturing begins once the screen is set up, so complaints come from the entries. The whole
    // text is printed on failure to help find the entry concerned.
    ConsoleCapture log;
    for (Game::LibraryTemplate* entry : *m_Repository->GetAllLibraryEntries())
        library->SynctoEntry(entry);
    const std::string text = log.Text();
    EXPECT_EQ(text.find("unknown type"), std::string::npos) << text;
    EXPECT_EQ(text.find("Sprite not found"), std::string::npos) << text;
}

}  // namespace

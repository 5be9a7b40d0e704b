// The quest table: 82 quests with literal values and the 25 unlock indices; their objective handlers are the run's
// (Run/QuestHandlers.cpp).
#include "Game/Framework/AreaHooks.h"
#include "Game/Framework/GameEnums.h"
#include "Game/Framework/Quest.h"
#include "Game/Framework/Repository.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"

#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace Game {

namespace {

using Transil::String;

// One quest as constant data. Rows are filled by position, so the order of these fields is part of
// the table: the amounts run gold, dust, power, and quest 50 with "100, 0, 40" pays 100 gold, no
// dust and 40 power. There is no column for thought, so LoadQuests leaves AdditionalThought alone.
struct QuestRow {
    // The quest's key in AllQuests and its link to kQuestRewards and to the switch in LoadQuests.
    // It must be unique, and a change here has to be made in those places too.
    int32_t index;
    // 1 to 10, and 13 for the last four quests, which apart from that have no title.
    int32_t dungeon;
    QuestType type;
    const char* title;  // null: none
    // Becomes UnlockInformation. A Capture row must have one, because its sprite name is built
    // from this text; a Treasure row may leave it null.
    const char* target;
    // Text only: no number in it is read here. The counting is done by the handlers, so a goal
    // such as "Break 16 crates" has to be kept in step with them by hand.
    const char* objective;
    int32_t quality;
    // Signed: quest 32 lowers the difficulty with -10.
    int32_t difficulty;
    int32_t gold;
    int32_t dust;
    int32_t power;
    // Must not be null, since a string_view is made from it; a quest without flags has "". The
    // letters may stand in any order, and a letter not listed is ignored.
    const char* flags;  // R Required, B BossForce, E EarlyBoss, U UltraMythicForce
    // The names are copied as they are and not checked against a list here. Four quests (26, 48,
    // 75 and 78) have a second modifier, each beside a first one.
    const char* modifier1;
    const char* modifier2;
};

// Short names that keep each quest on one line. The type also decides the sprite: a Capture quest
// gets one from its target, while the others depend on kQuestRewards.
constexpr QuestType kCapture = QuestType::Capture;
constexpr QuestType kRescue = QuestType::Rescue;
constexpr QuestType kArtifact = QuestType::Artifact;
constexpr QuestType kTreasure = QuestType::Treasure;

// clang-format off
const QuestRow kQuestRows[] = {
    {1, 1, kRescue, "A Single Step", "Stan", "Learn To Play", 0, 10, 0, 0, 0, "R", nullptr, nullptr},
    {2, 1, kCapture, "Tinker", "Mummy", "Use an item", 20, 10, 30, 0, 0, "R", nullptr, nullptr},
    {3, 1, kCapture, "Archaeologist", "Pharoah", "Defeat a Pharoah", 20, 10, 35, 0, 0, "", nullptr, nullptr},
    {4, 1, kCapture, "Fortifier", "White Dragon", "Charge your shield to maximum", 15, 5, 42, 0, 0, "B", "Hard Chests", nullptr},
    {5, 1, kRescue, "Explorer", "Woodward", "Reach Pyramid II", 15, 5, 0, 0, 0, "R", nullptr, nullptr},
    {6, 2, kArtifact, "The Idol", "Idol", "Find the Idol", 20, 10, 0, 0, 0, "", nullptr, nullptr},
    {7, 2, kCapture, "Breaker", "Imp", "Break 16 crates", 10, 10, 48, 0, 0, "R", nullptr, nullptr},
    {8, 2, kRescue, "Kindler", "Silver", "Defeat an enemy with a Fireball spell", 10, 5, 0, 0, 0, "R", "Power Magic", nullptr},
    {9, 2, kTreasure, "Plunderer", "Treasure", "Open 3 Chests", 25, 20, 80, 1, 0, "R", nullptr, nullptr},
    {10, 2, kCapture, "Style", "Asp", "Match a 5-in-a-row", 15, 10, 58, 0, 0, "", nullptr, nullptr},
    {11, 2, kCapture, "The Swift", "Swarm", "Defeat a swarm before it deals any damage", 40, 20, 56, 0, 0, "R", "Gym", nullptr},
    {12, 2, kRescue, "Endurance", "Livingstone", "Last for 90 seconds", 30, 30, 0, 0, 0, "R", "More Monsters", nullptr},
    {13, 3, kCapture, "Flex", "Fallen Warrior", "Collect 20 Power", 15, 10, 60, 0, 0, "", nullptr, nullptr},
    {14, 3, kArtifact, "The DoruzaRore", "DoruzaRore", "Find the DoruzaRore", 30, 15, 0, 0, 0, "R", nullptr, nullptr},
    {15, 3, kTreasure, "Trapper", nullptr, "Disarm a Trap", 30, 10, 112, 1, 0, "", nullptr, nullptr},
    {16, 3, kRescue, "Keen Eye", "Tobrenn", "Perform 8 Double Matches", 30, 30, 0, 0, 0, "R", "Bruisers", nullptr},
    {17, 3, kCapture, "Caduceus", "Sapper", "Match 38 Staff Tiles", 25, 10, 66, 0, 0, "", nullptr, nullptr},
    {18, 3, kCapture, "Show Of Strength", "Giant", "Deal over 200 damage", 15, 10, 74, 0, 0, "B", "Misty", nullptr},
    {19, 3, kRescue, "Quite A Collection", "Allendil", "Run for 220 Meters", 25, 25, 0, 0, 0, "R", "Short", nullptr},
    {20, 4, kCapture, "Avarice", "Slimethrower", "Gain 90 Gold", 15, 5, 88, 0, 0, "", "Antimagic", nullptr},
    {21, 4, kArtifact, "Ruby Lens", "Ruby Lens", "Find The Ruby Lens", 20, 10, 0, 0, 0, "R", nullptr, nullptr},
    {22, 4, kTreasure, "Smooth", nullptr, "Peform 2 Triple Matches", 20, 10, 140, 1, 0, "R", nullptr, nullptr},
    {23, 4, kCapture, "Hold out your hand", "Golem", "Use the Doruzarore", 10, 10, 98, 0, 0, "RB", "Power Monsters", nullptr},
    {24, 4, kCapture, "Rapid Reaction", "Spheer", "Disarm a Trap before it reaches you", 30, 15, 110, 0, 0, "R", nullptr, nullptr},
    {25, 4, kArtifact, "The Satchel", "Satchel", "Find the Satchel", 20, 15, 0, 0, 0, "R", nullptr, nullptr},
    {26, 4, kRescue, "A Loyal Friend", "Davo", "Defeat 6 Monsters", 30, 10, 0, 0, 0, "R", "Life Enchanted", "Fragile Monsters"},
    {27, 5, kCapture, "Bug Stomp", "Muck Beetle", "Defeat 3 Muck Beetles", 20, 10, 130, 0, 0, "", nullptr, nullptr},
    {28, 5, kCapture, "Overkill", "Ratter", "Defeat a monster with a 4-in-a-row", 10, 10, 140, 0, 0, "", "Fast Traps", nullptr},
    {29, 5, kTreasure, "Zapper", "r", "Shock an enemy", 10, 10, 200, 1, 0, "", "Fast Monsters", nullptr},
    {30, 5, kArtifact, "Thrust in the sky", "Brackel Masts", "Find the Brackel Masts", 15, 10, 0, 0, 0, "R", nullptr, nullptr},
    {31, 5, kTreasure, "Faster", nullptr, "Match 40 Sword Tiles", 20, 15, 260, 1, 0, "", "Misty", nullptr},
    {32, 5, kCapture, "Stronger", "Troll", "Defeat a Troll", 15, -10, 150, 0, 0, "BE", "Tough Monsters", nullptr},
    {33, 5, kRescue, "Plunderer II", "Vadadozo", "Open 4 Chests", 20, 20, 0, 0, 0, "R", nullptr, nullptr},
    {34, 6, kCapture, "Wizz", "Doom Engine", "Defeat a Doom Engine without using Sword tiles", 10, 10, 245, 0, 0, "", nullptr, nullptr},
    {35, 6, kTreasure, "Engineer", nullptr, "Use 5 Items in one run", 15, 5, 360, 1, 0, "", nullptr, nullptr},
    {36, 6, kArtifact, "The Wavewood Bow", "Wavewood Bow", "Find the Wavewood Bow", 20, 5, 0, 0, 0, "R", "Powerful Traps", nullptr},
    {37, 6, kCapture, "Of Ice and Fire", "Flamethrower", "Freeze a Flamethrower", 10, 10, 259, 0, 0, "", nullptr, nullptr},
    {38, 6, kTreasure, "Oops", nullptr, "Break more than 10 crates with a Crate Bomb", 10, 10, 280, 2, 0, "", nullptr, nullptr},
    {39, 6, kCapture, "Avarice II", "Red Dragon", "Collect 200 Gold", 20, 10, 230, 0, 0, "", "Rich Chests", nullptr},
    {40, 6, kArtifact, "Ring of Concentration", "Ring of Concentration", "Find the Ring of Concentration", 20, 10, 0, 0, 0, "R", nullptr, nullptr},
    {41, 6, kTreasure, "Escapist", nullptr, "Break out of an Ice Trap", 15, 10, 300, 1, 0, "", "Dark", nullptr},
    {42, 6, kTreasure, "Ponder", nullptr, "Collect 36 Thought", 20, 10, 400, 0, 0, "", nullptr, nullptr},
    {43, 6, kRescue, "Pub? Pub? Pub.", "Mudder", "Reach Hell III", 30, 5, 0, 0, 0, "R", nullptr, nullptr},
    {44, 7, kTreasure, "In the Nick", nullptr, "Disarm a Trap after it is released", 20, 15, 440, 0, 0, "", "More Traps", nullptr},
    {45, 7, kCapture, "Matrix", "Akaname", "Match ten 4-in-a-rows", 10, 10, 250, 0, 0, "", "Bruisers", nullptr},
    {46, 7, kTreasure, "Tobrenn's Challenge", nullptr, "Match 38 Shield Tiles", 10, 10, 430, 1, 0, "", nullptr, nullptr},
    {47, 7, kCapture, "Colossus", "Jewel Golem", "Deal more than 188 damage in one hit", 20, 5, 0, 1, 0, "B", nullptr, nullptr},
    {48, 7, kTreasure, "The Gauntlet", nullptr, "Defeat 6 Monsters", 5, 10, 400, 0, 0, "B", "Wanderers", "More Monsters"},
    {49, 7, kArtifact, "Lucky Coin", "Lucky Coin", "Find the Lucky Coin", 15, 10, 0, 0, 0, "R", nullptr, nullptr},
    {50, 7, kCapture, "Spellbreaker", "Bushido", "Defeat an Enchanted monster", 10, 0, 100, 0, 40, "", "Vulnerability", nullptr},
    {51, 7, kRescue, "The Desert", "Davies", "Last for 140 Seconds", 20, 20, 0, 0, 0, "R", nullptr, nullptr},
    {52, 8, kTreasure, "Quick Draw", nullptr, "Defeat a Monster within 3 seconds", 10, 5, 400, 0, 0, "", nullptr, nullptr},
    {53, 8, kArtifact, "Cloudwoven Sails", "Cloudwoven Sails", "Find the Cloudwoven Sails", 10, 10, 0, 0, 0, "", "Short", nullptr},
    {54, 8, kCapture, "Electric Strike", "Orc", "Kill an Orc while it is shocked", 10, 10, 280, 0, 0, "", nullptr, nullptr},
    {55, 8, kTreasure, "Runneth Over", nullptr, "Open an Ultrachest", 5, 5, 0, 3, 0, "U", nullptr, nullptr},
    {56, 8, kCapture, "To Train Them", "Treant", "Gain 33 Power and 33 Thought", 30, 10, 286, 0, 0, "B", "Martial", nullptr},
    {57, 8, kArtifact, "Fastefire Flights", "Fastefire Flights", "Find the FasteFire Flights", 10, 10, 0, 0, 0, "", nullptr, nullptr},
    {58, 8, kTreasure, "Disarmer II", nullptr, "Disarm 3 traps", 15, 5, 440, 0, 0, "", "More Traps", nullptr},
    {59, 8, kCapture, "Style II", "Goblin Cannon Crew", "Match two 5-in-a-rows", 15, 10, 290, 0, 0, "", nullptr, nullptr},
    {60, 8, kRescue, "A Place to Rest", "Agneti", "Take 300 steps", 10, 15, 0, 0, 0, "RB", nullptr, nullptr},
    {61, 9, kCapture, "Want to Build a Snowman?", "Witch", "Freeze three enemies", 10, 15, 310, 0, 0, "", "More Items", nullptr},
    {62, 9, kTreasure, "Frostburn", nullptr, "Hit a frozen enemy with a fireball", 15, 10, 460, 1, 0, "", nullptr, nullptr},
    {63, 9, kTreasure, "Elementalist", nullptr, "Freeze a shocked enemy", 10, 10, 200, 1, 0, "", nullptr, nullptr},
    {64, 9, kCapture, "Booster", "Demon", "Increase Dungeon Quality to 170%", 10, 15, 340, 0, 0, "", "Misty", nullptr},
    {65, 9, kArtifact, "Luckier Coin", "Luckier Coin", "Find the Luckier Coin", 10, 10, 0, 0, 0, "R", "Dark", nullptr},
    {66, 9, kArtifact, "Sling", "Sling", "Find the Sling", 15, 15, 0, 0, 0, "RB", nullptr, nullptr},
    {67, 9, kCapture, "Lockdown", "Mage", "Match 56 Key Tiles", 15, 5, 0, 1, 0, "R", "Tough Monsters", nullptr},
    {68, 9, kTreasure, "Natural", nullptr, "Reach Mage Tower II without using items", 15, 5, 350, 0, 0, "R", nullptr, nullptr},
    {69, 9, kRescue, "Plunderer III", "Hattan", "Open 6 Chests", 20, 20, 0, 0, 0, "R", nullptr, nullptr},
    {70, 10, kTreasure, "Grim Task", nullptr, "Defeat 7 Monsters", 15, 10, 300, 1, 0, "", nullptr, nullptr},
    {71, 10, kCapture, "Not Today", "Reaper", "Defeat a Reaper before it hits you", 10, 10, 360, 0, 0, "", "Fast Monsters", nullptr},
    {72, 10, kTreasure, "Seasoned Matcher", "Treasure", "Match 360 Tiles", 15, 10, 460, 0, 0, "", nullptr, nullptr},
    {73, 10, kArtifact, "Luckiest Coin", "Luckiest Coin", "Find the Luckiest Coin", 15, 10, 0, 0, 0, "R", nullptr, nullptr},
    {74, 10, kRescue, "Cyclical", "Proe", "Perform 3 Triple Matches", 10, 15, 0, 0, 0, "", "Short", nullptr},
    {75, 10, kTreasure, "Unfettered Disarmer", nullptr, "Disarm 5 Traps", 10, 10, 440, 1, 0, "", "Fast Traps", "More Traps"},
    {76, 10, kCapture, "Double Up", "Vampire", "Kill a Monster with a Multiplier tile", 15, 15, 420, 0, 0, "", nullptr, nullptr},
    {77, 10, kCapture, "Avarice III", "Bonesaur", "Gain 500 Gold", 20, 15, 440, 0, 0, "", "Fast Monsters", nullptr},
    {78, 10, kArtifact, "The Final Quest", "East Wind", "Find the East Wind", 66, 66, 0, 0, 0, "", "Short", "School"},
    {79, 13, kCapture, nullptr, "Catapult", "Defeat a Catapult", 0, 0, 0, 0, 0, "", nullptr, nullptr},
    {80, 13, kCapture, nullptr, "Vampire", "Defeat a Vampire", 0, 0, 0, 0, 0, "", nullptr, nullptr},
    {81, 13, kCapture, nullptr, "Black Dragon", "Defeat a Black Dragon", 0, 0, 0, 0, 0, "", nullptr, nullptr},
    {82, 13, kArtifact, nullptr, "West Wind", "Find the West Wind", 50, 50, 0, 0, 0, "", nullptr, nullptr},
};

// What a quest shows as its reward, joined to QuestRow by index and not by position.
struct QuestReward {
    int32_t index;
    // Replaces any sprite name derived from the quest's target.
    const char* sprite;
    // The '|' marks are passed on unchanged; nothing here splits the text. Null gives a sprite
    // without words, as for quest 82.
    const char* text;
};

// Holds one entry for each Rescue and Artifact quest, 28 in all, and none for Capture or Treasure.
// A new Rescue or Artifact quest without an entry would end up with a null sprite and a null text,
// and an entry whose index matches no quest is passed over.
const QuestReward kQuestRewards[] = {
    {1, "BraddSheet/14", "About time you showed up.|Come to Stan's if you want to upgrade your sword"},
    {5, "BraddSheet/19", "I'm Woodward. Lovely to meet you.|My passion for learning is unrivaled|I'll keep a record of things you encounter on your travels"},
    {6, "Artifact_Idol", "Opportunities multiply as they are seized. Multiplier tiles enabled"},
    {8, "BraddSheet/24", "Oak, Fir, Yew or Cherry?|You'll need Silver to improve that staff if you want to continue|...|I'll go get things set up"},
    {12, "BraddSheet/4", "Your monsters are eager to fight for you!|Visit Livingstone's as soon as possible to recruit your crew"},
    {14, "Artifact_BackupHorn", "For when the need is dire"},
    {16, "BraddSheet/29", "WHAT HO!|SUCCESS IS ATTAINED THROUGH AN IRON DEFENCE!|YOU HAVE MY HAMMER!"},
    {19, "BraddSheet/34", "That is a very nice collection of loot you have there|Quite the collection indeed.|I'll give you a good price for it"},
    {21, "Artifact_RubyLens", "Ultrachests can now appear in dungeons with more than 150% Quality"},
    {25, "Artifact_Satchel", "Up to five unused items and spells will remain on the board"},
    {26, "BraddSheet/9", "Spells not quite packing the punch they used to?|For a low price I can give you the boost you are looking for|Visit Davo's Arcanery today!"},
    {30, "Artifact_BrackelMasts", "A society grows great when the old plant trees in whose shade they shall never sit"},
    {33, "BraddSheet/39", "I only sell the finest, rarest artefacts.|Come to Vadadozo's if you are interested, but it won't be cheap."},
    {36, "Artifact_WavewoodBow", "Hit Harder."},
    {40, "Artifact_RingOfConcentration", "Matching generates more Power and Thought"},
    {43, "BraddSheet/44", "Pub?"},
    {49, "Artifact_LuckyCoin", "Crates can now contain Loot Items too"},
    {51, "BraddSheet/49", "A boat you say?|...|Interesting|...|Perhaps a touch of the divine will aid your quest"},
    {53, "Artifact_CloudwovenSails", "A smooth sea never made a skillful sailor"},
    {57, "Artifact_FastfireFlights", "Arrows Fly Faster"},
    {60, "BraddSheet/64", "I don't know much about boats.|But i do like to grow plants"},
    {65, "Artifact_LuckierCoin", "New Dungeon Modifiers have a better chance of being positive"},
    {66, "Artifact_Sling", "Increases the chance of a Critical Strike against bosses"},
    {69, "BraddSheet/59", "I specialize in the exploitation of probabalisitic systems.|Come see me if you want to invest"},
    {73, "Artifact_LuckiestCoin", "Crates can now contain Dust"},
    {74, "BraddSheet/74", "Hmph."},
    {78, "Artifact_EastWind", "The winds are yours now, Captain. Thank you for sailing with us."},
    {82, "Artifact_WestWind", nullptr},
};
// clang-format on

String* QuestText(const char* text) { return String::Intern(text); }

// Builds a sprite name by putting the prefix before the target and dropping its spaces: "Goblin
// Cannon Crew" gives "RoomMob_GoblinCannonCrew". Case and other characters stay, so rewording a
// Capture target also changes the sprite it asks for. The target must not be null, because the
// loop reads it until its closing zero.
std::string QuestSpriteName(const char* target)
{
    std::string name = "RoomMob_";
    for (const char* c = target; *c != '\0'; ++c)
        if (*c != ' ')
            name += *c;
    return name;
}

// The strings of a row's texts (null where it has none).
struct QuestRowTexts {
    String* title;
    String* target;
    String* objective;
    String* modifier1;
    String* modifier2;
    // Taken from the quest's reward entry if it has one, otherwise from the target of a Capture
    // quest, otherwise null.
    String* rewardSprite;
    String* rewardText;
};

// The texts are literals: interned once for the life of the process and shared by every table built since (a
// retried start, the next test's repository), so that building the table makes no string.
const std::vector<QuestRowTexts>& QuestTexts()
{
    // The lambda runs on the first call, and the language makes that initialisation happen once
    // even if threads arrive together. Later calls return the same vector, so the reference stays
    // good for as long as the process runs its normal code.
    static const std::vector<QuestRowTexts> texts = [] {
        std::vector<QuestRowTexts> rows;
        for (const QuestRow& row : kQuestRows) {
            // Filled by position in the order of QuestRowTexts. The last two stay null until the
            // type and the reward entries have been looked at.
            QuestRowTexts t{QuestText(row.title),
                            QuestText(row.target),
                            QuestText(row.objective),
                            QuestText(row.modifier1),
                            QuestText(row.modifier2),
                            nullptr,
                            nullptr};
            // The type is tested, not the presence of a target: quest 9 is a Treasure quest with
            // the target "Treasure" and gets no sprite from it.
            if (row.type == QuestType::Capture)
                t.rewardSprite = String::Intern(QuestSpriteName(row.target).c_str());
            // Runs after the Capture step, so a reward entry wins over the derived name. The loop
            // does not stop at a match, so of two entries with the same index the later would
            // count. That is 82 * 28 comparisons, made once per process.
            for (const QuestReward& reward : kQuestRewards)
                if (reward.index == row.index) {
                    t.rewardSprite = QuestText(reward.sprite);
                    t.rewardText = QuestText(reward.text);
                }
            // Each quest adds exactly one element, even when most of its texts are null.
            // LoadQuests reads texts[i] beside kQuestRows[i], so skipping one would give every
            // later quest its neighbour's words.
            rows.push_back(t);
        }
        return rows;
    }();
    return texts;
}

}  // namespace

// Builds the whole table anew: each call makes new Quest objects, so completion and counters kept
// on the quests of an earlier table are not carried over. Only the strings are shared between
// calls. The run area's hooks must be in place beforehand, since one is called for each quest.
void Repository::LoadQuests()
{
    AllQuests = QuestTable::New();
    const std::vector<QuestRowTexts>& texts = QuestTexts();
    // Walks by position, because the literals and their interned texts are two parallel arrays.
    for (size_t i = 0; i < std::size(kQuestRows); ++i) {
        const QuestRow& row = kQuestRows[i];
        const QuestRowTexts& text = texts[i];
        // Whatever is not assigned below, such as IsComplete, Register1, Register2 and
        // AdditionalThought, keeps the value a new Quest starts with, unless the handler hook sets
        // it.
        Quest* q = Transil::New<Quest>();
        q->Title = text.title;
        q->DungeonIndex = row.dungeon;
        q->QuestIndex = row.index;
        q->questType = row.type;
        // The target is given for every type under this one name, while the sprite derived from it
        // goes to RewardSprite.
        q->UnlockInformation = text.target;
        q->CompletionDescription = text.objective;
        q->QualityMod = row.quality;
        q->DifficultyMod = row.difficulty;
        q->AdditionalGold = row.gold;
        q->AdditionalDust = row.dust;
        q->AdditionalPower = row.power;
        // A view on the literal, so the four searches copy nothing. For quest 23 with "RB",
        // Required and BossForce become true and the other two false; for "" all four are false.
        const std::string_view flags = row.flags;
        q->Required = flags.find('R') != std::string_view::npos;
        q->BossForce = flags.find('B') != std::string_view::npos;
        q->EarlyBoss = flags.find('E') != std::string_view::npos;
        q->UltraMythicForce = flags.find('U') != std::string_view::npos;
        q->IncludedModifier1 = text.modifier1;
        q->IncludedModifier2 = text.modifier2;
        q->RewardSprite = text.rewardSprite;
        q->RewardText = text.rewardText;
        // Called when the literal fields are set, so the hook can choose handlers by QuestIndex or
        // type. Moved further up, it would be handed a half-filled quest.
        RunArea().questHandlers(q);
        // Keyed by the quest's own index and not by its place in the array: the first row, at i =
        // 0, is stored under 1. A second row with the same index would replace the first.
        AllQuests->set_Item(row.index, q);
        // Gives names to 25 quest numbers, so that other code can ask for a quest without writing
        // its number. An id is assigned when its row comes by, so taking a row out of kQuestRows
        // would leave its id unassigned. When a quest is renumbered, the case label and the value
        // below it must change together. Of the quests with a reward entry, 6, 21 and 82 have no
        // id here.
        switch (row.index) {
        case 1:
            StanUnlockQuestID = 1;
            break;
        case 5:
            WoodwardUnlockQuestID = 5;
            break;
        case 8:
            SilverUnlockQuestID = 8;
            break;
        case 12:
            LivingstoneUnlockQuestID = 12;
            break;
        // An id can belong to an Artifact quest, as here, as well as to a Rescue quest such as 12
        // or 16; no Capture or Treasure quest has one.
        case 14:
            DoruzaroreUnlockQuestID = 14;
            break;
        case 16:
            TobrennUnlockQuestID = 16;
            break;
        case 19:
            AllendilUnlockQuestID = 19;
            break;
        case 25:
            SatchelUnlockQuestID = 25;
            break;
        case 26:
            DavoUnlockQuestID = 26;
            break;
        case 30:
            BrackelMastsQuestID = 30;
            break;
        case 33:
            VadadozoUnlockQuestID = 33;
            break;
        case 36:
            WavewoodBowUnlockID = 36;
            break;
        case 40:
            RingOfConcentrationUnlockQuestID = 40;
            break;
        case 43:
            MudderUnlockQuestID = 43;
            break;
        case 49:
            LuckyCoinQuestID = 49;
            break;
        case 51:
            DaviesUnlockQuestID = 51;
            break;
        case 53:
            // The endings of these names differ: QuestId here, UnlockID for 36 and 57, and QuestID
            // for the others. A search for one ending does not find them all.
            CloudwovenSailsQuestId = 53;
            break;
        case 57:
            FastfireUnlockID = 57;
            break;
        case 60:
            AgnetiUnlockQuestID = 60;
            break;
        case 65:
            LuckierCoinUnlockQuestID = 65;
            break;
        case 66:
            SlingUnlockQuestID = 66;
            break;
        case 69:
            HattanUnlockQuestID = 69;
            break;
        case 73:
            LuckiestCoinUnlockQuestID = 73;
            break;
        case 74:
            ProeUnlockQuestID = 74;
            break;
        case 78:
            EastWindUnlockQuestID = 78;
            break;
        // The other 57 quests pass through here and are reached by their key in AllQuests.
        default:
            break;
        }
    }
}

}  // namespace Game

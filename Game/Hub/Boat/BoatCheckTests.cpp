// The boats' checks: a broken boat per rule (each refused with one line naming the boat and the fault), the
// rowing out by the voyage's numbers and its 40-stroke bound, the loader's boats read from their objects, and
// every boat the game ships as its sources give it.
#include "Game/Framework/MainInputManager.h"
#include "Game/Framework/PrefabManager.h"
#include "Game/Framework/Repository.h"
#include "Game/TestSupport/GameDataTestSupport.h"
#include "Game/Hub/Boat/Ark.h"
#include "Game/Hub/Boat/ArkLoader.h"
#include "Game/Hub/Boat/BoatCheck.h"
#include "Game/Hub/Boat/NavPoint.h"
#include "Game/Hub/Boat/TrialCharacter.h"
#include "Game/Hub/HubPrefabs.h"
#include "Game/Hub/Voyage/Progressor.h"
#include "Game/Hub/Voyage/TheMap.h"
#include "Game/TestSupport/ProfileTestSupport.h"
#include "Game/Profile/ThePlayer.h"

#include "Packages/SpriteToolkit/ToolkitCamera.h"

#include "Runtime/ScriptingAPI/AnimationAPI.h"
#include "Runtime/ScriptingAPI/RenderingObjects.h"
#include "Runtime/ScriptingAPI/ValueTypes.h"

#include "Platform/Transil/String.h"

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wclass-memaccess"
#endif
#include <rapidjson/document.h>
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

using Game::BoatCheck;
using Game::BoatPointShape;
using Game::BoatShape;
using Game::RowingShape;

namespace {

std::vector<std::string> Problems(const BoatShape& boat, const RowingShape* rowing)
{
    std::vector<std::string> lines;
    const int32_t count = BoatCheck::Check(boat, rowing, [&lines](const std::string& line) { lines.push_back(line); });
    EXPECT_EQ(count, static_cast<int32_t>(lines.size()));
    return lines;
}

RowingShape Ramp(float startOffset, float switchOffset)
{
    return RowingShape{startOffset, switchOffset, [](float t) { return t; }};
}

// Start and the helm linked both ways, the smithy reached from Start and leading back, a plain point on the
// way to the bank.
BoatShape SoundBoat()
{
    BoatShape boat;
    boat.name = "ArkLevel3";
    boat.points = {{"Start", "Start", {1, 2, 3}, 3},
                   {"Helm", "Helm", {0}, 1},
                   {"Smithy", "Smithy", {0}, 1},
                   {"Ladder", "", {4}, 1},
                   {"Bank", "Bank", {3}, 1}};
    return boat;
}

TEST(BoatCheck, EachBrokenBoatIsRefusedWithOneLineNamingItAndTheFault)
{
    const RowingShape rowing = Ramp(0.0f, -5.0f);
    EXPECT_EQ(Problems(SoundBoat(), &rowing), std::vector<std::string>{});
    struct Case {
        const char* name;
        std::function<void(BoatShape&)> breakIt;
        const char* line;
    };
    const Case cases[] = {
        {"no start", [](BoatShape& b) { b.points[0].tag = ""; }, "no point is tagged \"Start\""},
        {"two starts", [](BoatShape& b) { b.points[3].tag = "Start"; }, "2 points are tagged \"Start\", not one"},
        {"a tag no station has", [](BoatShape& b) { b.points[2].tag = "Smithee"; },
         "the point Smithy has the tag \"Smithee\", which no station has"},
        {"a tag of another case", [](BoatShape& b) { b.points[4].tag = "bank"; },
         "the point Bank has the tag \"bank\", which no station has"},
        {"a station twice", [](BoatShape& b) { b.points[4].tag = "Smithy"; },
         "the station \"Smithy\" is on 2 points, not one"},
        {"no helm", [](BoatShape& b) { b.points[1].tag = "Tavern"; },
         "no point is tagged \"Helm\": the boat cannot leave its dock"},
        {"an animation short", [](BoatShape& b) { b.points[0].animations = 2; },
         "the point Start has 3 connected points but 2 animations"},
        {"an animation over", [](BoatShape& b) { b.points[4].animations = 2; },
         "the point Bank has 1 connected points but 2 animations"},
        {"a link to nothing", [](BoatShape& b) { b.points[2].links[0] = -1; },
         "connected point 0 of the point Smithy is no point of the boat"},
        // The smithy still leads to Start: the links are one-way.
        {"a station out of reach",
         [](BoatShape& b) {
             b.points[0].links = {1, 3};
             b.points[0].animations = 2;
         },
         "the station \"Smithy\" (the point Smithy) cannot be reached from \"Start\""},
        {"a station behind a plain point out of reach",
         [](BoatShape& b) {
             b.points[3] = {"Ladder", "", {}, 0};
         },
         "the station \"Bank\" (the point Bank) cannot be reached from \"Start\""},
        {"a current the strokes cannot beat", [](BoatShape& b) { b.waterBoostBonus = 2.2f; },
         "rowing out against the current takes more than 40 strokes (stroke bonus 0, water bonus 2.2, from 0 to -5)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoatShape boat = SoundBoat();
        c.breakIt(boat);
        EXPECT_EQ(Problems(boat, &rowing), std::vector<std::string>{std::string("the boat ArkLevel3: ") + c.line});
    }
    // Without the voyage's values the current is not checked.
    BoatShape drifting = SoundBoat();
    drifting.waterBoostBonus = 100.0f;
    EXPECT_EQ(Problems(drifting, nullptr), std::vector<std::string>{});
}

// A stroke pushes by its curve times the frame time times 80 plus the boat's bonus, over 1.8 s, one every 1.4 s;
// at 60 frames a second a straight ramp's stroke moves the boat 4/3 in all, 1.037 of it before the next stroke.
TEST(BoatCheck, RowingOutCountsTheVoyagesStrokesAgainstItsCurrentUpToForty)
{
    BoatShape boat = SoundBoat();
    EXPECT_EQ(BoatCheck::StrokesToRowOut(boat, Ramp(-5.0f, -5.0f)), 0);
    EXPECT_EQ(BoatCheck::StrokesToRowOut(boat, Ramp(0.0f, -1.0f)), 1);
    EXPECT_EQ(BoatCheck::StrokesToRowOut(boat, Ramp(0.0f, -4.0f)), 4);
    // n strokes, the last 1.4 s old, have pushed (n - 0.222) x 4/3: 52.0 after 39, 53.0 after 40.
    EXPECT_EQ(BoatCheck::StrokesToRowOut(boat, Ramp(0.0f, -52.5f)), 40);
    EXPECT_EQ(BoatCheck::StrokesToRowOut(boat, Ramp(0.0f, -53.5f)), std::nullopt);
    // The curve shapes the push: one that ends at 2 pushes twice as far, (n - 0.222) x 8/3.
    EXPECT_EQ(BoatCheck::StrokesToRowOut(boat, RowingShape{0.0f, -53.5f, [](float t) { return 2.0f * t; }}), 21);
    // A current of 0.45 x the water bonus takes back 1.4 s of it a stroke: at 2.2 more than a stroke gives, the
    // stroke bonus wins it back.
    boat.waterBoostBonus = 2.2f;
    EXPECT_EQ(BoatCheck::StrokesToRowOut(boat, Ramp(0.0f, -5.0f)), std::nullopt);
    boat.arkBoostBonus = 80.0f;
    EXPECT_LE(BoatCheck::StrokesToRowOut(boat, Ramp(0.0f, -5.0f)).value_or(99), 40);
    // The current also runs in the 0.5 s between the anchor and the first stroke: a boat just out of view
    // drifts back into it.
    boat = SoundBoat();
    EXPECT_EQ(BoatCheck::StrokesToRowOut(boat, Ramp(-1.0f, -1.0f)), 0);
    boat.waterBoostBonus = 1.0f;
    EXPECT_EQ(BoatCheck::StrokesToRowOut(boat, Ramp(-1.0f, -1.0f)), 1);
}

class BoatObjectsTest : public ProfileTest::ProfileEngineTest {
protected:
    void TearDown() override
    {
        Game::Progressor::instance = nullptr;
        Game::MainInputManager::instance = nullptr;
        Game::Ark::instance = nullptr;
        Game::PrefabManager::instance = nullptr;
        Game::TrialCharacter::instance = nullptr;
        SpriteToolkit::sk2dCamera::ResetStatics();
        ProfileEngineTest::TearDown();
    }
    // A boat of the three points: Start and the helm linked both ways, the helm on an inactive child.
    Game::Ark* Boat(const char* name, std::vector<Game::NavPoint*>* points = nullptr)
    {
        VexilEngine::GameObject* root = MakeObject(name);
        root->SetActive(false);  // as a prefab's
        auto* ark = root->AddComponent<Game::Ark>();
        std::vector<Game::NavPoint*> made;
        for (const char* tag : {"Start", "Helm"}) {
            VexilEngine::GameObject* object = MakeObject(tag);
            object->get_transform()->set_parent(root->get_transform());
            auto* point = object->AddComponent<Game::NavPoint>();
            point->Tag = GameDataTest::S(tag);
            made.push_back(point);
        }
        for (int i = 0; i < 2; ++i) {
            made[i]->connectedPoints = Transil::Array<Game::NavPoint*>::New(1);
            (*made[i]->connectedPoints)[0] = made[1 - i];
            made[i]->animations = Transil::Array<Game::AnimationToPoint>::New(1);
        }
        if (points != nullptr)
            *points = made;
        return ark;
    }
};

TEST_F(BoatObjectsTest, TheScenesLoaderIsCheckedBoatByBoatFromTheBoatsObjects)
{
    std::vector<Game::NavPoint*> first;
    std::vector<Game::NavPoint*> second;
    auto* loader = MakeObject("Loader")->AddComponent<Game::ArkLoader>();
    loader->set_enabled(false);
    loader->ArkPrefabs = Transil::Array<Game::Ark*>::New(6);
    for (int32_t i = 0; i < 6; ++i)
        (*loader->ArkPrefabs)[i] = Boat(("ArkLevel" + std::to_string(i + 1)).c_str(), i == 0 ? &first : nullptr);
    (*loader->ArkPrefabs)[1] = Boat("ArkLevel2", &second);
    (*loader->ArkPrefabs)[2] = nullptr;
    // The second boat's helm leads to the first boat's start, its start has no animations, and its helm is on an
    // inactive object (still a point of the boat).
    (*second[1]->connectedPoints)[0] = first[0];
    second[0]->animations = nullptr;
    second[1]->get_gameObject()->SetActive(false);
    std::vector<std::string> lines;
    auto collect = [&lines](const std::string& line) { lines.push_back(line); };
    EXPECT_EQ(BoatCheck::CheckScene(collect), 4);
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "the boat loader Loader holds 6 boats, not one for each of the 7 ark levels",
                         "the boat ArkLevel2: the point Start has 1 connected points but 0 animations",
                         "the boat ArkLevel2: connected point 0 of the point Helm is no point of the boat",
                         "the boat loader Loader has no boat for ark level 3"}));

    // The scene's voyage: its offsets and curve, and the boats' bonuses.
    lines.clear();
    (*loader->ArkPrefabs)[1] = Boat("ArkLevel2");
    (*loader->ArkPrefabs)[2] = Boat("ArkLevel3");
    (*loader->ArkPrefabs)[3]->WaterBoostBonus = 3.0f;
    auto* progressor = MakeObject("Voyage")->AddComponent<Game::Progressor>();
    progressor->CurrentArkXMod = 0.0f;
    progressor->ArkXModToSwitch = -5.0f;
    EXPECT_EQ(BoatCheck::CheckScene(collect), 2);
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "the boat loader Loader holds 6 boats, not one for each of the 7 ark levels",
                         "the boat ArkLevel4: rowing out against the current takes more than 40 strokes (stroke "
                         "bonus 0, water bonus 3, from 0 to -5)"}));
    EXPECT_EQ(BoatCheck::StrokesToRowOut(BoatCheck::ShapeOf((*loader->ArkPrefabs)[0]), BoatCheck::RowingOf(progressor)),
              4);

    // The repository's content check runs them.
    Game::Repository::ClearCache();
    Game::Repository* repository = MakeRepository();
    EXPECT_EQ(repository->SafeInit(), 2);
}

// The check's rowing against the voyage's own: the real voyage, at 60 frames a second, brings its map up after
// one frame, 3 s and 1.4 s a stroke; the check must count the strokes it takes, with and without a current.
TEST_F(BoatObjectsTest, TheRowingCountMatchesTheVoyagesOwnStrokes)
{
    MakeGestures();
    VexilEngine::GameObject* rig = MakeObject("CameraParent");
    VexilEngine::GameObject* cameraObject = MakeObject("Main Camera");
    cameraObject->get_transform()->set_parent(rig->get_transform());
    cameraObject->AddComponent<VexilEngine::Camera>();
    cameraObject->set_tag(GameDataTest::S("MainCamera"));
    auto* toolkitCamera = cameraObject->AddComponent<SpriteToolkit::sk2dCamera>();
    toolkitCamera->version = SpriteToolkit::sk2dCamera::CURRENT_VERSION;
    toolkitCamera->cameraSettings = Transil::New<SpriteToolkit::sk2dCameraSettings>();
    toolkitCamera->UpdateCameraMatrix();
    auto* input = MakeObject("Input")->AddComponent<Game::MainInputManager>();
    input->inOverworld = true;
    input->CameraParent = rig;
    VexilEngine::GameObject* holder = MakeObject("Prefabs");
    holder->SetActive(false);
    auto* registry = MakeObject("Registry")->AddComponent<Game::PrefabManager>();
    VexilEngine::GameObject* map = MakeObject("Map");
    map->get_transform()->set_parent(holder->get_transform());
    registry->get_gameObject()->AddComponent<Game::HubPrefabs>()->Map = map->AddComponent<Game::TheMap>();
    MakeObject("Trial")->AddComponent<Game::TrialCharacter>();
    LoadedRepository();
    Game::ThePlayer::Get()->SetCurrentlyDockedAt(2);
    struct Case {
        float waterBonus;
        float strokeBonus;
        float switchOffset;
    };
    for (const Case& c : {Case{0.0f, 0.0f, -4.0f}, Case{1.0f, 0.0f, -5.0f}, Case{1.5f, 20.0f, -6.0f}}) {
        SCOPED_TRACE(c.waterBonus);
        Game::Progressor::instance = nullptr;
        Game::Ark::instance = nullptr;
        Game::Ark* ark = MakeObject("ArkLevel1")->AddComponent<Game::Ark>();
        ark->WaterBoostBonus = c.waterBonus;
        ark->ArkBoostBonus = c.strokeBonus;
        auto* progressor = MakeObject("Voyage")->AddComponent<Game::Progressor>();
        progressor->ArkXModToSwitch = c.switchOffset;
        Frame();
        const std::optional<int32_t> expected =
            BoatCheck::StrokesToRowOut(BoatCheck::ShapeOf(ark), BoatCheck::RowingOf(progressor));
        ASSERT_TRUE(expected.has_value());
        progressor->MakeReadyForProgess(ark);
        int32_t frames = 0;
        while (VexilEngine::Object::FindObjectOfType<Game::TheMap>() == nullptr && frames < 60 * 80) {
            Frames(1, 1.0 / 60.0);
            ++frames;
        }
        const double rowing = frames / 60.0 - 3.0;
        EXPECT_EQ(static_cast<int32_t>(std::lround(rowing / 1.4)), *expected)
            << "the map after " << frames << " frames";
        progressor->StopAllCoroutines();
        VexilEngine::Object::DestroyImmediate(progressor->get_gameObject());
        VexilEngine::Object::DestroyImmediate(ark->get_gameObject());
        if (auto* shown = VexilEngine::Object::FindObjectOfType<Game::TheMap>())
            VexilEngine::Object::DestroyImmediate(shown->get_gameObject());
    }
}

// The shipped boats as the sources give them: the hub's loader names each boat among the scene's assets, each an
// instance of a boat prefab (the sources' paths to its objects name the links); the scene's voyage, when the hub
// holds one, rows them.
std::string SourceText(const std::string& path)
{
    std::ifstream in(std::string(VEXIL_GAME_LISTS_DIR) + "/../" + path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

const rapidjson::Value* FindComponent(const rapidjson::Value& node, const char* field)
{
    if (node.HasMember("components"))
        for (const rapidjson::Value& component : node["components"].GetArray())
            if (component.HasMember("fields") && component["fields"].HasMember(field))
                return &component;
    if (node.HasMember("children"))
        for (const rapidjson::Value& child : node["children"].GetArray())
            if (const rapidjson::Value* found = FindComponent(child, field))
                return found;
    return nullptr;
}

float Number(const rapidjson::Value& fields, const char* name)
{
    return fields.HasMember(name) ? fields[name].GetFloat() : 0.0f;
}

// The points in hierarchy order, by their objects' paths, then their links by those paths.
void ShapePoints(const rapidjson::Value& node, const std::string& path, BoatShape& boat,
                 std::map<std::string, int32_t>& index, std::vector<std::vector<std::string>>& links)
{
    ASSERT_FALSE(node.HasMember("prefab")) << path << ": a boat holding a prefab instance";
    // An object with no components of its own (a group) writes none.
    static const rapidjson::Value kNoComponents(rapidjson::kArrayType);
    const rapidjson::Value& components = node.HasMember("components") ? node["components"] : kNoComponents;
    for (const rapidjson::Value& component : components.GetArray()) {
        if (!component.HasMember("script") || std::string(component["script"].GetString()) != "NavPoint")
            continue;
        const rapidjson::Value& fields = component["fields"];
        BoatPointShape point;
        point.name = node["gameObject"].GetString();
        point.tag = fields.HasMember("Tag") ? fields["Tag"].GetString() : "";
        point.animations = fields.HasMember("animations") ? static_cast<int32_t>(fields["animations"].Size()) : 0;
        std::vector<std::string> targets;
        if (fields.HasMember("connectedPoints"))
            for (const rapidjson::Value& link : fields["connectedPoints"].GetArray())
                targets.push_back(link.IsObject() && link.HasMember("ref") ? link["ref"].GetString() : "");
        index[path + "#NavPoint"] = static_cast<int32_t>(boat.points.size());
        boat.points.push_back(point);
        links.push_back(targets);
    }
    if (node.HasMember("children"))
        for (const rapidjson::Value& child : node["children"].GetArray())
            ShapePoints(child, path + "/" + child["gameObject"].GetString(), boat, index, links);
}

BoatShape ShippedBoat(const std::string& file, const std::string& name)
{
    rapidjson::Document prefab;
    prefab.Parse(SourceText(file).c_str());
    EXPECT_FALSE(prefab.HasParseError()) << file;
    BoatShape boat;
    boat.name = name;
    if (prefab.HasParseError())
        return boat;
    const std::string root = prefab["gameObject"].GetString();
    const rapidjson::Value* ark = FindComponent(prefab, "MinExtents");
    if (ark != nullptr) {
        boat.arkBoostBonus = Number((*ark)["fields"], "ArkBoostBonus");
        boat.waterBoostBonus = Number((*ark)["fields"], "WaterBoostBonus");
    }
    std::map<std::string, int32_t> index;
    std::vector<std::vector<std::string>> links;
    ShapePoints(prefab, root, boat, index, links);
    for (size_t i = 0; i < links.size(); ++i)
        for (const std::string& target : links[i]) {
            const auto found = index.find(target);
            boat.points[i].links.push_back(found == index.end() ? -1 : found->second);
        }
    return boat;
}

// The voyage's stroke curve from its source's keys (time, value, slopes), as the data makes it.
VexilEngine::AnimationCurve* SourceCurve(const rapidjson::Value& curve)
{
    const rapidjson::Value& source = curve["m_Curve"];
    auto* keys = Transil::Array<VexilEngine::Keyframe>::New(static_cast<int32_t>(source.Size()));
    for (rapidjson::SizeType i = 0; i < source.Size(); ++i) {
        VexilEngine::Keyframe key{};
        key.m_Time = Number(source[i], "time");
        key.m_Value = Number(source[i], "value");
        key.m_InTangent = Number(source[i], "inSlope");
        key.m_OutTangent = Number(source[i], "outSlope");
        keys->Set(static_cast<int32_t>(i), key);
    }
    auto* made = Transil::New<VexilEngine::AnimationCurve>();
    made->SetKeys(keys);
    return made;
}

using ShippedBoats = BoatObjectsTest;

TEST_F(ShippedBoats, EveryArkLevelsBoatPassesTheChecks)
{
    rapidjson::Document riverside;
    riverside.Parse(SourceText("Prefabs/Hub/Riverside.json").c_str());
    ASSERT_FALSE(riverside.HasParseError());
    const rapidjson::Value* loader = FindComponent(riverside, "ArkPrefabs");
    ASSERT_NE(loader, nullptr);
    const rapidjson::Value& boats = (*loader)["fields"]["ArkPrefabs"];
    ASSERT_EQ(boats.Size(), 7u);
    std::optional<RowingShape> rowing;
    if (const rapidjson::Value* voyage = FindComponent(riverside, "ArkXModToSwitch")) {
        const rapidjson::Value& fields = (*voyage)["fields"];
        auto* progressor = MakeObject("Voyage")->AddComponent<Game::Progressor>();
        progressor->CurrentArkXMod = Number(fields, "CurrentArkXMod");
        progressor->ArkXModToSwitch = Number(fields, "ArkXModToSwitch");
        if (fields.HasMember("JumpBoostCurve"))
            progressor->JumpBoostCurve = SourceCurve(fields["JumpBoostCurve"]);
        rowing = BoatCheck::RowingOf(progressor);
    }
    // The scene's assets: each prefab instance by its name (the prefab's root's when it gives none).
    rapidjson::Document scene;
    scene.Parse(SourceText("Scenes/Overworld.json").c_str());
    ASSERT_FALSE(scene.HasParseError());
    std::map<std::string, std::string> files;
    for (const rapidjson::Value& asset : scene["assets"].GetArray()) {
        if (!asset.HasMember("prefab"))
            continue;
        const std::string file = asset["prefab"].GetString();
        std::string name = asset.HasMember("name") ? asset["name"].GetString() : "";
        if (name.empty()) {
            rapidjson::Document prefab;
            prefab.Parse(SourceText(file).c_str());
            if (!prefab.HasParseError() && prefab.IsObject() && prefab.HasMember("gameObject"))
                name = prefab["gameObject"].GetString();
        }
        EXPECT_FALSE(asset.HasMember("overrides") && name.rfind("ArkLevel", 0) == 0)
            << name << ": the check reads the boat's prefab as it is";
        files[name] = file;
    }
    for (rapidjson::SizeType level = 0; level < boats.Size(); ++level) {
        std::string name = boats[level]["ref"].GetString();
        name = name.substr(0, name.find('#'));
        SCOPED_TRACE(name);
        ASSERT_EQ(files.count(name), 1u);
        const BoatShape boat = ShippedBoat(files[name], name);
        EXPECT_GE(boat.points.size(), 15u);
        EXPECT_EQ(Problems(boat, rowing ? &*rowing : nullptr), std::vector<std::string>{});
    }
}

}  // namespace

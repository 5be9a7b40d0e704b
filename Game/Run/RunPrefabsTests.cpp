// The run scene's effect prefabs as the code reaches them: the registries' and the horn meter's references name
// prefabs the scene carries, each reference inside a prefab (the hub's secret recruit's announcement too) names an
// object with that component (the announcement's band and recruit start clear), the particle systems the code only
// ever stops play by themselves, the lock's white overlays start hidden and the horn, whose blow stays in the scene,
// ends unseen.
#include "Game/Run/TestSupport/RunContentJson.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using RunContentJson::Component;
using RunContentJson::Field;
using RunContentJson::Find;

const rapidjson::Document& Scene()
{
    static const rapidjson::Document scene = RunContentJson::Read("Scenes/DungeonRun.json");
    return scene;
}

// Whether the scene's assets hold one whose key ("prefab", "name") is that value.
bool SceneCarries(const char* key, const std::string& value)
{
    for (const rapidjson::Value& asset : Scene()["assets"].GetArray())
        if (asset.HasMember(key) && asset[key].IsString() && value == asset[key].GetString())
            return true;
    return false;
}

std::string RefOf(const rapidjson::Value* field)
{
    return field != nullptr && field->IsObject() && field->HasMember("ref") ? (*field)["ref"].GetString() : "";
}

// A looping system that plays and emits on its own.
void ExpectPlaysByItself(const rapidjson::Value* system)
{
    ASSERT_NE(system, nullptr);
    EXPECT_TRUE((*Field(system, "playOnAwake")).GetBool());
    EXPECT_TRUE((*Field(system, "looping")).GetBool());
    const rapidjson::Value* emission = Field(system, "EmissionModule");
    ASSERT_NE(emission, nullptr);
    EXPECT_TRUE((*emission)["enabled"].GetBool());
    EXPECT_GT((*emission)["rate"]["scalar"].GetFloat(), 0.0f);
}

TEST(RunPrefabs, TheSceneNamesEachEffectPrefabItCarries)
{
    ASSERT_FALSE(Scene().HasParseError());
    const rapidjson::Value* registry = Component(Find(Scene(), "DungeonRun/Prefabs"), "PrefabManager");
    const rapidjson::Value* profile = Component(Find(Scene(), "DungeonRun/Prefabs"), "ProfilePrefabs");
    const rapidjson::Value* run = Component(Find(Scene(), "DungeonRun/Prefabs"), "RunPrefabs");
    const rapidjson::Value* horn = Component(Find(Scene(), "DungeonRun/BackupHorn"), "InfoTracker");
    // Upright the meter is its own copy (each copy's orientation smasher keeps the screen's): it calls the same blow.
    const rapidjson::Value* uprightHorn = Component(Find(Scene(), "DungeonRun/BackupHornPortrait"), "InfoTracker");
    struct Case {
        const rapidjson::Value* holder;
        const char* field;
        const char* prefab;  // its source under Content/Game
        bool particles;      // the root's particle system is what the code starts and stops
    };
    const Case kCases[] = {
        {registry, "ShockParticles", "Prefabs/Run/Effects/ShockParticles.json", true},
        {registry, "ShellParticles", "Prefabs/Run/Effects/ShellParticles.json", true},
        {registry, "WandererParticles", "Prefabs/Run/Lane/WandererParticles.json", true},
        {run, "EnchantIndicator", "Prefabs/Run/Foes/EnchantIndicator.json", false},
        {profile, "LockPrefab", "Prefabs/Run/Foes/Lock.json", false},
        // Tapping the gallery's goo announces its recruit: the lane reaches the profile's prefab without a check.
        {profile, "CollectPrefab", "Prefabs/SecretCollectNotifier.json", false},
        {horn, "DoruzaroreEffectPrefab", "Prefabs/Run/Foes/DoruzaroreEffect.json", false},
        {uprightHorn, "DoruzaroreEffectPrefab", "Prefabs/Run/Foes/DoruzaroreEffect.json", false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.field);
        const std::string ref = RefOf(Field(c.holder, c.field));
        ASSERT_FALSE(ref.empty());
        EXPECT_TRUE(SceneCarries("prefab", c.prefab));
        const rapidjson::Document prefab = RunContentJson::Read(c.prefab);
        ASSERT_FALSE(prefab.HasParseError());
        const size_t hash = ref.find('#');
        EXPECT_EQ(ref.substr(0, hash), prefab["gameObject"].GetString());
        if (hash != std::string::npos) {
            EXPECT_NE(Component(&prefab, ref.substr(hash + 1).c_str()), nullptr);
        }
        if (c.particles)
            ExpectPlaysByItself(Component(&prefab, "ParticleSystem"));
    }
}

TEST(RunPrefabs, EachEffectPrefabsInnerReferencesHoldTheirComponents)
{
    struct Case {
        const char* prefab;
        std::vector<const char*> fields;  // of the root's script
        const char* script;
    };
    const Case kCases[] = {
        {"Prefabs/Run/Foes/EnchantIndicator.json", {"EnchantParticles"}, "Enchant"},
        {"Prefabs/Run/Foes/Lock.json",
         {"TopHalf", "BottomHalf", "TopHalfSprite", "BottomHalfSprite", "TopFlash", "BottomFlash"},
         "Lock"},
        {"Prefabs/Run/Foes/DoruzaroreEffect.json", {"HammerSprite"}, "DoruzaroreEffect"},
        {"Prefabs/Run/Foes/DoruzaroreMob.json", {"mySprite"}, "DoruzaroreMob"},
        {"Prefabs/SecretCollectNotifier.json",
         {"SecretText", "CollectText", "MobSprite", "SayText", "ColorBack"},
         "SecretCollectNotifier"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.prefab);
        const rapidjson::Document prefab = RunContentJson::Read(c.prefab);
        ASSERT_FALSE(prefab.HasParseError());
        const rapidjson::Value* script = Component(&prefab, c.script);
        ASSERT_NE(script, nullptr);
        for (const char* name : c.fields) {
            SCOPED_TRACE(name);
            const std::string ref = RefOf(Field(script, name));
            const size_t hash = ref.find('#');
            ASSERT_NE(hash, std::string::npos);
            const rapidjson::Value* object = Find(prefab, ref.substr(0, hash));
            EXPECT_NE(Component(object, ref.substr(hash + 1).c_str()), nullptr);
        }
    }

    // The enchantment's mark: the code only colours its sparks.
    const rapidjson::Document mark = RunContentJson::Read("Prefabs/Run/Foes/EnchantIndicator.json");
    const std::string sparks = RefOf(Field(Component(&mark, "Enchant"), "EnchantParticles"));
    ExpectPlaysByItself(Component(Find(mark, sparks.substr(0, sparks.find('#'))), "ParticleSystem"));

    // A secret recruit's announcement: its band and its recruit fade in from clear.
    const rapidjson::Document secret = RunContentJson::Read("Prefabs/SecretCollectNotifier.json");
    for (const char* part : {"SecretCollectNotifier/ColorBack", "SecretCollectNotifier/MobSprite"}) {
        SCOPED_TRACE(part);
        const rapidjson::Value* colour = Field(Component(Find(secret, part), "sk2dSprite"), "_color");
        ASSERT_NE(colour, nullptr);
        EXPECT_EQ((*colour)["a"].GetFloat(), 0.0f);
    }

    // The lock: the white overlays show only while it bursts, in the scene's whiteout material.
    const rapidjson::Document lock = RunContentJson::Read("Prefabs/Run/Foes/Lock.json");
    for (const char* flash : {"Lock/TopHalf/Flash", "Lock/BottomHalf/Flash"}) {
        SCOPED_TRACE(flash);
        const rapidjson::Value* enabled = Field(Component(Find(lock, flash), "MeshRenderer"), "m_Enabled");
        ASSERT_NE(enabled, nullptr);
        EXPECT_FALSE(enabled->GetBool());
    }
    EXPECT_TRUE(SceneCarries("name", RefOf(Field(Component(&lock, "Lock"), "whiteoutMaterial"))));

    // The horn: its blow stays in the scene, so its picture must end unseen.
    const rapidjson::Document blow = RunContentJson::Read("Prefabs/Run/Foes/DoruzaroreEffect.json");
    const rapidjson::Value* alpha = Field(Component(&blow, "DoruzaroreEffect"), "DoruzaroreAlpha");
    ASSERT_NE(alpha, nullptr);
    const auto keys = (*alpha)["m_Curve"].GetArray();
    ASSERT_GE(keys.Size(), 2u);
    EXPECT_FLOAT_EQ(keys[keys.Size() - 1]["value"].GetFloat(), 0.0f);
    EXPECT_FLOAT_EQ(keys[keys.Size() - 1]["time"].GetFloat(), 1.0f);
}

}  // namespace

#include "Runtime/Persistence/DefaultResourceRegistry.h"

#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/InstanceID.h"
#include "Runtime/Objects/InstanceIDMap.h"
#include "Runtime/Objects/ObjectClassImplementation.h"
#include "Runtime/Objects/PersistentManagerHooks.h"
#include "Runtime/Objects/TestSupport/ObjectTestSupport.h"
#include "Runtime/Serialization/SerializationHooks.h"
#include "Runtime/Persistence/TestSupport/PersistentManagerTestSupport.h"
#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace DefaultResourceRegistryTest {

// Stand-ins under the names the table uses, so the class names resolve to their IDs.
OBJECT_TEST_PLAIN_CLASS(Texture2D, Object)
OBJECT_TEST_PLAIN_CLASS(Font, Object)
OBJECT_TEST_PLAIN_CLASS(Shader, Object)
VEXIL_IMPLEMENT_OBJECT_CLASS(Texture2D, 28, false)
VEXIL_IMPLEMENT_OBJECT_CLASS(Font, 128, false)
VEXIL_IMPLEMENT_OBJECT_CLASS(Shader, 48, false)

std::vector<std::pair<std::string, SInt64>> g_Resolved;
Object* g_Loadable = nullptr;  // what the persistent manager hands out for any ID

// File objects get the local identifier plus 100000 as their instance ID.
SInt32 Resolve(const std::string& path, SInt64 localIdentifier)
{
    g_Resolved.push_back({path, localIdentifier});
    return SInt32(100000 + localIdentifier);
}

Object* Load(SInt32) { return g_Loadable; }

class DefaultResourceRegistryTest : public ObjectTest::ObjectSystemTest {
protected:
    void SetUp() override
    {
        ObjectSystemTest::SetUp();
        SetClassLifecycleCallbacks(Texture2D::GetClassIDStatic(), &Texture2D::RegisterClass, nullptr, nullptr, nullptr);
        SetClassLifecycleCallbacks(Font::GetClassIDStatic(), &Font::RegisterClass, nullptr, nullptr, nullptr);
        SetClassLifecycleCallbacks(Shader::GetClassIDStatic(), &Shader::RegisterClass, nullptr, nullptr, nullptr);
        InitializeClassRegistry();
        SetPersistentManagerHooks({.loadObjectByInstanceID = &Load});
        InitializeDefaultResourceRegistry();
        g_Resolved.clear();
        g_Loadable = nullptr;
        m_Console.emplace();
    }

    void TearDown() override
    {
        m_Console.reset();
        for (Object* object : m_Made)
            DeleteObject(object);
        CleanupDefaultResourceRegistry();
        ObjectSystemTest::TearDown();
    }

    template <class T>
    T* MakeFileObject(SInt64 localIdentifier)
    {
        auto* object = static_cast<T*>(CreateObjectFromClassID(T::GetClassIDStatic(), SInt32(100000 + localIdentifier),
                                                               kMemBaseObject, kCreateObjectDefault));
        m_Made.push_back(object);
        return object;
    }

    static std::string ErrorFor(const char* name)
    {
        return std::string("The resource ") + name + " could not be loaded from the resource file!";
    }

    std::vector<Object*> m_Made;
    std::optional<ConsoleCapture> m_Console;  // from the end of the set-up
};

// Before the table is filled only the names graphics start-up asks for are looked up (and, absent, logged);
// every other name gives null without a word.
TEST_F(DefaultResourceRegistryTest, BeforeRegistrationOnlyTheStartUpNamesAreLookedUp)
{
    DefaultResourceRegistry& registry = DefaultResourceRegistry::Instance();
    EXPECT_FALSE(registry.IsRegistered());
    struct Case {
        int classID;
        const char* name;
        bool logged;
    };
    const Case kCases[] = {
        {48, "Internal-Halo.shader", true},
        {48, "Internal-GUITexture.shader", true},
        {28, "Soft.psd", true},
        {48, "UI/UI-Default.shader", true},
        {48, "UI/UI-DefaultFont.shader", true},
        {48, "Normal-Diffuse.shader", true},
        {48, "Internal-ErrorShader.shader", false},
        {128, "Arial.ttf", false},
        {48, "internal-halo.shader", false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        m_Console->Clear();
        EXPECT_EQ(nullptr, registry.Find(c.classID, c.name));
        EXPECT_EQ(c.logged, m_Console->Text().find(ErrorFor(c.name)) != std::string::npos) << m_Console->Text();
        if (!c.logged) {
            EXPECT_EQ("", m_Console->Text());
        }
    }
}

// Registration resolves every row against the built-in file, in table order, and sorts the table so that
// one name serves several classes.
TEST_F(DefaultResourceRegistryTest, RegistrationResolvesEveryRowAndSortsByNameThenClass)
{
    DefaultResourceRegistry& registry = DefaultResourceRegistry::Instance();
    registry.RegisterBuiltinResources(Resolve);

    EXPECT_TRUE(registry.IsRegistered());
    EXPECT_EQ("Library/vexil default resources", registry.GetPath());
    ASSERT_EQ(70u, g_Resolved.size());
    for (const auto& resolved : g_Resolved)
        EXPECT_EQ("Library/vexil default resources", resolved.first);
    EXPECT_EQ(17, g_Resolved.front().second);
    EXPECT_EQ(12001, g_Resolved.back().second);

    const auto& entries = registry.GetEntries();
    ASSERT_EQ(70u, entries.size());
    for (size_t i = 1; i < entries.size(); ++i) {
        const int order = strcmp(entries[i - 1].name, entries[i].name);
        EXPECT_TRUE(order < 0 || (order == 0 && entries[i - 1].classID < entries[i].classID)) << entries[i].name;
    }

    struct Case {
        int classID;
        const char* name;
        SInt32 instanceID;
    };
    const Case kCases[] = {
        {28, "Arial.ttf", 110103},
        {128, "Arial.ttf", 110102},
        {48, "Arial.ttf", 0},
        {28, "arial.ttf", 0},
        {48, "Internal-Halo.shader", 100105},
        {28, "GameSkin/slidert humb hover.png", 111012},
        {48, "UI/UI-Default.shader", 0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.instanceID, registry.GetInstanceID(c.classID, c.name));
    }
}

// Find gives the object of the right class, loading it when it is not in memory; a name or class not in the
// table, an object that cannot be loaded and one of another class each log the error and give null.
TEST_F(DefaultResourceRegistryTest, FindGivesTheObjectOfTheClassOrLogsTheError)
{
    DefaultResourceRegistry& registry = DefaultResourceRegistry::Instance();
    registry.RegisterBuiltinResources(Resolve);
    Texture2D* fontTexture = MakeFileObject<Texture2D>(10103);
    Font* font = MakeFileObject<Font>(10102);
    Texture2D* wrongClass = MakeFileObject<Texture2D>(10101);  // the table says Shader

    EXPECT_EQ(fontTexture, registry.Find(Texture2D::GetClassIDStatic(), "Arial.ttf"));
    EXPECT_EQ(font, registry.Find(Font::GetClassIDStatic(), "Arial.ttf"));
    EXPECT_EQ("", m_Console->Text());

    struct Case {
        int classID;
        const char* name;
    };
    const Case kFailures[] = {
        {48, "Arial.ttf"},
        {48, "UI/UI-Default.shader"},
        {48, "Normal-Diffuse.shader"},
        {48, "Internal-ErrorShader.shader"},  // in the table, not loadable
        {48, "Font.shader"},                  // an object of another class
    };
    for (const Case& c : kFailures) {
        SCOPED_TRACE(c.name);
        m_Console->Clear();
        EXPECT_EQ(nullptr, registry.Find(c.classID, c.name));
        EXPECT_NE(std::string::npos, m_Console->Text().find(ErrorFor(c.name))) << m_Console->Text();
    }
    EXPECT_NE(nullptr, wrongClass);

    // Not in memory: the persistent manager loads it.
    Shader* loaded = MakeFileObject<Shader>(90000);
    g_Loadable = loaded;
    EXPECT_EQ(loaded, registry.Find(Shader::GetClassIDStatic(), "Internal-ErrorShader.shader"));
}

// Registered through the persistent manager: every row names its object of the built-in file, and nothing
// is loaded until it is found.
class DefaultResourceRegistryFileTest : public PersistenceTest::PersistentManagerTest {
protected:
    void SetUp() override
    {
        PersistentManagerTest::SetUp();
        InitializeDefaultResourceRegistry();
    }
    void TearDown() override
    {
        CleanupDefaultResourceRegistry();
        PersistentManagerTest::TearDown();
    }
};

TEST_F(DefaultResourceRegistryFileTest, RegistrationTakesTheIDsOfTheBuiltinFile)
{
    DefaultResourceRegistry& registry = DefaultResourceRegistry::Instance();
    registry.RegisterBuiltinResources();
    std::vector<SInt32> ids;
    for (const DefaultResourceRegistry::Entry& entry : registry.GetEntries()) {
        SCOPED_TRACE(entry.name);
        EXPECT_NE(0, entry.instanceID);
        EXPECT_EQ(entry.instanceID,
                  Manager().ResolveFileObjectID("Library/vexil default resources", entry.localIdentifier));
        ids.push_back(entry.instanceID);
    }
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids.end(), std::adjacent_find(ids.begin(), ids.end()));
    EXPECT_EQ(0u, GetInstanceIDMap()->Size());
}

}  // namespace DefaultResourceRegistryTest

#include "Runtime/Platform/iOS/TestSupport/GameCenterTestSupport.h"

#include "Runtime/Foundation/Thread.h"
#include "Runtime/Objects/CommonScriptingClasses.h"
#include "Runtime/Objects/ScriptingBackendApi.h"
#include "Runtime/Objects/TransilManager.h"
#include "Runtime/Platform/iOS/GameCenter.h"
#include "Runtime/Platform/iOS/Internal/GameCenterCallbackQueue.h"
#include "Runtime/Platform/iOS/Internal/GameCenterInternal.h"
#include "Runtime/Platform/iOS/PlatformDeviceInfoHooks.h"
#include "Runtime/Platform/iOS/PlatformGameCenterHooks.h"
#include "Runtime/Platform/iOS/PlatformLayerHooks.h"
#include "Runtime/ScriptingAPI/GameCenterRecords.h"

#include "Platform/Transil/Array.h"
#include "Platform/Transil/Object.h"
#include "Platform/Transil/String.h"
#include "Platform/iOS/GameKit.h"

#include <gtest/gtest.h>

#include <map>

namespace GameCenterTest {

std::vector<std::string> g_Calls;
int g_OffMainThreadCalls = 0;
int g_TexturesMade = 0;

namespace {

std::map<ScriptingObjectPtr, std::string> s_Textures;
std::vector<ScriptingGCHandle> s_Kept;
std::string s_SystemVersion = "8.2";

std::string Text(Transil::String* text) { return text == nullptr ? "null" : "\"" + text->ToUtf8() + "\""; }

void Record(std::string call)
{
    if (!CurrentThreadIsMainThread())
        ++g_OffMainThreadCalls;
    g_Calls.push_back(std::move(call));
}

std::string Describe(const VexilEngine::GcUserProfileData& d)
{
    return "{" + Text(d.userName) + " " + Text(d.userID) + " " + std::to_string(d.isFriend) + " " +
           DescribeTexture(d.image) + "}";
}

std::string Describe(const VexilEngine::GcAchievementDescriptionData& d)
{
    return "{" + Text(d.m_Identifier) + " " + Text(d.m_Title) + " " + DescribeTexture(d.m_Image) + " " +
           Text(d.m_AchievedDescription) + " " + Text(d.m_UnachievedDescription) + " " + std::to_string(d.m_Hidden) +
           " " + std::to_string(d.m_Points) + "}";
}

std::string Describe(const VexilEngine::GcAchievementData& d)
{
    char percent[32];
    snprintf(percent, sizeof(percent), "%g", d.m_PercentCompleted);
    return "{" + Text(d.m_Identifier) + " " + percent + " " + std::to_string(d.m_Completed) + " " +
           std::to_string(d.m_Hidden) + " " + std::to_string(d.m_LastReportedDate) + "}";
}

std::string Describe(const VexilEngine::GcScoreData& d)
{
    return "{" + Text(d.m_Category) + " " + std::to_string(d.m_ValueLow) + " " + std::to_string(d.m_ValueHigh) + " " +
           std::to_string(d.m_Date) + " " + Text(d.m_FormattedValue) + " " + Text(d.m_PlayerID) + " " +
           std::to_string(d.m_Rank) + "}";
}

template <class T>
std::string DescribeArray(Transil::Array<T>* array)
{
    if (array == nullptr)
        return "null";
    std::string text = "[";
    for (int32_t i = 0; i < array->Length(); ++i)
        text += (i != 0 ? " " : "") + Describe(array->Get(i));
    return text + "]";
}

// Stands in for the scripts' GameCenterPlatform.
struct PlatformRecorder : Transil::Object {
    TRANSIL_CLASS(PlatformRecorder);
    using Texture = VexilEngine::Texture2D*;
    static void Int(const char* name, int32_t value) { Record(std::string(name) + " " + std::to_string(value)); }
    static void AuthenticateCallbackWrapper(int32_t value) { Int("AuthenticateCallbackWrapper", value); }
    static void ClearFriends(int32_t count) { Int("ClearFriends", count); }
    static void ClearUsers(int32_t count) { Int("ClearUsers", count); }
    static void SetFriends(VexilEngine::GcUserProfileData d, int32_t i)
    {
        Record("SetFriends " + Describe(d) + " " + std::to_string(i));
    }
    static void SetUser(VexilEngine::GcUserProfileData d, int32_t i)
    {
        Record("SetUser " + Describe(d) + " " + std::to_string(i));
    }
    static void SetFriendImage(Texture t, int32_t i)
    {
        Record("SetFriendImage " + DescribeTexture(t) + " " + std::to_string(i));
    }
    static void SetUserImage(Texture t, int32_t i)
    {
        Record("SetUserImage " + DescribeTexture(t) + " " + std::to_string(i));
    }
    static void TriggerFriendsCallbackWrapper(int32_t value) { Int("TriggerFriendsCallbackWrapper", value); }
    static void TriggerUsersCallbackWrapper() { Record("TriggerUsersCallbackWrapper"); }
    static void ClearAchievementDescriptions(int32_t count) { Int("ClearAchievementDescriptions", count); }
    static void SetAchievementDescription(VexilEngine::GcAchievementDescriptionData d, int32_t i)
    {
        Record("SetAchievementDescription " + Describe(d) + " " + std::to_string(i));
    }
    static void SetAchievementDescriptionImage(Texture t, int32_t i)
    {
        Record("SetAchievementDescriptionImage " + DescribeTexture(t) + " " + std::to_string(i));
    }
    static void TriggerAchievementDescriptionCallback() { Record("TriggerAchievementDescriptionCallback"); }
    static void AchievementCallbackWrapper(Transil::Array<VexilEngine::GcAchievementData>* a)
    {
        Record("AchievementCallbackWrapper " + DescribeArray(a));
    }
    static void ProgressCallbackWrapper(int32_t value) { Int("ProgressCallbackWrapper", value); }
    static void TriggerResetAchievementCallback(int32_t value) { Int("TriggerResetAchievementCallback", value); }
    static void ScoreCallbackWrapper(int32_t value) { Int("ScoreCallbackWrapper", value); }
    static void ScoreLoaderCallbackWrapper(Transil::Array<VexilEngine::GcScoreData>* a)
    {
        Record("ScoreLoaderCallbackWrapper " + DescribeArray(a));
    }
    static void LeaderboardCallbackWrapper(int32_t value) { Int("LeaderboardCallbackWrapper", value); }
};

TRANSIL_DEFINE_CLASS(PlatformRecorder, "Game", "GameCenterPlatformRecorder", "TestScripts", Transil::Object)
{
    TRANSIL_METHOD(AuthenticateCallbackWrapper);
    TRANSIL_METHOD(ClearFriends);
    TRANSIL_METHOD(ClearUsers);
    TRANSIL_METHOD(SetFriends);
    TRANSIL_METHOD(SetUser);
    TRANSIL_METHOD(SetFriendImage);
    TRANSIL_METHOD(SetUserImage);
    TRANSIL_METHOD(TriggerFriendsCallbackWrapper);
    TRANSIL_METHOD(TriggerUsersCallbackWrapper);
    TRANSIL_METHOD(ClearAchievementDescriptions);
    TRANSIL_METHOD(SetAchievementDescription);
    TRANSIL_METHOD(SetAchievementDescriptionImage);
    TRANSIL_METHOD(TriggerAchievementDescriptionCallback);
    TRANSIL_METHOD(AchievementCallbackWrapper);
    TRANSIL_METHOD(ProgressCallbackWrapper);
    TRANSIL_METHOD(TriggerResetAchievementCallback);
    TRANSIL_METHOD(ScoreCallbackWrapper);
    TRANSIL_METHOD(ScoreLoaderCallbackWrapper);
    TRANSIL_METHOD(LeaderboardCallbackWrapper);
}

// Stands in for a script GcLeaderboard.
struct OwnerRecorder : Transil::Object {
    TRANSIL_CLASS(OwnerRecorder);
    void SetScores(Transil::Array<VexilEngine::GcScoreData>* scores)
    {
        Record("owner SetScores " + DescribeArray(scores));
    }
    void SetLocalScore(VexilEngine::GcScoreData score) { Record("owner SetLocalScore " + Describe(score)); }
    void SetMaxRange(Transil::Object* box)
    {
        const bool isUInt32 = box != nullptr && box->m_Class->FullName() == "System.UInt32";
        Record("owner SetMaxRange " +
               (isUInt32 ? std::to_string(*static_cast<uint32_t*>(Transil::UnboxAddress(box))) : std::string("?")));
    }
    void SetTitle(Transil::String* title) { Record("owner SetTitle " + Text(title)); }
};

TRANSIL_DEFINE_CLASS(OwnerRecorder, "Game", "GcLeaderboardRecorder", "TestScripts", Transil::Object)
{
    TRANSIL_METHOD(SetScores);
    TRANSIL_METHOD(SetLocalScore);
    TRANSIL_METHOD(SetMaxRange);
    TRANSIL_METHOD(SetTitle);
}

ScriptingObjectPtr CreateTexture(int width, int height, int format, bool& sized)
{
    ++g_TexturesMade;
    ScriptingObjectPtr texture = ScriptingObjectNew(VexilEngine::Texture2D::StaticClass());
    s_Kept.push_back(ScriptingGCHandleNew(texture));
    sized = width > 0 && height > 0 && width <= 16384 && height <= 16384;
    s_Textures[texture] = "texture " + std::to_string(width) + "x" + std::to_string(height) +
                          (format != 5 ? " format " + std::to_string(format) : "");
    return texture;
}

bool LoadImage(ScriptingObjectPtr texture, const void*, size_t length)
{
    s_Textures[texture] += " png " + std::to_string(length);
    return true;
}

}  // namespace

std::string DescribeTexture(ScriptingObjectPtr texture)
{
    if (texture == nullptr)
        return "null";
    auto found = s_Textures.find(texture);
    return found != s_Textures.end() ? found->second : "unknown texture";
}

void GameCenterFixture::SetUp()
{
    ScriptRuntimeTest::SetUp();
    m_Scripts->GetCommonClasses().m_GameCenterPlatform = PlatformRecorder::StaticClass();
    ASSERT_NE(m_Scripts->GetCommonClasses().m_GcScoreData, nullptr);
    SetSystemVersion("8.2");
    SetPlatformDeviceInfoHooks({.getSystemVersion = [] { return s_SystemVersion.c_str(); }});
    SetPlatformGameCenterHooks({.createTexture = &CreateTexture, .loadImageIntoTexture = &LoadImage});
    iOS::GameKitSimulation::Install();
    GameCenter::ResetForTests();
    g_Calls.clear();
    g_OffMainThreadCalls = 0;
    g_TexturesMade = 0;
}

void GameCenterFixture::TearDown()
{
    iOS::GameKitSimulation::Shutdown();
    GameCenter::ResetForTests();
    for (ScriptingGCHandle handle : s_Kept)
        ScriptingGCHandleFree(handle);
    s_Kept.clear();
    s_Textures.clear();
    g_Calls.clear();
    ResetPlatformLayerHooks();
    ScriptRuntimeTest::TearDown();
}

void GameCenterFixture::SetSystemVersion(const char* version) { s_SystemVersion = version; }

void GameCenterFixture::Frame()
{
    iOS::GameKitSimulation::WaitUntilIdle();
    ProcessGameCenterCallbacks();
}

void GameCenterFixture::Settle()
{
    for (int frame = 0; frame < 1000; ++frame) {
        iOS::GameKitSimulation::WaitUntilIdle();
        if (GetQueuedGameCenterCallbackCount() == 0)
            return;
        ProcessGameCenterCallbacks();
    }
    ADD_FAILURE() << "the result queue never emptied";
}

std::vector<std::string> GameCenterFixture::Take()
{
    std::vector<std::string> calls;
    calls.swap(g_Calls);
    return calls;
}

ScriptingObjectPtr GameCenterFixture::MakeOwner() { return ScriptingObjectNew(OwnerRecorder::StaticClass()); }

ScriptingArrayPtr GameCenterFixture::Strings(const std::vector<const char*>& texts)
{
    ScriptingArrayPtr array =
        ScriptingArrayNew(GetTransilManager()->GetCommonClasses().m_System_String, SInt32(texts.size()));
    for (size_t i = 0; i < texts.size(); ++i)
        ScriptingArraySetObject(array, SInt32(i), ScriptingStringNew(texts[i]));
    return array;
}

}  // namespace GameCenterTest

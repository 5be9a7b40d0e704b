// The scripts' Game Center platform and leaderboard requests over the platform layer's Game Center support
// (Runtime/Platform/iOS/GameCenter.h), which answers through GameCenterPlatform's result methods on the main
// thread. A leaderboard request's native record lives in the script GcLeaderboard until it is disposed.
#include "Runtime/ScriptingBindings/Internal/BindingSupport.h"

#include "Runtime/Foundation/MemoryLabel.h"
#include "Runtime/Platform/iOS/GameCenter.h"
#include "Runtime/ScriptingAPI/GameCenterPlatform.h"

namespace VexilEngine::Bindings {

namespace {

// The record is allocated in LeaderboardRecord and freed in GcLeaderboard_Dispose; both must name
// the same label, which is why it is kept in one constant.
constexpr MemoryLabel kLeaderboardLabel = kMemScriptingNativeRuntime;

// The text is passed as a zero-terminated string, so anything after an embedded zero character
// would be dropped.
Transil::String* ScriptText(const std::string& text) { return ToScriptString(text.c_str()); }

// The receiver's record, made on its first request.
GcLeaderboardNative& LeaderboardRecord(GcLeaderboard* self)
{
    if (self == nullptr)
        RaiseNullExceptionObject(self);
    // Later requests on the same object reuse this record. Dispose sets the field back to null, so
    // a request made after it starts again with a new record.
    if (self->m_InternalLeaderboard == nullptr)
        self->m_InternalLeaderboard = VexilNew<GcLeaderboardNative>(kLeaderboardLabel);
    return *static_cast<GcLeaderboardNative*>(self->m_InternalLeaderboard);
}

}  // namespace

void GameCenterPlatform_Internal_Authenticate() { ::GameCenter::Authenticate(); }
int32_t GameCenterPlatform_Internal_Authenticated() { return ::GameCenter::IsAuthenticated() ? 1 : 0; }
Transil::String* GameCenterPlatform_Internal_UserName() { return ScriptText(::GameCenter::UserName()); }
Transil::String* GameCenterPlatform_Internal_UserID() { return ScriptText(::GameCenter::UserID()); }
int32_t GameCenterPlatform_Internal_Underage() { return ::GameCenter::IsUnderage() ? 1 : 0; }
Texture2D* GameCenterPlatform_Internal_UserImage() { return static_cast<Texture2D*>(::GameCenter::UserImage()); }
void GameCenterPlatform_Internal_LoadFriends() { ::GameCenter::LoadFriends(); }
void GameCenterPlatform_Internal_LoadAchievementDescriptions() { ::GameCenter::LoadAchievementDescriptions(); }
void GameCenterPlatform_Internal_LoadAchievements() { ::GameCenter::LoadAchievements(); }

// ToUtf8's temporary lives until the end of the call statement, here and in the other calls that
// pass c_str(). The pointer must not be kept past the call; whatever is needed for a later answer
// has to be copied.
void GameCenterPlatform_Internal_ReportProgress(Transil::String* id, double progress)
{
    ::GameCenter::ReportProgress(ToUtf8(id).c_str(), progress);
}

void GameCenterPlatform_Internal_ReportScore(int64_t score, Transil::String* category)
{
    ::GameCenter::ReportScore(score, ToUtf8(category).c_str());
}

void GameCenterPlatform_Internal_LoadScores(Transil::String* category)
{
    ::GameCenter::LoadScores(ToUtf8(category).c_str());
}

void GameCenterPlatform_Internal_ShowAchievementsUI() { ::GameCenter::ShowAchievementsUI(); }
void GameCenterPlatform_Internal_ShowLeaderboardUI() { ::GameCenter::ShowLeaderboardUI(); }
void GameCenterPlatform_Internal_LoadUsers(Transil::ArrayBase* userIds) { ::GameCenter::LoadUsers(userIds); }
void GameCenterPlatform_Internal_ResetAllAchievements() { ::GameCenter::ResetAllAchievements(); }

void GameCenterPlatform_Internal_ShowDefaultAchievementBanner(int32_t value)
{
    ::GameCenter::SetShowDefaultAchievementBanner(value != 0);
}

void GameCenterPlatform_Internal_ShowSpecificLeaderboardUI(Transil::String* leaderboardID, int32_t timeScope)
{
    ::GameCenter::ShowSpecificLeaderboardUI(ToUtf8(leaderboardID).c_str(), timeScope);
}

void GcLeaderboard_Internal_LoadScores(GcLeaderboard* self, Transil::String* category, int32_t from, int32_t count,
                                       int32_t userScope, int32_t timeScope)
{
    GcLeaderboardNative& record = LeaderboardRecord(self);
    // The leaderboard is created and the owner set before the request starts, so both are in place
    // whenever an answer arrives.
    record.CreateLeaderboard();
    record.SetOwner(self);
    record.LoadScores(ToUtf8(category).c_str(), from, count, userScope, timeScope);
}

// The variant for a given set of players: the ids go in when the leaderboard is created, not with
// the request.
void GcLeaderboard_Internal_LoadScoresWithUsers(GcLeaderboard* self, Transil::String* category, int32_t timeScope,
                                                Transil::ArrayBase* userIds)
{
    GcLeaderboardNative& record = LeaderboardRecord(self);
    record.CreateLeaderboardWithPlayerIDs(userIds);
    record.SetOwner(self);
    // The script chooses only the category and the time scope here; the range of 1 and 10 and the
    // user scope of 0 are fixed, unlike in Internal_LoadScores, which takes them from its caller.
    record.LoadScores(ToUtf8(category).c_str(), 1, 10, 0, timeScope);
}

int32_t GcLeaderboard_Loading(GcLeaderboard* self)
{
    if (self == nullptr)
        RaiseNullExceptionObject(self);
    // The field is read directly and not through LeaderboardRecord, so asking about the state
    // never allocates a record. An object without one, before its first request or after Dispose,
    // answers 0.
    auto* record = static_cast<GcLeaderboardNative*>(self->m_InternalLeaderboard);
    return record != nullptr && record->IsLoading() ? 1 : 0;
}

void GcLeaderboard_Dispose(GcLeaderboard* self)
{
    if (self == nullptr)
        RaiseNullExceptionObject(self);
    auto* record = static_cast<GcLeaderboardNative*>(self->m_InternalLeaderboard);
    // The field is cleared before the record is deleted, so the script object never points at
    // freed memory and a second Dispose finds null and does nothing.
    self->m_InternalLeaderboard = nullptr;
    if (record != nullptr)
        VexilDelete(record, kLeaderboardLabel);
}

}  // namespace VexilEngine::Bindings

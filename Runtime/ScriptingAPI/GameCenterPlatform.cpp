/*
 * Passes a script's social requests to Game Center through internal calls and hands the answers
 * back to script callbacks. A request that expects an answer puts its callback in a static slot
 * for its kind and starts the call; a matching Wrapper or Trigger method later converts the result
 * and invokes that slot. Friends, users and achievement descriptions arrive piecemeal: a Clear
 * method sizes a static array, Set methods fill it, image methods add pictures, and a Trigger
 * method delivers it. Scores for a board go through a GcLeaderboard, which passes them on to the
 * script's Leaderboard.
 */
#include "Runtime/ScriptingAPI/GameCenterPlatform.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"
#include "Runtime/ScriptingAPI/BoundMembers.h"
#include "Runtime/ScriptingAPI/InternalCallKeys.h"

#include "Platform/Transil/Exception.h"
#include "Platform/Transil/Log.h"

namespace VexilEngine {

using Transil::Array;
using Transil::String;
using namespace SocialPlatforms::Impl;

namespace {

void Log(const char* text) { Debug::Log(String::New(text)); }

// The array of the count: the old one when it already has that length (its elements kept).
template <class T>
void Resize(Array<T*>*& array, int32_t size)
{
    // Going from 3 entries to 3 keeps the array, so old entries remain until a Set method
    // overwrites them; going from 3 to 5 makes a new array of empty slots. A kept array may be one
    // that a callback received earlier, and whoever still holds it sees the new entries.
    if (array == nullptr || array->Length() != size)
        array = Array<T*>::New(size);
}

// The engine's flat records as the social platform's objects; a null array raises NullReferenceException.
template <class R, class D>
Array<R*>* ConvertRecords(Array<D>* records, R* (D::*convert)())
{
    // The conversion is passed as a member pointer, so achievements and scores share this loop.
    // Each call makes new objects, in the order of the records; an empty input gives an empty
    // array.
    auto* converted = Array<R*>::New(Transil::CheckNull(records)->Length());
    for (int32_t i = 0; i < records->Length(); ++i)
        converted->Data()[i] = (records->Data()[i].*convert)();
    return converted;
}

// The callback of an answer, when one is waiting for it.
template <class Callback, class Value>
void InvokeIfSet(Callback* callback, Value value)
{
    // Without a callback the answer is dropped. The slot is not cleared afterwards, so another
    // answer of the same kind invokes the same callback again.
    if (callback != nullptr)
        callback->Invoke(value);
}

// A delivered image the profile can show; a missing one is replaced by a new placeholder.
Texture2D* UsableImage(Texture2D* texture)
{
    if (texture != nullptr)
        return texture;
    Log("Invalid texture when setting user image");
    // Made anew for each missing image, so profiles never share a placeholder.
    return Transil::New<Texture2D>(int32_t(76), int32_t(76));
}

void SetProfileImage(Array<UserProfile*>* profiles, Texture2D* texture, int32_t number)
{
    // With 3 profiles the numbers 0 to 2 pass, while -1 and 3 are logged and ignored. A missing
    // array is treated the same way.
    if (profiles == nullptr || number < 0 || number >= profiles->Length()) {
        Log("User number out of bounds when setting image");
        return;
    }
    // An empty slot raises, so the profile of that number has to be set before its image.
    Transil::CheckNull(profiles->Data()[number])->SetImage(UsableImage(texture));
}

}  // namespace

// One slot per kind of request. A second request of the same kind replaces the callback of the
// first, and answers to either then go to the newer one.
GameCenterPlatform::Done* GameCenterPlatform::s_AuthenticateCallback;
GameCenterPlatform::Done* GameCenterPlatform::s_FriendsCallback;
GameCenterPlatform::Loaded<AchievementDescription>* GameCenterPlatform::s_AchievementDescriptionLoaderCallback;
GameCenterPlatform::Loaded<Achievement>* GameCenterPlatform::s_AchievementLoaderCallback;
GameCenterPlatform::Done* GameCenterPlatform::s_ProgressCallback;
GameCenterPlatform::Done* GameCenterPlatform::s_ScoreCallback;
GameCenterPlatform::Loaded<Score>* GameCenterPlatform::s_ScoreLoaderCallback;
GameCenterPlatform::Done* GameCenterPlatform::s_LeaderboardCallback;
GameCenterPlatform::Loaded<UserProfile>* GameCenterPlatform::s_UsersCallback;
GameCenterPlatform::Done* GameCenterPlatform::s_ResetAchievements;
// This array and the two after it collect results between a Clear call and its Trigger call, and
// they keep their contents afterwards.
Array<AchievementDescription*>* GameCenterPlatform::s_adCache;
Array<UserProfile*>* GameCenterPlatform::s_friends;
Array<UserProfile*>* GameCenterPlatform::s_users;
// Null until get_localUser is first called; PopulateLocalUser and the friends answer both need it
// to exist.
LocalUser* GameCenterPlatform::m_LocalUser;
// Made by the static constructor. It holds the requests started by the board form of LoadScores,
// where GetLoading searches for them.
Transil::List<GcLeaderboard*>* GameCenterPlatform::m_GcBoards;

TRANSIL_DEFINE_CLASS(GameCenterPlatform, "VexilEngine.SocialPlatforms.GameCenter", "GameCenterPlatform", "VexilEngine",
                     Transil::Object)
{
    b.Interface<SocialPlatforms::ISocialPlatform>();
    constexpr uint32_t kPrivateStatic = Transil::kFieldPrivate | Transil::kFieldStatic;
    TRANSIL_STATIC_FIELD(s_AuthenticateCallback).Flags(kPrivateStatic);
    TRANSIL_STATIC_FIELD(s_FriendsCallback).Flags(kPrivateStatic);
    TRANSIL_STATIC_FIELD(s_AchievementDescriptionLoaderCallback).Flags(kPrivateStatic);
    TRANSIL_STATIC_FIELD(s_AchievementLoaderCallback).Flags(kPrivateStatic);
    TRANSIL_STATIC_FIELD(s_ProgressCallback).Flags(kPrivateStatic);
    TRANSIL_STATIC_FIELD(s_ScoreCallback).Flags(kPrivateStatic);
    TRANSIL_STATIC_FIELD(s_ScoreLoaderCallback).Flags(kPrivateStatic);
    TRANSIL_STATIC_FIELD(s_LeaderboardCallback).Flags(kPrivateStatic);
    TRANSIL_STATIC_FIELD(s_UsersCallback).Flags(kPrivateStatic);
    TRANSIL_STATIC_FIELD(s_ResetAchievements).Flags(kPrivateStatic);
    TRANSIL_STATIC_FIELD(s_adCache).Flags(kPrivateStatic);
    TRANSIL_STATIC_FIELD(s_friends).Flags(kPrivateStatic);
    TRANSIL_STATIC_FIELD(s_users).Flags(kPrivateStatic);
    TRANSIL_STATIC_FIELD(m_LocalUser).Flags(kPrivateStatic);
    TRANSIL_STATIC_FIELD(m_GcBoards).Flags(kPrivateStatic);
    b.StaticConstructor(&GameCenterPlatform::StaticInit);

    TRANSIL_METHOD(Authenticate);
    TRANSIL_METHOD(LoadFriends);
    TRANSIL_METHOD(get_localUser);
    TRANSIL_METHOD(LoadAchievementDescriptions);
    TRANSIL_METHOD(ReportProgress);
    TRANSIL_METHOD(LoadAchievements);
    TRANSIL_METHOD(ReportScore);
    // The name has two overloads, so each is picked by its full signature.
    TRANSIL_OVERLOAD(LoadScores, void(GameCenterPlatform::*)(String*, Loaded<Score>*));
    TRANSIL_OVERLOAD(LoadScores, void(GameCenterPlatform::*)(SocialPlatforms::ILeaderboard*, Done*));
    TRANSIL_METHOD(GetLoading);
    TRANSIL_METHOD(ShowAchievementsUI);
    TRANSIL_OVERLOAD(ShowLeaderboardUI, void(GameCenterPlatform::*)());
    TRANSIL_METHOD(LoadUsers);
    TRANSIL_METHOD(CreateLeaderboard);
    TRANSIL_METHOD(CreateAchievement);
    TRANSIL_METHOD(ResetAllAchievements);

    TRANSIL_METHOD(AuthenticateCallbackWrapper);
    TRANSIL_METHOD(ClearFriends);
    TRANSIL_METHOD(SetFriends);
    TRANSIL_METHOD(SetFriendImage);
    TRANSIL_METHOD(TriggerFriendsCallbackWrapper);
    TRANSIL_METHOD(ClearUsers);
    TRANSIL_METHOD(SetUser);
    TRANSIL_METHOD(SetUserImage);
    TRANSIL_METHOD(TriggerUsersCallbackWrapper);
    TRANSIL_METHOD(ClearAchievementDescriptions);
    TRANSIL_METHOD(SetAchievementDescription);
    TRANSIL_METHOD(SetAchievementDescriptionImage);
    TRANSIL_OVERLOAD(TriggerAchievementDescriptionCallback, void (*)(int32_t));
    TRANSIL_OVERLOAD(TriggerAchievementDescriptionCallback, void (*)());
    TRANSIL_METHOD(AchievementCallbackWrapper);
    TRANSIL_METHOD(ScoreLoaderCallbackWrapper);
    TRANSIL_METHOD(ProgressCallbackWrapper);
    TRANSIL_METHOD(ScoreCallbackWrapper);
    TRANSIL_METHOD(LeaderboardCallbackWrapper);
    TRANSIL_METHOD(TriggerResetAchievementCallback);

    // The local player's Internal_ members, the completion banner and the leaderboard UI of one board.
    VEXIL_RECORD_BOUND_MEMBERS(GameCenterPlatform);
}

VEXIL_DEFINE_BOUND_MEMBERS(GameCenterPlatform)

void GameCenterPlatform::StaticInit() { m_GcBoards = Transil::List<GcLeaderboard*>::New(); }

namespace {
// Plain C++ calls do not start the static constructor by themselves, and m_GcBoards is null until
// it has run. Code that uses the list calls this first.
void EnsurePlatform() { Transil::ClassOf<GameCenterPlatform>()->EnsureStaticInitialized(); }
}  // namespace

// ---- Requests ----

void GameCenterPlatform::Authenticate(SocialPlatforms::ILocalUser*, Done* callback)
{
    // Stored before the call starts, so an answer that arrives during the call already finds its
    // callback. The user argument is ignored: there is one local user.
    s_AuthenticateCallback = callback;
    Internal_Authenticate();
}

void GameCenterPlatform::LoadFriends(SocialPlatforms::ILocalUser*, Done* callback)
{
    s_FriendsCallback = callback;
    VEXIL_INTERNAL_CALL(GameCenterPlatform_Internal_LoadFriends)();
}

// Makes the user on first use and fills it in once the platform reports a sign-in. An id of "0"
// marks a user not filled in yet; with any other id the stored data is returned without copying it
// again.
LocalUser* GameCenterPlatform::get_localUser()
{
    if (m_LocalUser == nullptr)
        m_LocalUser = Transil::New<LocalUser>();
    if (Internal_Authenticated() && String::Equals(m_LocalUser->get_id(), String::New("0")))
        PopulateLocalUser();
    return m_LocalUser;
}

bool GameCenterPlatform::VerifyAuthentication()
{
    // Goes through get_localUser so that a sign-in just completed is copied into the user before
    // its flag is read. The flag is the one last stored by PopulateLocalUser, not a fresh query.
    if (get_localUser()->get_authenticated())
        return true;
    Log("Must authenticate first");
    return false;
}

// Gate for requests that need a sign-in. On false the callback has already been answered, so the
// caller must return without starting anything.
bool GameCenterPlatform::SignedInFor(Done* callback)
{
    if (VerifyAuthentication())
        return true;
    // Answers at once, before the request method returns. A null callback raises here.
    Transil::CheckNull(callback)->Invoke(false);
    return false;
}

template <class T>
bool GameCenterPlatform::SignedInFor(Loaded<T>* callback)
{
    if (VerifyAuthentication())
        return true;
    // The refusal is an empty array, not null, so a callback can read its length without a check.
    Transil::CheckNull(callback)->Invoke(Array<T*>::New(0));
    return false;
}

void GameCenterPlatform::LoadAchievementDescriptions(Loaded<AchievementDescription>* callback)
{
    if (!SignedInFor(callback))
        return;
    // Stored only after the sign-in check, so a refused request does not displace a callback that
    // is still waiting.
    s_AchievementDescriptionLoaderCallback = callback;
    VEXIL_INTERNAL_CALL(GameCenterPlatform_Internal_LoadAchievementDescriptions)();
}

// The progress value is passed on as given, with no range check here. The answer comes back
// through ProgressCallbackWrapper.
void GameCenterPlatform::ReportProgress(String* id, double progress, Done* callback)
{
    if (!SignedInFor(callback))
        return;
    s_ProgressCallback = callback;
    VEXIL_INTERNAL_CALL(GameCenterPlatform_Internal_ReportProgress)(id, progress);
}

// The answer comes back through AchievementCallbackWrapper as one array, not entry by entry like
// the descriptions.
void GameCenterPlatform::LoadAchievements(Loaded<Achievement>* callback)
{
    if (!SignedInFor(callback))
        return;
    s_AchievementLoaderCallback = callback;
    VEXIL_INTERNAL_CALL(GameCenterPlatform_Internal_LoadAchievements)();
}

void GameCenterPlatform::ReportScore(int64_t score, String* board, Done* callback)
{
    if (!SignedInFor(callback))
        return;
    s_ScoreCallback = callback;
    VEXIL_INTERNAL_CALL(GameCenterPlatform_Internal_ReportScore)(score, board);
}

// Delivers the scores themselves to the callback through ScoreLoaderCallbackWrapper; the overload
// taking a board fills that board and reports only success or failure.
void GameCenterPlatform::LoadScores(String* category, Loaded<Score>* callback)
{
    if (!SignedInFor(callback))
        return;
    s_ScoreLoaderCallback = callback;
    VEXIL_INTERNAL_CALL(GameCenterPlatform_Internal_LoadScores)(category);
}

void GameCenterPlatform::LoadScores(SocialPlatforms::ILeaderboard* requested, Done* callback)
{
    if (!SignedInFor(callback))
        return;
    EnsurePlatform();
    s_LeaderboardCallback = callback;
    // The interface gives way to the concrete Leaderboard, whose filter, range and scopes are read
    // below. A null board raises before any request is made.
    Leaderboard* board = Transil::CheckNull(Transil::Cast<Leaderboard>(requested));
    auto* request = Transil::New<GcLeaderboard>(board);
    // Added before loading starts, so GetLoading can find the request straight away. The list also
    // keeps it reachable, which keeps its finalizer from disposing of it while scores are on their
    // way.
    m_GcBoards->Add(request);
    Array<String*>* filter = board->GetUserFilter();
    // A filter with at least one user asks for just those users, and the board's range and user
    // scope are then not used. A null or empty filter falls through to the range query.
    if (filter != nullptr && filter->Length() > 0) {
        request->Internal_LoadScoresWithUsers(board->get_id(), int32_t(board->get_timeScope()), filter);
    } else {
        const SocialPlatforms::Range range = board->get_range();
        request->Internal_LoadScores(board->get_id(), range.from, range.count, int32_t(board->get_userScope()),
                                     int32_t(board->get_timeScope()));
    }
}

// Compares by the Leaderboard that an entry holds, and the earliest request holding it decides. A
// board that was never requested counts as not loading, and so does any board before sign-in.
bool GameCenterPlatform::GetLoading(SocialPlatforms::ILeaderboard* requested)
{
    if (!VerifyAuthentication())
        return false;
    EnsurePlatform();
    Leaderboard* board = Transil::Cast<Leaderboard>(requested);
    for (int32_t i = 0; i < m_GcBoards->get_Count(); ++i) {
        GcLeaderboard* entry = m_GcBoards->get_Item(i);
        if (entry->Contains(board))
            return entry->Loading();
    }
    return false;
}

// The two UI calls take no callback and make no sign-in check here.
void GameCenterPlatform::ShowAchievementsUI() { VEXIL_INTERNAL_CALL(GameCenterPlatform_Internal_ShowAchievementsUI)(); }
void GameCenterPlatform::ShowLeaderboardUI() { VEXIL_INTERNAL_CALL(GameCenterPlatform_Internal_ShowLeaderboardUI)(); }

void GameCenterPlatform::LoadUsers(Array<String*>* userIds, Loaded<UserProfile>* callback)
{
    if (!SignedInFor(callback))
        return;
    // The profiles come back through ClearUsers, SetUser and SetUserImage, and
    // TriggerUsersCallbackWrapper then delivers them.
    s_UsersCallback = callback;
    VEXIL_INTERNAL_CALL(GameCenterPlatform_Internal_LoadUsers)(userIds);
}

// The new board is unknown to GetLoading until LoadScores has been called with it.
Leaderboard* GameCenterPlatform::CreateLeaderboard() { return Transil::New<Leaderboard>(); }
Achievement* GameCenterPlatform::CreateAchievement() { return Transil::New<Achievement>(); }

// Starts without the sign-in check that the load and report requests make; the outcome arrives in
// TriggerResetAchievementCallback.
void GameCenterPlatform::ResetAllAchievements(Done* callback)
{
    s_ResetAchievements = callback;
    VEXIL_INTERNAL_CALL(GameCenterPlatform_Internal_ResetAllAchievements)();
}

// ---- Results ----

void GameCenterPlatform::PopulateLocalUser()
{
    // Raises if get_localUser has not made the user yet.
    LocalUser* user = Transil::CheckNull(m_LocalUser);
    user->SetAuthenticated(Internal_Authenticated());
    user->SetUserName(Internal_UserName());
    user->SetUserID(Internal_UserID());
    user->SetUnderage(Internal_Underage());
    user->SetImage(Internal_UserImage());
}

void GameCenterPlatform::AuthenticateCallbackWrapper(int32_t result)
{
    // With nobody waiting, the user is not updated here; get_localUser does it later, while the id
    // is still "0".
    if (s_AuthenticateCallback == nullptr)
        return;
    // Comes before the callback, so the script already sees the new name, id and sign-in state
    // when it is told the outcome.
    PopulateLocalUser();
    // Only 1 means success; 0 or any other number is reported as false.
    s_AuthenticateCallback->Invoke(result == 1);
}

// First step of a friends delivery; SetFriends and SetFriendImage then fill the slots, and
// TriggerFriendsCallbackWrapper ends it.
void GameCenterPlatform::ClearFriends(int32_t size) { Resize(s_friends, size); }

void GameCenterPlatform::SetFriends(GcUserProfileData data, int32_t number) { data.AddToArray(s_friends, number); }

void GameCenterPlatform::SetFriendImage(Texture2D* texture, int32_t number)
{
    SetProfileImage(s_friends, texture, number);
}

void GameCenterPlatform::TriggerFriendsCallbackWrapper(int32_t result)
{
    // The list is attached to the user before the callback runs, so the callback can read it
    // there. This happens for a failed result too, whenever an array exists.
    if (s_friends != nullptr)
        Transil::CheckNull(m_LocalUser)->SetFriends(s_friends);
    if (s_FriendsCallback != nullptr)
        s_FriendsCallback->Invoke(result == 1);
}

void GameCenterPlatform::ClearUsers(int32_t size) { Resize(s_users, size); }

void GameCenterPlatform::SetUser(GcUserProfileData data, int32_t number) { data.AddToArray(s_users, number); }

void GameCenterPlatform::SetUserImage(Texture2D* texture, int32_t number) { SetProfileImage(s_users, texture, number); }

// Hands over the static array itself, not a copy; it is null when ClearUsers has never run.
void GameCenterPlatform::TriggerUsersCallbackWrapper() { InvokeIfSet(s_UsersCallback, s_users); }

void GameCenterPlatform::ClearAchievementDescriptions(int32_t size) { Resize(s_adCache, size); }

void GameCenterPlatform::SetAchievementDescription(GcAchievementDescriptionData data, int32_t number)
{
    // ClearAchievementDescriptions has to come first: without its array this raises.
    Transil::CheckNull(s_adCache)->Set(number, data.ToAchievementDescription());
}

void GameCenterPlatform::SetAchievementDescriptionImage(Texture2D* texture, int32_t number)
{
    // Same bounds rule as for profile images: a missing array or a number outside it is logged and
    // skipped.
    if (s_adCache == nullptr || number < 0 || number >= s_adCache->Length()) {
        Log("Achievement description number out of bounds when setting image");
        return;
    }
    // The texture is passed on as it came, null included; unlike a profile image it gets no
    // placeholder.
    Transil::CheckNull(s_adCache->Data()[number])->SetImage(texture);
}

// The number is ignored; both forms deliver the same way.
void GameCenterPlatform::TriggerAchievementDescriptionCallback(int32_t) { TriggerAchievementDescriptionCallback(); }

void GameCenterPlatform::TriggerAchievementDescriptionCallback()
{
    // Needs both a waiting callback and an array. An array of length 0 still counts: it is logged
    // and then delivered, so the script learns that there is nothing.
    if (s_AchievementDescriptionLoaderCallback == nullptr || s_adCache == nullptr)
        return;
    if (s_adCache->Length() == 0)
        Log("No achivevement descriptions returned");
    s_AchievementDescriptionLoaderCallback->Invoke(s_adCache);
}

void GameCenterPlatform::AchievementCallbackWrapper(Array<GcAchievementData>* result)
{
    // Checked before the result is touched, so with nobody waiting even a null result passes
    // without raising.
    if (s_AchievementLoaderCallback == nullptr)
        return;
    // An empty result is logged but still delivered as an empty array.
    if (Transil::CheckNull(result)->Length() == 0)
        Log("No achivevements returned");
    s_AchievementLoaderCallback->Invoke(ConvertRecords(result, &GcAchievementData::ToAchievement));
}

void GameCenterPlatform::ScoreLoaderCallbackWrapper(Array<GcScoreData>* result)
{
    if (s_ScoreLoaderCallback == nullptr)
        return;
    s_ScoreLoaderCallback->Invoke(ConvertRecords(result, &GcScoreData::ToScore));
}

void GameCenterPlatform::ProgressCallbackWrapper(bool success) { InvokeIfSet(s_ProgressCallback, success); }

void GameCenterPlatform::ScoreCallbackWrapper(bool success) { InvokeIfSet(s_ScoreCallback, success); }

// Carries only the outcome; the scores reach the board through the GcLeaderboard setters.
void GameCenterPlatform::LeaderboardCallbackWrapper(bool success) { InvokeIfSet(s_LeaderboardCallback, success); }

void GameCenterPlatform::TriggerResetAchievementCallback(bool result) { InvokeIfSet(s_ResetAchievements, result); }

// ---- GcLeaderboard ----

TRANSIL_DEFINE_CLASS(GcLeaderboard, "VexilEngine.SocialPlatforms.GameCenter", "GcLeaderboard", "VexilEngine",
                     Transil::Object)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    b.Finalizer<&GcLeaderboard::Finalize>();
    TRANSIL_METHOD(Contains);
    TRANSIL_METHOD(SetScores);
    TRANSIL_METHOD(SetLocalScore);
    TRANSIL_METHOD(SetMaxRange);
    TRANSIL_METHOD(SetTitle);
    VEXIL_RECORD_BOUND_MEMBERS(GcLeaderboard);
}

VEXIL_DEFINE_BOUND_MEMBERS(GcLeaderboard)

void GcLeaderboard::SetScores(Array<GcScoreData>* scoreDatas)
{
    // Without a board the scores are dropped before any conversion. The other setters follow the
    // same rule.
    if (m_GenericLeaderboard == nullptr)
        return;
    m_GenericLeaderboard->SetScores(ConvertRecords(scoreDatas, &GcScoreData::ToScore));
}

void GcLeaderboard::SetLocalScore(GcScoreData scoreData)
{
    // The record is converted only when a board is there to take it.
    if (m_GenericLeaderboard != nullptr)
        m_GenericLeaderboard->SetLocalUserScore(scoreData.ToScore());
}

void GcLeaderboard::SetMaxRange(uint32_t maxRange)
{
    if (m_GenericLeaderboard != nullptr)
        m_GenericLeaderboard->SetMaxRange(maxRange);
}

void GcLeaderboard::SetTitle(String* title)
{
    if (m_GenericLeaderboard != nullptr)
        m_GenericLeaderboard->SetTitle(title);
}

void GcLeaderboard::Finalize()
{
    // A script exception must not escape into the collector that runs finalizers, so it is logged
    // and goes no further.
    try {
        Dispose();
    } catch (const Transil::ScriptException& exception) {
        Transil::Exception* raised = exception.Get();
        // An exception may have no message, which prints as empty text. The converted string is a
        // temporary, but it lives until the log call ends, so the pointer passed stays valid.
        Transil::LogError("GcLeaderboard.Dispose failed in the finalizer: %s",
                          raised->m_Message != nullptr ? String::ToUtf8(raised->m_Message).c_str() : "");
    }
    // Runs after a failed Dispose as well, so the object never keeps its native pointer past
    // finalization.
    m_InternalLeaderboard = nullptr;
}

}  // namespace VexilEngine

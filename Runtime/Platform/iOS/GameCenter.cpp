// The kit's loading, the state, the local player, other players and their photos. The completion handlers
// here run on the kit's threads: they read only what the kit handed them and what the request captured on
// the main thread, and hand the rest to the result queue (GameCenterCallbackQueue.h).
#include "Runtime/Platform/iOS/GameCenter.h"

#include "Runtime/Foundation/SeamTable.h"
#include "Runtime/Objects/ScriptingBackendApi.h"
#include "Runtime/Platform/iOS/Internal/GameCenterCallbackQueue.h"
#include "Runtime/Platform/iOS/Internal/GameCenterInternal.h"
#include "Runtime/Platform/iOS/PlatformDeviceInfoHooks.h"
#include "Runtime/Platform/iOS/PlatformGameCenterHooks.h"
#include "Runtime/ScriptingAPI/GameCenterRecords.h"

#include "Platform/iOS/GameKit.h"

#include <atomic>
#include <cctype>

namespace {

PlatformGameCenterHooks s_GameCenterHooks;
const SeamTableRegistration kGameCenterSeamTables(s_GameCenterHooks);

// The kit's classes in lookup order, and whether the load was tried.
enum ClassIndex {
    kLeaderboardViewController,
    kScore,
    kAchievement,
    kAchievementDescription,
    kLeaderboard,
    kPlayer,
    kAchievementViewController,
    kLocalPlayer,
    kClassCount
};
const char* const kClassNames[kClassCount] = {"GKLeaderboardViewController", "GKScore",       "GKAchievement",
                                              "GKAchievementDescription",    "GKLeaderboard", "GKPlayer",
                                              "GKAchievementViewController", "GKLocalPlayer"};
const void* s_Classes[kClassCount] = {};
bool s_LoadAttempted = false;

std::unique_ptr<GameCenter::State> s_State;

const void* ClassAt(ClassIndex index)
{
    if (s_Classes[index] == nullptr)
        GameCenter::LoadGameKit();
    return s_Classes[index];
}

void KeepHandle(ScriptingGCHandle& handle, ScriptingObjectPtr object)
{
    if (handle != 0)
        ScriptingGCHandleFree(handle);
    handle = ScriptingGCHandleNew(object);
}

// A run of digits read as a number; the position moves past it.
unsigned long long ReadNumber(const char*& text)
{
    unsigned long long value = 0;
    while (std::isdigit(static_cast<unsigned char>(*text))) {
        value = value * 10 + unsigned(*text - '0');
        ++text;
    }
    return value;
}

// -1, 0 or 1 as a numeric text comparison orders the two: digit runs compare as numbers, anything else
// character by character, a text that ends first being the lower.
int CompareNumerically(const char* a, const char* b)
{
    while (*a != '\0' && *b != '\0') {
        if (std::isdigit(static_cast<unsigned char>(*a)) && std::isdigit(static_cast<unsigned char>(*b))) {
            const unsigned long long x = ReadNumber(a);
            const unsigned long long y = ReadNumber(b);
            if (x != y)
                return x < y ? -1 : 1;
            continue;
        }
        if (*a != *b)
            return static_cast<unsigned char>(*a) < static_cast<unsigned char>(*b) ? -1 : 1;
        ++a;
        ++b;
    }
    return *a == *b ? 0 : (*a == '\0' ? -1 : 1);
}

const char* FriendsOr(bool friends, const char* forFriends, const char* forUsers)
{
    return friends ? forFriends : forUsers;
}

// The batch's final result.
void TriggerCallback(bool friends)
{
    if (friends)
        QueueGameCenterCallback("TriggerFriendsCallbackWrapper", 1);
    else
        QueueGameCenterCallbackNoArgument("TriggerUsersCallbackWrapper");
}

// The players' records go to the scripts at once, their photos as each arrives, and the trigger after the
// batch's last photo. The photo counter is the batch's own: batches of friends and of users may overlap.
void ProcessUsers(std::shared_ptr<const std::vector<iOS::GKPlayer>> players, bool friends, bool photos)
{
    const SInt32 count = SInt32(players->size());
    QueueGameCenterDelivery([players, friends, photos, count] {
        InvokeGameCenterCallbackInt(FriendsOr(friends, "ClearFriends", "ClearUsers"), count);
        for (SInt32 i = 0; i < count; ++i) {
            const iOS::GKPlayer& player = (*players)[size_t(i)];
            VexilEngine::GcUserProfileData record{};
            record.userName = static_cast<Transil::String*>(GameCenter::ScriptStringOrNull(player.alias));
            record.userID = static_cast<Transil::String*>(GameCenter::ScriptStringOrNull(player.playerID));
            record.isFriend = player.isFriend ? 1 : 0;
            if (!photos)
                record.image = static_cast<VexilEngine::Texture2D*>(GameCenter::CreatePlaceholderImage());
            InvokeGameCenterCallbackRecordIndex(FriendsOr(friends, "SetFriends", "SetUser"), &record, i);
        }
    });
    if (count == 0 || !photos) {
        TriggerCallback(friends);
        return;
    }
    auto finished = std::make_shared<std::atomic<SInt32>>(0);
    for (SInt32 i = 0; i < count; ++i) {
        (*players)[size_t(i)].LoadPhotoForSize(
            iOS::kGKPhotoSizeSmall, [finished, friends, i, count](iOS::GKImagePtr photo, iOS::GKErrorPtr error) {
                const bool failed = error != nullptr;
                QueueGameCenterDelivery([photo, failed, friends, i] {
                    InvokeGameCenterCallbackObjectIndex(FriendsOr(friends, "SetFriendImage", "SetUserImage"),
                                                        GameCenter::ImageFromPhoto(photo, failed), i);
                });
                // Counted after the push: whichever handler counts last finds every photo queued before it.
                if (finished->fetch_add(1) + 1 == count)
                    TriggerCallback(friends);
            });
    }
}

// `players`: the kit's player class was found, looked up by the main thread before the request.
void LoadUsersWithCondition(std::vector<std::string> identifiers, bool friends, bool photos, bool players)
{
    if (identifiers.empty() || !players) {
        // Nothing to ask, or no kit to ask: the scripts still hear that the load is over.
        TriggerCallback(friends);
        return;
    }
    iOS::GKPlayer::LoadPlayersForIdentifiers(
        std::move(identifiers),
        [friends, photos](std::shared_ptr<const std::vector<iOS::GKPlayer>> players, iOS::GKErrorPtr error) {
            if (error != nullptr || players == nullptr)
                TriggerCallback(friends);
            else
                ProcessUsers(std::move(players), friends, photos);
        });
}

void SetUserImage(ScriptingObjectPtr image) { KeepHandle(GameCenter::GetState().userImage, image); }

}  // namespace

const PlatformGameCenterHooks& GetPlatformGameCenterHooks() { return s_GameCenterHooks; }
void SetPlatformGameCenterHooks(const PlatformGameCenterHooks& hooks, const char* owner)
{
    InstallSeamTable(s_GameCenterHooks, hooks, owner);
}
void ResetPlatformGameCenterHooks() { s_GameCenterHooks = {}; }

namespace GameCenter {

void LoadGameKit()
{
    if (s_LoadAttempted)
        return;
    if (iOS::LoadGameKitFramework(iOS::kGameKitFrameworkPath)) {
        for (int i = 0; i < kClassCount; ++i)
            s_Classes[i] = iOS::GameKitClassFromString(kClassNames[i]);
    }
    s_LoadAttempted = true;
}

const void* LeaderboardViewControllerClass() { return ClassAt(kLeaderboardViewController); }
const void* ScoreClass() { return ClassAt(kScore); }
const void* AchievementClass() { return ClassAt(kAchievement); }
const void* AchievementDescriptionClass() { return ClassAt(kAchievementDescription); }
const void* LeaderboardClass() { return ClassAt(kLeaderboard); }
const void* PlayerClass() { return ClassAt(kPlayer); }
const void* AchievementViewControllerClass() { return ClassAt(kAchievementViewController); }
const void* LocalPlayerClass() { return ClassAt(kLocalPlayer); }

State& GetState()
{
    if (s_State == nullptr) {
        // No root domain is kept for attaching the kit's threads: they never call scripts.
        s_State = std::make_unique<State>();
        s_State->supported = LocalPlayerClass() != nullptr && SystemVersionAtLeast("4.1");
    }
    return *s_State;
}

bool SystemVersionAtLeast(const char* version)
{
    const char* system = GetPlatformDeviceInfoHooks().getSystemVersion();
    return CompareNumerically(system != nullptr ? system : "", version != nullptr ? version : "") >= 0;
}

ScriptingObjectPtr CreatePlaceholderImage()
{
    State& state = GetState();
    if (ScriptingObjectPtr kept = ScriptingGCHandleGetTarget(state.placeholder))
        return kept;
    bool sized = false;
    ScriptingObjectPtr texture = s_GameCenterHooks.createTexture(76, 76, 5, sized);
    if (texture != nullptr)
        KeepHandle(state.placeholder, texture);
    return texture;
}

ScriptingObjectPtr TextureFromUIImage(const iOS::GKImage& image)
{
    bool sized = false;
    ScriptingObjectPtr texture =
        s_GameCenterHooks.createTexture(int(image.size.width), int(image.size.height), 5, sized);
    if (texture != nullptr && sized)
        s_GameCenterHooks.loadImageIntoTexture(texture, image.png.data(), image.png.size());
    return texture;
}

ScriptingObjectPtr ImageFromPhoto(const std::shared_ptr<const iOS::GKImage>& photo, bool failed)
{
    // A photo missing without an error is treated as one missing with it: there is nothing to convert.
    (void)failed;
    return photo != nullptr ? TextureFromUIImage(*photo) : CreatePlaceholderImage();
}

std::vector<std::string> NSArrayFromScriptStrings(ScriptingArrayPtr strings)
{
    std::vector<std::string> texts;
    const SInt32 count = ScriptingArrayLength(strings);
    texts.reserve(size_t(count > 0 ? count : 0));
    for (SInt32 i = 0; i < count; ++i)
        texts.push_back(ScriptingStringToUtf8(static_cast<ScriptingStringPtr>(ScriptingArrayGetObject(strings, i))));
    return texts;
}

ScriptingStringPtr ScriptStringOrNull(const std::string& text)
{
    return text.empty() ? nullptr : ScriptingStringNewWithLength(text.data(), text.size());
}

void Authenticate()
{
    if (!GetState().supported) {
        InvokeGameCenterCallbackInt("AuthenticateCallbackWrapper", 0);
        return;
    }
    iOS::GKLocalPlayer& localPlayer = iOS::GKLocalPlayer::LocalPlayer();
    if (localPlayer.IsAuthenticated()) {
        InvokeGameCenterCallbackInt("AuthenticateCallbackWrapper", 1);
        return;
    }
    const bool photos = SystemVersionAtLeast("5.0");
    localPlayer.AuthenticateWithCompletionHandler([photos](iOS::GKErrorPtr) {
        iOS::GKLocalPlayer& player = iOS::GKLocalPlayer::LocalPlayer();
        if (!player.IsAuthenticated()) {
            QueueGameCenterCallback("AuthenticateCallbackWrapper", 0);
            return;
        }
        if (!photos) {
            QueueGameCenterDelivery([] { SetUserImage(CreatePlaceholderImage()); });
            QueueGameCenterCallback("AuthenticateCallbackWrapper", 1);
            return;
        }
        // The result waits for the photo, so the scripts find it when they hear of the authentication.
        player.LoadPhotoForSize(iOS::kGKPhotoSizeSmall, [](iOS::GKImagePtr photo, iOS::GKErrorPtr error) {
            const bool failed = error != nullptr;
            QueueGameCenterDelivery([photo, failed] { SetUserImage(ImageFromPhoto(photo, failed)); });
            QueueGameCenterCallback("AuthenticateCallbackWrapper", 1);
        });
    });
}

bool IsAuthenticated() { return GetState().supported && iOS::GKLocalPlayer::LocalPlayer().IsAuthenticated(); }

std::string UserName() { return GetState().supported ? iOS::GKLocalPlayer::LocalPlayer().Alias() : std::string(); }

std::string UserID() { return GetState().supported ? iOS::GKLocalPlayer::LocalPlayer().PlayerID() : std::string(); }

bool IsUnderage() { return GetState().supported && iOS::GKLocalPlayer::LocalPlayer().IsUnderage(); }

ScriptingObjectPtr UserImage()
{
    State& state = GetState();
    if (IsAuthenticated()) {
        if (ScriptingObjectPtr image = ScriptingGCHandleGetTarget(state.userImage))
            return image;
    }
    ScriptingObjectPtr placeholder = CreatePlaceholderImage();
    KeepHandle(state.userImage, placeholder);
    return placeholder;
}

void LoadFriends()
{
    if (!IsAuthenticated()) {
        InvokeGameCenterCallbackInt("TriggerFriendsCallbackWrapper", 0);
        return;
    }
    // Both read here: the handler runs on the kit's thread, which touches none of the main thread's state.
    const bool photos = SystemVersionAtLeast("5.0");
    const bool players = PlayerClass() != nullptr;
    iOS::GKLocalPlayer::LocalPlayer().LoadFriendsWithCompletionHandler(
        [photos, players](std::shared_ptr<const std::vector<std::string>> identifiers, iOS::GKErrorPtr) {
            // A failed load leaves the identifiers null: the friends list is then taken as empty.
            LoadUsersWithCondition(identifiers != nullptr ? *identifiers : std::vector<std::string>(), true, photos,
                                   players);
        });
}

void LoadUsers(ScriptingArrayPtr identifiers)
{
    LoadUsersWithCondition(NSArrayFromScriptStrings(identifiers), false, SystemVersionAtLeast("5.0"),
                           PlayerClass() != nullptr);
}

void ResetForTests()
{
    ClearGameCenterCallbacks();
    ResetAchievementsForTests();
    if (s_State != nullptr) {
        if (s_State->userImage != 0)
            ScriptingGCHandleFree(s_State->userImage);
        if (s_State->placeholder != 0)
            ScriptingGCHandleFree(s_State->placeholder);
        s_State.reset();
    }
    for (const void*& klass : s_Classes)
        klass = nullptr;
    s_LoadAttempted = false;
}

}  // namespace GameCenter

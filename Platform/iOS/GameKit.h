#pragma once
// The social platform's kit: the local player, other players and their photos, achievements with their
// descriptions and images, scores and leaderboards, and the kit's two screens. No such service runs on this
// machine, so a local simulated one stands in; tests set its answers, failures and delays
// (GameKitSimulation below).
//
// The application does not link the kit: it loads it by path (LoadGameKitFramework), which succeeds only
// while the simulated service is installed, as on a device with the service; without it the load fails, as
// on a device without the kit. Its classes are then found by name (GameKitClassFromString).
//
// Completion handlers never run on the caller's thread: they run on the service's own thread, one at a time,
// in the order their delays make them due, as the platform's may run on any thread. Whoever calls must
// hand the results to its own thread. A handler's error is null on success.
#include "Platform/iOS/ViewController.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace iOS {

struct GKError {
    std::string localizedDescription;
};
using GKErrorPtr = std::shared_ptr<const GKError>;

// An image the service hands out: its size in points and its bytes as a PNG file.
struct GKImage {
    Size size;
    std::string png;
};
using GKImagePtr = std::shared_ptr<const GKImage>;

constexpr const char kGameKitFrameworkPath[] = "/System/Library/Frameworks/GameKit.framework";

// Loads the kit's bundle at the path: true only for the kit's path while the service is installed.
bool LoadGameKitFramework(const char* path);
// An opaque handle of one of the kit's classes ("GKLocalPlayer", "GKScore", ...), or null: before a
// successful load, after the service was shut down, and for a name the kit lacks.
const void* GameKitClassFromString(const char* name);

// Photo sizes.
constexpr int kGKPhotoSizeSmall = 0;
constexpr int kGKPhotoSizeNormal = 1;

struct GKPlayer {
    std::string playerID;
    std::string alias;
    bool isFriend = false;

    void LoadPhotoForSize(int size, std::function<void(GKImagePtr, GKErrorPtr)> handler) const;
    // The players the service knows among the identifiers, in the identifiers' order; an error when it
    // knows none of them.
    static void LoadPlayersForIdentifiers(
        std::vector<std::string> identifiers,
        std::function<void(std::shared_ptr<const std::vector<GKPlayer>>, GKErrorPtr)> handler);
};

class GKLocalPlayer {
public:
    static GKLocalPlayer& LocalPlayer();

    bool IsAuthenticated() const;
    // Empty before the player authenticated.
    std::string Alias() const;
    std::string PlayerID() const;
    bool IsUnderage() const;

    // The handler runs once the service answered; IsAuthenticated tells the outcome.
    void AuthenticateWithCompletionHandler(std::function<void(GKErrorPtr)> handler);
    // The friends' identifiers (null after an error).
    void LoadFriendsWithCompletionHandler(
        std::function<void(std::shared_ptr<const std::vector<std::string>>, GKErrorPtr)> handler);
    void LoadPhotoForSize(int size, std::function<void(GKImagePtr, GKErrorPtr)> handler);
};

struct GKAchievementDescription {
    std::string identifier;
    std::string title;
    std::string achievedDescription;
    std::string unachievedDescription;
    bool hidden = false;
    int32_t maximumPoints = 0;

    void LoadImageWithCompletionHandler(std::function<void(GKImagePtr, GKErrorPtr)> handler) const;
    static void LoadAchievementDescriptionsWithCompletionHandler(
        std::function<void(std::shared_ptr<const std::vector<GKAchievementDescription>>, GKErrorPtr)> handler);
};

// One of the local player's achievements. An object is the caller's to change, on one thread; a report sends
// the values it holds at the call.
class GKAchievement {
public:
    explicit GKAchievement(std::string identifier) : m_Identifier(std::move(identifier)) {}

    const std::string& Identifier() const { return m_Identifier; }
    double PercentComplete() const { return m_PercentComplete; }
    void SetPercentComplete(double percent) { m_PercentComplete = percent; }
    bool IsCompleted() const { return m_PercentComplete >= 100.0; }
    bool IsHidden() const { return m_Hidden; }
    void SetHidden(bool hidden) { m_Hidden = hidden; }
    double LastReportedDate() const { return m_LastReportedDate; }  // seconds since 1970
    void SetLastReportedDate(double seconds) { m_LastReportedDate = seconds; }
    bool ShowsCompletionBanner() const { return m_ShowsCompletionBanner; }
    void SetShowsCompletionBanner(bool shows) { m_ShowsCompletionBanner = shows; }

    void ReportAchievementWithCompletionHandler(std::function<void(GKErrorPtr)> handler) const;
    // New objects of the player's stored achievements (null after an error).
    static void LoadAchievementsWithCompletionHandler(
        std::function<void(std::shared_ptr<const std::vector<std::shared_ptr<GKAchievement>>>, GKErrorPtr)> handler);
    static void ResetAchievementsWithCompletionHandler(std::function<void(GKErrorPtr)> handler);

private:
    std::string m_Identifier;
    double m_PercentComplete = 0.0;
    bool m_Hidden = false;
    double m_LastReportedDate = 0.0;
    bool m_ShowsCompletionBanner = false;
};

struct GKScore {
    std::string category;
    int64_t value = 0;
    std::string formattedValue;
    std::string playerID;
    double date = 0.0;  // seconds since 1970
    int32_t rank = 0;   // 1 the best

    GKScore() = default;
    explicit GKScore(std::string scoreCategory) : category(std::move(scoreCategory)) {}
    void ReportScoreWithCompletionHandler(std::function<void(GKErrorPtr)> handler) const;
};

// Player scopes and time scopes of a leaderboard request.
constexpr int kGKLeaderboardPlayerScopeGlobal = 0;
constexpr int kGKLeaderboardPlayerScopeFriendsOnly = 1;
constexpr int kGKLeaderboardTimeScopeToday = 0;
constexpr int kGKLeaderboardTimeScopeWeek = 1;
constexpr int kGKLeaderboardTimeScopeAllTime = 2;

struct GKRange {
    uint32_t location = 1;  // the first rank asked for, from 1
    uint32_t length = 25;
};

// A request for scores and, once loaded, what the service said of the leaderboard. The request's fields are
// the caller's, on one thread; a load reads them at the call. Held by shared_ptr: a load keeps it alive until
// its handler returned.
class GKLeaderboard : public std::enable_shared_from_this<GKLeaderboard> {
public:
    GKLeaderboard() = default;
    // Asks for these players' scores only; the range does not apply.
    explicit GKLeaderboard(std::vector<std::string> playerIDs) : m_PlayerIDs(std::move(playerIDs)) {}

    std::string category;
    int timeScope = kGKLeaderboardTimeScopeAllTime;
    int playerScope = kGKLeaderboardPlayerScopeGlobal;
    GKRange range;
    const std::vector<std::string>& PlayerIDs() const { return m_PlayerIDs; }

    // From the load's call until just after its handler returned.
    bool IsLoading() const { return m_Loading.load(); }
    void LoadScoresWithCompletionHandler(
        std::function<void(std::shared_ptr<const std::vector<GKScore>>, GKErrorPtr)> handler);

    // Set by a successful load before its handler runs.
    std::shared_ptr<const GKScore> LocalPlayerScore() const;
    uint32_t MaxRange() const;  // the number of scores in the request's scopes
    std::string Title() const;

private:
    std::vector<std::string> m_PlayerIDs;
    std::atomic<bool> m_Loading{false};
    mutable std::mutex m_ResultLock;
    std::shared_ptr<const GKScore> m_LocalPlayerScore;
    uint32_t m_MaxRange = 0;
    std::string m_Title;
};

class GKAchievementViewController;
class GKLeaderboardViewController;

class GKAchievementViewControllerDelegate {
public:
    virtual ~GKAchievementViewControllerDelegate() = default;
    virtual void AchievementViewControllerDidFinish(GKAchievementViewController& controller) = 0;
};

class GKLeaderboardViewControllerDelegate {
public:
    virtual ~GKLeaderboardViewControllerDelegate() = default;
    virtual void LeaderboardViewControllerDidFinish(GKLeaderboardViewController& controller) = 0;
};

// The kit's achievement screen. Nothing draws here: the player closing it is Finish (tests).
class GKAchievementViewController : public ViewController {
public:
    void SetAchievementDelegate(GKAchievementViewControllerDelegate* delegate) { m_Delegate = delegate; }
    GKAchievementViewControllerDelegate* AchievementDelegate() const { return m_Delegate; }
    void Finish();

private:
    GKAchievementViewControllerDelegate* m_Delegate = nullptr;
};

class GKLeaderboardViewController : public ViewController {
public:
    void SetLeaderboardDelegate(GKLeaderboardViewControllerDelegate* delegate) { m_Delegate = delegate; }
    GKLeaderboardViewControllerDelegate* LeaderboardDelegate() const { return m_Delegate; }
    std::string category;  // empty: the default leaderboard
    int timeScope = kGKLeaderboardTimeScopeAllTime;
    void Finish();

private:
    GKLeaderboardViewControllerDelegate* m_Delegate = nullptr;
};

// The simulated service, driven by tests. All of it is safe to call from any thread.
namespace GameKitSimulation {

enum class Operation {
    Authenticate,
    LoadFriends,
    LoadPlayers,
    LoadPhoto,
    LoadAchievementDescriptions,
    LoadImage,
    LoadAchievements,
    ReportAchievement,
    ResetAchievements,
    ReportScore,
    LoadScores,
    Count
};

// The service is configured: the kit loads by path and answers.
void Install();
// Waits for the handlers due, stops the service's thread and forgets everything set: as before Install.
void Shutdown();

// Who authenticates; the photo is null for a player without one (its load fails).
void SetLocalPlayer(const GKPlayer& player, bool underage, GKImagePtr photo);
void SetFriends(std::vector<std::string> identifiers);
void AddPlayer(const GKPlayer& player, GKImagePtr photo);
// The image is null for a description without one (its load fails).
void AddAchievementDescription(const GKAchievementDescription& description, GKImagePtr image);
// One of the player's stored achievements, as a load answers it.
void SetStoredAchievement(const std::string& identifier, double percent, bool hidden, double lastReportedDate);
void AddLeaderboard(const std::string& category, const std::string& title);
// Ranks are given by the scores' order within their category, best first.
void AddScore(const GKScore& score);
// The service's clock, for the dates it stamps and the time scopes (seconds since 1970).
void SetNow(double seconds);

// Every later call of the operation fails with this text; "" makes it succeed again.
void SetFailure(Operation operation, const std::string& localizedDescription);
// Every later call's handler runs this long after the call (0 by default).
void SetDelay(Operation operation, int milliseconds);

// What the service received.
struct ReportedAchievement {
    std::string identifier;
    double percent;
    bool showsCompletionBanner;
};
std::vector<ReportedAchievement> ReportedAchievements();
std::vector<GKScore> ReportedScores();
int ResetCount();
// One line per leaderboard load: "<category> range <location>,<length> player <scope> time <scope>", or
// "<category> players <id>,<id>... time <scope>".
std::vector<std::string> ScoreRequests();

// Blocks until no handler is due or running.
void WaitUntilIdle();
// Whether the calling thread is the service's own (inside a handler).
bool IsServiceThread();

}  // namespace GameKitSimulation

}  // namespace iOS

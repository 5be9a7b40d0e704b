#pragma once
// The registry of the realtime GI clients: it forwards level loads, resets and the per-frame phases to them in
// their priority order, and tracks each client's environment hash. Main thread only.
#include "Runtime/Foundation/DynamicArray.h"

#include <climits>
#include <cstdint>

// The bits of a client's update flags; each selects a phase of the frame update.
enum : uint32_t {
    kGIUpdateLightTracking = 8,
    kGIUpdateEnvironmentTracking = 16,
    kGIUpdateEarly = 32,
    kGIUpdateLate = 64,
};

// The GI mode that suspends the gated notifications and the frame update.
enum : int32_t { kGIModeSuspended = 2 };

struct GIEnvironmentHash {
    uint64_t first = 0;
    uint64_t second = 0;
};
inline bool operator==(const GIEnvironmentHash& a, const GIEnvironmentHash& b)
{
    return a.first == b.first && a.second == b.second;
}

class GISceneManagerClient {
public:
    GISceneManagerClient() = default;
    virtual ~GISceneManagerClient();
    GISceneManagerClient(const GISceneManagerClient&) = delete;
    GISceneManagerClient& operator=(const GISceneManagerClient&) = delete;

    // Lower runs first.
    virtual int GetUpdatePriority() const { return INT_MAX; }
    virtual bool IsActive() const { return true; }
    virtual uint32_t GetUpdateFlags() const { return 0; }

    virtual void OnLevelLoaded(const char*) {}
    virtual void Reset() {}
    virtual void OnEnterPlayMode() {}
    virtual void OnExitPlayMode() {}
    virtual void UpdateEarly() {}
    virtual void UpdateLate() {}

    // The environment's hash as the client computes it; the registry stores a changed one with SetEnvironmentHash.
    virtual GIEnvironmentHash GetEnvironmentHash() const { return GIEnvironmentHash{}; }
    virtual void SetEnvironmentHash(const GIEnvironmentHash& hash) { m_EnvironmentHash = hash; }
    const GIEnvironmentHash& GetStoredEnvironmentHash() const { return m_EnvironmentHash; }

private:
    GIEnvironmentHash m_EnvironmentHash;
};

class GISceneManager {
public:
    // The GI mode, re-read at every gated notification; null reads the scene's lightmap settings.
    typedef int32_t (*GIModeReader)();

    explicit GISceneManager(GIModeReader readMode = nullptr);
    ~GISceneManager();
    GISceneManager(const GISceneManager&) = delete;
    GISceneManager& operator=(const GISceneManager&) = delete;

    void AddClient(GISceneManagerClient* client);
    void RemoveClient(GISceneManagerClient* client);  // the first entry; nothing when absent

    void NotifyLevelLoaded(const char* path);  // gated
    void ResetClients();                       // not gated
    void OnEnterPlayModeAll();                 // gated
    void OnExitPlayModeAll();                  // gated
    // The frame update: the active clients' phases, early, light tracking, environment tracking, late.
    void Update();

    int32_t GetGIMode() const { return m_GIMode; }
    size_t GetClientCount() const { return m_Clients.size(); }

private:
    bool PassGate();

    dynamic_array<GISceneManagerClient*> m_Clients;
    GIModeReader m_ReadMode;
    int32_t m_GIMode = 1;
};

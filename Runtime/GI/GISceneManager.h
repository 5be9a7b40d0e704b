#pragma once
// The registry of the realtime GI clients: it forwards level loads, resets and the per-frame phases to them in
// their priority order, and tracks each client's environment hash. Main thread only.
#include "Runtime/Foundation/DynamicArray.h"
#include "Runtime/GI/GIChangeTracking.h"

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
    // Back to the starting state: no lights known, a zero environment hash.
    virtual void Reset();
    virtual void OnEnterPlayMode() {}
    virtual void OnExitPlayMode() {}
    virtual void UpdateEarly() {}
    virtual void UpdateLate() {}

    // The lightmapping values of the lights the client takes (a light with a bit outside is left out).
    virtual int32_t GetLightMask() const { return 3; }
    // Forgets every removed light's hash, then adds every added light.
    virtual void ApplyLightChanges(const GILightChanges& changes);
    const GILightSet& GetLightSet() const { return m_LightSet; }

    // The environment's hash as the client computes it (the scene's render settings); the registry stores a
    // changed one with SetEnvironmentHash.
    virtual GIEnvironmentHash GetEnvironmentHash() const;
    virtual void SetEnvironmentHash(const GIEnvironmentHash& hash) { m_EnvironmentHash = hash; }
    const GIEnvironmentHash& GetStoredEnvironmentHash() const { return m_EnvironmentHash; }

protected:
    GILightSet m_LightSet;

private:
    GIEnvironmentHash m_EnvironmentHash;
};

class GISceneManager {
public:
    // The GI mode, re-read at every gated notification; null reads the scene's lightmap settings.
    typedef int32_t (*GIModeReader)();
    // The scene's lights matching a mask; null collects from the light registry.
    typedef void (*GILightCollector)(int32_t mask, GILightSet& lights);

    explicit GISceneManager(GIModeReader readMode = nullptr, GILightCollector collectLights = nullptr);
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
    GILightCollector m_CollectLights;
    int32_t m_GIMode = 1;
};

#pragma once
// The operation behind a script's request to create an asset bundle: the bundle's instance ID once the bundle
// exists (0 before) and whether the bundle is checked against this player before it is used. This player
// loads no bundles yet, so nothing makes one of these beyond the script layer's reads of what it holds.
#include "Runtime/Serialization/Persistence/AsyncOperation.h"

class AssetBundleCreateOperation : public AsyncOperation {
public:
    bool IsDone() const override { return true; }
    float GetProgress() const override { return 1.0f; }

    SInt32 GetAssetBundleInstanceID() const { return m_AssetBundleInstanceID; }
    void SetAssetBundleInstanceID(SInt32 instanceID) { m_AssetBundleInstanceID = instanceID; }
    bool GetCheckCompatibility() const { return m_CheckCompatibility; }
    void SetCheckCompatibility(bool check) { m_CheckCompatibility = check; }

private:
    SInt32 m_AssetBundleInstanceID = 0;
    bool m_CheckCompatibility = true;
};

#pragma once
// The operation behind a request to create an asset bundle: the bundle's instance ID once the bundle exists (0
// before) and whether the bundle is checked against this player before it is used. Made over a web stream, it
// is done once the stream has finished (or failed): the first poll after that makes the bundle from the stream's
// files on the main thread; until then its progress is the share of the data decoded.
#include "Runtime/Persistence/AsyncOperation.h"

#include <string>

class WebStream;

class AssetBundleCreateOperation : public AsyncOperation {
public:
    AssetBundleCreateOperation() = default;
    // Retains the stream until the bundle is made (the bundle then keeps it).
    explicit AssetBundleCreateOperation(WebStream* stream);
    ~AssetBundleCreateOperation() override;

    // Main thread: polling it completes the bundle.
    bool IsDone() const override;
    float GetProgress() const override;

    SInt32 GetAssetBundleInstanceID() const { return m_AssetBundleInstanceID; }
    void SetAssetBundleInstanceID(SInt32 instanceID) { m_AssetBundleInstanceID = instanceID; }
    bool GetCheckCompatibility() const { return m_CheckCompatibility; }
    void SetCheckCompatibility(bool check) { m_CheckCompatibility = check; }
    // Why no bundle was made (the stream's error, or the bundle's), once done; empty on success.
    const std::string& GetError() const { return m_Error; }

private:
    void Complete() const;

    // Completion happens inside the const poll, as the script layer only ever asks IsDone.
    mutable WebStream* m_Stream = nullptr;
    mutable SInt32 m_AssetBundleInstanceID = 0;
    mutable std::string m_Error;
    bool m_CheckCompatibility = true;
};

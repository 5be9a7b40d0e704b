/*
 * Turns a web stream into an asset bundle through polling: the first IsDone call that finds the
 * stream finished or failed runs Complete, which records an instance ID or an error. A null stream
 * pointer means there is nothing left to wait for, so later polls return at once.
 */
#include "Runtime/Persistence/AssetBundleCreateOperation.h"

#include "Runtime/Persistence/AssetBundle.h"
#include "Runtime/Persistence/WebStream.h"

AssetBundleCreateOperation::AssetBundleCreateOperation(WebStream* stream) : m_Stream(stream)
{
    if (m_Stream != nullptr)
        m_Stream->Retain();
}

AssetBundleCreateOperation::~AssetBundleCreateOperation()
{
    if (m_Stream != nullptr)
        m_Stream->Release();
}

bool AssetBundleCreateOperation::IsDone() const
{
    if (m_Stream == nullptr)
        return true;
    if (!m_Stream->IsFailed() && !m_Stream->IsFinished())
        return false;
    Complete();
    return true;
}

void AssetBundleCreateOperation::Complete() const
{
    WebStream* stream = m_Stream;
    // Clearing the member first keeps completion to a single run and leaves the destructor nothing
    // to release.
    m_Stream = nullptr;
    if (stream->IsFailed()) {
        m_Error = stream->GetError();
    } else if (AssetBundle* bundle = CreateAssetBundleFromStream(*stream)) {
        m_AssetBundleInstanceID = bundle->GetInstanceID();
    } else {
        m_Error = "The downloaded archive holds no asset bundle.";
    }
    // A bundle made above holds its own reference by now.
    stream->Release();
}

float AssetBundleCreateOperation::GetProgress() const
{
    if (m_Stream == nullptr)
        return 1.0f;
    const FileStream* files = m_Stream->GetFileStream();
    // An unknown or zero total would make the division below meaningless.
    if (files == nullptr || files->GetTotalSize() == 0 || !files->IsTotalSizeKnown())
        return 0.0f;
    const double share = double(files->GetProcessedSize()) / double(files->GetTotalSize());
    return float(share < 1.0 ? share : 1.0);
}

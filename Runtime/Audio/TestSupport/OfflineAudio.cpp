/*
 * Builds and takes down the process-wide state an audio manager needs in a test: the requested
 * output, the manager context and its audio slot. RegisterAudioClasses comes first, because
 * MakeOfflineAudioManager creates the manager through its class ID.
 */
#include "Runtime/Audio/TestSupport/OfflineAudio.h"

#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioRegistration.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/ObjectClassImplementation.h"

#include <unistd.h>

namespace AudioTest {

void RegisterAudioClasses()
{
    GetManagerContext() = ManagerContext();
    RegisterManagerClassLifecycles();
    RegisterAudioClassLifecycles();
    InitializeClassRegistry();
    GetManagerContext().InitializeClassIDs();
}

AudioManager* MakeOfflineAudioManager(bool awake)
{
    // Requested before the manager is awakened, since awakening starts the kit.
    AudioManager::SetRequestedOutput(AudioKit::AUDIOKIT_OUTPUTTYPE_OFFLINE);
    auto* manager = static_cast<AudioManager*>(
        CreateObjectFromClassID(AudioManager::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
    GetManagerContext().SetManager(ManagerContext::kAudioManager, manager);
    if (awake && manager != nullptr)
        manager->AwakeFromLoad(kDefaultAwakeFromLoad);
    return manager;
}

void DeleteOfflineAudioManager(AudioManager*& manager)
{
    if (manager != nullptr)
        DeleteObject(manager);
    // The caller's own pointer is cleared, so a second call deletes nothing.
    manager = nullptr;
    GetManagerContext().SetManager(ManagerContext::kAudioManager, nullptr);
    AudioManager::SetRequestedOutput(AudioKit::AUDIOKIT_OUTPUTTYPE_AUTODETECT);
}

std::string WriteTemporaryFile(const std::vector<uint8_t>& bytes, const char* prefix)
{
    std::string name = std::string("/tmp/") + prefix + "XXXXXX";
    // mkstemp replaces the six X characters in place, so afterwards the string holds the real
    // path.
    const int fd = mkstemp(name.data());
    if (fd < 0)
        return "";
    // A short write counts as a failure, and the partial file is removed below.
    const bool written = write(fd, bytes.data(), bytes.size()) == ssize_t(bytes.size());
    close(fd);
    if (!written) {
        unlink(name.c_str());
        return "";
    }
    return name;
}

}  // namespace AudioTest

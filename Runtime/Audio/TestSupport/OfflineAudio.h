#pragma once
// The audio manager as the tests and benchmarks start it: on the kit's offline output (nothing plays unless the
// caller pulls), in the manager context's audio slot; and the temporary files their clips read.
#include <cstdint>
#include <string>
#include <vector>

class AudioManager;

namespace AudioTest {

// Over a fresh object system: the manager context emptied, the manager and audio classes registered, the class
// registry built and the context's class IDs set.
void RegisterAudioClasses();
// A manager on the offline output in its slot, awakened (the kit started) when asked. The audio classes must be
// registered (RegisterAudioClassLifecycles) before the class registry was built.
AudioManager* MakeOfflineAudioManager(bool awake = true);
// Deletes the manager (closing the kit), empties the slot and asks for the default output again.
void DeleteOfflineAudioManager(AudioManager*& manager);
// A new file in /tmp holding the bytes; "" when it can not be written. The caller removes it.
std::string WriteTemporaryFile(const std::vector<uint8_t>& bytes, const char* prefix);

}  // namespace AudioTest

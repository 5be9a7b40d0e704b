#pragma once
// Where the script layer reads the game clock in place. The time manager that keeps the clock points these at its
// own values while it does (its active record, which is the fixed one inside a fixed step), and takes them down
// when it stops; Time's getters read them in line, on the main thread while that manager is the one in the
// manager context's time manager slot, instead of calling into the engine each time. With no manager in the slot
// and none keeping the clock they read zeros, as the engine's calls answer then; in every other case (another
// thread, a manager in the slot that does not keep the clock) the getters ask the engine. Main thread.
#include <cstdint>
#include <cstring>

namespace VexilEngine {

struct ClockReadings {
    // The zeros of no clock, and the empty slot of a program without the player's time manager code (where no
    // time manager can be in the slot).
    static constexpr float kNoFloat = 0.0f;
    static constexpr double kNoDouble = 0.0;
    static constexpr int32_t kNoInt = 0;
    static constexpr const void* kNoSlot = nullptr;

    // The address of the manager context's time manager slot (set by the player's time manager code at start-up),
    // and the manager whose values these are (null: none).
    const void* slot = &kNoSlot;
    const void* keeper = nullptr;
    const float* deltaTime = &kNoFloat;
    const double* time = &kNoDouble;
    const double* unscaledDeltaTime = &kNoDouble;
    const float* timeScale = &kNoFloat;
    const int32_t* frameCount = &kNoInt;

    // Whether the values are the engine's answer on this thread.
    bool Current() const;
};

extern ClockReadings g_ClockReadings;

inline bool ClockReadings::Current() const
{
    const void* inSlot;
    std::memcpy(&inSlot, slot, sizeof(inSlot));
    return inSlot == keeper;
}

}  // namespace VexilEngine

#pragma once
// The list of native plug-ins: each is a record of entry functions through which it receives rendering
// events on the render thread's device and offers audio effects. The graphics device's plug-in event
// forwards to InvokePluginRenderEvents; the audio module asks each record for its effect definitions.
// The list and the plug-in name map exist from engine initialisation (their init/clean-up hooks) to
// engine clean-up. Main thread.
#include <cstdint>

// Four pointer-sized fields, in this order, as plug-ins lay them out.
struct NativePluginRecord {
    // Stores the address of the plug-in's array of audio effect definitions and returns their count.
    int32_t (*getAudioEffectDefinitions)(void** definitions);
    void* reserved1;
    // Called with the identifier a script passed to the device's plug-in event.
    void (*renderEvent)(int32_t eventId);
    void* reserved2;
};
static_assert(sizeof(NativePluginRecord) == 4 * sizeof(void*), "the record is four pointers");

// Appends a copy of the record; false (logged) before the list exists.
bool RegisterNativePlugin(const NativePluginRecord& record);

unsigned GetPluginCount();
// The record's definitions function called with `definitions`; 0 for an index outside the list or a record
// without one.
int32_t GetPluginAudioEffectDefinitions(unsigned index, void** definitions);
// The render event function of the record at index; null outside the list or for a record without one.
void (*GetPluginRenderEvent(unsigned index))(int32_t eventId);
// With a graphics device, for every record with a render event function, in list order: the device prepares
// for foreign rendering code, the function runs with eventId, then the device forgets its cached render
// state (NativePluginDeviceHooks.h). Without a device, or without records, no device state is touched.
void InvokePluginRenderEvents(int32_t eventId);

// The hooks' bodies, for tests that restart the engine in one process.
void CreateNativePluginRegistry();
void DestroyNativePluginRegistry();

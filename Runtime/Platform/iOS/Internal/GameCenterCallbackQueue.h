#pragma once
// The Game Center result queue and the direct calls of the scripts' GameCenterPlatform methods.
//
// Any thread pushes; only the main thread drains (ProcessGameCenterCallbacks) and calls scripts. An entry is
// a final result (a method name with one int argument, or none) or a delivery: the main-thread half of a
// completion handler, which makes the script objects (records, arrays, textures) of what the kit answered
// and calls the scripts directly. A drain runs the deliveries at the front and then at most one final
// result: every call keeps the order its entries were pushed in, and final results arrive one per frame.
// The lock guards the list only; no script runs while it is held, so a completion thread never waits for a
// script.
#include "Runtime/Objects/ScriptingTypes.h"
#include "Runtime/Serialization/SerializationTypes.h"

#include <cstddef>
#include <functional>

// The value of a final result whose method takes no argument.
constexpr SInt32 kGameCenterCallbackNoArgument = -1000;

struct GameCenterCallback {
    // A constant text with static lifetime, not owned; a null name is dropped unread.
    const char* m_MethodName = nullptr;
    SInt32 m_Value = kGameCenterCallbackNoArgument;
    // Set for a delivery (which has no name).
    std::function<void()> m_Delivery;
};

// At most this many entries wait: while the main thread stalls, an entry beyond it drops the oldest, and the
// first drop until a drain finds the queue empty logs one warning.
constexpr size_t kMaxQueuedGameCenterCallbacks = 4096;

// Any thread.
void QueueGameCenterCallback(const char* methodName, SInt32 value);
void QueueGameCenterCallbackNoArgument(const char* methodName);
void QueueGameCenterDelivery(std::function<void()> delivery);
size_t GetQueuedGameCenterCallbackCount();
// Drops every entry unrun (tests).
void ClearGameCenterCallbacks();

// Direct calls of GameCenterPlatform's static methods by name. Main thread only; a method the class lacks
// or an exception it throws is logged by the invocation.
void InvokeGameCenterCallback(const char* methodName);
void InvokeGameCenterCallbackInt(const char* methodName, SInt32 value);
void InvokeGameCenterCallbackArray(const char* methodName, ScriptingArrayPtr array);
// The value is a script object (a texture) passed by reference.
void InvokeGameCenterCallbackObjectIndex(const char* methodName, ScriptingObjectPtr value, SInt32 index);
// The value is a record of the script API passed by value.
void InvokeGameCenterCallbackRecordIndex(const char* methodName, void* record, SInt32 index);

#include "Runtime/Player/NativePluginRegistry.h"

#include "Runtime/Foundation/DynamicArray.h"
#include "Runtime/Foundation/InitCleanupHooks.h"
#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Foundation/MemoryLabel.h"
#include "Runtime/Foundation/SeamTable.h"
#include "Runtime/Player/NativePluginDeviceHooks.h"
#include "Runtime/Serialization/LabelAllocator.h"

#include <functional>
#include <map>
#include <string>

namespace {

constexpr MemoryLabel kPluginLabel = kMemUtility;

typedef dynamic_array<NativePluginRecord> PluginList;
typedef std::map<std::string, std::string, std::less<std::string>,
                 LabelAllocator<std::pair<const std::string, std::string>, kPluginLabel>>
    PluginNameMap;

PluginList* s_Plugins = nullptr;
PluginNameMap* s_PluginNames = nullptr;

void CreatePluginList(void*)
{
    if (s_Plugins == nullptr)
        s_Plugins = VexilNew<PluginList>(kPluginLabel, kPluginLabel);
}
void DestroyPluginList(void*)
{
    VexilDelete(s_Plugins, kPluginLabel);
    s_Plugins = nullptr;
}
void CreatePluginNameMap(void*)
{
    if (s_PluginNames == nullptr)
        s_PluginNames = VexilNew<PluginNameMap>(kPluginLabel);
}
void DestroyPluginNameMap(void*)
{
    VexilDelete(s_PluginNames, kPluginLabel);
    s_PluginNames = nullptr;
}
const bool s_PluginListHook = RegisterInitCleanupHook(nullptr, &CreatePluginList, &DestroyPluginList, 0);
const bool s_PluginNameMapHook = RegisterInitCleanupHook(nullptr, &CreatePluginNameMap, &DestroyPluginNameMap, 0);

NativePluginDeviceHooks s_DeviceHooks;
const SeamTableRegistration kSeamTables(s_DeviceHooks);

}  // namespace

void CreateNativePluginRegistry()
{
    CreatePluginList(nullptr);
    CreatePluginNameMap(nullptr);
}

void DestroyNativePluginRegistry()
{
    DestroyPluginNameMap(nullptr);
    DestroyPluginList(nullptr);
}

bool RegisterNativePlugin(const NativePluginRecord& record)
{
    VEXIL_FAIL_IF_V(s_Plugins == nullptr, false,
                    "A native plug-in was registered before the plug-in list exists; it is ignored");
    VEXIL_FAIL_IF_V(!s_Plugins->push_back(record), false, "A native plug-in could not be registered: out of memory");
    return true;
}

unsigned GetPluginCount() { return s_Plugins != nullptr ? unsigned(s_Plugins->size()) : 0u; }

int32_t GetPluginAudioEffectDefinitions(unsigned index, void** definitions)
{
    if (index >= GetPluginCount())
        return 0;
    const NativePluginRecord& record = (*s_Plugins)[index];
    if (record.getAudioEffectDefinitions == nullptr)
        return 0;
    return record.getAudioEffectDefinitions(definitions);
}

void (*GetPluginRenderEvent(unsigned index))(int32_t eventId)
{
    return index < GetPluginCount() ? (*s_Plugins)[index].renderEvent : nullptr;
}

void InvokePluginRenderEvents(int32_t eventId)
{
    if (GetPluginCount() == 0 || !s_DeviceHooks.isGfxDevice())
        return;
    // The count is read on every step and each record copied before its call: a plug-in may register
    // another one from its event, which would move the list.
    for (size_t i = 0; i < GetPluginCount(); ++i) {
        const NativePluginRecord record = (*s_Plugins)[i];
        if (record.renderEvent == nullptr)
            continue;
        s_DeviceHooks.beforePluginRendering();
        record.renderEvent(eventId);
        s_DeviceHooks.afterPluginRendering();
    }
}

void SetNativePluginDeviceHooks(const NativePluginDeviceHooks& hooks, const char* owner)
{
    InstallSeamTable(s_DeviceHooks, hooks, owner);
}

void ResetNativePluginDeviceHooks() { s_DeviceHooks = {}; }

// The plug-in list with fake plug-ins: audio effect queries by index and the render-event bracket around
// each plug-in's call, with and without a graphics device.
#include "Runtime/Player/NativePluginRegistry.h"

#include "Runtime/Player/NativePluginDeviceHooks.h"
#include "Runtime/Player/PlayerGfxDeviceHooks.h"
#include "Runtime/Player/PlayerHooks.h"
#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> g_Trace;
bool g_HasDevice = true;
int g_Definitions[3] = {10, 20, 30};

void RenderA(int32_t eventId) { g_Trace.push_back("A " + std::to_string(eventId)); }
void RenderB(int32_t eventId) { g_Trace.push_back("B " + std::to_string(eventId)); }
int32_t ThreeEffects(void** definitions)
{
    *definitions = g_Definitions;
    return 3;
}

class NativePluginRegistryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        DestroyNativePluginRegistry();
        CreateNativePluginRegistry();
        g_Trace.clear();
        g_HasDevice = true;
        SetNativePluginDeviceHooks({
            .isGfxDevice = [] { return g_HasDevice; },
            .beforePluginRendering = [] { g_Trace.push_back("before"); },
            .afterPluginRendering = [] { g_Trace.push_back("after"); },
        });
    }
    void TearDown() override
    {
        ResetNativePluginDeviceHooks();
        ResetPlayerHooks();
        DestroyNativePluginRegistry();
        CreateNativePluginRegistry();
    }
};

TEST_F(NativePluginRegistryTest, AnEmptyListAsksNoPluginAndTouchesNoDevice)
{
    EXPECT_EQ(GetPluginCount(), 0u);
    void* definitions = nullptr;
    EXPECT_EQ(GetPluginAudioEffectDefinitions(0, &definitions), 0);
    InvokePluginRenderEvents(5);
    EXPECT_TRUE(g_Trace.empty());
}

TEST_F(NativePluginRegistryTest, RenderEventsAreBracketedPerPluginInListOrder)
{
    ASSERT_TRUE(RegisterNativePlugin({nullptr, nullptr, &RenderA, nullptr}));
    ASSERT_TRUE(RegisterNativePlugin({&ThreeEffects, nullptr, nullptr, nullptr}));  // no render function
    ASSERT_TRUE(RegisterNativePlugin({nullptr, nullptr, &RenderB, nullptr}));
    EXPECT_EQ(GetPluginCount(), 3u);
    InvokePluginRenderEvents(42);
    EXPECT_EQ(g_Trace, (std::vector<std::string>{"before", "A 42", "after", "before", "B 42", "after"}));

    g_Trace.clear();
    g_HasDevice = false;
    InvokePluginRenderEvents(1);
    EXPECT_TRUE(g_Trace.empty());
}

TEST_F(NativePluginRegistryTest, AudioEffectDefinitionsByIndex)
{
    ASSERT_TRUE(RegisterNativePlugin({nullptr, nullptr, &RenderA, nullptr}));
    ASSERT_TRUE(RegisterNativePlugin({&ThreeEffects, nullptr, nullptr, nullptr}));
    void* definitions = nullptr;
    EXPECT_EQ(GetPluginAudioEffectDefinitions(0, &definitions), 0);
    EXPECT_EQ(definitions, nullptr);
    EXPECT_EQ(GetPluginAudioEffectDefinitions(1, &definitions), 3);
    EXPECT_EQ(definitions, g_Definitions);
    definitions = nullptr;
    for (const unsigned index : {2u, 100u, 0xFFFFFFFFu})
        EXPECT_EQ(GetPluginAudioEffectDefinitions(index, &definitions), 0);
    EXPECT_EQ(definitions, nullptr);
}

TEST_F(NativePluginRegistryTest, DefaultBracketUsesThePlayersDeviceHooks)
{
    ResetNativePluginDeviceHooks();
    ASSERT_TRUE(RegisterNativePlugin({nullptr, nullptr, &RenderA, nullptr}));
    // No device by default: the plug-in is not called.
    InvokePluginRenderEvents(3);
    EXPECT_TRUE(g_Trace.empty());

    SetPlayerGfxDeviceHooks({
        .isGfxDevice = [] { return true; },
        .invalidateState = [] { g_Trace.push_back("invalidate"); },
    });
    InvokePluginRenderEvents(3);
    EXPECT_EQ(g_Trace, (std::vector<std::string>{"A 3", "invalidate"}));
}

TEST_F(NativePluginRegistryTest, RegistrationOutsideTheRegistrysLifeIsRefused)
{
    DestroyNativePluginRegistry();
    LogCapture log;
    EXPECT_FALSE(RegisterNativePlugin({nullptr, nullptr, &RenderA, nullptr}));
    EXPECT_NE(log.Stop().find("before the plug-in list exists"), std::string::npos);
    EXPECT_EQ(GetPluginCount(), 0u);
    InvokePluginRenderEvents(1);
    EXPECT_TRUE(g_Trace.empty());
}

}  // namespace

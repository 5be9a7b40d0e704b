#include "Runtime/Player/PlayerHooks.h"

#include "Runtime/Foundation/ProcessorTicks.h"
#include "Runtime/Foundation/SeamTable.h"
#include "Runtime/Player/PlayerClockHooks.h"
#include "Runtime/Player/PlayerGUIHooks.h"
#include "Runtime/Player/PlayerGfxDeviceHooks.h"
#include "Runtime/Player/PlayerImageWriterHooks.h"
#include "Runtime/Player/PlayerLightingHooks.h"
#include "Runtime/Player/PlayerParticleHooks.h"
#include "Runtime/Player/PlayerPhysicsHooks.h"
#include "Runtime/Player/PlayerPlatformHooks.h"
#include "Runtime/Player/PlayerQualityHooks.h"
#include "Runtime/Player/PlayerRenderHooks.h"
#include "Runtime/Player/PlayerScreenHooks.h"
#include "Runtime/Player/PlayerShaderHooks.h"
#include "Runtime/Player/PlayerTextHooks.h"
#include "Runtime/Player/PlayerTextureHooks.h"
#include "Runtime/Player/PlayerWebStreamHooks.h"

namespace {
PlayerGfxDeviceHooks s_GfxDevice;
PlayerScreenHooks s_Screen;
PlayerClockHooks s_Clock;
PlayerPlatformHooks s_Platform;
PlayerShaderHooks s_Shader;
PlayerTextureHooks s_Texture;
PlayerRenderHooks s_Render;
PlayerQualityHooks s_Quality;
PlayerLightingHooks s_Lighting;
PlayerPhysicsHooks s_Physics;
PlayerGUIHooks s_GUI;
PlayerTextHooks s_Text;
PlayerWebStreamHooks s_WebStream;
PlayerParticleHooks s_Particle;
PlayerImageWriterHooks s_ImageWriter;
const SeamTableRegistration kPlayerSeamTables(s_GfxDevice, s_Screen, s_Clock, s_Platform, s_Shader, s_Texture, s_Render,
                                              s_Quality, s_Lighting, s_Physics, s_GUI, s_Text, s_WebStream, s_Particle,
                                              s_ImageWriter);
}  // namespace

double PlayerClockHooks::MonotonicSecondsSinceFirstCall()
{
    static const UInt64 s_Start = GetProcessorTicks();
    return double(TicksToNanoseconds(GetProcessorTicks() - s_Start)) * 1e-9;
}

void PlayerRenderHooks::WholeScreenRect(float rect[4])
{
    rect[0] = 0.0f;
    rect[1] = 0.0f;
    rect[2] = float(s_Screen.screenWidth());
    rect[3] = float(s_Screen.screenHeight());
}

const PlayerGfxDeviceHooks& GetPlayerGfxDeviceHooks() { return s_GfxDevice; }
void SetPlayerGfxDeviceHooks(const PlayerGfxDeviceHooks& hooks, const char* owner)
{
    InstallSeamTable(s_GfxDevice, hooks, owner);
}
const PlayerScreenHooks& GetPlayerScreenHooks() { return s_Screen; }
void SetPlayerScreenHooks(const PlayerScreenHooks& hooks, const char* owner)
{
    InstallSeamTable(s_Screen, hooks, owner);
}
const PlayerClockHooks& GetPlayerClockHooks() { return s_Clock; }
void SetPlayerClockHooks(const PlayerClockHooks& hooks, const char* owner) { InstallSeamTable(s_Clock, hooks, owner); }
const PlayerPlatformHooks& GetPlayerPlatformHooks() { return s_Platform; }
void SetPlayerPlatformHooks(const PlayerPlatformHooks& hooks, const char* owner)
{
    InstallSeamTable(s_Platform, hooks, owner);
}
const PlayerShaderHooks& GetPlayerShaderHooks() { return s_Shader; }
void SetPlayerShaderHooks(const PlayerShaderHooks& hooks, const char* owner)
{
    InstallSeamTable(s_Shader, hooks, owner);
}
const PlayerTextureHooks& GetPlayerTextureHooks() { return s_Texture; }
void SetPlayerTextureHooks(const PlayerTextureHooks& hooks, const char* owner)
{
    InstallSeamTable(s_Texture, hooks, owner);
}
const PlayerRenderHooks& GetPlayerRenderHooks() { return s_Render; }
void SetPlayerRenderHooks(const PlayerRenderHooks& hooks, const char* owner)
{
    InstallSeamTable(s_Render, hooks, owner);
}
const PlayerQualityHooks& GetPlayerQualityHooks() { return s_Quality; }
void SetPlayerQualityHooks(const PlayerQualityHooks& hooks, const char* owner)
{
    InstallSeamTable(s_Quality, hooks, owner);
}
const PlayerLightingHooks& GetPlayerLightingHooks() { return s_Lighting; }
void SetPlayerLightingHooks(const PlayerLightingHooks& hooks, const char* owner)
{
    InstallSeamTable(s_Lighting, hooks, owner);
}
const PlayerPhysicsHooks& GetPlayerPhysicsHooks() { return s_Physics; }
void SetPlayerPhysicsHooks(const PlayerPhysicsHooks& hooks, const char* owner)
{
    InstallSeamTable(s_Physics, hooks, owner);
}
const PlayerGUIHooks& GetPlayerGUIHooks() { return s_GUI; }
void SetPlayerGUIHooks(const PlayerGUIHooks& hooks, const char* owner) { InstallSeamTable(s_GUI, hooks, owner); }
const PlayerTextHooks& GetPlayerTextHooks() { return s_Text; }
void SetPlayerTextHooks(const PlayerTextHooks& hooks, const char* owner) { InstallSeamTable(s_Text, hooks, owner); }
const PlayerWebStreamHooks& GetPlayerWebStreamHooks() { return s_WebStream; }
void SetPlayerWebStreamHooks(const PlayerWebStreamHooks& hooks, const char* owner)
{
    InstallSeamTable(s_WebStream, hooks, owner);
}
const PlayerParticleHooks& GetPlayerParticleHooks() { return s_Particle; }
void SetPlayerParticleHooks(const PlayerParticleHooks& hooks, const char* owner)
{
    InstallSeamTable(s_Particle, hooks, owner);
}
const PlayerImageWriterHooks& GetPlayerImageWriterHooks() { return s_ImageWriter; }
void SetPlayerImageWriterHooks(const PlayerImageWriterHooks& hooks, const char* owner)
{
    InstallSeamTable(s_ImageWriter, hooks, owner);
}

void ResetPlayerHooks()
{
    s_GfxDevice = {};
    s_Screen = {};
    s_Clock = {};
    s_Platform = {};
    s_Shader = {};
    s_Texture = {};
    s_Render = {};
    s_Quality = {};
    s_Lighting = {};
    s_Physics = {};
    s_GUI = {};
    s_Text = {};
    s_WebStream = {};
    s_Particle = {};
    s_ImageWriter = {};
}

double GetTimeSinceStartup() { return s_Clock.getTimeSinceStartup(); }

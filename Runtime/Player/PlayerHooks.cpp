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
void SetPlayerGfxDeviceHooks(const PlayerGfxDeviceHooks& hooks) { InstallSeamTable(s_GfxDevice, hooks); }
const PlayerScreenHooks& GetPlayerScreenHooks() { return s_Screen; }
void SetPlayerScreenHooks(const PlayerScreenHooks& hooks) { InstallSeamTable(s_Screen, hooks); }
const PlayerClockHooks& GetPlayerClockHooks() { return s_Clock; }
void SetPlayerClockHooks(const PlayerClockHooks& hooks) { InstallSeamTable(s_Clock, hooks); }
const PlayerPlatformHooks& GetPlayerPlatformHooks() { return s_Platform; }
void SetPlayerPlatformHooks(const PlayerPlatformHooks& hooks) { InstallSeamTable(s_Platform, hooks); }
const PlayerShaderHooks& GetPlayerShaderHooks() { return s_Shader; }
void SetPlayerShaderHooks(const PlayerShaderHooks& hooks) { InstallSeamTable(s_Shader, hooks); }
const PlayerTextureHooks& GetPlayerTextureHooks() { return s_Texture; }
void SetPlayerTextureHooks(const PlayerTextureHooks& hooks) { InstallSeamTable(s_Texture, hooks); }
const PlayerRenderHooks& GetPlayerRenderHooks() { return s_Render; }
void SetPlayerRenderHooks(const PlayerRenderHooks& hooks) { InstallSeamTable(s_Render, hooks); }
const PlayerQualityHooks& GetPlayerQualityHooks() { return s_Quality; }
void SetPlayerQualityHooks(const PlayerQualityHooks& hooks) { InstallSeamTable(s_Quality, hooks); }
const PlayerLightingHooks& GetPlayerLightingHooks() { return s_Lighting; }
void SetPlayerLightingHooks(const PlayerLightingHooks& hooks) { InstallSeamTable(s_Lighting, hooks); }
const PlayerPhysicsHooks& GetPlayerPhysicsHooks() { return s_Physics; }
void SetPlayerPhysicsHooks(const PlayerPhysicsHooks& hooks) { InstallSeamTable(s_Physics, hooks); }
const PlayerGUIHooks& GetPlayerGUIHooks() { return s_GUI; }
void SetPlayerGUIHooks(const PlayerGUIHooks& hooks) { InstallSeamTable(s_GUI, hooks); }
const PlayerTextHooks& GetPlayerTextHooks() { return s_Text; }
void SetPlayerTextHooks(const PlayerTextHooks& hooks) { InstallSeamTable(s_Text, hooks); }
const PlayerWebStreamHooks& GetPlayerWebStreamHooks() { return s_WebStream; }
void SetPlayerWebStreamHooks(const PlayerWebStreamHooks& hooks) { InstallSeamTable(s_WebStream, hooks); }
const PlayerParticleHooks& GetPlayerParticleHooks() { return s_Particle; }
void SetPlayerParticleHooks(const PlayerParticleHooks& hooks) { InstallSeamTable(s_Particle, hooks); }
const PlayerImageWriterHooks& GetPlayerImageWriterHooks() { return s_ImageWriter; }
void SetPlayerImageWriterHooks(const PlayerImageWriterHooks& hooks) { InstallSeamTable(s_ImageWriter, hooks); }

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

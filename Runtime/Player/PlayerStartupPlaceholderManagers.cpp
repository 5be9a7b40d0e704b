/*
 * Defines GraphicsSettings as a global game manager whose constructor and destructor add nothing,
 * and registers its RegisterClass as the one class lifecycle callback that is not null.
 */
#include "Runtime/Player/Internal/PlayerStartupPlaceholderManagers.h"

#include "Runtime/Objects/ObjectClassImplementation.h"

GraphicsSettings::GraphicsSettings(MemoryLabel label, ObjectCreationMode mode) : GlobalGameManager(label, mode) {}
GraphicsSettings::~GraphicsSettings() = default;

VEXIL_IMPLEMENT_OBJECT_CLASS(GraphicsSettings, 30, false)

void RegisterPlaceholderSettingsClassLifecycles()
{
    SetClassLifecycleCallbacks(GraphicsSettings::GetClassIDStatic(), &GraphicsSettings::RegisterClass, nullptr, nullptr,
                               nullptr);
}

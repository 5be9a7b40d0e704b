#include "Runtime/Player/Internal/PlayerStartupPlaceholderManagers.h"

#include "Runtime/Objects/ObjectClassImplementation.h"

GraphicsSettings::GraphicsSettings(MemoryLabel label, ObjectCreationMode mode) : GlobalGameManager(label, mode) {}
GraphicsSettings::~GraphicsSettings() = default;
QualitySettings::QualitySettings(MemoryLabel label, ObjectCreationMode mode) : GlobalGameManager(label, mode) {}
QualitySettings::~QualitySettings() = default;

VEXIL_IMPLEMENT_OBJECT_CLASS(GraphicsSettings, 30, false)
VEXIL_IMPLEMENT_OBJECT_CLASS(QualitySettings, 47, false)

void RegisterPlaceholderSettingsClassLifecycles()
{
    SetClassLifecycleCallbacks(GraphicsSettings::GetClassIDStatic(), &GraphicsSettings::RegisterClass, nullptr, nullptr,
                               nullptr);
    SetClassLifecycleCallbacks(QualitySettings::GetClassIDStatic(), &QualitySettings::RegisterClass, nullptr, nullptr,
                               nullptr);
}

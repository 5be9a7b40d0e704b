#include "Runtime/Shaders/Assets/ShaderAssetsRegistration.h"

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Shaders/Assets/Shader.h"

void RegisterShaderAssetClassLifecycles()
{
    SetClassLifecycleCallbacks(Shader::GetClassIDStatic(), &Shader::RegisterClass, nullptr, nullptr, nullptr);
}

void InstallShaderAssetHooks() {}

#include "Content/SceneTests/Scripts/AdditiveLevelLoader.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"

#include "Platform/Transil/Object.h"

namespace SceneTests {

TRANSIL_DEFINE_CLASS(AdditiveLevelLoader, "SceneTests", "AdditiveLevelLoader", "SceneTests",
                     VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD(Start);
}

void AdditiveLevelLoader::Start()
{
    // An unknown level is logged by the loader and the scene stays as it is.
    if (m_Level != nullptr)
        VexilEngine::Application::LoadLevelAsync(m_Level, -1, true, true);
}

}  // namespace SceneTests

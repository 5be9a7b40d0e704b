/*
 * Implements the base classes for managers, whose one piece of real work is the clean-up: it takes
 * a manager out of the manager context, so GetManager no longer returns it. The rest is
 * construction, names taken from the class name, and class registration.
 */
#include "Runtime/Objects/GameManager.h"

#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/ObjectClassImplementation.h"

GameManager::GameManager(MemoryLabel label, ObjectCreationMode mode) : Object(label, mode) {}
GameManager::~GameManager() = default;

void GameManager::MainThreadCleanup()
{
    Object::MainThreadCleanup();
    ManagerContext& context = GetManagerContext();
    // The loop runs through every slot instead of stopping at the first match, so a manager
    // entered in two slots leaves both.
    for (int slot = 0; slot < ManagerContext::kManagerCount; ++slot) {
        if (context.GetManager(slot) == this)
            context.SetManager(slot, nullptr);
    }
}

void GameManager::FirstManagerHook() {}
void GameManager::SecondManagerHook() {}

LevelGameManager::LevelGameManager(MemoryLabel label, ObjectCreationMode mode) : GameManager(label, mode) {}
LevelGameManager::~LevelGameManager() = default;
const char* LevelGameManager::GetName() const { return GetClassName(); }
bool LevelGameManager::LevelManagerQuery() const { return true; }

GlobalGameManager::GlobalGameManager(MemoryLabel label, ObjectCreationMode mode) : GameManager(label, mode) {}
GlobalGameManager::~GlobalGameManager() = default;
const char* GlobalGameManager::GetName() const { return GetClassName(); }

VEXIL_IMPLEMENT_OBJECT_CLASS(GameManager, 9, true)
VEXIL_IMPLEMENT_OBJECT_CLASS(LevelGameManager, 3, true)
VEXIL_IMPLEMENT_OBJECT_CLASS(GlobalGameManager, 6, true)

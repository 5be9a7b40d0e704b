#include "Runtime/Player/InputManager.h"

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/ObjectClassImplementation.h"

InputManager::InputManager(MemoryLabel label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode), m_HeldKeys(nullptr), m_PressedKeys(nullptr), m_ReleasedKeys(nullptr),
      m_MouseDelta(0, 0), m_MouseScrollDelta(0, 0), m_MousePosition(0, 0), m_CompositionCursorPos(0, 0),
      m_InputFocus(false), m_IMECompositionMode(0), m_QuitRequested(false), m_SimulateMouseWithTouches(true)
{
}
InputManager::~InputManager() = default;
void InputManager::CheckConsistency() {}
void InputManager::Reset() {}
void InputManager::SetKeyState(KeyCode, bool) {}
bool InputManager::GetKey(KeyCode) const { return false; }
bool InputManager::GetKeyDown(KeyCode) const { return false; }
bool InputManager::GetKeyUp(KeyCode) const { return false; }
bool InputManager::GetKeyHeld(KeyCode) const { return false; }
bool InputManager::GetMouseButton(int) const { return false; }
bool InputManager::GetMouseButtonDown(int) const { return false; }
bool InputManager::GetMouseButtonUp(int) const { return false; }
void InputManager::NewFrame() {}
void InputManager::ResetInput() {}
void InputManager::ProcessJoysticks() {}
void InputManager::SetJoystickAxis(int, int, float) {}
float InputManager::GetJoystickAxis(int, int) const { return 0.0f; }
float InputManager::GetAxis(const std::string&) const { return 0.0f; }
float InputManager::GetAxisRaw(const std::string&) const { return 0.0f; }
bool InputManager::GetButtonDown(const std::string&) const { return false; }
bool InputManager::HasAxis(const std::string&) const { return false; }
void InputManager::MakeDefaultAxes() {}
bool InputManager::TestBit(const UInt32*, KeyCode) { return false; }
void InputManager::SetBit(UInt32*, KeyCode, bool) {}

template <class TransferFunction>
void InputManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}

InputManager* GetInputManagerPtr()
{
    return static_cast<InputManager*>(GetManagerContext().GetManager(ManagerContext::kInputManager));
}
InputManager& GetInputManager() { return *GetInputManagerPtr(); }

void RegisterInputManagerClassLifecycle()
{
    SetClassLifecycleCallbacks(InputManager::GetClassIDStatic(), &InputManager::RegisterClass, nullptr, nullptr,
                               nullptr);
}

VEXIL_IMPLEMENT_OBJECT_CLASS(InputManager, 13, false)

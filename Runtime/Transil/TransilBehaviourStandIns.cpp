// Minimal bodies of the script behaviour's operations whose real definitions live in the lifecycle, message
// and coroutine files (TransilBehaviourLifecycle.cpp, TransilBehaviourMessages.cpp,
// TransilBehaviourCoroutines.cpp). Each file that lands removes its functions from here; the file goes once
// all three have.
#include "Runtime/Transil/TransilBehaviour.h"

// ---- Lifecycle ----
void TransilBehaviour::AwakeFromLoad(int awakeMode) { Behaviour::AwakeFromLoad(awakeMode); }
void TransilBehaviour::WillDestroyComponent() { m_DestroyStarted = true; }
void TransilBehaviour::Deactivate(int operation) { Behaviour::Deactivate(operation); }
void TransilBehaviour::Update() {}
void TransilBehaviour::FixedUpdate() {}
void TransilBehaviour::LateUpdate() {}
void TransilBehaviour::AddToManager() {}
void TransilBehaviour::RemoveFromManager() {}
bool TransilBehaviour::CallOnGUI(int, int) { return false; }
bool TransilBehaviour::CallOnDisableBeforeUnload() { return GetInstance() == nullptr || IsInstanceAlive(); }

// ---- Script calls and messages ----
UInt32 TransilBehaviour::GetMessageMask() { return 0; }
bool TransilBehaviour::CallMethodByName(const char*) { return false; }
void TransilBehaviour::HandleNotifyMessage(Object*, int, MessageData&) {}
bool TransilBehaviour::CanHandleNotifyMessage(Object*, int, MessageData&) { return false; }

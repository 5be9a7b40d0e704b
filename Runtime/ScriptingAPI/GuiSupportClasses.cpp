#include "Runtime/ScriptingAPI/GuiSupportClasses.h"

namespace VexilEngineInternal {

TRANSIL_DEFINE_CLASS(GenericStack, "VexilEngineInternal", "GenericStack", "VexilEngine", Transil::ObjectStack)
{
    TRANSIL_CONSTRUCTOR(Ctor);
}

}  // namespace VexilEngineInternal

namespace VexilEngine {

TRANSIL_DEFINE_CLASS(SliderState, "VexilEngine", "SliderState", "VexilEngine", Transil::Object) {}

TRANSIL_DEFINE_CLASS(UserAuthorizationDialog, "VexilEngine", "UserAuthorizationDialog", "VexilEngine", TransilBehaviour)
{
    b.Method<&UserAuthorizationDialog::Start>("Start", Transil::kMethodPrivate);
    b.Method<&UserAuthorizationDialog::OnGUI>("OnGUI", Transil::kMethodPrivate);
    b.Method<&UserAuthorizationDialog::DoUserAuthorizationDialog>("DoUserAuthorizationDialog", Transil::kMethodPrivate);
}

}  // namespace VexilEngine

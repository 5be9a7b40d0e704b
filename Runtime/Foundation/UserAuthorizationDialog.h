#pragma once
// The GUI's per-frame question whether the user-authorization dialog should be shown.

class Component;
// The process-wide dialog state {value; requested; dialog game object}, owned by the GUI.
struct UserAuthorizationDialogState;

// The dialog's script behaviour when a dialog is up, else null. No authorization is ever requested in this
// system, so the answer is always null.
Component* UpdateUserAuthorizationDialog(UserAuthorizationDialogState* state);

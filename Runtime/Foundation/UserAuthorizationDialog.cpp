/*
 * Answers null without reading the state, so the argument is never dereferenced.
 */
#include "Runtime/Foundation/UserAuthorizationDialog.h"

Component* UpdateUserAuthorizationDialog(UserAuthorizationDialogState*) { return nullptr; }

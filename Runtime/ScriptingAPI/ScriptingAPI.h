#pragma once
// The engine's script classes. Their records live in a static library: a program names them once through
// RegisterScriptingAPIClasses, so that every record is linked and found by name.
void RegisterScriptingAPIClasses();

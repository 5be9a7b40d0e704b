#pragma once
// The engine classes of the script layer's engine side (TextAsset, TransilScript, TransilBehaviour) join the class registry
// through their lifecycle callbacks; engine start-up calls this before the registry is built.
void RegisterTransilEngineClassLifecycles();

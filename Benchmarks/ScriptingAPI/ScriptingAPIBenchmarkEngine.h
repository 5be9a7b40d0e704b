#pragma once
// The engine of the scripting-API benchmarks, started once per process for all of them and never torn down:
// the object model, the script runtime with the bindings, the script manager and the mesh class.
void StartScriptingAPIBenchmarkEngine();

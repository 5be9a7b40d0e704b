#include "Runtime/Objects/GlobalCallbacks.h"

namespace {
// No constructor: constant (zero) initialisation, ready before the first static initialiser registers.
GlobalCallbacks s_GlobalCallbacks;
}  // namespace

GlobalCallbacks& GetGlobalCallbacks() { return s_GlobalCallbacks; }

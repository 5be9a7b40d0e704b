// Every test executable's answer to the script runtime's start-up checks (RuntimeApi::AddStartupCheck): a fault
// fails the test, or the suite or environment, that started the runtime, instead of only being logged.
#include <gtest/gtest.h>

extern "C" void VexilStartupChecksFailed(const char* faults) { ADD_FAILURE() << faults; }

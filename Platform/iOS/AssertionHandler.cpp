#include "Platform/iOS/AssertionHandler.h"

#include "Platform/iOS/Log.h"

namespace iOS {

namespace {

// No abort: a broken expectation of the shell (a deprecated override, an orientation it does not know) is no
// reason to end a game that can go on, and every call site is written to go on.
void DefaultHandler(const char* text) { LogError("Assertion failure: %s", text); }

AssertionHandler g_Handler = &DefaultHandler;

}  // namespace

void SetAssertionHandler(AssertionHandler handler) { g_Handler = handler ? handler : &DefaultHandler; }

void RaiseAssertion(const char* text) { g_Handler(text != nullptr ? text : ""); }

}  // namespace iOS

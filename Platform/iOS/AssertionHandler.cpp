#include "Platform/iOS/AssertionHandler.h"

#include "Platform/iOS/Log.h"

#include <cstdlib>

namespace iOS {

namespace {

void DefaultHandler(const char* text)
{
    LogError("Assertion failure: %s", text);
    std::abort();
}

AssertionHandler g_Handler = &DefaultHandler;

}  // namespace

void SetAssertionHandler(AssertionHandler handler) { g_Handler = handler ? handler : &DefaultHandler; }

void RaiseAssertion(const char* text) { g_Handler(text != nullptr ? text : ""); }

}  // namespace iOS

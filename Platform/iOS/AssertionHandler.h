#pragma once
// The assertion handler: programming errors of the code above the platform are raised here with a fixed
// text. Every caller goes on after the call, as the platform's release builds do, so each call site leaves
// things safe when its expectation is broken (returns, or keeps what it had). The default logs the text as an
// error and returns; tests install one that records.
namespace iOS {

using AssertionHandler = void (*)(const char* text);

// Null restores the default.
void SetAssertionHandler(AssertionHandler handler);
void RaiseAssertion(const char* text);

}  // namespace iOS

#pragma once
// The assertion handler: programming errors of the code above the platform are raised here with a fixed
// text. The default logs the text and aborts; tests install one that records and returns, in which case the
// caller goes on as the platform's release builds do.
namespace iOS {

using AssertionHandler = void (*)(const char* text);

// Null restores the default.
void SetAssertionHandler(AssertionHandler handler);
void RaiseAssertion(const char* text);

}  // namespace iOS

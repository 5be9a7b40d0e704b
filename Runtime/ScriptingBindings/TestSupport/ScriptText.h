#pragma once
// Script strings for tests of the bindings: one made from UTF-8 text, and a script string's UTF-8 ("(null)"
// for none).
#include "Platform/Transil/String.h"

#include <string>

inline Transil::String* Text(const char* text) { return Transil::String::New(text); }
inline std::string Utf8(Transil::String* text) { return text != nullptr ? Transil::String::ToUtf8(text) : "(null)"; }

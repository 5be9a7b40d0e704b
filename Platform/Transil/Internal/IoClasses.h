#pragma once
// The stream, file, text encoding, cryptography, date and JSON classes of the core library. Nothing in
// a program may refer to some of them directly, yet lookups by name must find them: Initialize calls
// this, which names every one, so that their object files are always linked.

namespace Transil {

void LinkIoClasses() noexcept;

}  // namespace Transil

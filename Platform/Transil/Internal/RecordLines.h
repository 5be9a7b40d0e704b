#pragma once
// Record lines the library's own classes share.
#include "Platform/Transil/ClassRecord.h"

// One constructor overload of several (all C++ overloads are named Ctor, so New<T>(...) picks by arguments).
#define TRANSIL_CONSTRUCTOR_OVERLOAD(signature) b.Constructor<static_cast<signature>(&TransilSelf::Ctor)>()

#pragma once
// A script array holding the values, for tests of the bindings (ArrayOf<Vector3>({...}) for a braced list).
#include "Platform/Transil/Array.h"

#include <cstdint>
#include <vector>

template <class T>
Transil::Array<T>* ArrayOf(const std::vector<T>& values)
{
    auto* array = Transil::Array<T>::New(int32_t(values.size()));
    for (size_t i = 0; i < values.size(); ++i)
        array->Data()[i] = values[i];
    return array;
}

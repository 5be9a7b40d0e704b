#pragma once
// The class of the script exception a call throws, for the Transil tests that check which exception a misuse
// raises: null when the call returns normally.
#include "Platform/Transil/Exception.h"

namespace TestSupport {

template <class Call>
Transil::Class* ThrownClass(Call&& call)
{
    try {
        call();
    } catch (Transil::ScriptException& e) {
        return e.Get()->m_Class;
    }
    return nullptr;
}

}  // namespace TestSupport

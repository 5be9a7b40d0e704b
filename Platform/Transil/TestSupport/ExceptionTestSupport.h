#pragma once
// The class of the script exception a call throws, for the Transil tests that check which exception a misuse
// raises: null when the call returns normally. RaisedBy adds the message and the parameter name.
#include <string>

#include "Platform/Transil/Exception.h"
#include "Platform/Transil/String.h"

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

struct Raised {
    Transil::Class* klass = nullptr;  // null: nothing raised
    std::string message;
    std::string paramName;
};
template <class Call>
Raised RaisedBy(Call&& call)
{
    try {
        call();
    } catch (const Transil::ScriptException& e) {
        Transil::Exception* exception = e.Get();
        return {exception->m_Class, Transil::String::ToUtf8(exception->m_Message),
                Transil::String::ToUtf8(exception->m_ParamName)};
    }
    return {};
}

}  // namespace TestSupport

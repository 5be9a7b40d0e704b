#pragma once
// What a script call raised, as "Class: message" ("" when it raised nothing), for tests of the bindings.
#include "Platform/Transil/Exception.h"
#include "Platform/Transil/String.h"

#include <string>

template <class Call>
std::string RaisedText(Call&& call)
{
    try {
        call();
    } catch (const Transil::ScriptException& exception) {
        Transil::Exception* raised = exception.Get();
        return raised->m_Class->FullName() + ": " + Transil::String::ToUtf8(raised->m_Message);
    }
    return "";
}

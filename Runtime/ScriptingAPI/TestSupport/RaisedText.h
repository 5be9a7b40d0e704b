#pragma once
// What a script call raised, as "Class: message" ("" when it raised nothing), for the script classes' tests.
#include "Platform/Transil/TestSupport/ExceptionTestSupport.h"

#include <string>

namespace TestSupport {

template <class Call>
std::string RaisedText(Call&& call)
{
    const Raised raised = RaisedBy(call);
    return raised.klass == nullptr ? std::string() : raised.klass->FullName() + ": " + raised.message;
}

}  // namespace TestSupport

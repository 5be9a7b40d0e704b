/*
 * Keeps diagnostics in an ordered set, where one comparison decides both their listing order and
 * which of them are duplicates.
 */
#include "Runtime/Tessary/ShaderErrors.h"

#include <tuple>

namespace Tessary {

// false sorts before true, which puts errors ahead of warnings. details is not compared, so of two
// entries that differ only there the first one inserted stays.
bool ShaderError::operator<(const ShaderError& other) const
{
    // programError takes part only so that entries differing in it both stay.
    return std::tie(warning, file, line, platform, message, programError) <
           std::tie(other.warning, other.file, other.line, other.platform, other.message, other.programError);
}

void ShaderErrors::AddError(const std::string& message, int32_t line, bool warning, bool programError)
{
    ShaderError error;
    error.message = message;
    error.line = line;
    error.warning = warning;
    error.programError = programError;
    m_Errors.insert(std::move(error));
}

bool ShaderErrors::HasErrors() const
{
    for (const ShaderError& error : m_Errors) {
        if (!error.warning)
            return true;
    }
    return false;
}

void ShaderErrors::RemoveParseErrors()
{
    // erase returns the next entry, so the iterator is advanced by hand only when an entry is
    // kept.
    for (auto it = m_Errors.begin(); it != m_Errors.end();) {
        if (it->programError)
            ++it;
        else
            it = m_Errors.erase(it);
    }
}

}  // namespace Tessary

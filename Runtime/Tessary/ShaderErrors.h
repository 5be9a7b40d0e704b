#pragma once
// The diagnostics of one shader: parse errors, warnings and program compilation errors, ordered and without
// duplicates.
#include <cstdint>
#include <set>
#include <string>

namespace Tessary {

struct ShaderError {
    std::string message;
    std::string details;
    std::string file;
    int32_t platform = -1;
    int32_t line = 0;
    bool warning = false;
    bool programError = false;

    // Errors before warnings, then file, line, platform and message.
    bool operator<(const ShaderError& other) const;
};

class ShaderErrors {
public:
    void AddError(const std::string& message, int32_t line, bool warning, bool programError = false);
    bool HasErrors() const;
    // Drops every entry that did not come from program compilation.
    void RemoveParseErrors();
    void Clear() { m_Errors.clear(); }

    const std::set<ShaderError>& Errors() const { return m_Errors; }
    size_t Size() const { return m_Errors.size(); }

private:
    std::set<ShaderError> m_Errors;
};

}  // namespace Tessary

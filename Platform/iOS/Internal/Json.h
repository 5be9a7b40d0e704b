#pragma once
// The little JSON the user defaults need: one object of integers, reals, booleans and strings.
#include "Platform/iOS/UserDefaults.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace iOS {

bool IsValidUTF8(std::string_view text);
// False with a reason (and out left empty) when the text is not such an object. Members of other types (null,
// arrays, objects) are skipped with a warning; a repeated key keeps its last value.
bool ParseDefaultsJson(std::string_view text, std::map<std::string, DefaultsValue>& out, std::string& error);
// The same for the bundle's Info dictionary, whose arrays of strings are kept too.
bool ParseInfoJson(std::string_view text, std::map<std::string, DefaultsValue>& values,
                   std::map<std::string, std::vector<std::string>>& arrays, std::string& error);
std::string WriteDefaultsJson(const std::map<std::string, DefaultsValue>& values);

}  // namespace iOS

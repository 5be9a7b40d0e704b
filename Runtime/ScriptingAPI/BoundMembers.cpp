/*
 * Checks that the script members expected by the call lists really have method records, and
 * returns one text per fault instead of stopping at the first.
 */
#include "Runtime/ScriptingAPI/BoundMembers.h"

#include "Platform/Transil/Class.h"

namespace VexilEngine::BoundCalls {

namespace {

// "VexilEngine.Display::GetRenderingExtImpl(...)": the class before "::", its namespace before the last dot.
Transil::Class* KeyClass(const std::string& key)
{
    // Only the part before "::" is searched for a dot, since parameter types contain dots too.
    // "VexilEngine.iOS.Device::get_generation()" gives namespace "VexilEngine.iOS" and class
    // "Device".
    std::string full = key.substr(0, key.find("::"));
    size_t dot = full.rfind('.');
    if (dot == std::string::npos)
        return Transil::FindClass("", full.c_str());
    return Transil::FindClass(full.substr(0, dot).c_str(), full.substr(dot + 1).c_str());
}

}  // namespace

std::vector<std::string> UnrecordedMembers(const std::vector<EntryRecord>& entries)
{
    std::vector<std::string> faults;
    for (const EntryRecord& entry : entries) {
        if (entry.klass != nullptr) {
            Transil::Class* klass = entry.klass();
            // Setup must precede the lookup, because the member's record is read from a slot that
            // is null until it has been recorded.
            klass->EnsureSetup();
            if (entry.record() == nullptr)
                faults.push_back("The record of " + klass->FullName() + " has no method " + entry.member +
                                 " for the internal call " + entry.key +
                                 " (its record body lacks VEXIL_RECORD_BOUND_MEMBERS?)");
            continue;
        }
        // A hand-written entry that names no script members has nothing to check, so its class is
        // not even looked up.
        if (entry.scriptMembers.empty())
            continue;
        Transil::Class* klass = KeyClass(entry.key);
        if (klass == nullptr) {
            faults.push_back(std::string("No class record for the internal call ") + entry.key);
            continue;
        }
        for (const char* member : entry.scriptMembers)
            if (klass->FindMethod(member) == nullptr)
                faults.push_back("The record of " + klass->FullName() + " has no method " + member + ", which calls " +
                                 entry.key);
    }
    return faults;
}

}  // namespace VexilEngine::BoundCalls

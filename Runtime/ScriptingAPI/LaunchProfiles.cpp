/*
 * Keeps two process-wide values, the offered profile names and the chosen name, each behind an
 * accessor that builds it on first use. The two are stored independently: SetLaunchProfile accepts
 * a name without comparing it with the offers.
 */
#include "Runtime/ScriptingAPI/LaunchProfiles.h"

#include <algorithm>

namespace VexilEngine {

namespace {
// Function-local: the images offer during static initialisation, in an order no one controls.
std::vector<std::string>& OfferedLaunchProfiles()
{
    static std::vector<std::string> offered;
    return offered;
}
std::string& ChosenLaunchProfile()
{
    static std::string chosen;
    return chosen;
}
}  // namespace

void OfferLaunchProfiles(const std::vector<std::string>& names)
{
    std::vector<std::string>& offered = OfferedLaunchProfiles();
    // The linear search keeps first-offer order: offering a, b and then b, c leaves a, b, c.
    for (const std::string& name : names)
        if (std::find(offered.begin(), offered.end(), name) == offered.end())
            offered.push_back(name);
}

const std::vector<std::string>& GetOfferedLaunchProfiles() { return OfferedLaunchProfiles(); }

void SetLaunchProfile(const std::string& name) { ChosenLaunchProfile() = name; }

const std::string& GetLaunchProfile() { return ChosenLaunchProfile(); }

}  // namespace VexilEngine

#pragma once
// The programs' development option --profile <name> (Runtime/Player/ProgramOptions.h): the script layer offers
// the names of the prepared profiles a run can start from, the command line picks one of them, and the script
// layer reads the pick when it sets up its profile. The offer is made while the program's images register
// (static initialisation, before main), so the command line is checked against it before anything starts.
#include <string>
#include <vector>

namespace VexilEngine {

// Adds the names, in their order, to the offer (a name already offered is not added twice).
void OfferLaunchProfiles(const std::vector<std::string>& names);
// The names offered so far, in the order offered; empty in a program whose images offer none.
const std::vector<std::string>& GetOfferedLaunchProfiles();
// The profile the command line picked; empty when none was (the normal start).
void SetLaunchProfile(const std::string& name);
const std::string& GetLaunchProfile();

}  // namespace VexilEngine

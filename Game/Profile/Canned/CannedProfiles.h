#pragma once
// The prepared profiles: 22 factories of ThePlayer (declared there, in this order), each building a new record
// as it stands at one stage of the game, for a development start at that stage (--profile <name>, or the
// editor's start with Debug_Start). A factory writes only into its own new record: it saves nothing, compiles no
// gear and logs nothing, except that Debug_EndVault logs "Returning fake with CDA8" and Debug_GainedArkLevel2 and
// Debug_EndOfPyramid leave a results token of a rescue in the current scene for the hub to read.

#include "Platform/Transil/Delegate.h"

#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace Game {

struct PlayerData;

struct Repository;

// A profile factory bound as the start-up's delegate: no arguments, a new record.
struct ProfileFactory : Transil::Delegate<PlayerData*()> {
    TRANSIL_CLASS(ProfileFactory);
};

using CannedProfileFunction = PlayerData* (*)();
struct CannedProfileEntry {
    const char* name;
    CannedProfileFunction factory;
};

// The 22 factories by name, in ThePlayer's order (offered to the programs' --profile at start-up).
std::span<const CannedProfileEntry> CannedProfiles();
// The factory of that name, or null.
CannedProfileFunction FindCannedProfile(std::string_view name);
// The factory the start-up binds in place of the saves: the one the command line picked (--profile), else
// Debug_Start inside the editor, else null (the normal start). A picked name no factory has is logged as an
// error and answers null.
CannedProfileFunction CannedProfileForThisStart();

// The content check: every monster, upgrade, artifact, quest and library index the factories name is in the
// repository's lists; one line to problem for each that is not (naming the factory). Answers the count.
int32_t ValidateCannedProfiles(Repository* repository, const std::function<void(const std::string&)>& problem);

}  // namespace Game

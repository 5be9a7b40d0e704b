#pragma once
// What the framework calls of the boat hub before the hub exists: the flight sequences' runners. For now they
// answer "none": the hub's own code grows them here. The boat, its loader, its character and the bounce are in
// Boat/.
#include "Game/Hub/Boat/Ark.h"
#include "Game/Hub/Boat/ArkLoader.h"
#include "Game/Hub/Boat/TrialCharacter.h"

#include "Runtime/ScriptingAPI/EngineObjects.h"

#include "Platform/Transil/ClassRecord.h"

namespace Game {

// Exist only while the pre-flight and flight sequences run.
struct PreflightRunner : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(PreflightRunner);
};

struct FlightRunner : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(FlightRunner);
};

}  // namespace Game

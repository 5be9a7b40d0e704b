#pragma once
// The whole hub, for the framework's and the profile's code that calls it (their headers hold only the names in
// HubSeams.h).
#include "Game/Hub/Boat/Ark.h"
#include "Game/Hub/Boat/ArkLoader.h"
#include "Game/Hub/Boat/BoatMob.h"
#include "Game/Hub/Boat/TrialActioner.h"
#include "Game/Hub/Boat/TrialCharacter.h"
#include "Game/Hub/HubSeams.h"
#include "Game/Hub/Voyage/Progressor.h"

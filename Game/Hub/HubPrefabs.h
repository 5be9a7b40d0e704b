#pragma once
// The hub's prefabs, set by the hub scene's data beside the prefab registry (Framework/PrefabManager.h): the
// monsters on deck, the voyage's map, the sleep letter and the stations' screens.
#include "Runtime/ScriptingAPI/EngineObjects.h"

#include "Platform/Transil/ClassRecord.h"

namespace Game {

struct AgnetiGui;
struct AppraiserGui;
struct BeastiaryGui;
struct BoatMob;
struct DaviesGui;
struct HattanGui;
struct LibraryGui;
struct MudderGui;
struct ProeGui;
struct TheMap;
struct TileUpgradeShop;
struct VadadozoGui;

// Fields named as their classes hide them inside the record: the types go by these names.
using HubPrefabBoatMob = BoatMob*;
using HubPrefabMap = TheMap*;
using HubPrefabTileUpgradeShop = TileUpgradeShop*;
using HubPrefabVadadozoGui = VadadozoGui*;
using HubPrefabAppraiserGui = AppraiserGui*;
using HubPrefabBeastiaryGui = BeastiaryGui*;
using HubPrefabLibraryGui = LibraryGui*;
using HubPrefabMudderGui = MudderGui*;
using HubPrefabDaviesGui = DaviesGui*;
using HubPrefabAgnetiGui = AgnetiGui*;
using HubPrefabHattanGui = HattanGui*;
using HubPrefabProeGui = ProeGui*;

struct HubPrefabs : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(HubPrefabs);
    // The hub's monsters on deck and the voyage's map.
    TRANSIL_DECLARE_FIELD(HubPrefabBoatMob, BoatMobPrefab, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(HubPrefabMap, Map, .Flags(Transil::kFieldPublic));
    // A sleep letter rising from the crew member's bed.
    TRANSIL_DECLARE_FIELD(VexilEngine::GameObject*, Zeefab, .Flags(Transil::kFieldPublic));
    // The stations' screens.
    TRANSIL_DECLARE_FIELD(HubPrefabTileUpgradeShop, TileUpgradeShop, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(HubPrefabVadadozoGui, VadadozoGui, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(HubPrefabAppraiserGui, Appraiser, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(HubPrefabBeastiaryGui, BeastiaryGui, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(HubPrefabLibraryGui, LibraryGui, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(HubPrefabMudderGui, MudderGui, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(HubPrefabDaviesGui, DaviesGui, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(HubPrefabAgnetiGui, AgnetiGui, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(HubPrefabHattanGui, HattanGui, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(HubPrefabProeGui, ProeGui, .Flags(Transil::kFieldPublic));

    // The scene's record; null in a scene without one.
    static HubPrefabs* Get();
};

}  // namespace Game

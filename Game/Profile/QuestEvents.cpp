#include "Game/Profile/QuestEvents.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"

#include <string>

namespace Game {

TRANSIL_DEFINE_CLASS(MobKilledData, "", "MobKilledData", "Game", Transil::Object) {}
TRANSIL_DEFINE_CLASS(DungeonCompleteData, "", "DungeonCompleteData", "Game", Transil::Object) {}
TRANSIL_DEFINE_CLASS(ItemUsedData, "", "ItemUsedData", "Game", Transil::Object) {}
TRANSIL_DEFINE_CLASS(CurrencyGainedData, "", "CurrencyGainedData", "Game", Transil::Object) {}
TRANSIL_DEFINE_CLASS(ArtifactFoundData, "", "ArtifactFoundData", "Game", Transil::Object) {}
TRANSIL_DEFINE_CLASS(TileMatchData, "", "TileMatchData", "Game", Transil::Object) {}
TRANSIL_DEFINE_CLASS(ShieldChangeData, "", "ShieldChangeData", "Game", Transil::Object) {}
TRANSIL_DEFINE_CLASS(ChestOpenData, "", "ChestOpenData", "Game", Transil::Object) {}
TRANSIL_DEFINE_CLASS(TrapTerminatedData, "", "TrapTerminatedData", "Game", Transil::Object) {}
TRANSIL_DEFINE_CLASS(MobStatusChangeData, "", "MobStatusChangeData", "Game", Transil::Object) {}
TRANSIL_DEFINE_CLASS(DoruzaroreData, "", "DoruzaroreData", "Game", Transil::Object) {}

TRANSIL_DEFINE_CLASS(QuestObserver, "", "QuestObserver", "Game", VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD(Get);
    TRANSIL_METHOD(NotifyTileMatched);
    TRANSIL_METHOD(NotifyItemUsed);
    TRANSIL_METHOD(NotifyCurrencyGainedOpened);
}

QuestObserver* QuestObserver::instance = nullptr;

QuestObserver* QuestObserver::Get()
{
    if (!VexilEngine::Object::op_Implicit(instance))
        instance = VexilEngine::Object::FindObjectOfType<QuestObserver>();
    return instance;
}

void QuestObserver::NotifyTileMatched(TileMatchData* data)
{
    if (heardMatches == nullptr) {
        heardMatches = Transil::List<TileMatchData*>::New();
        heardTileCounts = Transil::List<int32_t>::New();
    }
    heardMatches->Add(data);
    int32_t tiles = 0;
    if (data != nullptr && data->info != nullptr)
        for (TileMatch* match : *data->info)
            tiles += match != nullptr && match->matchedTiles != nullptr ? match->matchedTiles->Count() : 0;
    heardTileCounts->Add(tiles);
    const std::string line = "NotifyTileMatched(" +
                             std::to_string(data != nullptr && data->info != nullptr ? data->info->Count() : 0) +
                             " matches, " + std::to_string(tiles) + " tiles, chain " +
                             std::to_string(data != nullptr ? data->ChainCount : 0) + ")";
    VexilEngine::Debug::Log(Transil::String::New(line.c_str()));
}

void QuestObserver::NotifyItemUsed(ItemUsedData* data)
{
    if (heardItems == nullptr)
        heardItems = Transil::List<ItemUsedData*>::New();
    heardItems->Add(data);
    VexilEngine::Debug::Log(Transil::String::Concat(Transil::String::New("NotifyItemUsed "),
                                                    data != nullptr ? data->ItemName : Transil::String::New("")));
}

void QuestObserver::NotifyCurrencyGainedOpened(CurrencyGainedData* data)
{
    if (heardCurrencies == nullptr)
        heardCurrencies = Transil::List<CurrencyGainedData*>::New();
    heardCurrencies->Add(data);
}

}  // namespace Game

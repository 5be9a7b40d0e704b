#include "Game/Run/BoardSeams.h"

namespace Game {

TRANSIL_DEFINE_CLASS(Tile, "", "Tile", "Game", VexilEngine::TransilBehaviour) {}

TRANSIL_DEFINE_CLASS(CorridorFlash, "", "CorridorFlash", "Game", VexilEngine::TransilBehaviour) {}

TRANSIL_DEFINE_CLASS(SpellTile, "", "SpellTile", "Game", VexilEngine::TransilBehaviour) { TRANSIL_METHOD(Go); }

TRANSIL_DEFINE_CLASS(TileBomb, "", "TileBomb", "Game", VexilEngine::TransilBehaviour) { TRANSIL_METHOD(Go); }

TRANSIL_DEFINE_CLASS(HexlyScroller, "", "HexlyScroller", "Game", VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD(GoWith);
    TRANSIL_METHOD(UpdatePosition);
    TRANSIL_METHOD(Terminate);
}

TRANSIL_DEFINE_CLASS(MatchHandler, "", "MatchHandler", "Game", VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD(Get);
    TRANSIL_METHOD(SingleTileDestroy);
}

TRANSIL_DEFINE_CLASS(TileGenerator, "", "TileGenerator", "Game", VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD(Get);
    TRANSIL_METHOD(Init);
}

TRANSIL_DEFINE_CLASS(TheGrid, "", "TheGrid", "Game", VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD(Get);
    TRANSIL_METHOD(Init);
}

TRANSIL_DEFINE_CLASS(InteractionController, "", "InteractionController", "Game", VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD(Get);
}

MatchHandler* MatchHandler::instance = nullptr;
InteractionController* InteractionController::instance = nullptr;

TileGenerator* TileGenerator::Get() { return VexilEngine::Object::FindObjectOfType<TileGenerator>(); }

TheGrid* TheGrid::Get() { return VexilEngine::Object::FindObjectOfType<TheGrid>(); }

MatchHandler* MatchHandler::Get()
{
    if (!VexilEngine::Object::op_Implicit(instance))
        instance = VexilEngine::Object::FindObjectOfType<MatchHandler>();
    return instance;
}

InteractionController* InteractionController::Get()
{
    if (!VexilEngine::Object::op_Implicit(instance))
        instance = VexilEngine::Object::FindObjectOfType<InteractionController>();
    return instance;
}

}  // namespace Game

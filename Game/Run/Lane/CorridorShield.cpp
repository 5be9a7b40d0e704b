#include "Game/Run/Lane/CorridorShield.h"

#include "Packages/SpriteToolkit/Sprite.h"

#include "Runtime/ScriptingAPI/ParticleAPI.h"

namespace Game {

TRANSIL_DEFINE_CLASS(CorridorShield, "", "CorridorShield", "Game", VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD(SetTo);
    TRANSIL_METHOD(FlashShield);
    TRANSIL_METHOD(DoShieldFlash);
    TRANSIL_METHOD(UpdateShieldColor);
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(Update);
}

void CorridorShield::SetTo(int32_t, int32_t) {}

void CorridorShield::FlashShield(int32_t, int32_t) {}

Transil::Enumerator CorridorShield::DoShieldFlash(int32_t, int32_t) { co_return; }

void CorridorShield::UpdateShieldColor(int32_t, int32_t) {}

}  // namespace Game

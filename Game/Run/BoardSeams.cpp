#include "Game/Run/BoardSeams.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"

namespace Game {

TRANSIL_DEFINE_CLASS(MatchAttack, "", "MatchAttack", "Game", Transil::Object) {}

TRANSIL_DEFINE_CLASS(InteractionController, "", "InteractionController", "Game", VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD(Get);
    TRANSIL_METHOD(NotifyAction);
    TRANSIL_METHOD(GetSafeEngagedName);
}

InteractionController* InteractionController::instance = nullptr;

InteractionController* InteractionController::Get()
{
    if (!VexilEngine::Object::op_Implicit(instance))
        instance = VexilEngine::Object::FindObjectOfType<InteractionController>();
    return instance;
}

void InteractionController::NotifyAction(TileType type, int32_t length, int32_t multipliers)
{
    auto* attack = Transil::New<MatchAttack>();
    attack->tileType = type;
    attack->length = length;
    attack->multipliers = multipliers;
    if (heardActions == nullptr)
        heardActions = Transil::List<MatchAttack*>::New();
    heardActions->Add(attack);
    const std::string line = "NotifyAction(" + std::string(TileTypeText(type)) + ", " + std::to_string(length) + ", " +
                             std::to_string(multipliers) + ")";
    VexilEngine::Debug::Log(Transil::String::New(line.c_str()));
}

Transil::String* InteractionController::GetSafeEngagedName()
{
    if (!VexilEngine::Object::op_Implicit(EngagedCollidable))
        return Transil::String::New("None");
    return EngagedCollidable->get_name();
}

}  // namespace Game

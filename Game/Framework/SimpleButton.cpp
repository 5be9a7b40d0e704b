#include "Game/Framework/SimpleButton.h"

namespace Game {

TRANSIL_DEFINE_CLASS(SimpleButton, "", "SimpleButton", "Game", VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD(FadeElementsTo);
}

void SimpleButton::FadeElementsTo(float alpha)
{
    if (VexilEngine::Object::op_Implicit(ButtonSprite)) {
        VexilEngine::Color color = ButtonSprite->get_color();
        color.a = alpha;
        ButtonSprite->set_color(color);
    }
    if (VexilEngine::Object::op_Implicit(ButtonText)) {
        VexilEngine::Color color = ButtonText->get_color();
        color.a = alpha;
        ButtonText->set_color(color);
    }
}

}  // namespace Game

#pragma once
// A component that stands in for a script answering OnAnimatorMove and OnAnimatorIK: it records "Move" and
// "IK <layer>" as its game object hears them, and moves nothing. A test registers its class before the engine starts
// (RegisterAnimatorMessageRecorder) and adds it to the animator's game object (AddAnimatorMessageRecorder).
#include "Runtime/Objects/Component.h"
#include "Runtime/Objects/ObjectClassImplementation.h"

#include <string>
#include <vector>

namespace Vexil {
class GameObject;
}

class AnimatorMessageRecorder : public Vexil::Component {
    VEXIL_DECLARE_OBJECT_CLASS(AnimatorMessageRecorder, Vexil::Component)
public:
    static constexpr int kClassID = 1293;
    AnimatorMessageRecorder(MemoryLabel label, ObjectCreationMode mode) : Vexil::Component(label, mode) {}
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
    }
    static void InitializeClass();
    // As a script answering OnAnimatorMove (0x40) and OnAnimatorIK (0x80).
    UInt32 GetMessageMask() override { return 0x40 | 0x80; }
};

// What every recorder heard, in order; cleared by RegisterAnimatorMessageRecorder.
std::vector<std::string>& AnimatorMessagesHeard();
// The class's callbacks, before the engine starts.
void RegisterAnimatorMessageRecorder();
// A recorder on the game object, its message mask updated.
AnimatorMessageRecorder& AddAnimatorMessageRecorder(Vexil::GameObject& gameObject);

/*
 * Turns two animator messages into lines of text in one shared list. Registration empties the list
 * and hands over the class callbacks, and InitializeClass ties each message to a free function
 * that appends to the list. Neither function looks at the receiving object, so lines from several
 * recorders are mixed in order of arrival.
 */
#include "Runtime/Animator/TestSupport/AnimatorMessageRecorder.h"

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/MessageIdentifiers.h"

VEXIL_IMPLEMENT_OBJECT_CLASS(AnimatorMessageRecorder, AnimatorMessageRecorder::kClassID, false)

namespace {

void RecordIK(Object*, int, MessageData& data)
{
    AnimatorMessagesHeard().push_back("IK " + std::to_string(data.GetInt()));
}

void RecordMove(Object*, int, MessageData&) { AnimatorMessagesHeard().push_back("Move"); }

}  // namespace

void AnimatorMessageRecorder::InitializeClass()
{
    RegisterMessageHandler(kClassID, kOnAnimatorIK, &RecordIK, kMessageParameterInt);
    RegisterMessageHandler(kClassID, kOnAnimatorMove, &RecordMove, kMessageParameterNone);
}

std::vector<std::string>& AnimatorMessagesHeard()
{
    // Built on first use and kept outside the recorders, so lines outlive the component that heard
    // them.
    static std::vector<std::string> s_Heard;
    return s_Heard;
}

void RegisterAnimatorMessageRecorder()
{
    AnimatorMessagesHeard().clear();
    SetClassLifecycleCallbacks(AnimatorMessageRecorder::kClassID, &AnimatorMessageRecorder::RegisterClass,
                               &AnimatorMessageRecorder::InitializeClass, nullptr, nullptr);
}

AnimatorMessageRecorder& AddAnimatorMessageRecorder(Vexil::GameObject& gameObject)
{
    auto* recorder = static_cast<AnimatorMessageRecorder*>(
        CreateObjectFromClassID(AnimatorMessageRecorder::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    recorder->Reset();
    gameObject.AddComponentInternal(recorder);
    // Refreshed after the component is added, so that the mask can take in its bits.
    gameObject.UpdateMessageMask();
    return *recorder;
}

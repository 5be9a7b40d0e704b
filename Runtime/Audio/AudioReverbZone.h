#pragma once
// AudioReverbZone (167): one kit 3D reverb around the game object: whole inside the minimum distance, fading out
// to the maximum, its character from one of the 27 presets or (27, and any index outside 0..26) the zone's own
// values. The audio manager keeps the enabled zones in a list, moves each one's reverb every frame and releases
// the reverbs when the kit closes (bringing them back after a rebuild). Main thread.
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/ListNode.h"
#include "Platform/AudioKit/AudioKit.h"

class AudioReverbZone : public Behaviour {
    VEXIL_DECLARE_OBJECT_CLASS(AudioReverbZone, Behaviour)
public:
    AudioReverbZone(MemoryLabel label, ObjectCreationMode mode);
    ~AudioReverbZone() override;

    void MainThreadCleanup() override;
    // Behaviour's step, then the preset applied and the reverb updated.
    void AwakeFromLoad(int awakeMode) override;
    void CheckConsistency() override;
    void Reset() override;
    // The manager's per-frame pass: the reverb follows the game object.
    void Update() override;
    void AddToManager() override;
    void RemoveFromManager() override;

    // The preset's record for 0..26; the zone's own values for any other index.
    AudioKit::AUDIOKIT_REVERB_PROPERTIES GetReverbProperties(int preset) const;
    // Copies the preset's values into the zone (the user preset copies the zone onto itself); the rolloff
    // factor becomes 0.
    void ApplyPreset();
    void UpdateReverb();
    // Creates the reverb when there is none (a failure logs the kit's error) and activates it.
    void InitReverb();
    void ReleaseReverb();

    AudioKit::Reverb* GetReverb() const { return m_AudioKitReverb; }
    ListNode<AudioReverbZone>& ManagerNode() { return m_Node; }

    float m_MinDistance = 10.0f;
    float m_MaxDistance = 15.0f;
    int m_ReverbPreset = 1;
    int m_Room = 0;
    int m_RoomHF = 0;
    int m_RoomLF = 0;
    float m_DecayTime = 0.0f;
    float m_DecayHFRatio = 0.0f;
    int m_Reflections = 0;
    float m_ReflectionsDelay = 0.0f;
    int m_Reverb = 0;
    float m_ReverbDelay = 0.0f;
    float m_HFReference = 0.0f;
    float m_LFReference = 0.0f;
    float m_RoomRolloffFactor = 0.0f;
    float m_Diffusion = 0.0f;
    float m_Density = 0.0f;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

private:
    AudioKit::AUDIOKIT_VECTOR WorldPosition() const;

    ListNode<AudioReverbZone> m_Node;
    AudioKit::Reverb* m_AudioKitReverb = nullptr;
};

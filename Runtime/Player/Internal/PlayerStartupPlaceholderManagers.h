#pragma once
// GraphicsSettings (class ID 30) belongs to the graphics subsystems, which are not built yet; start-up preloads
// it from "mainData" and fails when its class is unknown. Until they bring the real class, this field-less
// manager stands in so the player starts, and the data builder and the tests can write it. It goes when the
// real class lands. (QualitySettings is the graphics device's.)
#include "Runtime/Objects/GameManager.h"

class GraphicsSettings : public GlobalGameManager {
    VEXIL_DECLARE_OBJECT_CLASS(GraphicsSettings, GlobalGameManager)
public:
    GraphicsSettings(MemoryLabel label, ObjectCreationMode mode);
    ~GraphicsSettings() override;
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
    }
};

void RegisterPlaceholderSettingsClassLifecycles();

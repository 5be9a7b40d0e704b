#pragma once
// GraphicsSettings (class ID 30) and QualitySettings (47) belong to the graphics subsystems, which are not
// built yet; start-up preloads both from "mainData" and fails when their classes are unknown. Until those
// subsystems bring the real classes, these field-less managers stand in so the player starts, and the data
// builder and the tests can write them. They go when the real classes land.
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

class QualitySettings : public GlobalGameManager {
    VEXIL_DECLARE_OBJECT_CLASS(QualitySettings, GlobalGameManager)
public:
    QualitySettings(MemoryLabel label, ObjectCreationMode mode);
    ~QualitySettings() override;
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
    }
};

void RegisterPlaceholderSettingsClassLifecycles();

#pragma once
// The bases of the engine's singletons that are themselves engine objects and live in the manager context:
// GameManager, GlobalGameManager for the project-wide managers loaded once from the start-up data, and
// LevelGameManager for the per-scene managers replaced on every level change. None has fields.
#include "Runtime/Objects/BaseObject.h"

class GameManager : public Object {
    VEXIL_DECLARE_OBJECT_CLASS(GameManager, Object)
public:
    GameManager(MemoryLabel label, ObjectCreationMode mode);
    ~GameManager() override;

    // Empties every manager-context slot that holds this manager, so no slot outlives it. Managers that
    // override it call it.
    void MainThreadCleanup() override;

    // The two operations GameManager appends, in virtual-table order; both do nothing here and no manager
    // of the engine overrides them.
    virtual void FirstManagerHook();
    virtual void SecondManagerHook();

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
    }
};

class LevelGameManager : public GameManager {
    VEXIL_DECLARE_OBJECT_CLASS(LevelGameManager, GameManager)
public:
    LevelGameManager(MemoryLabel label, ObjectCreationMode mode);
    ~LevelGameManager() override;

    const char* GetName() const override;
    // Appended after GameManager's two: whether the level manager answers CollectLevelGameManagers' query.
    virtual bool LevelManagerQuery() const;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
    }
};

class GlobalGameManager : public GameManager {
    VEXIL_DECLARE_OBJECT_CLASS(GlobalGameManager, GameManager)
public:
    GlobalGameManager(MemoryLabel label, ObjectCreationMode mode);
    ~GlobalGameManager() override;

    const char* GetName() const override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
    }
};

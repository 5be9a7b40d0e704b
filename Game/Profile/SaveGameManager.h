#pragma once
// The settings record and the save store: Game/Profile/Saves/SaveGameManager.h.

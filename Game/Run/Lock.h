#pragma once
// The run's padlock lives with the chests (Foes/Lock.h).
#include "Game/Run/Foes/Lock.h"

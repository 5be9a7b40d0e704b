#include "Runtime/Persistence/PersistentManager.h"

void LoadProgress::Step()
{
    done = done + 1.0f < total ? done + 1.0f : total;
    if (progressOutput)
        *progressOutput = total == 0.0f ? 1.0f : done * scale / total;
}

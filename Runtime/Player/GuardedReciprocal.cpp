#include "Runtime/Player/GuardedReciprocal.h"

float GuardedReciprocal(float x)
{
    // Written so that NaN fails the comparison and takes the guarded branch.
    if (x > 0.00001f)
        return 1.0f / x;
    return 1.0f;
}

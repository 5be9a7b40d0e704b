/*
 * Keeps one process-wide nesting count that Begin raises and Commit lowers to zero at least.
 */
#include "Platform/iOS/Transaction.h"

namespace iOS::Transaction {

namespace {
int g_Depth = 0;
}

void Begin() { ++g_Depth; }

void Commit()
{
    if (g_Depth > 0)
        --g_Depth;
}

int Depth() { return g_Depth; }

}  // namespace iOS::Transaction

#pragma once
// The layer transaction that groups view changes into one animation. Nothing animates here, so both calls
// only count (tests read the depth).

namespace iOS::Transaction {

void Begin();
void Commit();  // a commit without a begin is ignored
int Depth();

}  // namespace iOS::Transaction

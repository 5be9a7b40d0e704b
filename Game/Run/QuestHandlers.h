#pragma once
// The quests' objective handlers on the run's events (the quest table, Framework/QuestTable.cpp, asks for them
// through the run's hooks).
namespace Game {

struct Quest;

// Sets the handlers of the quest's objective by its index.
void QuestHandlersOf(Quest* q);

}  // namespace Game

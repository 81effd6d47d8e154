#pragma once

namespace Tansy {
class DebugMgr;
}

// The developer commands of the launcher, registered on the developers' menu in the menu's
// order. They exist in every configuration; only the developer configuration runs them.

// The game's six (size, summon, merge, fill at the top level, fill at random levels, special
// ball) and the status line "minute:{0},totalcoins:{1},income:{2},".
void RegisterGameDevCommands(Tansy::DebugMgr& debug);
// The base launcher's eight (clear the save, two hours of income, money, diamonds, time
// scale, forced quality level, speed boost, flyer now).
void RegisterBaseDevCommands(Tansy::DebugMgr& debug);

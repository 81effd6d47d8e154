#pragma once

namespace engine {
class Runtime;
}

// Puts the game into a runtime: the start-up hook, the first scene with the launcher, and the
// launcher's part of the state dump.
void InstallGame(engine::Runtime& runtime);

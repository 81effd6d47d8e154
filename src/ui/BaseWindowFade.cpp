#include "ui/BaseWindow.h"

// Fading needs the interface toolkit's canvas group; without one the fade is skipped.
engine::Tween BaseWindow::Fade(float /*to*/, float /*seconds*/) { return {}; }

void BaseWindow::SetAlphaNow(float /*alpha*/) {}

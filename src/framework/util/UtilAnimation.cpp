/*
 * Poses an object at a chosen moment of a clip and leaves that clip stopped. The overloads without
 * a clip name pass on the default one, and all of them end in Seek, which turns a position in
 * seconds or a fraction into a clip time.
 */
#include "engine/animation/Animation.h"
#include "framework/util/Util.h"

namespace {

// Poses `animation` from clip `name` at `seconds`, or at the clip's end when `atEnd`.
void Seek(engine::Animation& animation, std::string_view name, float seconds, bool atEnd, bool asFraction) {
    engine::AnimationState* state = animation.GetState(name);
    if (!state) return;
    animation.Play(name);
    const float length = state->length();
    // The end marker is tested first, so -1 is never scaled as a fraction. For a 2-second clip the
    // fraction 0.25 gives 0.5 and -1 gives 2.
    if (atEnd) seconds = length;
    else if (asFraction) seconds *= length;
    state->SetTime(seconds);
    animation.Sample();
    animation.Stop(name);
}

} // namespace

void Util::SetAnimSpeed(engine::Animation& animation, float speed) {
    if (engine::AnimationState* state = animation.GetState(animation.defaultClipName())) state->SetSpeed(speed);
}

void Util::SeekPos(engine::Animation& animation, float pos) { SeekPos(animation, animation.defaultClipName(), pos); }

void Util::SeekPos(engine::Animation& animation, std::string_view animName, float pos) {
    Seek(animation, animName, pos, pos == -1.0f, false);
}

void Util::SeekProgress(engine::Animation& animation, float pos) {
    SeekProgress(animation, animation.defaultClipName(), pos);
}

void Util::SeekProgress(engine::Animation& animation, std::string_view animName, float pos) {
    Seek(animation, animName, pos, pos == -1.0f, true);
}

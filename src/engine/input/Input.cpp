/*
 * Keeps one shared record of the pointer, mouse buttons, touches, keys and controllers, and
 * answers queries by comparing stored frame numbers with the current one. Feeding functions change
 * the record at once; an edge is just a stored frame equal to Frame(), so nothing has to clear it
 * afterwards. The mouse, the primary finger and a scripted drag share one pointer, and its source
 * decides whose release counts. EndFrame closes the frame: it drops ended touches, zeroes the
 * scroll and prepares the drag's next step, which ApplyPendingScript puts in force once the next
 * frame has begun.
 */
#include "engine/input/Input.h"

#include "engine/core/Time.h"
#include "engine/input/KeyNames.h"
#include "engine/input/PlatformInput.h"

#include <algorithm>
#include <array>

namespace engine {
namespace {

// Stands for "has not happened". It must differ from every real frame number, so the edge tests
// rely on frame counts not being negative.
constexpr std::int64_t kNever = -1;

// A key or button: held now, and the frames its last press and release happened in.
struct ButtonState {
    bool held = false;
    std::int64_t downFrame = kNever;
    std::int64_t upFrame = kNever;

    bool Down(std::int64_t frame) const { return downFrame == frame; }
    bool Up(std::int64_t frame) const { return upFrame == frame; }
    // The second test keeps a quick tap visible: pressed and released in frame 10, `held` is
    // already false, yet Held(10) is true and Held(11) is false.
    bool Held(std::int64_t frame) const { return held || downFrame == frame; }
    void Press(std::int64_t frame) {
        // A press while held is dropped, so `downFrame` keeps the first press and no second down
        // edge appears.
        if (held) return;
        held = true;
        downFrame = frame;
    }
    void Release(std::int64_t frame) {
        // Releasing something that is not held leaves `upFrame` alone, which lets ReleaseAll call
        // this on every button without producing false up edges.
        if (!held) return;
        held = false;
        upFrame = frame;
    }
};

// Entries are made by a key's first press and stay until Reset, so later presses of that key reuse
// them.
struct KeyEntry {
    std::string name;  // normalised
    ButtonState state;
};

// A finger's record outlives its lift until EndFrame, so the frame of the lift can still report
// it. GetTouch works out the phase from the three frame numbers.
struct TouchRecord {
    std::int64_t fingerId = 0;
    glm::vec2 position{0};
    glm::vec2 frameStart{0};  // position at the end of the last frame
    std::int64_t beganFrame = kNever;
    std::int64_t movedFrame = kNever;
    std::int64_t endedFrame = kNever;
    bool canceled = false;
};

// A name's position here is also its slot in ControllerRecord::buttons, whose size follows this
// array. Lookup compares exactly, so names are lower case only.
constexpr std::array<std::string_view, 21> kControllerButtons = {
    "a", "b", "x", "y", "back", "guide", "start", "leftstick", "rightstick", "leftshoulder", "rightshoulder",
    "dpup", "dpdown", "dpleft", "dpright", "misc1", "paddle1", "paddle2", "paddle3", "paddle4", "touchpad",
};
constexpr std::array<std::string_view, 6> kControllerAxes = {
    "leftx", "lefty", "rightx", "righty", "lefttrigger", "righttrigger",
};

struct ControllerRecord {
    int id = 0;
    std::string name;
    std::array<ButtonState, kControllerButtons.size()> buttons{};
    std::array<float, kControllerAxes.size()> axes{};
};

enum class PointerSource { None, Mouse, Finger, Script };

constexpr int kMouseButtons = 8;

// `running` means EndFrame still has steps to prepare; `pending` means a prepared step waits to be
// applied. After the last step is prepared only `pending` is set.
struct ScriptedDrag {
    bool running = false;
    glm::vec2 from{0}, to{0};
    double seconds = 0;
    double elapsed = 0;
    // What the next frame shows, applied when that frame begins.
    bool pending = false;
    std::int64_t pendingFrame = kNever;
    glm::vec2 pendingPosition{0};
    bool pendingRelease = false;
};

struct InputState {
    ButtonState pointer;                   // mouse button 0 and the primary finger
    PointerSource pointerSource = PointerSource::None;
    std::int64_t primaryFinger = 0;
    glm::vec2 pointerPosition{0};
    std::array<ButtonState, kMouseButtons> mouse{};  // index 0 unused: the pointer stands for it
    glm::vec2 scroll{0};
    std::vector<TouchRecord> touches;
    std::vector<KeyEntry> keys;
    std::vector<ControllerRecord> controllers;
    ScriptedDrag drag;
    std::int64_t endedFrame = kNever;  // the last frame EndFrame ran for
};

// Built on first use, so the order in which static objects are initialised does not matter.
InputState& State() {
    static InputState state;
    return state;
}

std::int64_t Frame() { return Time::frameCount(); }

// Only `asked` is lowered, so `stored` must already be normalised. Only ASCII letters are folded;
// other bytes have to match exactly.
bool SameKeyName(std::string_view stored, std::string_view asked) {
    if (stored.size() != asked.size()) return false;
    for (std::size_t i = 0; i < stored.size(); ++i) {
        char c = asked[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (stored[i] != c) return false;
    }
    return true;
}

// A scripted step prepared at the end of a frame takes effect when the next frame is read.
void ApplyPendingScript() {
    InputState& s = State();
    // Pointer readers and feeders call this first, so whichever comes first in a frame applies the
    // step and the rest find nothing pending. Calls made before `pendingFrame` leave it waiting.
    if (!s.drag.pending || Frame() < s.drag.pendingFrame) return;
    s.drag.pending = false;
    if (s.pointerSource != PointerSource::Script) return;  // the drag was taken over
    s.pointerPosition = s.drag.pendingPosition;
    if (s.drag.pendingRelease) {
        // The release is dated with the frame it was planned for, so the up edge belongs to that
        // frame even if this runs later.
        s.pointer.Release(s.drag.pendingFrame);
        s.pointerSource = PointerSource::None;
    }
}

// The result points into the key vector and is valid only until a new key is added or the state is
// reset. Null means the key has not been pressed since the last reset.
const ButtonState* FindKey(std::string_view name) {
    for (const KeyEntry& k : State().keys)
        if (SameKeyName(k.name, name)) return &k.state;
    return nullptr;
}

ControllerRecord* FindController(int id) {
    for (ControllerRecord& c : State().controllers)
        if (c.id == id) return &c;
    return nullptr;
}

const ButtonState* FindControllerButton(int id, std::string_view button) {
    ControllerRecord* c = FindController(id);
    if (!c) return nullptr;
    for (std::size_t i = 0; i < kControllerButtons.size(); ++i)
        if (kControllerButtons[i] == button) return &c->buttons[i];
    return nullptr;
}

// Also true for a touch that ended in this frame, so a finger put down and lifted between two
// reads is still seen.
bool TouchVisible(const TouchRecord& t) { return t.endedFrame == kNever || t.endedFrame == Frame(); }

void PressPointer(PointerSource source, glm::vec2 position) {
    InputState& s = State();
    s.pointerPosition = position;
    if (s.pointer.held) return;  // another source holds it: the first one wins
    s.pointer.Press(Frame());
    s.pointerSource = source;
}

// Only the source that holds the pointer can let it go: a mouse button going up during a finger
// press or a scripted drag changes nothing here.
void ReleasePointer(PointerSource source, glm::vec2 position) {
    InputState& s = State();
    if (s.pointerSource != source) return;
    s.pointerPosition = position;
    s.pointer.Release(Frame());
    s.pointerSource = PointerSource::None;
}

} // namespace

bool Input::GetPointerDown() {
    ApplyPendingScript();
    return State().pointer.Down(Frame());
}
bool Input::GetPointer() {
    ApplyPendingScript();
    return State().pointer.Held(Frame());
}
bool Input::GetPointerUp() {
    ApplyPendingScript();
    return State().pointer.Up(Frame());
}
glm::vec2 Input::pointerPosition() {
    ApplyPendingScript();
    return State().pointerPosition;
}

bool Input::GetMouseButton(int button) {
    // Button 0 is answered by the shared pointer, so touches and scripted drags count as left
    // clicks too.
    if (button == 0) return GetPointer();
    return button > 0 && button < kMouseButtons && State().mouse[button].Held(Frame());
}
bool Input::GetMouseButtonDown(int button) {
    if (button == 0) return GetPointerDown();
    return button > 0 && button < kMouseButtons && State().mouse[button].Down(Frame());
}
bool Input::GetMouseButtonUp(int button) {
    if (button == 0) return GetPointerUp();
    return button > 0 && button < kMouseButtons && State().mouse[button].Up(Frame());
}
glm::vec2 Input::mouseScrollDelta() { return State().scroll; }

int Input::touchCount() {
    return static_cast<int>(std::count_if(State().touches.begin(), State().touches.end(), TouchVisible));
}

Touch Input::GetTouch(int index) {
    std::int64_t frame = Frame();
    for (const TouchRecord& t : State().touches) {
        // Hidden records are skipped before `index` is decremented, so only visible ones are
        // counted. With an already ended record followed by A and B, index 1 passes over the
        // first, uses up A and returns B.
        if (!TouchVisible(t) || index-- > 0) continue;
        Touch touch;
        touch.fingerId = t.fingerId;
        touch.position = t.position;
        touch.deltaPosition = t.position - t.frameStart;
        // The order sets the priority: a touch that began, moved and ended in one frame reports
        // its end, and one that began and moved reports Began.
        if (t.endedFrame == frame) touch.phase = t.canceled ? Touch::Phase::Canceled : Touch::Phase::Ended;
        else if (t.beganFrame == frame) touch.phase = Touch::Phase::Began;
        else if (t.movedFrame == frame) touch.phase = Touch::Phase::Moved;
        else touch.phase = Touch::Phase::Stationary;
        return touch;
    }
    return Touch{};
}

bool Input::GetKey(std::string_view name) {
    const ButtonState* k = FindKey(name);
    return k && k->Held(Frame());
}
bool Input::GetKeyDown(std::string_view name) {
    const ButtonState* k = FindKey(name);
    return k && k->Down(Frame());
}
bool Input::GetKeyUp(std::string_view name) {
    const ButtonState* k = FindKey(name);
    return k && k->Up(Frame());
}
bool Input::anyKey() {
    return std::any_of(State().keys.begin(), State().keys.end(),
                       [](const KeyEntry& k) { return k.state.Held(Frame()); });
}
bool Input::anyKeyDown() {
    return std::any_of(State().keys.begin(), State().keys.end(),
                       [](const KeyEntry& k) { return k.state.Down(Frame()); });
}

std::vector<int> Input::ControllerIds() {
    std::vector<int> ids;
    for (const ControllerRecord& c : State().controllers) ids.push_back(c.id);
    return ids;
}
int Input::controllerCount() { return static_cast<int>(State().controllers.size()); }
std::string Input::ControllerName(int controllerId) {
    ControllerRecord* c = FindController(controllerId);
    return c ? c->name : std::string();
}
bool Input::GetControllerButton(int controllerId, std::string_view button) {
    const ButtonState* b = FindControllerButton(controllerId, button);
    return b && b->Held(Frame());
}
bool Input::GetControllerButtonDown(int controllerId, std::string_view button) {
    const ButtonState* b = FindControllerButton(controllerId, button);
    return b && b->Down(Frame());
}
bool Input::GetControllerButtonUp(int controllerId, std::string_view button) {
    const ButtonState* b = FindControllerButton(controllerId, button);
    return b && b->Up(Frame());
}
float Input::GetControllerAxis(int controllerId, std::string_view axis) {
    ControllerRecord* c = FindController(controllerId);
    if (!c) return 0;
    // An axis name that is not in the table reads as 0, the same as a centred stick or an unknown
    // controller.
    for (std::size_t i = 0; i < kControllerAxes.size(); ++i)
        if (kControllerAxes[i] == axis) return c->axes[i];
    return 0;
}

void Input::PointerButton(int button, bool down, glm::vec2 position) {
    ApplyPendingScript();
    if (button == 0) {
        if (down) PressPointer(PointerSource::Mouse, position);
        else ReleasePointer(PointerSource::Mouse, position);
        return;
    }
    State().pointerPosition = position;
    if (button < 0 || button >= kMouseButtons) return;
    if (down) State().mouse[button].Press(Frame());
    else State().mouse[button].Release(Frame());
}

void Input::PointerMove(glm::vec2 position) {
    ApplyPendingScript();
    InputState& s = State();
    // A finger or a script holding the pointer owns its position.
    if (s.pointerSource == PointerSource::Finger || s.pointerSource == PointerSource::Script) return;
    s.pointerPosition = position;
}

// Adds up, because several wheel events can arrive in one frame; EndFrame sets the sum back to
// zero.
void Input::Scroll(glm::vec2 delta) { State().scroll += delta; }

void Input::TouchEvent(std::int64_t fingerId, TouchPhase phase, glm::vec2 position) {
    ApplyPendingScript();
    InputState& s = State();
    std::int64_t frame = Frame();
    // Matches only a touch that has not ended. A finger id used again in the frame of its lift
    // therefore gets a new record, while the old one still reports its end.
    auto it = std::find_if(s.touches.begin(), s.touches.end(), [&](const TouchRecord& t) {
        return t.fingerId == fingerId && t.endedFrame == kNever;
    });
    bool primary = s.pointerSource == PointerSource::Finger && s.primaryFinger == fingerId;
    switch (phase) {
    case TouchPhase::Began: {
        if (it != s.touches.end()) {  // a finger we already track: treat as a move
            it->position = position;
            it->movedFrame = frame;
            break;
        }
        TouchRecord t;
        t.fingerId = fingerId;
        t.position = t.frameStart = position;
        t.beganFrame = frame;
        s.touches.push_back(t);
        // Checked here as well as in PressPointer, so that a second finger does not overwrite
        // `primaryFinger`. Fingers already down do not inherit the pointer when the primary one
        // lifts.
        if (!s.pointer.held) {
            PressPointer(PointerSource::Finger, position);
            s.primaryFinger = fingerId;
        }
        break;
    }
    case TouchPhase::Moved:
        if (it == s.touches.end()) break;
        it->position = position;
        it->movedFrame = frame;
        if (primary) s.pointerPosition = position;
        break;
    case TouchPhase::Ended:
    case TouchPhase::Canceled:
        if (it == s.touches.end()) break;
        it->position = position;
        it->endedFrame = frame;
        it->canceled = phase == TouchPhase::Canceled;
        if (primary) ReleasePointer(PointerSource::Finger, position);
        break;
    }
}

void Input::KeyEvent(std::string_view name, bool down, bool repeat) {
    if (repeat) return;
    InputState& s = State();
    auto it = std::find_if(s.keys.begin(), s.keys.end(), [&](const KeyEntry& k) { return SameKeyName(k.name, name); });
    if (it == s.keys.end()) {
        // A release of a key never seen pressed has nothing to end, so no entry is made for it.
        if (!down) return;
        s.keys.push_back({NormalizeKeyName(name), {}});
        it = s.keys.end() - 1;
    }
    if (down) it->state.Press(Frame());
    else it->state.Release(Frame());
}

void Input::ControllerConnected(int controllerId, std::string_view name, bool connected) {
    auto& list = State().controllers;
    // The old record goes first in both cases: a repeated connect cannot leave two records with
    // one id, and it starts with nothing pressed. A disconnect removes the buttons without
    // reporting an up edge.
    std::erase_if(list, [&](const ControllerRecord& c) { return c.id == controllerId; });
    if (!connected) return;
    ControllerRecord c;
    c.id = controllerId;
    c.name = std::string(name);
    list.push_back(c);
}

void Input::ControllerButton(int controllerId, std::string_view button, bool down) {
    // The lookup is shared with the const readers; the button itself lives in the non-const state,
    // so casting const away is valid.
    ButtonState* b = const_cast<ButtonState*>(FindControllerButton(controllerId, button));
    if (!b) return;
    if (down) b->Press(Frame());
    else b->Release(Frame());
}

void Input::ControllerAxis(int controllerId, std::string_view axis, float value) {
    ControllerRecord* c = FindController(controllerId);
    if (!c) return;
    for (std::size_t i = 0; i < kControllerAxes.size(); ++i)
        if (kControllerAxes[i] == axis) c->axes[i] = value;
}

void Input::ReleaseAll() {
    ApplyPendingScript();
    InputState& s = State();
    std::int64_t frame = Frame();
    // A scripted drag does not depend on window focus, so it keeps the pointer and runs on.
    if (s.pointerSource != PointerSource::Script) {
        s.pointer.Release(frame);
        s.pointerSource = PointerSource::None;
    }
    for (ButtonState& b : s.mouse) b.Release(frame);
    for (KeyEntry& k : s.keys) k.state.Release(frame);
    for (TouchRecord& t : s.touches) {
        if (t.endedFrame != kNever) continue;
        // Marked as ended rather than erased, so readers see Canceled during this frame; EndFrame
        // then removes the record. A later event that lifts the same finger finds no match and is
        // ignored.
        t.endedFrame = frame;
        t.canceled = true;
    }
    for (ControllerRecord& c : s.controllers) {
        for (ButtonState& b : c.buttons) b.Release(frame);
        c.axes.fill(0);
    }
}

void Input::BeginScriptedDrag(glm::vec2 from, glm::vec2 to, double seconds) {
    ApplyPendingScript();
    InputState& s = State();
    if (s.pointerSource == PointerSource::Script) ReleasePointer(PointerSource::Script, s.pointerPosition);
    // A drag needs the pointer: whatever held it lets go first.
    if (s.pointer.held) {
        s.pointer.Release(Frame());
        s.pointerSource = PointerSource::None;
    }
    // The pointer has to be free by now, since PressPointer would otherwise leave the source
    // unchanged. If a press was cut short above, this frame shows both an up and a down edge.
    PressPointer(PointerSource::Script, from);
    // Starting from a fresh value also discards a step that the previous drag had left pending.
    s.drag = ScriptedDrag{};
    s.drag.running = true;
    s.drag.from = from;
    s.drag.to = to;
    s.drag.seconds = seconds > 0 ? seconds : 0;
}

bool Input::IsScriptedDragRunning() {
    ApplyPendingScript();
    return State().drag.running || State().drag.pending;
}

void Input::TapKey(std::string_view name) {
    // Down, held and up are all true for the rest of this frame. If the key was already held, the
    // press is ignored and the call just releases it.
    KeyEvent(name, true);
    KeyEvent(name, false);
}

void Input::EndFrame() {
    // Has to come before the drag is moved on below, or a step that nobody read in this frame
    // would be overwritten unapplied.
    ApplyPendingScript();
    InputState& s = State();
    std::int64_t frame = Frame();
    // Without this guard a second call would add the frame's time to the drag twice.
    if (s.endedFrame == frame) return;
    s.endedFrame = frame;
    std::erase_if(s.touches, [&](const TouchRecord& t) { return t.endedFrame != kNever && t.endedFrame <= frame; });
    // The next frame's deltaPosition is measured from here, so a finger that stays still reports
    // zero.
    for (TouchRecord& t : s.touches) t.frameStart = t.position;
    s.scroll = glm::vec2(0);

    ScriptedDrag& d = s.drag;
    if (!d.running || s.pointerSource != PointerSource::Script) {
        d.running = false;
        return;
    }
    d.elapsed += Time::unscaledDeltaTime();
    // Float frame steps add up to a hair under the length (30 × 1/60 s); that still ends it.
    bool done = d.elapsed + 1e-6 >= d.seconds;
    // A drag of 0.1 s with 0.04 s frames, pressed in frame 10, shows fractions 0.4 in frame 11 and
    // 0.8 in frame 12, then 1 with the release in frame 13. A length of 0 is done at once and
    // never reaches the division.
    float fraction = done || d.seconds <= 0 ? 1.0f : static_cast<float>(d.elapsed / d.seconds);
    d.pending = true;
    d.pendingFrame = frame + 1;
    d.pendingPosition = d.from + (d.to - d.from) * fraction;
    d.pendingRelease = done;
    if (done) d.running = false;
}

// This also forgets `endedFrame`, so EndFrame does its work again even within the same frame.
void Input::Reset() { State() = InputState{}; }

} // namespace engine

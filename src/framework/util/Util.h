#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/TypeName.h"

#include "framework/util/Format.h"

#include <glm/fwd.hpp>

#include <concepts>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// Small functions shared by every subsystem: the money, time, percent and byte-size texts the
// player sees, number helpers, the wall-clock time base of persisted timestamps, and geometry
// and rotation helpers.
//
// Texts follow the game's fixed conventions: "." as decimal point, "," between thousands.
// Rounding to whole numbers is half-to-even (see Rounding.h). "Double text" below is the
// general form with 15 significant digits of the save file (DoubleText.h): 1234.5 → "1234.5",
// 1e15 → "1E+15"; a zero never shows a minus sign here.
namespace engine {
struct ObjectTemplate;
class Animation;
class Button;
class EventTrigger;
class Graphic;
class Text;
struct DateTime;
struct PointerEventData;
struct Sprite;
enum class EventTriggerType;
}

class Util {
public:
    // ---- Texts -------------------------------------------------------------------------

    // Money as three significant digits and a thousands suffix: 999 → "999", 1234 → "1.23K",
    // 1500000 → "1.5M", 1e15 → "1aa", 999999 → "1000K" (the rounding may reach 1000 without
    // moving to the next suffix). Below 1000 (and so for every negative amount) the amount is
    // rounded up to a whole number (12.1 → "13", -5.5 → "-5"), or with `showDecimal` rounded
    // half-to-even to two decimals (999.4 → "999.4"). Both infinities give "inf", NaN "NaN".
    static std::string ShortStr(double num, bool showDecimal = false);
    static std::string ShortStr(float num, bool showDecimal = false) {
        return ShortStr(static_cast<double>(num), showDecimal);
    }
    template <std::integral Int>
    static std::string ShortStr(Int num, bool showDecimal = false) {
        return ShortStr(static_cast<double>(num), showDecimal);
    }

    // The suffixes of ShortStr by thousands exponent k (the amount divided by 10^(3k)): "" for
    // 0, then "K", "M", "B", "T", then "aa" … "dz", "fa" … "gz" (there is no "e" run). Empty
    // outside 0 .. kShortStrSymbolCount - 1. The largest double only reaches "dt".
    static constexpr int kShortStrSymbolCount = 161;
    static std::string_view ShortStrSymbol(int k);

    // A countdown in seconds as "mm:ss" below an hour (59 → "00:59"), "h:mm:ss" below a day
    // (5400 → "1:30:00") and "dD h:mm:ss" from a day on (90061 → "1D 1:01:01"); fractions of a
    // second are dropped. Exactly 0 gives "--:--" unless `containZero`, then "00:00".
    // Negative and NaN times show as 0 seconds; longer times are capped at 2^31 − 1 seconds.
    static std::string GetTimeDesc(float second, bool containZero = false);

    // num × 100 rounded half-to-even, as double text, and "%": 0.25 → "25%", 0.125 → "12%".
    static std::string PercentStr(double num);
    static std::string PercentStr(float num) { return PercentStr(static_cast<double>(num)); }

    // A byte count in the first unit that keeps it below 1024, with two decimals and grouping:
    // 512 → "512.00 B", 1536 → "1.50 KB", 1023 → "1,023.00 B", up to "PB"; from 1024^6 bytes on
    // the plain integer.
    static std::string BytesToReadableValue(std::int64_t number);
    static constexpr int kByteSizeSuffixCount = 6;
    // " B", " KB", " MB", " GB", " TB", " PB" (with the leading blank); empty outside 0..5.
    static std::string_view ByteSizeSuffix(int i);

    // ---- Numbers -----------------------------------------------------------------------

    // `d` kept to `n` significant digits: fraction digits are rounded half-to-even
    // (0.012345 with 3 → 0.0123), integer digits beyond `n` are cut toward zero
    // (12345.678 with 3 → 12300, -12345.678 → -12300). 0, NaN and the infinities come back
    // unchanged. A request that would need more than 15 fraction digits (a tiny `d` or a large
    // `n`) cannot be rounded in a double: it logs an error and returns `d` unchanged.
    static double Retain(double d, int n);

    // Reads double text (also white space around it, a sign, "," grouping in the integer
    // part). On failure `value` is 0, the error `str` + " Error:" + the reason is logged and the
    // result is false.
    static bool TryDoubleParse(std::string_view str, double& value);

    static int SelectMax(int one, int two) { return one > two ? one : two; }
    static int SelectMin(int one, int two) { return one < two ? one : two; }
    // True when a and b differ by less than `min`.
    static bool ApproximatelyAngle(float a, float b, float min);

    // ---- Clock -------------------------------------------------------------------------

    // The local wall-clock time in whole seconds since 0001-01-01 00:00:00 (truncated). This is
    // the base of every persisted timestamp; it moves with the device's time zone.
    static std::int64_t CurrentSeconds();
    // The same instant with the fraction of the second kept.
    static double CurrentSecondsOfDouble();

    // ---- Geometry ----------------------------------------------------------------------

    // Quadratic Bézier point start·(1−t)² + center·2t(1−t) + end·t²; t is not clamped.
    static glm::vec3 GetBezierPoint(const glm::vec3& start, const glm::vec3& end, const glm::vec3& center, float t);
    // t clamped to 0..1, the control point PointsCenter(start, end, (0, 1, 0), 0.5): an arc
    // that rises half the distance above the midpoint.
    static glm::vec3 GetBezierByG(const glm::vec3& start, const glm::vec3& end, float t);
    // The midpoint of start and end moved by |end − start|·multi along the part of `up` at right
    // angles to end − start (no move when that part is shorter than 0.00001).
    static glm::vec3 PointsCenter(const glm::vec3& start, const glm::vec3& end, const glm::vec3& up, float multi);
    // end − start turned by `deg` degrees about (end − start) × `to`, scaled to
    // |end − start|·multi and added to `start` (just `start` when the turned direction is
    // shorter than 0.00001; no turn when the axis is).
    static glm::vec3 PointsMiddle(const glm::vec3& start, const glm::vec3& end, const glm::vec3& to, float deg,
                                  float multi);
    // The point of the segment start–end nearest to `pos` (`start` for an empty segment).
    static glm::vec3 NearestPointToLine(const glm::vec3& start, const glm::vec3& end, const glm::vec3& pos);
    // `pos1` turned by `angle` degrees about `centerPos` in the x–z plane (`yAxis`, about the
    // vertical) or the x–y plane; the third coordinate is the centre's.
    static glm::vec3 GetRotPos(const glm::vec3& pos1, const glm::vec3& centerPos, float angle, bool yAxis);

    // ---- Rotations ---------------------------------------------------------------------

    // A look rotation from two directions, with r = up × forward: with `fixUp` it looks exactly
    // along `forward` with upward direction forward × r; otherwise its upward direction is
    // exactly `up` and it looks along r × up. The rotation maps +Z to the viewing direction and
    // +Y to the upward one. A zero viewing direction gives no rotation; an upward direction
    // along the viewing one gives the shortest turn from +Z.
    static glm::quat UpForwardQuat(const glm::vec3& up, const glm::vec3& forward, bool fixUp);
    // The look rotation of the viewing direction `forward` and upward hint `up` (as above).
    static glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up);

    // d(rotation)/dt of the unit rotation `Current` under angular velocity `AngVel` (radians
    // per second, world axes): 0.5 · (0, AngVel) ⊗ Current.
    static glm::quat AngVelToDeriv(const glm::quat& Current, const glm::vec3& AngVel);
    // The inverse: the vector part of 2 · Deriv ⊗ Current⁻¹ (Current a unit rotation).
    static glm::vec3 DerivToAngVel(const glm::quat& Current, const glm::quat& Deriv);
    // One explicit step of `DeltaTime` seconds, renormalised (all zero when the sum is shorter
    // than 0.00001); `Rotation` unchanged when DeltaTime is not positive.
    static glm::quat IntegrateRotation(const glm::quat& Rotation, const glm::vec3& AngularVelocity, float DeltaTime);

    // Eases `rot` toward `target` the shorter way round with a critically damped spring of
    // smoothing time `time` seconds, over the frame's time step `deltaTime` seconds. `deriv`
    // carries the spring's velocity between frames (start it at all zeros and keep it); it
    // stays tangent to the result. `rot` comes back unchanged when deltaTime is not positive.
    static glm::quat SmoothDamp(const glm::quat& rot, const glm::quat& target, glm::quat& deriv, float time,
                                float deltaTime);
    // The same over this frame's time step.
    static glm::quat SmoothDamp(const glm::quat& rot, const glm::quat& target, glm::quat& deriv, float time);
    // The scalar spring SmoothDamp uses per component: moves `current` toward `target` within
    // about `smoothTime` seconds (at least 0.0001), never faster than `maxSpeed` units per
    // second and never past the target, over `deltaTime` seconds; `velocity` is the state kept
    // between calls. Nothing moves when deltaTime is not positive.
    static float SmoothDampValue(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                                 float deltaTime);

    // ---- Random ------------------------------------------------------------------------

    // A uniform random int from min to max, both included.
    static int RangeWithMax(int min, int max);
    // A horizontal velocity: a random point of the unit disc scaled by a random speed.
    static glm::vec3 RandomLevelSpeed(float speedMin, float speedMax);

    // ---- Scene objects -----------------------------------------------------------------

    static void SetPosX(engine::Transform& trans, float x);
    static void SetPosY(engine::Transform& trans, float y);
    static void SetPosZ(engine::Transform& trans, float z);
    static void SetRotX(engine::GameObject& go, float angle);
    static void SetRotY(engine::GameObject& go, float angle);
    static void SetRotZ(engine::GameObject& go, float angle);
    static void SetScale(engine::Transform& trans, float scale);
    static void UpLookRotationByDir(engine::Transform& trans, const glm::vec3& up, const glm::vec3& forward,
                                    bool fixUp);
    static void UpLookRotation(engine::Transform& trans, const glm::vec3& upPoint, const glm::vec3& forwardPoint,
                               bool fixUp);
    // Changes the active flag only when it differs, so no activation notices run for nothing.
    static void SetExpandActive(engine::GameObject& go, bool isActive);
    // Destroys every child, last first (at the end of the frame).
    static void ClearChildren(engine::Transform& trans);
    static int ChildIndex(const engine::Transform& parent, const engine::Transform& child);
    // A descendant by name: a direct child first, then each child's subtree in order.
    static engine::Transform* FindRecurse(const engine::Transform& parent, std::string_view child);
    static void SetLayerRecursively(engine::GameObject& obj, int layer);
    // Builds the template at `filePath` under `trans`, at the world origin with no rotation.
    // Throws std::runtime_error "filePath <path> not existed!" when there is no such template.
    static engine::GameObject& AddGameObj(engine::Transform& trans, std::string_view filePath);
    static engine::GameObject& AddGameObj(engine::Transform& trans, const engine::ObjectTemplate& objectTemplate);
    // Builds the template at `filePath` under `trans`, keeping the template's own local
    // placement (interface pieces are authored relative to their parent). Throws like AddGameObj.
    static engine::GameObject& AddUIObj(engine::Transform& trans, std::string_view filePath);
    // The object's T, added when it has none.
    template <class T>
    static T& AddMissingComponent(engine::GameObject& go) {
        if (T* found = go.GetComponent<T>()) return *found;
        return go.AddComponent<T>();
    }
    // T on the child at path `target` below `obj`, or null.
    template <class T>
    static T* GetChildControl(const engine::GameObject& obj, std::string_view target) {
        engine::Transform* child = obj.transform().Find(target);
        return child ? child->gameObject().GetComponent<T>() : nullptr;
    }
    // A new scene object named after T, carrying a new T.
    template <class T>
    static T& NewComWithGO() {
        engine::GameObject& object = engine::GameObject::Create(engine::ShortTypeNameOf<T>());
        return object.AddComponent<T>();
    }
    // Logs `msg` tagged with the component's type name.
    static void Log(const engine::Component& component, std::string_view msg);
    static void LogWarning(const engine::Component& component, std::string_view msg);
    // A shallow copy: fields copied, referenced objects shared (table rows are handed out so).
    template <class T>
    static T MemberwiseCopy(const T& source) {
        return source;
    }

    // ---- Animations --------------------------------------------------------------------
    // Each does nothing when the player has no such clip.

    // Playback speed of the default clip.
    static void SetAnimSpeed(engine::Animation& animation, float speed);
    // Poses the object at `pos` seconds into the clip (the default clip without a name), or at
    // its end for -1: plays the clip, sets its time, samples, stops.
    static void SeekPos(engine::Animation& animation, float pos);
    static void SeekPos(engine::Animation& animation, std::string_view animName, float pos);
    // The same with `pos` a fraction of the clip's length (-1: the end).
    static void SeekProgress(engine::Animation& animation, float pos);
    static void SeekProgress(engine::Animation& animation, std::string_view animName, float pos);

    // ---- Interface ---------------------------------------------------------------------
    // Each does nothing for a missing label, image or button.

    // The label shows `str` with "{0}", "{1}", … filled from `objs`; a null `str` empties it.
    template <class... Args>
    static void SetText(engine::Text* text, std::string_view str, const Args&... objs) {
        if (text) SetLabel(*text, sizeof...(Args) == 0 ? std::string(str) : Format(str, objs...));
    }
    template <class... Args>
    static void SetText(engine::Text* text, const char* str, const Args&... objs) {
        SetText(text, str ? std::string_view(str) : std::string_view(), objs...);
    }
    // The float's text ("1.5", "0.1").
    static void SetText(engine::Text* text, float value);
    // "{0}-{1}-{2}" of year, month and day, without leading zeros: "2026-1-5".
    static void SetText(engine::Text* text, const engine::DateTime& date);
    // Alpha of an image's or a label's colour; r, g, b kept.
    static void SetAlpha(engine::Graphic* graphic, float a);
    // r, g, b of an image's or a label's colour; alpha kept.
    static void SetRGB(engine::Graphic* graphic, const glm::vec4& color);
    // The whole colour of a label.
    static void SetColor(engine::Text* txt, const glm::vec4& color);
    // The picture of the button's image (its target graphic, else the image on its object).
    static void SetSprite(engine::Button* btn, const engine::Sprite* sprite);
    // Adds `action` to the trigger's entry for `type` (made when missing); the id removes it.
    static std::uint32_t AddListener(
        engine::EventTrigger* trigger, engine::EventTriggerType type,
        std::function<void(engine::PointerEventData&)> action);
    // Removes the action from every entry of that type.
    static void RemoveListener(engine::EventTrigger* trigger, engine::EventTriggerType type,
                               std::uint32_t id);
    // True while the pointer is over an interface object on the UI or SceneUI layer.
    static bool IsPointerOverUIObject();

private:
    static void SetLabel(engine::Text& text, std::string value);
};

// Render layers the game's raycasts and cameras select by.
enum class LayerEnums { Default = 0, SceneUI = 3, UI = 5 };

/*
 * Keeps a registry of the enabled canvases and turns each one's object tree into a flat list of
 * graphics ready to draw. Rebuild() starts from the canvas's own object and Visit() recurses
 * through its children, carrying transform, rectangle, group state and clip downwards. Draw() then
 * reads the list forwards and Raycast() backwards, so what is painted last is hit first. Both use
 * the last layout, so Rebuild() has to run before them whenever the tree or screen has changed.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/ScreenBatch.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InterfaceRole.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/matrix.hpp>

namespace engine {
namespace {

struct Registry {
    std::vector<Canvas*> canvases;
    // Set when a canvas is added or reordered; the next AllInDrawOrder() sorts. Removal leaves it
    // alone, since erasing keeps the rest in order.
    bool dirty = false;
};

Registry& Canvases() {
    static Registry registry;
    return registry;
}

// All four corners are needed because a rotation can make any of them the extreme one. A 2 × 2
// square turned by 45° gives a box about 2.83 wide.
Rect ScreenBoundsOf(const glm::mat3& toScreen, const Rect& r) {
    glm::vec2 a = ApplyAffine(toScreen, r.min()), b = ApplyAffine(toScreen, {r.xMax(), r.yMin()});
    glm::vec2 c = ApplyAffine(toScreen, r.max()), d = ApplyAffine(toScreen, {r.xMin(), r.yMax()});
    return Rect::MinMax(glm::min(glm::min(a, b), glm::min(c, d)), glm::max(glm::max(a, b), glm::max(c, d)));
}

} // namespace

Canvas::Canvas() { mItems.reserve(64); }

Canvas::~Canvas() { std::erase(Canvases().canvases, this); }

void Canvas::Awake() {
    mRect = gameObject().GetComponent<RectTransform>();
    if (!mRect) mRect = &gameObject().AddComponent<RectTransform>();
    mRect->mOwnCanvas = this;
    mCreation = InstanceId();
}

void Canvas::OnEnable() {
    Registry& r = Canvases();
    // OnEnable() may find the canvas already listed; a second entry would lay it out and draw it
    // twice.
    if (std::find(r.canvases.begin(), r.canvases.end(), this) == r.canvases.end()) r.canvases.push_back(this);
    r.dirty = true;
}

void Canvas::OnDisable() {
    std::erase(Canvases().canvases, this);
    mItems.clear();
}

void Canvas::OnDestroy() {
    std::erase(Canvases().canvases, this);
    if (mRect && mRect->mOwnCanvas == this) mRect->mOwnCanvas = nullptr;
    mItems.clear();
}

void Canvas::SetSortingOrder(int order) {
    mSortingOrder = order;
    Canvases().dirty = true;
}

const std::vector<Canvas*>& Canvas::AllInDrawOrder() {
    Registry& r = Canvases();
    if (r.dirty) {
        std::stable_sort(r.canvases.begin(), r.canvases.end(), [](const Canvas* a, const Canvas* b) {
            if (a->mSortingOrder != b->mSortingOrder) return a->mSortingOrder < b->mSortingOrder;
            // Instance ids stand in for creation order, so canvases of equal order don't depend on
            // when they were last enabled.
            return a->mCreation < b->mCreation;
        });
        r.dirty = false;
    }
    return r.canvases;
}

Canvas* Canvas::ModelCanvasOf(const GameObject& object) {
    const std::uint32_t bit = 1u << static_cast<unsigned>(object.layer() & 31);
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        auto* canvas = t->gameObject().GetComponent<Canvas>();
        // A disabled canvas is passed over, but the first enabled one settles the answer, even
        // when that answer is null.
        if (!canvas || !canvas->enabled()) continue;
        Camera* camera = canvas->modelCamera();
        return camera && (camera->cullingMask() & bit) ? canvas : nullptr;
    }
    return nullptr;
}

void Canvas::ForgetLayouts() {
    for (Canvas* canvas : Canvases().canvases) {
        canvas->mItems.clear();
        canvas->mHasModels = false;
    }
}

Rect Canvas::pixelRect() const {
    float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    // Using x0 as the lower bound keeps the width from going negative: with w = 100, left = 80 and
    // right = 50, both edges become 80.
    float x0 = std::clamp(sMargins.left, 0.0f, w), x1 = std::clamp(w - sMargins.right, x0, w);
    float y0 = std::clamp(sMargins.bottom, 0.0f, h), y1 = std::clamp(h - sMargins.top, y0, h);
    return Rect::MinMax({x0, y0}, {x1, y1});
}

float Canvas::scaleFactor() const {
    Rect px = pixelRect();
    // An empty area has no meaningful scale; 1 keeps the division in size() valid.
    if (px.width <= 0 || px.height <= 0) return 1;
    // Narrower than (or as narrow as) the reference: match the width; wider: the height.
    bool wider = px.width * kReferenceHeight > px.height * kReferenceWidth;
    // A 540 × 960 area isn't wider, so it gives 540 / 1080 = 0.5. A 1920 × 1080 area is, so it
    // gives 1080 / 1920 = 0.5625 and a canvas about 3413 units wide.
    return wider ? px.height / kReferenceHeight : px.width / kReferenceWidth;
}

glm::vec2 Canvas::size() const {
    Rect px = pixelRect();
    return px.size() / scaleFactor();
}

glm::mat3 Canvas::LocalToScreen() const { return Affine2(pixelRect().center(), 0, glm::vec2(scaleFactor())); }

void Canvas::SetModelCamera(Camera* camera) {
    mModelCamera = camera ? camera->InstanceId() : 0;
    if (camera) camera->SetInterfaceCamera(true);
}

Camera* Canvas::modelCamera() const {
    Scene* scene = Scene::Current();
    if (!scene || mModelCamera == 0) return nullptr;
    return dynamic_cast<Camera*>(scene->FindComponent(mModelCamera));
}

glm::mat4 Canvas::ModelViewProjection() const {
    auto w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    glm::mat3 m = LocalToScreen();
    float s = scaleFactor();
    glm::mat4 toPixels(1);
    // Lifts the 2D affine matrix into 4 × 4: its translation moves from the third column to the
    // fourth, and depth takes the same scale as x and y so models keep their proportions.
    toPixels[0] = glm::vec4(m[0].x, m[0].y, 0, 0);
    toPixels[1] = glm::vec4(m[1].x, m[1].y, 0, 0);
    toPixels[2] = glm::vec4(0, 0, s, 0);
    toPixels[3] = glm::vec4(m[2].x, m[2].y, 0, 1);
    // Depth of ±kReferenceHeight canvas units either side of the canvas; nearer is smaller z.
    float range = kReferenceHeight * s;
    glm::mat4 flip = glm::scale(glm::mat4(1), glm::vec3(1, 1, -1));
    // Applied right to left: canvas units to pixels, then z negated, then the projection over the
    // whole screen rather than just pixelRect().
    return glm::ortho(0.0f, w, 0.0f, h, -range, range) * flip * toPixels;
}

void Canvas::Rebuild() {
    mItems.clear();
    mHasModels = false;
    Camera* camera = modelCamera();
    // A zero mask, for a missing or inactive camera, makes Visit() pass over all models.
    mModelMask = camera && camera->isActiveAndEnabled() ? camera->cullingMask() : 0;
    if (!mRect) return;
    glm::vec2 s = size();
    // Centred on the origin, to match LocalToScreen().
    Rect rect{-s.x * 0.5f, -s.y * 0.5f, s.x, s.y};
    glm::mat3 toScreen = LocalToScreen();
    GroupState group{1, true};
    if (auto* g = gameObject().GetComponent<CanvasGroup>(); g && g->enabled()) group = {g->alpha(), g->blocksRaycasts()};
    // The canvas's own object is handled here because its rectangle comes from the screen, not
    // from a parent. Its graphics enter the list first and so lie under those of its children.
    for (const auto& c : gameObject().components()) {
        if (c->IsDestroying() || !c->enabled()) continue;
        InterfaceRole role = InterfaceRoleOf(*c);
        if (role == InterfaceRole::Graphic)
            mItems.push_back({static_cast<Graphic*>(c.get()), toScreen, rect, {}, group.alpha, false, group.blocksRaycasts});
        else if (role == InterfaceRole::Layout)
            static_cast<HorizontalOrVerticalLayoutGroup*>(c.get())->ArrangeChildren(rect.size());
    }
    for (Transform* child : transform().children()) Visit(*child, toScreen, rect, group, false, {});
}

// Appends a node's graphics before visiting its children, which makes the list's order the drawing
// order. Group and clip changes made here reach only this node's subtree.
void Canvas::Visit(Transform& node, const glm::mat3& parentToScreen, const Rect& parentRect, GroupState group,
                   bool clipped, const Rect& clip) {
    GameObject& object = node.gameObject();
    if (!object.activeSelf() || object.IsDestroying()) return;

    // One walk over the components finds everything the pass needs of this object.
    RectTransform* rt = nullptr;
    CanvasGroup* canvasGroup = nullptr;
    HorizontalOrVerticalLayoutGroup* layout = nullptr;
    bool masks = false;
    // Graphics are only noted in this walk, because their placement and alpha depend on the rect
    // and group it may still find.
    bool hasGraphics = false;
    for (const auto& c : object.components()) {
        Component* comp = c.get();
        if (comp->IsDestroying()) continue;
        switch (InterfaceRoleOf(*comp)) {
        case InterfaceRole::Rect: rt = static_cast<RectTransform*>(comp); break;
        case InterfaceRole::NestedCanvas:
            // Returning here leaves out the whole subtree; a disabled nested canvas is treated as
            // an ordinary node instead.
            if (comp->enabled()) return;  // draws itself
            break;
        case InterfaceRole::Group:
            if (comp->enabled()) canvasGroup = static_cast<CanvasGroup*>(comp);
            break;
        case InterfaceRole::Layout:
            if (comp->enabled()) layout = static_cast<HorizontalOrVerticalLayoutGroup*>(comp);
            break;
        case InterfaceRole::Mask: masks = masks || comp->enabled(); break;
        case InterfaceRole::Model:
            if (mModelMask && comp->enabled() && (mModelMask & (1u << static_cast<unsigned>(object.layer() & 31))))
                mHasModels = true;
            break;
        case InterfaceRole::Graphic: hasGraphics = true; break;
        case InterfaceRole::Other:
        case InterfaceRole::Unknown: break;
        }
    }

    glm::mat3 toScreen;
    Rect rect;
    if (rt) {
        toScreen = parentToScreen * rt->LocalToParent(parentRect);
        rect = rt->RectIn(parentRect.size());
    } else {
        const glm::quat& q = node.localRotation();
        // The rotation about z taken from the quaternion; a node without a RectTransform is
        // flattened to 2D. For a quarter turn w = z ≈ 0.707, giving atan2(1, 0), which is 90°.
        float z = std::atan2(2.0f * (q.w * q.z + q.x * q.y), 1.0f - 2.0f * (q.y * q.y + q.z * q.z));
        toScreen = parentToScreen * Affine2(glm::vec2(node.localPosition()), z, glm::vec2(node.localScale()));
        rect = parentRect;
    }
    if (canvasGroup) {
        // Runs before the graphics are listed, so a group also affects its own object. Alpha 0.5
        // under a parent at 0.5 gives 0.25, or 0.5 when parents are ignored.
        if (canvasGroup->ignoreParentGroups()) group = {canvasGroup->alpha(), canvasGroup->blocksRaycasts()};
        else group = {group.alpha * canvasGroup->alpha(), group.blocksRaycasts && canvasGroup->blocksRaycasts()};
    }
    if (hasGraphics)
        for (const auto& c : object.components())
            if (InterfaceRoleOf(*c) == InterfaceRole::Graphic && c->enabled() && !c->IsDestroying())
                mItems.push_back(
                    {static_cast<Graphic*>(c.get()), toScreen, rect, clip, group.alpha, clipped, group.blocksRaycasts});

    // Must come after this node's rect is known and before the children are visited, since they
    // are measured where the layout puts them.
    if (layout) layout->ArrangeChildren(rect.size());
    Rect childClip = clip;
    bool childClipped = clipped;
    if (masks) {
        // A mask clips what is below it, not its own graphics, which were listed with the
        // inherited clip. A rotated mask clips to its screen bounding box.
        Rect own = ScreenBoundsOf(toScreen, rect);
        childClip = clipped ? clip.Intersect(own) : own;
        childClipped = true;
    }
    for (Transform* child : node.children()) Visit(*child, toScreen, rect, group, childClipped, childClip);
}

// The result points into mItems, so it lasts only until the list is next rebuilt or cleared.
const Canvas::DrawItem* Canvas::Raycast(glm::vec2 screen) const {
    for (auto it = mItems.rbegin(); it != mItems.rend(); ++it) {
        const DrawItem& item = *it;
        if (!item.blocksRaycasts || !item.graphic->raycastTarget() || item.graphic->IsDestroying()) continue;
        // Handlers may have deactivated the object since the layout listed it.
        if (!item.graphic->gameObject().activeInHierarchy()) continue;
        if (item.clipped && !item.clip.Contains(screen)) continue;
        // A graphic scaled to nearly zero has no usable inverse and can't be hit.
        if (std::abs(glm::determinant(item.toScreen)) < 1e-12f) continue;
        // Testing in the graphic's own units keeps the hit exact for rotated and scaled
        // rectangles.
        glm::vec2 local = ApplyAffine(glm::inverse(item.toScreen), screen);
        if (item.rect.Contains(local)) return &item;
    }
    return nullptr;
}

int Canvas::Draw(ScreenBatch& batch) const {
    std::size_t runsBefore = batch.runs().size();
    for (const DrawItem& item : mItems) {
        if (item.alpha <= 0 || item.graphic->color().a * item.graphic->tint().a <= 0) continue;
        if (item.clipped) {
            // Skipped before PushClip(), so each push below still meets its PopClip().
            if (item.clip.width <= 0 || item.clip.height <= 0) continue;
            batch.PushClip({item.clip.x, item.clip.y, item.clip.width, item.clip.height});
        }
        item.graphic->Populate({batch, item.toScreen, item.rect, item.alpha});
        if (item.clipped) batch.PopClip();
    }
    if (mHasModels)
        if (Camera* camera = modelCamera())
            batch.AddSceneInsert(*camera, transform(), ModelViewProjection(), &InterfacePlacement);
    return static_cast<int>(batch.runs().size() - runsBefore);
}

} // namespace engine

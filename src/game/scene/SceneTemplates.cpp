/*
 * Assembles the scene's objects in code and registers the builders under resource paths.
 * RegisterSceneTemplates walks the tables and pairs each template name with a builder; a builder
 * takes an object, adds children and components, and sets the pointers between them. Some builders
 * rely on each other through shared constants: the labels of the balls and the batch in the
 * factory must name the same group. Meshes and background textures are borrowed from SceneAssets,
 * so objects of one look share them.
 */
#include "game/scene/SceneTemplates.h"

#include "content/balls/BallLooks.h"
#include "content/factory/FactoryTheme.h"
#include "content/physics/TrackPhysics.h"
#include "content/track/TrackBuild.h"
#include "content/track/TrackColliders.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextMesh.h"
#include "engine/render/TextMeshBatch.h"
#include "engine/render/Texture.h"
#include "game/model/DataMgr.h"
#include "game/scene/CheckPoint.h"
#include "game/scene/Factory.h"
#include "game/scene/FxEarnProxy.h"
#include "game/scene/Hero.h"
#include "game/scene/Layout.h"
#include "game/scene/SceneAssets.h"
#include "tables/RefFactory.h"
#include "tables/RefHero.h"
#include "tables/RefLayout.h"

#include <fmt/format.h>

namespace Gyrell {
namespace {

constexpr const char* kProject = "Gyrell/";

char TypeLetter(FactoryType type) {
    switch (type) {
    case FactoryType::B: return 'B';
    case FactoryType::C: return 'C';
    default: return 'A';
    }
}

// "Layout_B_07" is a track of a type-B factory; anything else is drawn as type A.
char LayoutTypeLetter(std::string_view name) {
    // The prefix has 7 characters, so the letter is at index 7, and the size test keeps that index
    // in range. "Layout_C_01" gives 'C'; "FallbackLayout" fails the prefix test and gives 'A'.
    if (name.size() > 7 && name.substr(0, 7) == "Layout_" && (name[7] == 'B' || name[7] == 'C')) return name[7];
    return 'A';
}

engine::GameObject& Child(engine::GameObject& parent, const char* name, const glm::vec3& localPosition = glm::vec3(0)) {
    engine::GameObject& child = parent.scene().CreateObject(name);
    // The parent is set first, so the position that follows is an offset from it.
    child.transform().SetParent(&parent.transform(), false);
    child.transform().SetLocalPosition(localPosition);
    return child;
}

// A one-shot burst of `count` glowing sprites, `speed` units per second outwards.
engine::ParticleSystem& Burst(engine::GameObject& go, int count, float speed, float lifetime, float size,
                              const glm::vec4& color, const glm::vec4& colorMax) {
    auto& particles = go.AddComponent<engine::ParticleSystem>();
    particles.main.duration = lifetime;
    particles.main.looping = false;
    // The effect waits for a call to Play, such as the one in Layout::OnUpgrade. BuildStarBurst
    // switches this back on for its own burst.
    particles.main.playOnAwake = false;
    // Lifetime, speed and size are ranges below the given maximum: a lifetime of 0.9 seconds gives
    // sprites between 0.54 and 0.9 seconds.
    particles.main.startLifetime = {lifetime * 0.6f, lifetime};
    particles.main.startSpeed = {speed * 0.5f, speed};
    particles.main.startSize = {size * 0.6f, size};
    particles.main.startColor = color;
    particles.main.startColorMax = colorMax;
    particles.main.simulationSpace = engine::ParticleSimulationSpace::World;
    // Room for exactly one burst, which is the only source of sprites because the steady rate
    // below is zero.
    particles.main.maxParticles = count;
    particles.emission.rateOverTime = 0;
    particles.emission.bursts = {engine::ParticleBurst{0, count, 1, 0.01f}};
    particles.shape.shape = engine::ParticleShape::Sphere;
    particles.shape.radius = 0.2f;
    particles.overLifetime.endColor = {1, 1, 1, 0};
    particles.overLifetime.endSize = 0.3f;
    particles.overLifetime.drag = 2;
    return particles;
}

// ---- Factory ---------------------------------------------------------------------------

void BuildFactory(engine::GameObject& go, char type) {
    const content::FactoryTheme theme = content::ThemeOf(type);
    auto& factory = go.AddComponent<Factory>();
    // The track container and both ball points are placed from this one offset, so they move
    // together when it changes.
    const glm::vec3 frame(Factory::kFrameX, Factory::kFrameY, 0);
    engine::GameObject& container = Child(go, "LayoutContainer", frame);
    factory.mLayoutContainer = &container.transform();
    // Above the middle of the track: new balls drop from here to the entry in a few frames.
    factory.mBornTrans = &Child(go, "BornPoint", frame + glm::vec3(0, 3, 0)).transform();
    // Half a unit above the frame, and so 2.5 units below the born point.
    factory.mFinalTrans = &Child(go, "FinalPoint", frame + glm::vec3(0, 0.5f, 0)).transform();
    // Draws the level numbers of every ball in this world in one call.
    engine::GameObject& labels = Child(go, "BallLabels");
    labels.SetLayer(content::kBallLayer);
    // This must be the group that BuildBall sets on its labels, or the batch and the labels no
    // longer belong together.
    labels.AddComponent<engine::TextMeshBatch>(Hero::kLabelBatchGroup);
    engine::GameObject& effect = Child(go, "MergeEffect");
    factory.mMergeEffect = &Burst(effect, 48, 4, 0.7f, 0.35f, theme.accent, {1, 1, 1, 1});
    // The texture stays in the SceneAssets cache; the factory holds only a pointer to it.
    factory.mBackGroundTex = &SceneAssets::Background(type);
    engine::GameObject& sun = Child(go, "Sun");
    sun.transform().SetEulerAngles({60, 25, 0});
    auto& light = sun.AddComponent<engine::Light>();
    light.SetShadows(engine::LightShadows::Soft);
    light.SetShadowStrength(0.6f);
}

// ---- Layout ----------------------------------------------------------------------------

void BuildLayout(engine::GameObject& go, const std::string& templateName) {
    const content::TrackBuild& track = content::LoadTrack(templateName);
    // The colours follow from the template's name, not from the factory the track is later shown
    // in.
    const content::FactoryTheme theme = content::ThemeOf(LayoutTypeLetter(templateName));
    auto& layout = go.AddComponent<Layout>();

    engine::GameObject& body = Child(go, "Track");
    // A track mesh with colours of its own gets a white tint, so that they are not tinted a second
    // time; one without takes the theme's floor colour.
    glm::vec4 tint = track.renderMesh.colors.empty() ? theme.floor : glm::vec4(1);
    body.AddComponent<engine::MeshRenderer>(&SceneAssets::TrackMesh(templateName),
                                            engine::Material(engine::ShaderKind::LitColor, tint));
    // The colliders go on the object that carries the renderer, so the drawn track and the solid
    // one share a transform.
    content::AddTrackColliders(body, track);

    int index = 0;
    for (const content::CheckpointSpec& spec : track.checkpoints) {
        engine::GameObject& gate = Child(go, "CheckPoint", spec.center);
        // Numbered in the order of the track's list: CheckPoint0, CheckPoint1 and so on.
        gate.SetName(fmt::format("CheckPoint{0}", index++));
        gate.SetTag(CheckPoint::kTag);
        gate.transform().SetLocalRotation(spec.rotation);
        // The collider takes full sizes while the spec holds half sizes: 1.5 becomes 3. As a
        // trigger it reports balls without stopping them.
        gate.AddComponent<engine::BoxCollider>(spec.halfExtents * 2.0f).SetIsTrigger(true);
        auto& checkPoint = gate.AddComponent<CheckPoint>();
        // The two flags exclude each other, since a spec has one kind. A kind that is neither Coin
        // nor Push would leave both off.
        checkPoint.mIsTriggerAddCoin = spec.kind == content::CheckpointKind::Coin;
        checkPoint.mIsTriggerForce = spec.kind == content::CheckpointKind::Push;
        checkPoint.mFinalV = content::kPushBelowSpeed;
        if (checkPoint.mIsTriggerAddCoin) {
            // A gold stripe across the floor shows where balls earn.
            engine::GameObject& stripe = Child(gate, "Stripe", {0, 0.02f - spec.halfExtents.y, 0});
            // The unit box becomes as wide as the gate and 0.03 thick. Centred 0.02 above the
            // gate's lower edge, it spans 0.005 to 0.035 above that edge. The scale is set on the
            // stripe and not on the gate, whose collider keeps its size.
            stripe.transform().SetLocalScale({spec.halfExtents.x * 2, 0.03f, 0.25f});
            auto& renderer = stripe.AddComponent<engine::MeshRenderer>(
                &SceneAssets::UnitBox(), engine::Material(engine::ShaderKind::Unlit, {1.0f, 0.8f, 0.15f, 1}));
            renderer.SetCastShadows(false);
        }
    }
    layout.mFinalTrans = &Child(go, "Entry", track.entry).transform();
    engine::GameObject& upEffect = Child(go, "UpEffect", track.entry);
    // Placed at the entry point, like mFinalTrans, and listed so that OnUpgrade plays it.
    layout.mUpEffects.push_back(&Burst(upEffect, 64, 5, 0.9f, 0.4f, theme.accent, {1, 1, 1, 1}));
}

// ---- Balls -----------------------------------------------------------------------------

void BuildBall(engine::GameObject& go, const content::BallLook& look) {
    auto& body = go.AddComponent<engine::Rigidbody>();
    body.SetMass(content::kBallMass);
    body.SetDrag(content::kBallDrag);
    body.SetAngularDrag(content::kBallAngularDrag);
    body.SetSleepEnabled(content::kBallSleepEnabled);
    // The collider and the mesh below both take look.radius; if they differed, balls would seem to
    // float or sink into the track.
    auto& sphere = go.AddComponent<engine::SphereCollider>(look.radius);
    sphere.SetFriction(content::kBallFriction);
    sphere.SetRestitution(content::kBallRestitution);
    go.AddComponent<engine::MeshRenderer>(&SceneAssets::BallMesh(look.radius, look.base, look.accent),
                                          engine::Material(engine::ShaderKind::LitColor, {1, 1, 1, 1}));
    engine::GameObject& label = Child(go, "Label");
    auto& text = label.AddComponent<engine::TextMesh>();
    text.SetText(look.label);
    text.SetColor(look.numberColour);
    // Labels of two or more characters are set smaller to fit the ball: at radius 0.5, "7" gets
    // 0.55 and "12" gets 0.45.
    text.SetCharacterSize(look.radius * (look.label.size() > 1 ? 0.9f : 1.1f));
    text.SetAnchor(engine::TextAnchor::MiddleCenter);
    text.SetAlignment(engine::TextAlignment::Center);
    text.SetBatchGroup(Hero::kLabelBatchGroup);
    auto& hero = go.AddComponent<Hero>();
    // Both pointers lead to parts of this same ball, made above, so the Hero needs no search for
    // them.
    hero.mRigidbody = &body;
    hero.mLabel = &label.transform();
}

void RegisterBall(const std::string& templateName, int heroType, int level) {
    // A table row may leave a look blank; without this test it would be registered under the bare
    // folder path.
    if (templateName.empty()) return;
    content::BallLook look = content::LookOf(heroType, level);
    // The builder holds its own copy of the look, because the local one is gone by the time a ball
    // is made.
    engine::Resources::RegisterTemplate(
        {kProject + std::string("Hero/") + templateName, templateName, [look](engine::GameObject& go) { BuildBall(go, look); }});
}

// ---- Effects ---------------------------------------------------------------------------

void BuildEarnText(engine::GameObject& go) {
    engine::GameObject& child = Child(go, FxEarnProxy::kTextChildName);
    auto& text = child.AddComponent<engine::TextMesh>();
    text.SetCharacterSize(6);  // 0.6 units tall at the first layout's scale of 0.1
    text.SetColor({1.0f, 0.86f, 0.25f, 1});
    text.SetAnchor(engine::TextAnchor::MiddleCenter);
    text.SetAlignment(engine::TextAlignment::Center);
    // The earn texts have their own group, apart from the labels on the balls.
    text.SetBatchGroup(FxEarnProxy::kTextBatchGroup);
    auto& proxy = go.AddComponent<FxEarnProxy>();
    proxy.txtEarn = &text;
}

void BuildStarBurst(engine::GameObject& go) {
    auto& burst = Burst(go, 60, 6, 1.5f, 0.5f, {1.0f, 0.9f, 0.3f, 1}, {1.0f, 0.5f, 0.9f, 1});
    // Burst leaves this off; here the effect starts by itself, with no call to Play.
    burst.main.playOnAwake = true;
}

} // namespace

// Walks the three tables, then adds the fixed templates. The builders keep copies of the letter,
// name or look they need and hold no reference to a table row or a local. Rows read here are fixed
// at this moment, so a table loaded later adds no templates.
void RegisterSceneTemplates() {
    using engine::Resources;
    for (const auto& [id, row] : RefFactory::CacheMap()) {
        char type = TypeLetter(row.FactoryType());
        Resources::RegisterTemplate({kProject + std::string("Factory/") + row.TemplateName(), row.TemplateName(),
                                     [type](engine::GameObject& go) { BuildFactory(go, type); }});
    }
    Resources::RegisterTemplate({kFallbackFactoryPath, "FallbackFactory", [](engine::GameObject& go) { BuildFactory(go, 'A'); }});

    for (const auto& [id, row] : RefLayout::CacheMap()) {
        std::string name = row.TemplateName();
        Resources::RegisterTemplate(
            {kProject + std::string("Layout/") + name, name, [name](engine::GameObject& go) { BuildLayout(go, name); }});
    }
    Resources::RegisterTemplate(
        {kFallbackLayoutPath, "FallbackLayout", [](engine::GameObject& go) { BuildLayout(go, "FallbackLayout"); }});

    for (const auto& [id, row] : RefHero::CacheMap()) {
        // The second argument is the hero type passed to LookOf: 0 for the normal look, 1 for
        // rare, 2 for legend. All three share the row's level.
        RegisterBall(row.Template_Normal(), 0, row.Level());
        RegisterBall(row.Template_Rare(), 1, row.Level());
        RegisterBall(row.Template_Legend(), 2, row.Level());
    }
    content::BallLook special = content::SpecialLook();
    Resources::RegisterTemplate(
        {kProject + std::string("Hero/SpecialHero"), "SpecialHero", [special](engine::GameObject& go) { BuildBall(go, special); }});
    content::BallLook fallback = content::LookOf(0, 1);
    // With base and accent the same grey, the band round the equator vanishes; the size and the
    // other values stay those of a normal level 1 ball.
    fallback.base = fallback.accent = {0.55f, 0.55f, 0.55f, 1};
    fallback.label = "?";
    Resources::RegisterTemplate({kFallbackHeroPath, "FallbackHero", [fallback](engine::GameObject& go) { BuildBall(go, fallback); }});

    Resources::RegisterTemplate({kProject + std::string("Hero/StarBurst2D"), "StarBurst2D", BuildStarBurst});
    Resources::RegisterTemplate({"Particle/CoinFlyTxt", "CoinFlyTxt", BuildEarnText});

    // Without a DataMgr the icons are skipped. Otherwise they are made right here, and the
    // pointers stay good because the icons are statics.
    if (DataMgr::IsEnabled()) {
        DataMgr& dataMgr = *DataMgr::Instance();
        dataMgr.Sprite_Coin = &SceneAssets::CoinSprite();
        dataMgr.Sprite_Diamond = &SceneAssets::DiamondSprite();
        dataMgr.Sprite_Silver = &SceneAssets::SilverSprite();
    }
}

} // namespace Gyrell

#include "game/rewards/RewardsFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/TextMesh.h"
#include "framework/pool/ObjectPool.h"
#include "game/scene/Hero.h"
#include "ui/ShowcaseModel.h"

#include <cmath>

namespace {

constexpr const char* kBallPath = "Gyrell/Hero/Ball_A_03_Normal";

// A rolling ball as the scene builds one: a body, its sphere, the ball behaviour and a number
// label, shared through the pool between the track and the windows.
class ShowcaseModelTest : public RewardsFixture {
protected:
    void SetUp() override {
        RewardsFixture::SetUp();
        ObjectPool::Instance().Init();
        engine::Resources::RegisterTemplate({kBallPath, "Ball_A_03_Normal", [](engine::GameObject& go) {
                                                 auto& body = go.AddComponent<engine::Rigidbody>();
                                                 go.AddComponent<engine::SphereCollider>(0.3f);
                                                 engine::GameObject& label = go.scene().CreateObject("Label");
                                                 label.transform().SetParent(&go.transform(), false);
                                                 auto& number = label.AddComponent<engine::TextMesh>();
                                                 number.SetText("3");
                                                 number.SetBatchGroup(Gyrell::Hero::kLabelBatchGroup);
                                                 auto& hero = go.AddComponent<Gyrell::Hero>();
                                                 hero.mRigidbody = &body;
                                                 hero.mLabel = &label.transform();
                                             }});
        // A window popping up from scale 0, a place in it, and the place's turning container.
        window = &scene->CreateObject("Win_Popping");
        window->transform().SetLocalScale(glm::vec3(0));
        engine::GameObject& place = scene->CreateObject("place");
        place.transform().SetParent(&window->transform(), false);
        place.transform().SetLocalPosition({0, 180, 0});
        place.transform().SetLocalScale(glm::vec3(350));
        container = &place.transform();
    }
    void TearDown() override {
        ObjectPool::DestroyInstance();
        RewardsFixture::TearDown();
    }
    static bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

    engine::GameObject* window = nullptr;
    engine::Transform* container = nullptr;
};

// Shown in a window the ball is a still picture on the interface layer, whatever its parent's
// scale; handed back it rolls on the track again.
TEST_F(ShowcaseModelTest, AShownBallHoldsStillAndRollsAgainOnceReturned) {
    engine::GameObject* model = ShowcaseModel::Take(kBallPath, *container);
    ASSERT_NE(model, nullptr);
    engine::Transform& label = *model->GetComponent<Gyrell::Hero>()->mLabel;
    Run(1.0, 0.02);
    window->transform().SetLocalScale(glm::vec3(1));
    Run(1.0, 0.02);
    EXPECT_EQ(model->transform().parent(), container);
    EXPECT_EQ(model->transform().localPosition(), glm::vec3(0)) << "moved by physics";
    EXPECT_TRUE(Finite(model->transform().position()));
    EXPECT_EQ(model->layer(), 5);
    EXPECT_EQ(label.gameObject().layer(), 5);
    EXPECT_FALSE(model->GetComponent<engine::Rigidbody>()->enabled());
    EXPECT_FALSE(model->GetComponent<engine::SphereCollider>()->enabled());
    // The number on the side the interface camera sees, drawn by itself: the world's batch of
    // numbers never reaches a window.
    EXPECT_LT(label.localPosition().z, -0.29f);
    EXPECT_EQ(label.gameObject().GetComponent<engine::TextMesh>()->batchGroup(), 0);

    ShowcaseModel::Return(*model);
    EXPECT_FALSE(model->activeSelf());
    EXPECT_EQ(model->transform().parent(), ObjectPool::Instance().PoolTrans());
    EXPECT_EQ(model->layer(), 0);
    EXPECT_EQ(label.gameObject().layer(), 0);
    EXPECT_EQ(label.gameObject().GetComponent<engine::TextMesh>()->batchGroup(), Gyrell::Hero::kLabelBatchGroup);

    // The scene takes the same object for the track: it falls under gravity again.
    engine::GameObject* rolling = ObjectPool::Instance().Get(kBallPath, nullptr, true);
    ASSERT_EQ(rolling, model);
    rolling->transform().SetPosition({0, 10, 0});
    Run(0.5, 0.02);
    EXPECT_TRUE(rolling->GetComponent<engine::Rigidbody>()->enabled());
    EXPECT_TRUE(rolling->GetComponent<engine::SphereCollider>()->enabled());
    EXPECT_TRUE(rolling->GetComponent<Gyrell::Hero>()->enabled());
    EXPECT_LT(rolling->transform().position().y, 9.5f) << "no physics after the window";
}

} // namespace

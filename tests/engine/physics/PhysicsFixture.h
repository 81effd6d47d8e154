#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/geometry/MeshBuilders.h"
#include "engine/physics/BoxSetCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// A fresh scene per test, and the smallest objects physics tests are made of.
class PhysicsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Time::Reset();
        scene = std::make_unique<engine::Scene>();
    }
    void TearDown() override { scene.reset(); }

    engine::PhysicsWorld& World() { return engine::PhysicsWorld::ForScene(*scene); }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) World().Step(engine::Time::kFixedDeltaTime);
    }

    // A flat floor through the origin, `length` along Z from z = 0, finely divided so that a
    // ball crosses many internal edges: cells of about 0.25 × 0.25.
    engine::GameObject& FineFloor(float length = 40, float width = 4) {
        std::vector<glm::vec3> line;
        int samples = static_cast<int>(length / 0.25f);
        for (int i = 0; i <= samples; ++i) line.push_back({0, 0, length * static_cast<float>(i) / static_cast<float>(samples)});
        engine::TrackProfile profile{width, 0.5f, 0.1f, static_cast<int>(width / 0.25f)};
        engine::GameObject& go = scene->CreateObject("Floor");
        go.AddComponent<engine::MeshCollider>(
            engine::BuildTrack(line, false, profile, engine::TrackDetail::Collision));
        return go;
    }
    // The same floor as box slabs `slab` long, every other joint butted exactly and the rest
    // overlapping by `overlap`, each end smooth: what a track's straight is built of.
    engine::GameObject& SlabFloor(float slab = 0.5f, float overlap = 0.02f, float length = 40, float width = 4) {
        std::vector<engine::BoxPiece> pieces;
        for (int i = 0; static_cast<float>(i) * slab < length; ++i) {
            float from = static_cast<float>(i) * slab, to = from + slab + (i % 2 ? overlap : 0.0f);
            engine::BoxPiece piece;
            piece.center = {0, -0.05f, 0.5f * (from + to)};
            piece.halfExtents = {0.5f * width, 0.05f, 0.5f * (to - from)};
            pieces.push_back(piece);
        }
        engine::GameObject& go = scene->CreateObject("Floor");
        go.AddComponent<engine::BoxSetCollider>(std::move(pieces));
        return go;
    }
    engine::GameObject& StaticBox(const std::string& name, const glm::vec3& position, const glm::vec3& size) {
        engine::GameObject& go = scene->CreateObject(name);
        go.transform().SetPosition(position);
        go.AddComponent<engine::BoxCollider>(size);
        return go;
    }
    engine::GameObject& Trigger(const std::string& name, const glm::vec3& position, const glm::vec3& size) {
        engine::GameObject& go = StaticBox(name, position, size);
        go.GetComponent<engine::BoxCollider>()->SetIsTrigger(true);
        return go;
    }
    engine::Rigidbody& Ball(const std::string& name, const glm::vec3& position, float radius = 0.25f, float mass = 1) {
        engine::GameObject& go = scene->CreateObject(name);
        go.transform().SetPosition(position);
        auto& body = go.AddComponent<engine::Rigidbody>();
        body.SetMass(mass);
        go.AddComponent<engine::SphereCollider>(radius);
        return body;
    }

    std::unique_ptr<engine::Scene> scene;
};

// Counts the trigger notifications its object receives, and from whom.
class TriggerCounter : public engine::Component {
public:
    void OnTriggerEnter(engine::Collider& other) override {
        ++enters;
        last = &other;
    }
    void OnTriggerStay(engine::Collider& other) override {
        ++stays;
        last = &other;
    }
    void OnTriggerExit(engine::Collider& other) override {
        ++exits;
        last = &other;
    }
    int enters = 0, stays = 0, exits = 0;
    engine::Collider* last = nullptr;
};

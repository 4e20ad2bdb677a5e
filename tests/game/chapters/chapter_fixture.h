#pragma once
// The chapter games run on the input tests' headless app (1/30 s per frame,
// no pixels, 2D physics, tweens, a main camera of half-height 5 at the
// origin, an event system, a fresh run). `Inactive` makes an object whose
// components are wired before they wake; `Box` a collider at a place.
#include <gtest/gtest.h>

#include <string>

#include "../input/input_fixture.h"
#include "eng/physics/physics.h"
#include "eng/scene/game_object.h"

namespace chapter_test {

constexpr float kFrame = 1.0f / 30;

class ChapterTest : public input_test::InputTest {
protected:
  static eng::GameObject* Inactive(const std::string& name, eng::Vec3 at = {}) {
    eng::GameObject* go = eng::GameObject::Create(name);
    go->SetActive(false);
    go->transform().set_position(at);
    return go;
  }
  static eng::GameObject* Box(const std::string& name, eng::Vec3 at, eng::Vec2 size) {
    eng::GameObject* go = eng::GameObject::Create(name);
    go->transform().set_position(at);
    go->AddComponent<eng::BoxCollider2D>(size);
    return go;
  }

  void Seconds(float s) { Frames(static_cast<int>(s * 30 + 0.5f)); }
};

}  // namespace chapter_test

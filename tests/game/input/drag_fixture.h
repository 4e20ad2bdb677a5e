#pragma once
// Draggable pieces on the headless app: boxes of 2 x 2 world units with a
// SortingGroup, optionally a VisualBounds, a SpriteRenderer and a DragItem,
// and a DragGame_OneTarget / DragGame_OneToOne built the way a scene builds
// one (settings first, then activated). `Log` records the game's events as
// "<event> <item name>".
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "eng/render/sorting_group.h"
#include "eng/render/sprite.h"
#include "eng/render/sprite_renderer.h"
#include "eng/render/texture.h"
#include "game/core/visual_bounds.h"
#include "game/input/drag_game.h"
#include "game/input/drag_item.h"
#include "input_fixture.h"

namespace input_test {

using nautilo::DragController;
using nautilo::DragEventData;
using nautilo::DragGame;
using nautilo::DragItem;
using DragState = nautilo::DragItem::EDragState;

struct Piece {
  std::string name;
  eng::Vec2 at;
  const char* layer = "Default";
  int order = 0;
  bool visualBounds = false;
};

inline std::shared_ptr<eng::Sprite> TestSprite(const std::string& name) {
  return eng::Sprite::Create(eng::Texture::Solid(4, 4, eng::Color::White()), {0.5f, 0.5f}, 128.0f, name);
}

class DragTest : public InputTest {
protected:
  explicit DragTest(bool mouse = false) : InputTest(mouse) {}

  // A box collider object with a SortingGroup.
  eng::GameObject* MakePiece(const Piece& p) {
    eng::GameObject* go = eng::GameObject::Create(p.name);
    go->transform().set_position(eng::Vec3(p.at, 0));
    go->AddComponent<eng::BoxCollider2D>(eng::Vec2{2, 2});
    auto* group = go->AddComponent<eng::SortingGroup>();
    group->set_sortingLayerName(p.layer);
    group->set_sortingOrder(p.order);
    if (p.visualBounds) go->AddComponent<nautilo::VisualBounds>()->scale = {2, 2};
    return go;
  }
  // The same with a sprite and a DragItem (default settings).
  DragItem* MakeItem(const Piece& p) {
    eng::GameObject* go = MakePiece(p);
    go->AddComponent<eng::SpriteRenderer>()->set_sprite(TestSprite(p.name));
    return go->AddComponent<DragItem>();
  }

  // A game of type G over `items`, configured by `setup` before it wakes.
  template <class G, class Setup> G* MakeGame(const std::vector<DragItem*>& items, Setup&& setup) {
    eng::GameObject* go = eng::GameObject::Create("Game");
    go->SetActive(false);
    G* game = go->AddComponent<G>();
    for (DragItem* i : items) game->dragItems.emplace_back(i);
    setup(*game);
    go->SetActive(true);
    Listen(*game);
    return game;
  }

  void Listen(DragGame& game) {
    auto on = [this](eng::Event<const DragEventData&>& e, std::string what) {
      e.Add([this, what](const DragEventData& d) { log.push_back(what + " " + d.dragObj->gameObject().name()); });
    };
    on(game.itemSelected, "selected");
    on(game.itemDeSelected, "deselected");
    on(game.itemSuccess, "success");
    on(game.itemFail, "fail");
    on(game.itemWrong, "wrong");
  }

  // Finger `finger` down at `from`, moved to `to` in `steps` frames, up there.
  void DragTo(eng::Vec2 from, eng::Vec2 to, int steps = 4, int finger = 0) {
    app().PressWorld(from, finger);
    Frames(1);
    for (int i = 1; i <= steps; ++i) {
      app().MoveWorld(eng::Vec2::Lerp(from, to, static_cast<float>(i) / steps), finger);
      Frames(1);
    }
    app().ReleaseWorld(to, finger);
    Frames(1);
  }

  static eng::Vec2 At(const eng::Component& c) { return c.transform().position().xy(); }

  std::vector<std::string> log;
};

}  // namespace input_test

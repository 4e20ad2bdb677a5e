#pragma once
// RenderSystem: the render phase. Each frame it walks the loaded scenes,
// collects the active and enabled Renderer2D components, orders them
// (sorting layer rank, order, hierarchy; sorting groups as units), and for
// each camera by depth clears its viewport and draws what it sees; then the
// screen-space overlay pass. Bars outside the cameras' viewports are black.
//
// Not a backend: it hands DrawLists to a RenderBackend. Not thread-safe.
// Renderer pointers it keeps are valid only during RenderFrame.
#include <vector>

#include "eng/render/draw_list.h"
#include "eng/render/render_backend.h"

namespace eng {

class Camera;
class GameObject;
class Renderer2D;
class SpriteMask;

class RenderSystem {
public:
  explicit RenderSystem(RenderBackend& backend) : backend_(backend) {}

  // One frame: collect, sort, draw, present. A zero-size output skips
  // drawing (the screen size is still published to Camera).
  void RenderFrame();

  // The sorted renderers of the current scenes, without drawing (used by
  // RenderFrame, tests and benchmarks). Each entry: the renderer and the
  // mask that applies to it (nullptr for none).
  struct Item {
    Renderer2D* renderer;
    const SpriteMask* mask;
  };
  const std::vector<Item>& CollectAndSort();
  // Cameras found by the last CollectAndSort, by depth then hierarchy order.
  const std::vector<Camera*>& cameras() const { return cameras_; }

  // Counters of the last frame (summed over passes).
  const RenderStats& stats() const { return stats_; }
  RenderBackend& backend() { return backend_; }
  int renderedFrames() const { return frames_; }

private:
  struct Entry {
    int layer, order, index;
    Renderer2D* renderer;  // a renderer, or nullptr for a sorting group
    const SpriteMask* mask;
    int group;  // the group's slot in groups_ when renderer is nullptr
  };
  struct Group {
    std::vector<Entry> entries;
  };
  void Visit(const GameObject& go, int group, const SpriteMask* mask);
  int NewGroup();
  void Flatten(int group);
  void DrawPass(const Camera* camera, Rect viewportTarget, int width, int height);

  RenderBackend& backend_;
  DrawList list_;
  std::vector<Group> groups_;
  int groupsUsed_ = 0;
  int visitIndex_ = 0;
  std::vector<Item> sorted_;
  std::vector<Renderer2D*> pending_;
  std::vector<Camera*> cameras_;  // active and enabled, by depth
  RenderStats stats_;
  int frames_ = 0;
};

}  // namespace eng

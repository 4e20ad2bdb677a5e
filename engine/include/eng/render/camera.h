#pragma once
// Camera: an orthographic view of the world. Position from its transform
// (rotation is ignored: the game never rotates cameras), half-height from
// orthographicSize, a normalised viewport rectangle on the screen, a
// background colour. Cameras draw by ascending depth.
//
// Screen coordinates are pixels with the origin at the bottom-left of the
// window; viewport coordinates are 0..1 over the window. The screen size
// comes from the app (Camera::SetScreenSize, done each frame by the render
// phase); a zero-size (minimised) screen makes every conversion return safe
// finite values and the camera draws nothing.
// Main thread only.
#include <vector>

#include "eng/core/math.h"
#include "eng/scene/component.h"
#include "eng/scene/settings.h"

namespace eng {

// A ray from a screen point into the scene (orthographic: parallel to +z).
struct Ray {
  Vec3 origin;
  Vec3 direction{0, 0, 1};
  Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

enum class CameraClearFlags : uint8_t { SolidColor, Nothing };

// Extra boxing the engine applies inside the viewport: keep a fixed aspect
// (letter- or pillar-boxed) or use the viewport as it is.
enum class CameraAspectMode : uint8_t { Free, KeepDesignAspect };

// What an instance of a template inherits (eng/scene/settings.h).
struct CameraSettings {
  bool orthographic = true;  // only orthographic projection is supported
  float depth = 0;
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
  CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
  // Bit per GameObject::layer; renderers on other layers are not drawn.
  uint32_t cullingMask = 0xFFFFFFFFu;
  CameraAspectMode aspectMode = CameraAspectMode::Free;
  float designAspect = 16.0f / 9.0f;  // used by KeepDesignAspect

protected:
  float orthographicSize_ = 5.0f;
  Rect rect_{0, 0, 1, 1};
};

class Camera : public WithSettings<Component, CameraSettings> {
public:
  Camera();
  ~Camera() override;

  // The first (in hierarchy order) active and enabled camera tagged
  // "MainCamera", else the first active and enabled camera; nullptr when
  // there is none. Cheap: enabled cameras keep a registry.
  static Camera* main();
  // Active and enabled cameras, by depth then hierarchy order.
  static std::vector<Camera*> allCameras();

  // Screen size in pixels for every camera. Negative values count as 0.
  static void SetScreenSize(int width, int height);
  static int screenWidth();
  static int screenHeight();

  float orthographicSize() const { return orthographicSize_; }
  // Values <= 0 are refused with a warning (they would divide by zero).
  void set_orthographicSize(float size);

  // Normalised viewport as set (x, y from the bottom-left, width, height).
  Rect rect() const { return rect_; }
  void set_rect(Rect r) { rect_ = r; }
  // Pixel rectangle actually drawn (viewport clamped to the screen, then
  // boxed by the aspect mode), origin bottom-left. Zero-size when minimised.
  Rect pixelRect() const;
  int pixelWidth() const;
  int pixelHeight() const;
  // Width / height of pixelRect; 1 when it is empty.
  float aspect() const;
  // Visible world size (2 * size * aspect, 2 * size).
  Vec2 visibleWorldSize() const;

  Vec3 ScreenToWorldPoint(Vec3 screen) const;
  // Screen pixels; z is the world z minus the camera's z.
  Vec3 WorldToScreenPoint(Vec3 world) const;
  Vec3 ScreenToViewportPoint(Vec3 screen) const;
  Vec3 ViewportToScreenPoint(Vec3 viewport) const;
  Vec3 WorldToViewportPoint(Vec3 world) const;
  Vec3 ViewportToWorldPoint(Vec3 viewport) const;
  Ray ScreenPointToRay(Vec3 screen) const;
  // World rectangle the camera sees.
  Rect worldRect() const;

protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace eng

// The render backend without SDL: counts what would be drawn and keeps no
// pixels. Used by logic tests and by the submission-cost benchmark.
#include <memory>

#include "eng/core/log.h"
#include "eng/render/render_backend.h"

namespace eng {

namespace {

// One set of counters fills between BeginFrame and EndFrame, which copies it to last_, so a reader
// of last_ sees a finished frame.
class NullRenderBackend final : public RenderBackend {
public:
  NullRenderBackend(int w, int h) : width_(w), height_(h) {}

  bool BeginFrame(int& width, int& height) override {
    current_ = {};
    width = width_;
    height = height_;
    // A zero width or height, also the result of a negative SetOutputSize, tells the caller there
    // is nothing to draw on.
    return width_ > 0 && height_ > 0;
  }
  bool OutputSize(int& width, int& height) override {
    width = width_;
    height = height_;
    return width_ > 0 && height_ > 0;
  }
  void Clear(Rect, Color) override {}
  void Submit(const DrawList& list, Rect) override {
    for (const DrawCommand& c : list.commands()) {
      current_.drawCalls += 1;
      NoteTexture(c.texture);
      // Three indices make one triangle, so a quad with 6 indices adds 2.
      current_.triangles += static_cast<int>(c.indexCount / 3);
    }
    int lastMask = 0;
    for (const DrawCommand& c : list.commands()) {
      // Counts the starts of runs: masks 1, 1, 0, 1, 2 give 3, because the 0 resets lastMask and
      // the later 1 starts a new run. lastMask is local, so a run does not carry over between
      // submissions.
      if (c.mask != 0 && c.mask != lastMask) current_.maskedRuns += 1;
      lastMask = c.mask;
    }
  }
  void EndFrame() override { last_ = current_; }
  bool SaveScreenshot(const std::string& path) override {
    Log::Error("cannot write screenshot " + path + ": the null renderer keeps no pixels");
    return false;
  }
  bool SetOutputSize(int w, int h) override {
    width_ = w < 0 ? 0 : w;
    height_ = h < 0 ? 0 : h;
    return true;
  }
  bool ReadPixel(int, int, Color32&) override { return false; }
  bool hasPixels() const override { return false; }
  std::string name() const override { return "null"; }

private:
  int width_, height_;
};

}  // namespace

std::unique_ptr<RenderBackend> CreateNullRenderBackend(int width, int height) {
  return std::make_unique<NullRenderBackend>(width, height);
}

}  // namespace eng

// The SDL_Renderer backend: a window (accelerated if possible, else
// software), or a software renderer on an offscreen surface (headless:
// pixel-exact, no window). One SDL_RenderGeometry call per DrawCommand; on
// the software renderer a batch with triangles too big for SDL's triangle
// filler is reworked first (software_geometry.h).
//
// Sprite masks take one of two paths:
//   - software renderer (we can reach its pixels): draw the masked run, then
//     put back the pixels the mask hides, from a copy taken before. Exact.
//   - accelerated renderer with custom blend modes: draw the run into an
//     offscreen target with premultiplied alpha, multiply by the mask's
//     cut-off shape, composite back with premultiplied blending.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <new>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "eng/core/atomic_file.h"
#include "eng/core/log.h"
#include "eng/render/render_backend.h"
#include "eng/render/texture.h"
#include "sdl/input/sdl_input.h"
#include "sdl/render/software_geometry.h"

namespace eng {

// Vertex arrays go to SDL by reinterpret_cast, without a copy, so the size and the field offsets
// must agree. A reordered field stops the build here instead of drawing with mixed-up data.
static_assert(sizeof(DrawVertex) == sizeof(SDL_Vertex), "DrawVertex must match SDL_Vertex");
static_assert(offsetof(DrawVertex, position) == offsetof(SDL_Vertex, position));
static_assert(offsetof(DrawVertex, color) == offsetof(SDL_Vertex, color));
static_assert(offsetof(DrawVertex, uv) == offsetof(SDL_Vertex, tex_coord));

namespace {

SDL_BlendMode ToSdl(BlendMode b) {
  switch (b) {
    case BlendMode::Alpha:
      return SDL_BLENDMODE_BLEND;
    case BlendMode::Additive:
      return SDL_BLENDMODE_ADD;
    case BlendMode::Multiply:
      return SDL_BLENDMODE_MUL;
    case BlendMode::None:
      return SDL_BLENDMODE_NONE;
  }
  return SDL_BLENDMODE_BLEND;
}

// Blend modes that leave premultiplied colour in a transparent target.
SDL_BlendMode ToPremultiplyingSdl(BlendMode b) {
  // Additive adds colour but leaves the target's alpha alone. Where that alpha is still 0, the
  // later composite keeps the whole background and adds the colour on top, which is what additive
  // means.
  switch (b) {
    case BlendMode::Additive:
      return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_SRC_ALPHA, SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_ADD,
                                        SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_ADD);
    case BlendMode::None:
      return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_SRC_ALPHA, SDL_BLENDFACTOR_ZERO, SDL_BLENDOPERATION_ADD,
                                        SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ZERO, SDL_BLENDOPERATION_ADD);
    case BlendMode::Alpha:
    case BlendMode::Multiply:  // has no meaning over a transparent target: drawn as alpha
      break;
  }
  // Colour 200 at half alpha over a transparent target is stored as 100 with alpha one half.
  // Composited over 40 it gives 100 + 40 * 0.5 = 120, the same as blending 200 straight onto the
  // frame.
  return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_SRC_ALPHA, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
                                    SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
                                    SDL_BLENDOPERATION_ADD);
}

// The source factor is one because the colour already carries its alpha; multiplying by alpha here
// would apply it twice and darken soft edges.
SDL_BlendMode PremultipliedOver() {
  return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
                                    SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
}

// Ignores the source's colour and scales the target's colour and alpha by the same factor, which
// keeps the target premultiplied. With inverse set, pixels under source alpha 0 are the ones kept.
SDL_BlendMode MultiplyBySrcAlpha(bool inverse) {
  SDL_BlendFactor f = inverse ? SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA : SDL_BLENDFACTOR_SRC_ALPHA;
  return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ZERO, f, SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ZERO, f,
                                    SDL_BLENDOPERATION_ADD);
}

// Integer pixel rectangle covering [x, xMax) by rounding both edges, so
// neighbouring rects share edges without gaps or overlap.
SDL_Rect ToPixels(const Rect& r) {
  // A rect from 0.4 to 10.6 becomes columns 0 up to 11, and a neighbour starting at 10.6 begins at
  // 11. Rounding the width instead (10.2 to 10) would leave column 10 undrawn.
  int x0 = static_cast<int>(std::lround(r.x)), y0 = static_cast<int>(std::lround(r.y));
  int x1 = static_cast<int>(std::lround(r.xMax())), y1 = static_cast<int>(std::lround(r.yMax()));
  return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// Rects that do not meet give a zero width or height, not a negative one; the drawing code takes
// that as nothing to draw.
Rect Intersect(const Rect& a, const Rect& b) {
  float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// The quad may be turned, so this is the upright box around its four corners. It limits the work;
// the exact shape is tested separately.
Rect QuadBounds(const DrawMask& m) {
  float x0 = m.quad[0].position.x, x1 = x0, y0 = m.quad[0].position.y, y1 = y0;
  for (const DrawVertex& v : m.quad) {
    x0 = std::min(x0, v.position.x);
    x1 = std::max(x1, v.position.x);
    y0 = std::min(y0, v.position.y);
    y1 = std::max(y1, v.position.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

// Maps target points into the mask quad's (s, t) parameters, 0..1 inside.
struct QuadParam {
  Vec2 origin, inv0, inv1;  // rows of the inverse of [e1 e3]
  bool ok = false;
  explicit QuadParam(const DrawMask& m) {
    origin = m.quad[0].position;
    Vec2 e1 = m.quad[1].position - origin, e3 = m.quad[3].position - origin;
    float det = e1.x * e3.y - e3.x * e1.y;
    // A quad collapsed to a line or point has no inverse. ok stays false and MaskCovers then
    // treats the mask as covering nothing.
    if (std::fabs(det) < 1e-12f) return;
    // For origin (10, 20), e1 = (100, 0) and e3 = (0, 50), det is 5000 and the rows are (0.01, 0)
    // and (0, 0.02). The point (60, 30) is then offset (50, 10), giving s = 0.5 and t = 0.2.
    inv0 = {e3.y / det, -e3.x / det};
    inv1 = {-e1.y / det, e1.x / det};
    ok = true;
  }
  Vec2 Param(Vec2 p) const {
    Vec2 d = p - origin;
    return {inv0.x * d.x + inv0.y * d.y, inv1.x * d.x + inv1.y * d.y};
  }
};

// PNG bytes of `surface`, through an SDL_RWops that appends to a vector.
bool EncodePng(SDL_Surface* surface, std::vector<uint8_t>& out) {
  struct Sink {
    std::vector<uint8_t>* bytes;
    size_t pos = 0;
  };
  SDL_RWops* rw = SDL_AllocRW();
  if (!rw) return false;
  // The callbacks reach this local through data1, so rw must not outlive the function.
  Sink sink{&out};
  rw->hidden.unknown.data1 = &sink;
  rw->type = SDL_RWOPS_UNKNOWN;
  rw->size = [](SDL_RWops* r) -> Sint64 {
    return static_cast<Sint64>(static_cast<Sink*>(r->hidden.unknown.data1)->bytes->size());
  };
  rw->seek = [](SDL_RWops* r, Sint64 offset, int whence) -> Sint64 {
    Sink& k = *static_cast<Sink*>(r->hidden.unknown.data1);
    Sint64 base = whence == RW_SEEK_SET   ? 0
                  : whence == RW_SEEK_CUR ? static_cast<Sint64>(k.pos)
                                          : static_cast<Sint64>(k.bytes->size());
    Sint64 to = base + offset;
    if (to < 0) return SDL_SetError("seek before the start of a PNG buffer");
    // A position past the end is accepted; the next write grows the vector up to it, and resize
    // fills the gap with zeros.
    k.pos = static_cast<size_t>(to);
    return to;
  };
  rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
  rw->write = [](SDL_RWops* r, const void* data, size_t size, size_t count) -> size_t {
    Sink& k = *static_cast<Sink*>(r->hidden.unknown.data1);
    // Checks by division, because size * count could wrap round to a small number and pass as a
    // short write.
    if (size == 0 || count > SIZE_MAX / size) return 0;
    const size_t n = size * count;
    // These callbacks are called from C code, which an exception must not unwind through, so
    // running out of memory is reported as zero items written.
    try {
      if (k.bytes->size() < k.pos + n) k.bytes->resize(k.pos + n);
    } catch (const std::bad_alloc&) {
      SDL_OutOfMemory();
      return 0;
    }
    // Writing at pos rather than appending lets the encoder seek back and overwrite earlier bytes.
    std::memcpy(k.bytes->data() + k.pos, data, n);
    k.pos += n;
    return count;
  };
  rw->close = [](SDL_RWops* r) -> int {
    SDL_FreeRW(r);
    return 0;
  };
  // The 0 leaves rw open for us to free below. Passing 1 would free it through the close callback
  // first, and SDL_FreeRW would then free it a second time.
  const bool ok = IMG_SavePNG_RW(surface, rw, 0) == 0;
  SDL_FreeRW(rw);
  return ok && !out.empty();
}

// Set up by either InitWindow or InitOffscreen. A frame runs BeginFrame, Clear and Submit for its
// passes, then EndFrame. As the TextureDevice it holds the GPU copies of textures, which another
// backend can ask it to give up. software_ decides much of the rest: whether frame pixels can be
// reached directly, how masks are drawn and whether static commands are cached.
class SdlRenderBackend final : public RenderBackend, public TextureDevice {
public:
  SdlRenderBackend() = default;
  ~SdlRenderBackend() override {
    // Textures go before the renderer, because SDL_DestroyRenderer frees the textures still
    // belonging to it and their handles would then dangle. The Texture objects are not owned here
    // and can outlive the backend, so they are detached. The offscreen surface goes after the
    // renderer that draws into it.
    for (const Texture* t : attached_) {
      if (t->gpuHandle()) SDL_DestroyTexture(static_cast<SDL_Texture*>(t->gpuHandle()));
      t->DetachGpu();
    }
    for (auto& [key, tex] : cutoffTextures_) SDL_DestroyTexture(tex);
    if (maskTarget_) SDL_DestroyTexture(maskTarget_);
    if (shapeTarget_) SDL_DestroyTexture(shapeTarget_);
    if (lastFrame_) SDL_FreeSurface(lastFrame_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
    // Balances the SDL_InitSubSystem in InitWindow. When window creation failed, InitWindow has
    // already done so and window_ is null.
    if (window_) {
      SDL_DestroyWindow(window_);
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
  }

  bool InitOffscreen(int w, int h) {
    software_ = true;
    return MakeSurfaceRenderer(w, h);
  }

  bool InitWindow(const RenderBackendOptions& o) {
    sdl::SdlInput::ConfigureHints();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      Log::Error(std::string("cannot start SDL video: ") + SDL_GetError());
      return false;
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN;
    if (o.highDpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
    window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, std::max(1, o.width),
                               std::max(1, o.height), flags);
    if (!window_) {
      Log::Error(std::string("cannot create the window: ") + SDL_GetError());
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
      return false;
    }
    if (o.accelerated) {
      Uint32 rf = SDL_RENDERER_ACCELERATED;
      if (o.vsync) rf |= SDL_RENDERER_PRESENTVSYNC;
      renderer_ = SDL_CreateRenderer(window_, -1, rf);
      if (!renderer_) Log::Warning(std::string("no accelerated renderer (") + SDL_GetError() + "); using software");
    }
    // Reached with no renderer either because acceleration was not asked for or because it failed;
    // both end up on SDL's software renderer.
    if (!renderer_) {
      renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
      software_ = true;
    }
    if (!renderer_) {
      Log::Error(std::string("cannot create a renderer: ") + SDL_GetError());
      return false;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer_, &info);
    rendererName_ = info.name ? info.name : "?";
    // Goes by the renderer actually obtained, not the one asked for. This must be settled before
    // ProbeCustomBlend, which does nothing on a software renderer.
    if (std::strcmp(rendererName_.c_str(), "software") == 0) software_ = true;
    ProbeCustomBlend();
    return true;
  }

  // --- RenderBackend
  bool OutputSize(int& width, int& height) override {
    // Zeroed first so that a refused call reports 0 by 0 and not the caller's old values.
    width = height = 0;
    if (zeroSize_ || !renderer_) return false;
    if (window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED)) return false;
    if (SDL_GetRendererOutputSize(renderer_, &width, &height) != 0) {
      width = height = 0;
      return false;
    }
    return width > 0 && height > 0;
  }

  bool BeginFrame(int& width, int& height) override {
    current_ = {};
    boundTexture_ = nullptr;
    submitted_ = false;
    if (!OutputSize(width, height)) return false;
    // Width sits in the upper 32 bits and height in the lower, so 1280x720 and 720x1280 start from
    // different keys. Clear then extends the key before the first Submit uses it.
    frameKey_ = Mix(kHashSeed, (static_cast<uint64_t>(width) << 32) | static_cast<uint32_t>(height));
    SDL_RenderSetClipRect(renderer_, nullptr);
    return true;
  }

  void Clear(Rect target, Color color) override {
    Color32 c = Color32::From(color);
    // The cached static layer contains the cleared background. Hashing the colour and rectangle
    // makes a changed background invalidate that copy.
    frameKey_ = HashBytes(&target, sizeof target, Mix(frameKey_, (c.r << 24) | (c.g << 16) | (c.b << 8) | c.a));
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderSetClipRect(renderer_, nullptr);
    // An empty target stands for the whole output.
    if (target.width <= 0 || target.height <= 0) {
      SDL_RenderClear(renderer_);
      return;
    }
    // Without blending, the fill replaces colour and alpha just as a full clear does; a
    // half-transparent clear colour would otherwise mix with the old pixels.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_Rect r = ToPixels(target);
    SDL_RenderFillRect(renderer_, &r);
  }

  void Submit(const DrawList& list, Rect viewport) override {
    size_t start = 0;
    // Only the frame's first pass can start from the cache: later passes
    // draw over pixels the key does not describe.
    SDL_Surface* surf = software_ && !submitted_ ? FrameSurface() : nullptr;
    // The cache copies raw surface memory, so it needs 4-byte pixels and a surface that can be
    // accessed without locking. Otherwise start stays 0 and the whole list is drawn.
    if (surf && surf->format->BytesPerPixel == 4 && !SDL_MUSTLOCK(surf)) start = DrawStaticPrefix(list, viewport, surf);
    submitted_ = true;
    DrawRange(list, start, list.commands().size(), viewport);
    SDL_RenderSetClipRect(renderer_, nullptr);
  }

  void DrawRange(const DrawList& list, size_t from, size_t to, Rect viewport) {
    const auto& cmds = list.commands();
    // Neighbouring commands with the same mask are drawn as one run, so they share a single
    // masking pass. Masks 0, 2, 2, 3 give one plain command, a run of two and a run of one.
    // Drawing order is kept.
    for (size_t i = from; i < to;) {
      if (cmds[i].mask == 0) {
        DrawCommandNow(list, cmds[i], viewport, false);
        ++i;
        continue;
      }
      size_t end = i;
      while (end < to && cmds[end].mask == cmds[i].mask) ++end;
      DrawMaskedRun(list, i, end, viewport);
      i = end;
    }
  }

  // Static layers on the software renderer. The leading commands of the
  // frame's first pass that are the same as in the last frame (same clears,
  // geometry, textures and their versions, blend, clip) are drawn once and
  // kept as a copy of the frame; later frames start from that copy and draw
  // only what follows. Returns the number of commands the frame now holds.
  size_t DrawStaticPrefix(const DrawList& list, Rect viewport, SDL_Surface* surf) {
    const auto& cmds = list.commands();
    // chain_[i] is the key of the viewport, the clears and the first i commands together. One
    // equal entry therefore vouches for everything before it, and n commands need n + 1 entries.
    chain_.resize(cmds.size() + 1);
    chain_[0] = HashBytes(&viewport, sizeof viewport, frameKey_);
    for (size_t i = 0; i < cmds.size(); ++i) chain_[i + 1] = Mix(chain_[i], CommandKey(list, cmds[i]));
    // How far this frame agrees with the last one (masked runs read the
    // frame back, so the prefix stops at the first).
    size_t stable = 0;
    // If command 40 is the first to differ, entries 0 to 40 match and entry 41 does not, so stable
    // ends at 40: commands 0 to 39. A changed viewport, size or clear already fails at entry 0.
    if (!lastChain_.empty() && lastChain_[0] == chain_[0])
      while (stable < cmds.size() && stable + 1 < lastChain_.size() && lastChain_[stable + 1] == chain_[stable + 1] &&
             cmds[stable].mask == 0)
        ++stable;
    // From here on lastChain_ holds this frame's keys, and the checks below read it as such.
    // chain_ gets the old buffer, to be refilled next frame.
    std::swap(chain_, lastChain_);
    const size_t bytes = static_cast<size_t>(surf->pitch) * surf->h;
    size_t start = 0;
    // The saved copy fits if this frame's key after cachedCount_ commands equals the key stored
    // with it. The byte count guards the memcpy against a surface of another size.
    if (cachedCount_ > 0 && cachedCount_ <= cmds.size() && lastChain_[cachedCount_] == cachedKey_ &&
        cached_.size() == bytes) {
      SDL_RenderFlush(renderer_);  // queued clears must not land on the copy
      std::memcpy(surf->pixels, cached_.data(), bytes);
      start = cachedCount_;
      current_.cachedCommands += static_cast<int>(start);
    }
    // Take 100 unchanging commands. Frame 1 has nothing to compare with and draws all; frame 2
    // finds stable = 100, draws them and saves the copy; frame 3 restores it and draws none. If
    // command 40 then changes, the copy no longer fits, so 0 to 39 are drawn and saved, and Submit
    // draws the other 60. While only commands from 40 on keep changing, later frames start from
    // 40.
    if (stable > start) {
      DrawRange(list, start, stable, viewport);
      // SDL queues draw calls, so without the flush the copy would miss commands still waiting in
      // the queue.
      SDL_RenderFlush(renderer_);
      cached_.resize(bytes);
      std::memcpy(cached_.data(), surf->pixels, bytes);
      cachedCount_ = stable;
      cachedKey_ = lastChain_[stable];
      start = stable;
    } else if (start == 0) {
      cachedCount_ = 0;  // nothing stable: do not keep a stale copy's memory busy
      cached_.clear();
    }
    return start;
  }

  static constexpr uint64_t kHashSeed = 0x9E3779B97F4A7C15ull;
  // The running hash is folded in with shifts before each multiply, so the order of the values
  // matters: the same commands in another order give another key.
  static uint64_t Mix(uint64_t h, uint64_t v) {
    h ^= v + kHashSeed + (h << 6) + (h >> 2);
    h *= 0xBF58476D1CE4E5B9ull;
    return h ^ (h >> 31);
  }
  static uint64_t HashBytes(const void* data, size_t n, uint64_t h) {
    const auto* p = static_cast<const uint8_t*>(data);
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
      uint64_t w = 0;
      std::memcpy(&w, p + i, 8);
      h = Mix(h, w);
    }
    // For 20 bytes the loop takes two words, and the last 4 bytes go into a zero-filled tail.
    // Mixing in n keeps data that merely ends in extra zero bytes from hashing the same.
    uint64_t tail = 0;
    if (n > i) std::memcpy(&tail, p + i, n - i);
    return Mix(h, tail ^ n);
  }
  // Everything that decides a command's pixels.
  static uint64_t CommandKey(const DrawList& list, const DrawCommand& c) {
    // Texture content is represented by id and version, not by its pixels, so a change of pixels
    // is noticed here only through a new version. The mask is left out because a prefix stops
    // before the first masked command.
    uint64_t h = Mix(kHashSeed, c.texture ? c.texture->id() : 0);
    h = Mix(h, c.texture
                   ? (static_cast<uint64_t>(c.texture->version()) << 8 | static_cast<uint8_t>(c.texture->filterMode))
                   : 0);
    // The blend mode takes the low 8 bits and the two flags take bits 8 and 9, so they do not
    // overlap. quadsOnly counts because CopyPerSprite mode draws such commands by another route.
    h = Mix(h, static_cast<uint64_t>(c.blend) | static_cast<uint64_t>(c.clipped) << 8 |
                   static_cast<uint64_t>(c.quadsOnly) << 9);
    // The clip rectangle has an effect only when clipped is set; hashing it otherwise would let an
    // unused value break the match.
    if (c.clipped) h = HashBytes(&c.clip, sizeof c.clip, h);
    h = HashBytes(list.vertices().data() + c.firstVertex, c.vertexCount * sizeof(DrawVertex), h);
    return HashBytes(list.indices().data() + c.firstIndex, c.indexCount * sizeof(int), h);
  }

  void EndFrame() override {
    SDL_RenderFlush(renderer_);
    // Read back before presenting, since the back buffer's content is undefined afterwards. A
    // software renderer needs no capture: its frame surface can be read directly.
    if (keepFrames_ && !software_) CaptureFrame();
    SDL_RenderPresent(renderer_);
    last_ = current_;
  }

  bool SaveScreenshot(const std::string& path) override {
    // The copy is ours to free, which happens right after encoding so the error returns below have
    // nothing to clean up.
    SDL_Surface* shot = CopyFrame();
    if (!shot) {
      Log::Error("cannot write screenshot " + path + ": no frame to read (" + SDL_GetError() + ")");
      return false;
    }
    // Encoded in memory, then written whole: SDL_image does not check its
    // writes, so saving straight to the file would call a file cut short
    // by a full disk a success.
    std::vector<uint8_t> png;
    bool encoded = EncodePng(shot, png);
    SDL_FreeSurface(shot);
    if (!encoded) {
      Log::Error("cannot write screenshot " + path + ": " + IMG_GetError());
      return false;
    }
    std::error_code ec;
    std::filesystem::path parent = std::filesystem::path(path).parent_path();
    // create_directories also returns false when the folder already exists, so it is the error
    // code that marks a failure.
    if (!parent.empty() && !std::filesystem::create_directories(parent, ec) && ec) {
      Log::Error("cannot write screenshot " + path + ": cannot make the folder " + parent.string() + ": " +
                 ec.message());
      return false;
    }
    std::string why;
    if (!WriteFileAtomically(path, png.data(), png.size(), why)) {
      Log::Error("cannot write screenshot " + path + ": " + why);
      return false;
    }
    return true;
  }

  bool ReadPixel(int x, int y, Color32& out) override {
    // An accelerated renderer answers from the last captured frame, so with no capture yet there
    // is no pixel to give.
    SDL_Surface* src = software_ ? FrameSurface() : lastFrame_;
    if (!src) return false;
    if (x < 0 || y < 0 || x >= src->w || y >= src->h) return false;
    // Callers count rows from the bottom and the surface from the top: with 720 rows, y = 0 reads
    // row 719.
    int ty = src->h - 1 - y;
    if (SDL_MUSTLOCK(src)) SDL_LockSurface(src);
    const uint8_t* row = static_cast<const uint8_t*>(src->pixels) + ty * src->pitch;
    Uint32 px = 0;
    std::memcpy(&px, row + x * src->format->BytesPerPixel, std::min<int>(4, src->format->BytesPerPixel));
    SDL_GetRGBA(px, src->format, &out.r, &out.g, &out.b, &out.a);
    if (SDL_MUSTLOCK(src)) SDL_UnlockSurface(src);
    return true;
  }

  bool hasPixels() const override { return true; }
  std::string name() const override { return rendererName_; }
  void* nativeWindow() const override { return window_; }

  bool SetOutputSize(int w, int h) override {
    // Only the offscreen output can be resized here; a window's size is read from its renderer in
    // OutputSize.
    if (window_) return false;
    if (w <= 0 || h <= 0) {
      // Minimised stand-in: keep the renderer, report no drawable area.
      zeroSize_ = true;
      return true;
    }
    zeroSize_ = false;
    // Rebuilds the surface and renderer, so the old frame is gone and textures are uploaded again
    // when next drawn.
    return MakeSurfaceRenderer(w, h);
  }

  void set_keepFrames(bool keep) override { keepFrames_ = keep; }

  // --- TextureDevice
  void ReleaseTexture(const Texture& texture) override {
    // Destroyed before DetachGpu, while the handle can still be read from the texture. Upload on
    // another backend calls this when it takes over a texture.
    if (texture.gpuHandle()) SDL_DestroyTexture(static_cast<SDL_Texture*>(texture.gpuHandle()));
    attached_.erase(&texture);
    texture.DetachGpu();
  }

private:
  bool MakeSurfaceRenderer(int w, int h) {
    // Textures belong to the renderer: a new renderer starts without them.
    for (const Texture* t : attached_) {
      if (t->gpuHandle()) SDL_DestroyTexture(static_cast<SDL_Texture*>(t->gpuHandle()));
      t->DetachGpu();
    }
    attached_.clear();
    // The saved layer and its keys describe the old surface; dropping both makes the next frame
    // draw in full.
    cachedCount_ = 0;
    cached_.clear();
    lastChain_.clear();
    for (auto& [key, tex] : cutoffTextures_) SDL_DestroyTexture(tex);
    cutoffTextures_.clear();
    if (maskTarget_) SDL_DestroyTexture(maskTarget_);
    if (shapeTarget_) SDL_DestroyTexture(shapeTarget_);
    maskTarget_ = shapeTarget_ = nullptr;
    // The software renderer draws into surface_, so it has to go before the surface is freed.
    if (renderer_) SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
    if (surface_) SDL_FreeSurface(surface_);
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, w), std::max(1, h), 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface_) {
      Log::Error(std::string("cannot create the offscreen surface: ") + SDL_GetError());
      return false;
    }
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) {
      Log::Error(std::string("cannot create the software renderer: ") + SDL_GetError());
      return false;
    }
    rendererName_ = "software (offscreen)";
    return true;
  }

  void ProbeCustomBlend() {
    customBlend_ = false;
    if (software_) return;
    // Support for custom blend modes shows only when one is set on a real texture, hence this
    // small throwaway target. If either mode is refused, DrawMaskedRun draws masked sprites
    // unmasked and warns.
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, 4, 4);
    if (!t) return;
    customBlend_ = SDL_SetTextureBlendMode(t, PremultipliedOver()) == 0 &&
                   SDL_SetTextureBlendMode(t, MultiplyBySrcAlpha(false)) == 0;
    SDL_DestroyTexture(t);
  }

  SDL_Surface* FrameSurface() {
    // The offscreen surface comes first, then a software-rendered window's own surface. Null means
    // the frame lives on a GPU, and callers take the slower or captured path.
    if (surface_) return surface_;
    if (window_ && software_) return SDL_GetWindowSurface(window_);
    return nullptr;
  }

  SDL_Texture* Upload(const Texture* tex) {
    if (!tex) return nullptr;
    // The copy is reused when it exists, belongs to this backend and was made from the current
    // version. A raised version fails the last test, so the old copy is released and a new one
    // uploaded.
    if (tex->gpuHandle() && tex->gpuDevice() == this && tex->gpuVersion() == tex->version())
      return static_cast<SDL_Texture*>(tex->gpuHandle());
    // A texture keeps one GPU copy: one on another renderer (tests and the
    // benchmark run two) is released there first, so neither keeps a stale record.
    if (tex->gpuHandle() && tex->gpuDevice()) tex->gpuDevice()->ReleaseTexture(*tex);
    // The pixels in memory may have been dropped after an earlier upload (see the end of this
    // method); ReadPixels then supplies them.
    std::vector<uint8_t> px = tex->cpuPixels().empty() ? tex->ReadPixels() : tex->cpuPixels();
    // Four bytes per pixel: a 64x32 texture needs 8192. Any other size would make the conversion
    // below read past the buffer.
    if (px.size() != static_cast<size_t>(tex->width()) * tex->height() * 4) return nullptr;
    SDL_Texture* t =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, tex->width(), tex->height());
    if (!t) {
      Log::Error("cannot upload texture " + tex->name() + ": " + SDL_GetError());
      return nullptr;
    }
    // ARGB8888 is the software renderer's own format: no conversion per blit.
    std::vector<uint8_t> argb(px.size());
    SDL_ConvertPixels(tex->width(), tex->height(), SDL_PIXELFORMAT_RGBA32, px.data(), tex->width() * 4,
                      SDL_PIXELFORMAT_ARGB8888, argb.data(), tex->width() * 4);
    SDL_UpdateTexture(t, nullptr, argb.data(), tex->width() * 4);
    SDL_SetTextureScaleMode(t, tex->filterMode == FilterMode::Point ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    // Recording the version is what lets the test at the top recognise this copy as current next
    // time.
    tex->AttachGpu(this, t, tex->version());
    attached_.insert(tex);
    // Comes after the upload, which was the last use of those pixels here.
    tex->DropCpuPixelsIfReloadable();
    current_.textureUploads += 1;
    return t;
  }

  // Target pixels per texel of `tex` in the command's first triangle, along
  // the texture axis that is stretched most (1 when it cannot be told).
  static float TexelScale(const Texture& tex, const SDL_Vertex* v, const int* idx, uint32_t indexCount) {
    if (indexCount < 3 || tex.levels().empty()) return 1;
    const SDL_Vertex &a = v[idx[0]], &b = v[idx[1]], &c = v[idx[2]];
    const float w = static_cast<float>(tex.width()), h = static_cast<float>(tex.height());
    // Texel offsets (t) and pixel offsets (p) of the two edges from a.
    const float t1x = (b.tex_coord.x - a.tex_coord.x) * w, t1y = (b.tex_coord.y - a.tex_coord.y) * h;
    const float t2x = (c.tex_coord.x - a.tex_coord.x) * w, t2y = (c.tex_coord.y - a.tex_coord.y) * h;
    const float p1x = b.position.x - a.position.x, p1y = b.position.y - a.position.y;
    const float p2x = c.position.x - a.position.x, p2y = c.position.y - a.position.y;
    // Twice the triangle's signed area in texels. Near zero, as when all three vertices share one
    // texel, the map cannot be inverted and 1 is returned.
    const float det = t1x * t2y - t2x * t1y;
    if (std::fabs(det) < 1e-6f) return 1;
    // Columns of the texel-to-pixel map: P = J·T, J = [p1 p2]·[t1 t2]^-1.
    const float jux = (p1x * t2y - p2x * t1y) / det, juy = (p1y * t2y - p2y * t1y) / det;
    const float jvx = (p2x * t1x - p1x * t2x) / det, jvy = (p2y * t1x - p1y * t2x) / det;
    // A 100x100 texture on a 200x200 quad has texel edges (100, 0) and (100, 100) and pixel edges
    // (200, 0) and (200, 200). det is 10000 and the columns are (2, 0) and (0, 2), so the result
    // is 2. Using lengths makes it hold for turned sprites too.
    return std::max(std::hypot(jux, juy), std::hypot(jvx, jvy));
  }

  static bool AllOpaque(const SDL_Vertex* v, uint32_t count) {
    for (uint32_t i = 0; i < count; ++i)
      if (v[i].color.a != 255) return false;
    return true;
  }

  // Draws one command, clipped to `clip` intersected with the command's own clip.
  void DrawCommandNow(const DrawList& list, const DrawCommand& c, Rect clip, bool premultiply) {
    if (c.clipped) clip = Intersect(clip, c.clip);
    SDL_Rect cr = ToPixels(clip);
    // A fully clipped command returns before its texture is uploaded, and it is not counted.
    if (cr.w <= 0 || cr.h <= 0) return;
    SDL_RenderSetClipRect(renderer_, &cr);
    const auto* v = reinterpret_cast<const SDL_Vertex*>(list.vertices().data() + c.firstVertex);
    const int* idx = list.indices().data() + c.firstIndex;
    // The density level that matches the screen: a backdrop baked for it is
    // copied 1:1 instead of being stretched every frame.
    const Texture* drawn = c.texture ? &c.texture->LevelFor(TexelScale(*c.texture, v, idx, c.indexCount)) : nullptr;
    SDL_Texture* t = drawn ? Upload(drawn) : nullptr;
    // Skips the command when the upload failed; drawing on with a null texture would fill the
    // triangles with plain vertex colour.
    if (drawn && !t) return;
    // A density level is a Texture with a filter mode of its own, which Upload applied. The
    // command's texture decides instead, so all levels look alike.
    if (t && drawn != c.texture)
      SDL_SetTextureScaleMode(t,
                              c.texture->filterMode == FilterMode::Point ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    BlendMode blend = c.blend;
    // Alpha blending an opaque texture at full vertex alpha gives the source
    // exactly; the software renderer's plain copy is several times cheaper.
    if (blend == BlendMode::Alpha && drawn && drawn->opaque() && AllOpaque(v, c.vertexCount)) blend = BlendMode::None;
    // Chosen after the opaque shortcut above, so a premultiplied run benefits from it as well.
    SDL_BlendMode bm = premultiply ? ToPremultiplyingSdl(blend) : ToSdl(blend);
    if (t) SDL_SetTextureBlendMode(t, bm);
    else SDL_SetRenderDrawBlendMode(renderer_, bm);
    // Premultiplied runs stay on the geometry path even in this mode, as do commands that are not
    // made purely of quads.
    if (submitMode_ == SubmitMode::CopyPerSprite && t && c.quadsOnly && !premultiply) {
      CopyQuads(t, c, v, bm, cr);
      return;
    }
    RenderGeometry(t, v, static_cast<int>(c.vertexCount), idx, static_cast<int>(c.indexCount), cr);
    current_.drawCalls += 1;
    // Notes the command's own texture, not the density level, so the statistics do not depend on
    // the scale it is drawn at.
    NoteTexture(c.texture);
    current_.triangles += static_cast<int>(c.indexCount / 3);
  }

  // SDL_RenderGeometry, with the batch reworked first on the software
  // renderer where its triangle filler would overflow (see
  // software_geometry.h). `clip` is the clip rectangle in force.
  void RenderGeometry(SDL_Texture* t, const SDL_Vertex* v, int vertexCount, const int* idx, int indexCount,
                      const SDL_Rect& clip) {
    if (software_) {
      int tw = 0, th = 0;
      if (t) SDL_QueryTexture(t, nullptr, nullptr, &tw, &th);
      const Rect area{static_cast<float>(clip.x), static_cast<float>(clip.y), static_cast<float>(clip.w),
                      static_cast<float>(clip.h)};
      // Returns true when it has produced a replacement batch in its own buffers; otherwise the
      // original arrays are drawn unchanged below.
      if (softwareGeometry_.Rework({reinterpret_cast<const DrawVertex*>(v), static_cast<size_t>(vertexCount)},
                                   {idx, static_cast<size_t>(indexCount)}, tw, th, area)) {
        const auto& rv = softwareGeometry_.vertices();
        const auto& ri = softwareGeometry_.indices();
        SDL_RenderGeometry(renderer_, t, reinterpret_cast<const SDL_Vertex*>(rv.data()), static_cast<int>(rv.size()),
                           ri.data(), static_cast<int>(ri.size()));
        return;
      }
    }
    SDL_RenderGeometry(renderer_, t, v, vertexCount, idx, indexCount);
  }

  // The classic submission: one SDL_RenderCopyEx per upright quad, with the
  // colour set on the texture each time. Turned quads still go as geometry.
  void CopyQuads(SDL_Texture* t, const DrawCommand& c, const SDL_Vertex* v, SDL_BlendMode bm, const SDL_Rect& clip) {
    int tw = 0, th = 0;
    SDL_QueryTexture(t, nullptr, nullptr, &tw, &th);
    // Reads the vertices in fours and does not use the command's indices, so the corners of a quad
    // must follow one another around its edge.
    for (uint32_t q = 0; q + 4 <= c.vertexCount; q += 4) {
      const SDL_Vertex* p = v + q;
      float x0 = p[0].position.x, x1 = x0, y0 = p[0].position.y, y1 = y0;
      float u0 = p[0].tex_coord.x, u1 = u0, v0 = p[0].tex_coord.y, v1 = v0;
      bool upright = true;
      for (int i = 1; i < 4; ++i) {
        x0 = std::min(x0, p[i].position.x);
        x1 = std::max(x1, p[i].position.x);
        y0 = std::min(y0, p[i].position.y);
        y1 = std::max(y1, p[i].position.y);
        u0 = std::min(u0, p[i].tex_coord.x);
        u1 = std::max(u1, p[i].tex_coord.x);
        v0 = std::min(v0, p[i].tex_coord.y);
        v1 = std::max(v1, p[i].tex_coord.y);
      }
      for (int i = 0; i < 4; ++i) {
        const SDL_Vertex& a = p[i];
        const SDL_Vertex& b = p[(i + 1) % 4];
        // An edge that changes in both x and y is slanted. The comparison is exact, so a quad
        // turned by the slightest angle goes out as geometry.
        if (a.position.x != b.position.x && a.position.y != b.position.y) upright = false;
      }
      if (!upright) {
        const int qi[6] = {0, 1, 2, 0, 2, 3};
        RenderGeometry(t, p, 4, qi, 6, clip);
      } else {
        // uv of the vertex at the top-left corner tells the mirroring.
        int tl = 0;
        // The top-left corner has the smallest x + y, whichever vertex the quad starts with.
        for (int i = 1; i < 4; ++i)
          if (p[i].position.x + p[i].position.y < p[tl].position.x + p[tl].position.y) tl = i;
        int flip = SDL_FLIP_NONE;
        // Say u runs from 0.25 to 0.5 on a 256-wide texture: src starts at 64 and is 64 wide. If
        // the top-left corner carries u = 0.5, the image runs right to left and is flipped.
        if (p[tl].tex_coord.x > u0) flip |= SDL_FLIP_HORIZONTAL;
        if (p[tl].tex_coord.y > v0) flip |= SDL_FLIP_VERTICAL;
        SDL_Rect src{static_cast<int>(std::lround(u0 * tw)), static_cast<int>(std::lround(v0 * th)),
                     static_cast<int>(std::lround((u1 - u0) * tw)), static_cast<int>(std::lround((v1 - v0) * th))};
        SDL_FRect dst{x0, y0, x1 - x0, y1 - y0};
        // SDL's copy takes one colour per call, so the first vertex's colour stands for the whole
        // quad.
        SDL_SetTextureColorMod(t, p[0].color.r, p[0].color.g, p[0].color.b);
        SDL_SetTextureAlphaMod(t, p[0].color.a);
        SDL_SetTextureBlendMode(t, bm);
        SDL_RenderCopyExF(renderer_, t, &src, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
      }
      current_.drawCalls += 1;
      current_.triangles += 2;
    }
    // The tint is stored on the texture itself. Back to white at full alpha, or the last sprite's
    // tint would stay on it.
    SDL_SetTextureColorMod(t, 255, 255, 255);
    SDL_SetTextureAlphaMod(t, 255);
  }

  void DrawMaskedRun(const DrawList& list, size_t begin, size_t end, Rect viewport) {
    // Mask numbers start at 1, since 0 means unmasked: mask 3 is masks()[2]. The run shares one
    // mask, so its first command is enough to find it.
    const DrawMask& mask = list.masks()[static_cast<size_t>(list.commands()[begin].mask - 1)];
    current_.maskedRuns += 1;
    bool inside = mask.interaction != SpriteMaskInteraction::VisibleOutsideMask;
    // Content visible inside the mask cannot show beyond the quad's bounds, so only that box is
    // worked on. Content visible outside it can show anywhere in the viewport.
    Rect region = inside ? Intersect(viewport, QuadBounds(mask)) : viewport;
    SDL_Rect pr = ToPixels(region);
    if (pr.w <= 0 || pr.h <= 0) return;
    // Region is put on whole pixels so that the clip, the saved pixels and the GPU copies all
    // cover the same area.
    region = {static_cast<float>(pr.x), static_cast<float>(pr.y), static_cast<float>(pr.w), static_cast<float>(pr.h)};
    SDL_Surface* surf = software_ ? FrameSurface() : nullptr;
    if (surf && surf->format->BytesPerPixel == 4) {
      MaskOnCpu(list, begin, end, mask, region, surf);
    } else if (customBlend_) {
      MaskOnGpu(list, begin, end, mask, region, inside);
    } else {
      // Warns once per backend, not every frame. A software surface without 4-byte pixels ends up
      // here too, because customBlend_ stays false for software renderers.
      if (!warnedNoMask_)
        Log::Warning("sprite masks are not supported by the " + rendererName_ + " renderer; drawing unmasked");
      warnedNoMask_ = true;
      for (size_t i = begin; i < end; ++i) DrawCommandNow(list, list.commands()[i], region, false);
    }
  }

  // Coverage test of the mask at a target pixel centre.
  static bool MaskCovers(const DrawMask& mask, const QuadParam& qp, const Texture& tex, int x, int y) {
    if (!qp.ok) return false;
    Vec2 st = qp.Param({x + 0.5f, y + 0.5f});
    // The upper edges are excluded, so two masks that share an edge do not both claim a pixel
    // centre lying on it.
    if (st.x < 0 || st.y < 0 || st.x >= 1 || st.y >= 1) return false;
    Vec2 uv0 = mask.quad[0].uv, uv1 = mask.quad[1].uv, uv3 = mask.quad[3].uv;
    // Three corners fix the mapping, which treats the quad as a parallelogram: s moves from corner
    // 0 towards corner 1 and t towards corner 3.
    Vec2 uv = uv0 + (uv1 - uv0) * st.x + (uv3 - uv0) * st.y;
    int tx = std::clamp(static_cast<int>(std::floor(uv.x * tex.width())), 0, tex.width() - 1);
    int ty = std::clamp(static_cast<int>(std::floor(uv.y * tex.height())), 0, tex.height() - 1);
    // A cutoff of 0.5 compares with 127.5, so alpha 128 covers and 127 does not. With cutoff 0,
    // fully transparent texels still do not cover. CutoffTexture uses the same test, which keeps
    // both mask paths alike.
    return tex.AlphaAt(tx, ty) > mask.alphaCutoff * 255.0f;
  }

  void MaskOnCpu(const DrawList& list, size_t begin, size_t end, const DrawMask& mask, Rect region, SDL_Surface* surf) {
    // Earlier draws may still be queued. Without the flush they would be missing from the backup,
    // and restoring it would erase them.
    SDL_RenderFlush(renderer_);
    SDL_Rect pr = ToPixels(region);
    // Trims the area to the surface, because the row copies below go straight to memory with no
    // bounds check.
    pr.w = std::min(pr.w, surf->w - pr.x);
    pr.h = std::min(pr.h, surf->h - pr.y);
    if (pr.x < 0 || pr.y < 0 || pr.w <= 0 || pr.h <= 0) return;
    // Rows are packed without padding: pixel (x, y) of the area sits at y * pr.w + x, whatever the
    // surface's pitch.
    backup_.resize(static_cast<size_t>(pr.w) * pr.h);
    if (SDL_MUSTLOCK(surf)) SDL_LockSurface(surf);
    for (int y = 0; y < pr.h; ++y)
      std::memcpy(&backup_[static_cast<size_t>(y) * pr.w],
                  static_cast<const uint8_t*>(surf->pixels) + (pr.y + y) * surf->pitch + pr.x * 4,
                  static_cast<size_t>(pr.w) * 4);
    if (SDL_MUSTLOCK(surf)) SDL_UnlockSurface(surf);

    for (size_t i = begin; i < end; ++i) DrawCommandNow(list, list.commands()[i], region, false);
    // The run has to be in the surface before its hidden pixels are replaced; drawn later, it
    // would cover them again.
    SDL_RenderFlush(renderer_);

    bool inside = mask.interaction != SpriteMaskInteraction::VisibleOutsideMask;
    QuadParam qp(mask);
    const Texture* tex = mask.texture;
    if (SDL_MUSTLOCK(surf)) SDL_LockSurface(surf);
    for (int y = 0; y < pr.h; ++y) {
      auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surf->pixels) + (pr.y + y) * surf->pitch) + pr.x;
      for (int x = 0; x < pr.w; ++x) {
        bool covered = tex && MaskCovers(mask, qp, *tex, pr.x + x, pr.y + y);
        // With content visible inside, uncovered pixels are put back; with content visible
        // outside, covered ones are. A mask without a texture covers nothing, so it hides
        // everything in the first case and nothing in the second.
        if (covered != inside) row[x] = backup_[static_cast<size_t>(y) * pr.w + x];
      }
    }
    if (SDL_MUSTLOCK(surf)) SDL_UnlockSurface(surf);
  }

  SDL_Texture* CutoffTexture(const Texture& tex, float cutoff) {
    // The cutoff takes up to 1000 steps, below the 1024 set aside per id, so keys of neighbouring
    // ids do not meet: id 7 at 0.5 gives 7168 + 500 = 7668.
    uint64_t key = tex.id() * 1024 + static_cast<uint64_t>(std::clamp(cutoff, 0.0f, 1.0f) * 1000);
    if (auto it = cutoffTextures_.find(key); it != cutoffTextures_.end()) return it->second;
    std::vector<uint8_t> px = tex.ReadPixels();
    if (px.empty()) return nullptr;
    std::vector<uint32_t> argb(static_cast<size_t>(tex.width()) * tex.height());
    // Texels become fully opaque or fully transparent, so the mask has a hard edge like the
    // per-pixel test on the software path.
    for (size_t i = 0; i < argb.size(); ++i) argb[i] = px[i * 4 + 3] > cutoff * 255.0f ? 0xFFFFFFFFu : 0x00FFFFFFu;
    SDL_Texture* t =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, tex.width(), tex.height());
    if (!t) return nullptr;
    SDL_UpdateTexture(t, nullptr, argb.data(), tex.width() * 4);
    // Linear filtering would blend 0 and 255 at the border and bring back partly transparent
    // edges.
    SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
    cutoffTextures_[key] = t;
    return t;
  }

  // t refers to the member, so a replaced target is stored there; after a failure it is null. The
  // content of a new target is undefined, and MaskOnGpu clears it before use.
  bool EnsureTarget(SDL_Texture*& t, int w, int h) {
    if (t) {
      int tw = 0, th = 0;
      SDL_QueryTexture(t, nullptr, nullptr, &tw, &th);
      if (tw == w && th == h) return true;
      SDL_DestroyTexture(t);
    }
    t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    return t != nullptr;
  }

  void MaskOnGpu(const DrawList& list, size_t begin, size_t end, const DrawMask& mask, Rect region, bool inside) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    SDL_Texture* cut = mask.texture ? CutoffTexture(*mask.texture, mask.alphaCutoff) : nullptr;
    // Switching the render target comes last in this chain, so on failure the fallback commands
    // still go to the frame.
    if (!cut || !EnsureTarget(maskTarget_, w, h) || !EnsureTarget(shapeTarget_, w, h) ||
        SDL_SetRenderTarget(renderer_, shapeTarget_) != 0) {
      // No way to mask: content inside a mask stays hidden, outside shows.
      if (!inside)
        for (size_t i = begin; i < end; ++i) DrawCommandNow(list, list.commands()[i], region, false);
      return;
    }
    SDL_Rect cr = ToPixels(region);
    // 1. The mask's shape: alpha 255 where it shows, 0 elsewhere.
    SDL_RenderSetClipRect(renderer_, nullptr);
    // Cleared with the clip off, so nothing from an earlier run remains anywhere in the target.
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    SDL_RenderSetClipRect(renderer_, &cr);
    SDL_Vertex quad[4];
    for (int i = 0; i < 4; ++i) {
      quad[i].position = {mask.quad[i].position.x, mask.quad[i].position.y};
      quad[i].color = {255, 255, 255, 255};
      quad[i].tex_coord = {mask.quad[i].uv.x, mask.quad[i].uv.y};
    }
    const int qi[6] = {0, 1, 2, 0, 2, 3};
    // Copied without blending so the texture's alpha lands in the target as it is; that alpha is
    // what step 3 reads.
    SDL_SetTextureBlendMode(cut, SDL_BLENDMODE_NONE);
    SDL_RenderGeometry(renderer_, cut, quad, 4, qi, 6);
    // 2. The run, premultiplied, over transparent black.
    SDL_SetRenderTarget(renderer_, maskTarget_);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    // These calls set clip rectangles of their own, which is why the region's clip is set again
    // for step 3.
    for (size_t i = begin; i < end; ++i) DrawCommandNow(list, list.commands()[i], region, true);
    // 3. Keep it where the shape says (or where it does not).
    SDL_RenderSetClipRect(renderer_, &cr);
    SDL_SetTextureBlendMode(shapeTarget_, MultiplyBySrcAlpha(!inside));
    // Both targets have the output's full size, so the same rectangle serves as source and
    // destination and no offset is needed.
    SDL_RenderCopy(renderer_, shapeTarget_, &cr, &cr);
    // 4. Back onto the frame.
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_RenderSetClipRect(renderer_, &cr);
    SDL_SetTextureBlendMode(maskTarget_, PremultipliedOver());
    SDL_RenderCopy(renderer_, maskTarget_, &cr, &cr);
    // The shape, the multiply and the composite; the run's own commands were counted as they were
    // drawn.
    current_.drawCalls += 3;
  }

  SDL_Surface* CopyFrame() {
    if (!software_) {
      if (!lastFrame_) return nullptr;
      // Converting makes a new surface even when the format already matches, so the caller can
      // free the result without touching lastFrame_.
      return SDL_ConvertSurfaceFormat(lastFrame_, SDL_PIXELFORMAT_ARGB8888, 0);
    }
    SDL_Surface* src = FrameSurface();
    if (!src) return nullptr;
    return SDL_ConvertSurfaceFormat(src, SDL_PIXELFORMAT_ARGB8888, 0);
  }

  void CaptureFrame() {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) return;
    // The surface is reused from frame to frame and made anew only when the output size changes.
    if (!lastFrame_ || lastFrame_->w != w || lastFrame_->h != h) {
      if (lastFrame_) SDL_FreeSurface(lastFrame_);
      lastFrame_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
      if (!lastFrame_) return;
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, lastFrame_->pixels, lastFrame_->pitch);
  }

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Surface* surface_ = nullptr;      // the offscreen frame
  SDL_Surface* lastFrame_ = nullptr;    // read back from a GPU renderer
  SDL_Texture* maskTarget_ = nullptr;   // the masked run
  SDL_Texture* shapeTarget_ = nullptr;  // the mask's shape
  std::unordered_map<uint64_t, SDL_Texture*> cutoffTextures_;
  // Textures whose GPU copy lives on this renderer. The pointers are not owned: ReleaseTexture
  // removes an entry, and it has to run before such a Texture goes away or the loops over this set
  // would follow a dead pointer.
  std::unordered_set<const Texture*> attached_;
  std::vector<uint32_t> backup_;
  // Static layers (DrawStaticPrefix): keys of the first pass, command by
  // command, this frame and the last; the frame copy after cachedCount_ commands.
  std::vector<uint64_t> chain_, lastChain_;
  std::vector<uint8_t> cached_;
  size_t cachedCount_ = 0;
  uint64_t cachedKey_ = 0;
  uint64_t frameKey_ = 0;  // output size and the clears so far
  bool submitted_ = false;
  sdl::SoftwareGeometry softwareGeometry_;
  std::string rendererName_ = "software";
  bool software_ = false;
  bool customBlend_ = false;
  bool keepFrames_ = false;
  bool warnedNoMask_ = false;
  // Set when the offscreen output is asked to be empty. OutputSize then fails while the renderer
  // and its textures stay in place.
  bool zeroSize_ = false;

  SubmitMode submitMode_ = SubmitMode::Batched;

public:
  bool zeroSize() const { return zeroSize_; }
  void set_submitMode(SubmitMode m) { submitMode_ = m; }
};

}  // namespace

std::unique_ptr<RenderBackend> CreateOffscreenRenderBackend(int width, int height, SubmitMode mode) {
  auto b = std::make_unique<SdlRenderBackend>();
  b->set_submitMode(mode);
  if (!b->InitOffscreen(width, height)) return nullptr;
  // InitOffscreen made at least a 1x1 surface even for a size of 0; this call marks the output as
  // empty so BeginFrame reports nothing to draw.
  if (width <= 0 || height <= 0) b->SetOutputSize(width, height);
  return b;
}

std::unique_ptr<RenderBackend> CreateWindowRenderBackend(const RenderBackendOptions& options) {
  auto b = std::make_unique<SdlRenderBackend>();
  b->set_submitMode(options.submitMode);
  // On failure b is destroyed here, and its destructor frees whatever InitWindow had already
  // created, such as a window without a renderer.
  if (!b->InitWindow(options)) return nullptr;
  return b;
}

}  // namespace eng

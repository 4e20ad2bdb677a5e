// nautilo_contact_sheet: renders the baked art for people to look at.
//   nautilo_contact_sheet --assets DIR --out SHEET.png [--filter PREFIX] [--cell PX]
//       every sprite and the first frame of every clip in one grid, named.
//   nautilo_contact_sheet --assets DIR --out SCENE.png --scene CLIP [--frame N]
//       one clip at lobby size over the sea background layers (1920x1080,
//       10 world units tall); --bare leaves the backgrounds out.
// Software rendering only (no window, no GPU). Exits non-zero when a clip or
// sidecar is broken or names a sprite that was not baked.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "clip_eval.h"

namespace fs = std::filesystem;
using nautilo::sheet::Clip;
using nautilo::sheet::ContentError;
using nautilo::sheet::Placement;
using nautilo::sheet::SpriteMeta;

namespace {

// w and h are the pixel size of the part that is drawn: the sidecar's rect if it has one, else the
// whole image. The texture is destroyed by the Renderer, not by this struct.
struct Sprite {
  SDL_Texture* tex = nullptr;
  int w = 0, h = 0;
  SpriteMeta meta;
};

// Draws onto an in-memory surface and owns what it draws with: canvas, SDL renderer, font and a
// cache of sprites by resource path. Placements have Y up and the screen has Y down; DrawFrame and
// Draw do the flip. It must live between the SDL and TTF start-up and shut-down in main.
class Renderer {
public:
  Renderer(const fs::path& assets, int w, int h) : assets_(assets) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface_) throw std::runtime_error(std::string("cannot make the canvas: ") + SDL_GetError());
    // The software renderer draws into surface_, which is how Save gets the picture without a
    // window.
    r_ = SDL_CreateSoftwareRenderer(surface_);
    if (!r_) throw std::runtime_error(std::string("no software renderer: ") + SDL_GetError());
    SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
    auto font = assets / "Fonts" / "NanumSquareRoundR.ttf";
    font_ = TTF_OpenFont(font.string().c_str(), 15);
    if (!font_) throw std::runtime_error("cannot open " + font.string() + ": " + TTF_GetError());
  }
  ~Renderer() {
    // Textures go before their renderer, and the renderer before the surface it draws to.
    // SDL_DestroyRenderer frees the textures it still has, so destroying them after it would touch
    // freed memory.
    for (auto& [k, s] : sprites_)
      if (s.tex) SDL_DestroyTexture(s.tex);
    if (font_) TTF_CloseFont(font_);
    if (r_) SDL_DestroyRenderer(r_);
    if (surface_) SDL_FreeSurface(surface_);
  }

  SDL_Renderer* sdl() { return r_; }

  // A baked sprite by resource path; throws when it was not baked.
  const Sprite& Get(const std::string& res) {
    // std::map does not move its nodes, so references returned earlier stay valid while more
    // sprites are loaded.
    auto it = sprites_.find(res);
    if (it != sprites_.end()) return it->second;
    fs::path png = assets_ / (res + ".png");
    SDL_Surface* s = IMG_Load(png.string().c_str());
    if (!s) throw ContentError("sprite '" + res + "' is not baked (" + png.string() + ")");
    Sprite sp;
    // Paths that start with UI/ default to 100 pixels per unit and the rest to 128; the sidecar
    // can override either.
    sp.meta = nautilo::sheet::LoadSpriteMeta(png, res.rfind("UI/", 0) == 0 ? 100.0 : 128.0);
    sp.w = s->w;
    sp.h = s->h;
    if (sp.meta.rect[2] > 0) {
      sp.w = sp.meta.rect[2];
      sp.h = sp.meta.rect[3];
    }
    sp.tex = SDL_CreateTextureFromSurface(r_, s);
    SDL_FreeSurface(s);
    SDL_SetTextureBlendMode(sp.tex, SDL_BLENDMODE_BLEND);
    return sprites_.emplace(res, sp).first->second;
  }

  // Draws a sprite with its pivot at screen point (px, py), `ppx` screen
  // pixels per world unit.
  void Draw(const Sprite& s, double px, double py, double ppx, double rot, double sx, double sy, double alpha) {
    // With ppx 108, a sprite 256 pixels wide at 128 per unit is 2 units wide and comes out at 216
    // screen pixels for sx 1.
    const double scale = ppx / s.meta.pixelsPerUnit;
    const double w = s.w * scale * std::abs(sx), h = s.h * scale * std::abs(sy);
    // Sprites under half a pixel in either direction are skipped, which covers a scale of zero.
    if (w < 0.5 || h < 0.5) return;
    // A mirrored sprite mirrors its pivot too.
    const double pvx = sx < 0 ? 1.0 - s.meta.pivotX : s.meta.pivotX;
    const double pvy = sy < 0 ? 1.0 - s.meta.pivotY : s.meta.pivotY;
    // The pivot counts from the bottom and the screen from the top, hence 1 - pvy: a pivot at 0
    // puts the top edge at py - h and the bottom edge on py.
    SDL_FRect dst{static_cast<float>(px - pvx * w), static_cast<float>(py - (1.0 - pvy) * h), static_cast<float>(w),
                  static_cast<float>(h)};
    // SDL takes the rotation centre relative to dst, so this is the pivot's place inside it; the
    // pivot then stays at (px, py) as the sprite turns.
    SDL_FPoint centre{static_cast<float>(pvx * w), static_cast<float>((1.0 - pvy) * h)};
    SDL_Rect src{s.meta.rect[0], s.meta.rect[1], s.w, s.h};
    int flip = (sx < 0 ? SDL_FLIP_HORIZONTAL : 0) | (sy < 0 ? SDL_FLIP_VERTICAL : 0);
    // Alpha is state of the texture, which other draws of the same sprite share, so it is set
    // again before each copy.
    SDL_SetTextureAlphaMod(s.tex, static_cast<Uint8>(std::lround(std::clamp(alpha, 0.0, 1.0) * 255.0)));
    // SDL turns clockwise for positive angles while rot is counter-clockwise, hence the minus.
    SDL_RenderCopyExF(r_, s.tex, &src, &dst, -rot, &centre, static_cast<SDL_RendererFlip>(flip));
  }

  // World-space bounds of a frame's placements: minX, minY, maxX, maxY.
  void Bounds(const std::vector<Placement>& frame, double b[4]) {
    // The box starts inside out, so the first corner replaces both ends. An empty frame leaves it
    // that way, which Sheet tests for.
    b[0] = b[1] = 1e9;
    b[2] = b[3] = -1e9;
    for (const Placement& p : frame) {
      const Sprite& s = Get(p.part);
      // The sign of the scale is kept: a negative sx mirrors the corners about the pivot, which
      // agrees with the mirrored pivot in Draw, and the min and max below work for either corner
      // order.
      const double w = s.w / s.meta.pixelsPerUnit * p.sx, h = s.h / s.meta.pixelsPerUnit * p.sy;
      const double cx[2] = {-s.meta.pivotX * w, (1 - s.meta.pivotX) * w};
      const double cy[2] = {-s.meta.pivotY * h, (1 - s.meta.pivotY) * h};
      const double a = p.rot * std::numbers::pi / 180.0;
      for (double x : cx)
        for (double y : cy) {
          // Turns the corner about the pivot, then moves it to the placement: at rot 90 a corner
          // at (1, 0) goes to (0, 1).
          const double wx = p.x + x * std::cos(a) - y * std::sin(a), wy = p.y + x * std::sin(a) + y * std::cos(a);
          b[0] = std::min(b[0], wx);
          b[1] = std::min(b[1], wy);
          b[2] = std::max(b[2], wx);
          b[3] = std::max(b[3], wy);
        }
    }
  }

  // Draws a clip frame with world (0,0) at screen (ox, oy).
  void DrawFrame(const std::vector<Placement>& frame, double ox, double oy, double ppx, double scale = 1.0) {
    // Later placements cover earlier ones, so the frame must already be in draw order, as
    // ParseClip leaves it.
    for (const Placement& p : frame)
      Draw(Get(p.part), ox + p.x * ppx * scale, oy - p.y * ppx * scale, ppx * scale, p.rot, p.sx, p.sy, p.alpha);
  }

  // Wraps the text at maxW and centres the block in that width. Text that cannot be rendered is
  // left out and the run goes on.
  void Label(const std::string& text, int x, int y, int maxW) {
    SDL_Color ink{31, 53, 80, 255};
    SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(font_, text.c_str(), ink, static_cast<Uint32>(maxW));
    if (!s) return;
    SDL_Texture* t = SDL_CreateTextureFromSurface(r_, s);
    SDL_Rect dst{x + (maxW - s->w) / 2, y, s->w, s->h};
    SDL_RenderCopy(r_, t, nullptr, &dst);
    SDL_DestroyTexture(t);
    SDL_FreeSurface(s);
  }

  void Save(const fs::path& out) {
    // SDL may queue draw calls; presenting carries them out on surface_ before it is written.
    SDL_RenderPresent(r_);
    if (out.has_parent_path()) fs::create_directories(out.parent_path());
    if (IMG_SavePNG(surface_, out.string().c_str()) != 0)
      throw std::runtime_error("cannot write " + out.string() + ": " + IMG_GetError());
  }

private:
  fs::path assets_;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* r_ = nullptr;
  TTF_Font* font_ = nullptr;
  std::map<std::string, Sprite> sprites_;
};

// For Art/fish.png under the asset folder and ".png" this gives Art/fish. The file must end with
// ext, which Sheet checks first.
std::string ResourcePath(const fs::path& assets, const fs::path& file, const std::string& ext) {
  std::string rel = fs::relative(file, assets).generic_string();
  return rel.substr(0, rel.size() - ext.size());
}

bool EndsWith(const std::string& s, const std::string& e) {
  return s.size() >= e.size() && s.compare(s.size() - e.size(), e.size(), e) == 0;
}

struct Item {
  std::string name;
  bool clip = false;
  Clip data;
};

// Collects the items first, because the canvas size follows from their number, then draws one cell
// per item with its label beneath.
int Sheet(const fs::path& assets, const fs::path& out, const std::string& filter, int cell) {
  std::vector<Item> items;
  for (auto& e : fs::recursive_directory_iterator(assets)) {
    if (!e.is_regular_file()) continue;
    const std::string f = e.path().generic_string();
    std::string res;
    Item it;
    if (EndsWith(f, "x.png") && e.path().filename().string().find('@') != std::string::npos) {
      continue;  // a density level ("<name>@<scale>x.png") of a sprite listed under its own name
    } else if (EndsWith(f, ".png")) {
      res = ResourcePath(assets, e.path(), ".png");
    } else if (EndsWith(f, ".clip.json")) {
      res = ResourcePath(assets, e.path(), ".clip.json");
      it.clip = true;
      it.data = nautilo::sheet::LoadClip(e.path());
    } else {
      continue;
    }
    if (res.rfind(filter, 0) != 0) continue;
    it.name = res;
    items.push_back(std::move(it));
  }
  // Directory order is unspecified; sorting by name keeps the sheet's layout the same from run to
  // run.
  std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.name < b.name; });
  if (items.empty()) throw std::runtime_error("nothing baked under " + assets.string() + " matches '" + filter + "'");
  const int label = 40, pad = 8;
  const int cols = std::max(1, std::min(static_cast<int>(items.size()), 12));
  // Rounds up: 25 items in 12 columns take 3 rows.
  const int rows = (static_cast<int>(items.size()) + cols - 1) / cols;
  Renderer R(assets, cols * cell, rows * (cell + label));
  SDL_SetRenderDrawColor(R.sdl(), 255, 255, 255, 255);
  SDL_RenderClear(R.sdl());
  for (size_t i = 0; i < items.size(); ++i) {
    const int cx = static_cast<int>(i % static_cast<size_t>(cols)) * cell;
    const int cy = static_cast<int>(i / static_cast<size_t>(cols)) * (cell + label);
    // Checks behind the art show what is transparent.
    for (int y = 0; y < cell - 2 * pad; y += 16)
      for (int x = 0; x < cell - 2 * pad; x += 16) {
        const bool dark = ((x / 16) + (y / 16)) % 2 == 1;
        SDL_SetRenderDrawColor(R.sdl(), dark ? 205 : 228, dark ? 214 : 234, dark ? 224 : 240, 255);
        // The last check in a row or column is cut to fit: a 200-pixel cell leaves 184, which is
        // 11 checks of 16 and one of 8.
        SDL_Rect r{cx + pad + x, cy + pad + y, std::min(16, cell - 2 * pad - x), std::min(16, cell - 2 * pad - y)};
        SDL_RenderFillRect(R.sdl(), &r);
      }
    const double box = cell - 2 * pad;
    std::vector<Placement> frame;
    if (items[i].clip) {
      frame = items[i].data.frames.front();
    } else {
      frame.push_back(Placement{items[i].name});
    }
    double b[4];
    R.Bounds(frame, b);
    // False for an empty frame or one without extent, which could not be scaled to the box; the
    // cell then shows just its checks and label.
    if (b[2] > b[0] && b[3] > b[1]) {
      // The smaller ratio makes both directions fit: 2 by 1 units in a 184-pixel box give min(92,
      // 184) = 92 pixels per unit.
      const double ppx = std::min(box / (b[2] - b[0]), box / (b[3] - b[1]));
      // Places the world origin so that the middle of the bounds falls on the middle of the box. Y
      // takes the opposite sign because it runs down on screen.
      const double ox = cx + pad + box / 2 - (b[0] + b[2]) / 2 * ppx;
      const double oy = cy + pad + box / 2 + (b[1] + b[3]) / 2 * ppx;
      R.DrawFrame(frame, ox, oy, ppx);
    }
    std::string name = items[i].name + (items[i].clip ? " [clip]" : "");
    R.Label(name, cx + 2, cy + cell - 2, cell - 4);
  }
  R.Save(out);
  std::printf("%zu items -> %s\n", items.size(), out.string().c_str());
  return 0;
}

int Scene(const fs::path& assets, const fs::path& out, const std::string& clipRes, int frameNo, bool bare) {
  const int W = 1920, H = 1080;
  // Ten world units span the height, so one unit is 108 pixels.
  const double ppx = H / 10.0;
  Renderer R(assets, W, H);
  SDL_SetRenderDrawColor(R.sdl(), 11, 79, 138, 255);
  SDL_RenderClear(R.sdl());
  Clip clip = nautilo::sheet::LoadClip(assets / (clipRes + ".clip.json"));
  if (frameNo < 0 || frameNo >= clip.frameCount) throw std::runtime_error("frame out of range");
  const double ox = W / 2.0, oy = H / 2.0;
  // Layers sit on the bottom edge of the screen (their pivots are bottom-centre).
  auto layer = [&](const char* name) {
    std::string res = std::string("Art/Backgrounds/") + name;
    R.Draw(R.Get(res), ox, H, ppx, 0, 1, 1, 1);
  };
  if (bare) {
    R.DrawFrame(clip.frames[static_cast<size_t>(frameNo)], ox, oy, ppx);
  } else {
    // Drawing order is depth order: these three lie behind the clip, and near_seaweed covers it.
    layer("far_water");
    layer("mid_reef");
    layer("sand_floor");
    // Over the backgrounds the clip sits 0.3 units, about 32 pixels, higher than in the bare
    // picture.
    R.DrawFrame(clip.frames[static_cast<size_t>(frameNo)], ox, oy - 0.3 * ppx, ppx);
    layer("near_seaweed");
  }
  R.Save(out);
  std::printf("%s frame %d -> %s\n", clipRes.c_str(), frameNo, out.string().c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  fs::path assets, out;
  std::string filter, scene;
  int cell = 200, frame = 0;
  bool bare = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Moves i onto the value, so the loop does not read it as an option.
    auto next = [&]() -> std::string {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "error: %s needs a value\n", a.c_str());
        std::exit(2);
      }
      return argv[++i];
    };
    if (a == "--assets") assets = next();
    else if (a == "--out") out = next();
    else if (a == "--filter") filter = next();
    else if (a == "--scene") scene = next();
    else if (a == "--frame") frame = std::stoi(next());
    else if (a == "--bare") bare = true;
    else if (a == "--cell") cell = std::clamp(std::stoi(next()), 64, 512);
    else {
      std::fprintf(
          stderr,
          "usage: %s --assets DIR --out PNG [--filter PREFIX] [--cell PX] [--scene CLIP [--frame N] [--bare]]\n",
          argv[0]);
      return 2;
    }
  }
  if (assets.empty() || out.empty()) {
    std::fprintf(stderr, "error: --assets and --out are required\n");
    return 2;
  }
  // Asks for linear filtering. SDL applies the hint when a texture is created, so it must be set
  // before sprites are loaded.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
  if (SDL_Init(0) != 0 || TTF_Init() != 0 || (IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) {
    std::fprintf(stderr, "error: SDL start-up failed: %s\n", SDL_GetError());
    return 1;
  }
  int rc = 1;
  try {
    // Sheet and Scene destroy their Renderer on the way out, also when they throw, so its font and
    // textures are gone before the Quit calls below.
    rc = scene.empty() ? Sheet(assets, out, filter, cell) : Scene(assets, out, scene, frame, bare);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "error: %s\n", e.what());
    rc = 1;
  }
  IMG_Quit();
  TTF_Quit();
  SDL_Quit();
  return rc;
}

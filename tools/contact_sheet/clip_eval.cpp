/*
 * Turns clip and sprite sidecar JSON into plain structs, and rejects content that breaks its rules
 * with a ContentError that names the source. ParseClip reads the header and parts, sizes one
 * placement list per frame, then hands the lists to FromLayers, which interpolates sparse keys, or
 * to FromFrames, which takes placements listed frame by frame. Both swap part names for resource
 * paths. The lists are sorted into draw order afterwards, so a caller draws a frame by walking its
 * list. No state is kept between calls.
 */
#include "clip_eval.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <numbers>
#include <optional>
#include <sstream>

namespace nautilo::sheet {
namespace {

using nlohmann::json;

std::string ReadText(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  if (!in) throw ContentError(p.string() + ": cannot open");
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

struct Key {
  int f = 0;
  std::optional<double> x, y, rot, sx, sy, alpha;
  std::string ease = "linear";
};

// Values with the inheritance applied: absent fields keep the previous key's.
struct Resolved {
  int f = 0;
  // The slots run x, y, rot, sx, sy, alpha, the same order as kFields and the copies into
  // Placement in FromLayers; all three must change together. These starting values are what a
  // first key gets for fields it leaves out.
  double v[6] = {0, 0, 0, 1, 1, 1};
  std::string ease;
};

// Callers that need an int cast the result, which drops the fraction: a key at 2.9 lands on frame
// 2.
double Num(const json& j, const char* field, const std::string& where) {
  if (!j.is_number()) throw ContentError(where + ": '" + field + "' must be a number");
  double v = j.get<double>();
  if (!std::isfinite(v)) throw ContentError(where + ": '" + field + "' must be finite");
  return v;
}

// Works in two passes per layer: the sparse keys are filled out into complete ones, then one
// placement is computed for each clip frame the layer covers. Frames before the first key get
// nothing from the layer, nor do frames after the last key unless 'hold' is set.
void FromLayers(const json& layers, const std::map<std::string, std::string>& parts, int frameCount,
                const std::string& src, std::vector<std::vector<Placement>>& frames) {
  if (!layers.is_array()) throw ContentError(src + ": 'layers' must be an array");
  for (size_t li = 0; li < layers.size(); ++li) {
    const json& L = layers[li];
    const std::string where = src + ": layer " + std::to_string(li);
    if (!L.is_object() || !L.contains("part") || !L["part"].is_string())
      throw ContentError(where + ": needs a 'part' name");
    const std::string part = L["part"].get<std::string>();
    auto it = parts.find(part);
    if (it == parts.end()) throw ContentError(where + ": part '" + part + "' is not in 'parts'");
    const int order = L.contains("order") ? static_cast<int>(Num(L["order"], "order", where)) : 0;
    const bool hold = L.value("hold", false);
    if (!L.contains("keys") || !L["keys"].is_array() || L["keys"].empty())
      throw ContentError(where + ": needs at least one key");
    std::vector<Resolved> keys;
    Resolved cur;
    for (const json& K : L["keys"]) {
      if (!K.is_object() || !K.contains("f")) throw ContentError(where + ": every key needs 'f'");
      // Starting from the previous key is what carries absent fields over: x 5 on the first key
      // and no x on the second gives x 5 on both.
      Resolved r = cur;
      r.f = static_cast<int>(Num(K["f"], "f", where));
      // Strictly rising frames keep b.f - a.f above zero in the division below.
      if (!keys.empty() && r.f <= keys.back().f) throw ContentError(where + ": keys must be in rising frame order");
      static const char* kFields[6] = {"x", "y", "rot", "sx", "sy", "alpha"};
      for (int i = 0; i < 6; ++i)
        if (K.contains(kFields[i])) r.v[i] = Num(K[kFields[i]], kFields[i], where);
      // The ease is not inherited: a key without one is linear, even after a key that named
      // another.
      r.ease = K.value("ease", std::string("linear"));
      try {
        // Called for its check alone; the result is dropped. An unknown ease is thus reported with
        // its layer, even when no frame would come to use it.
        Ease(r.ease, 0.5);
      } catch (const ContentError& e) {
        throw ContentError(where + ": " + e.what());
      }
      keys.push_back(r);
      cur = r;
    }
    const int first = keys.front().f;
    const int last = hold ? frameCount - 1 : keys.back().f;
    // Keys may lie outside the clip. With keys at -5 and 40 in a 24-frame clip this walks frames 0
    // to 23, while the blend still runs over the full 45 frames.
    for (int f = std::max(0, first); f <= std::min(last, frameCount - 1); ++f) {
      Placement p;
      p.part = it->second;
      p.order = order;
      // k ends on the last key at or before f; the loop starts no earlier than the first key, so
      // there is one.
      size_t k = 0;
      while (k + 1 < keys.size() && keys[k + 1].f <= f) ++k;
      double v[6];
      if (k + 1 >= keys.size() || f <= keys[k].f) {
        std::copy(keys[k].v, keys[k].v + 6, v);
      } else {
        const Resolved& a = keys[k];
        const Resolved& b = keys[k + 1];
        // The ease comes from the key being approached. Between keys at frames 10 and 20 with x 0
        // and 8, frame 15 under inQuad has t = 0.25, so x = 2.
        const double t = Ease(b.ease, static_cast<double>(f - a.f) / (b.f - a.f));
        for (int i = 0; i < 6; ++i) v[i] = a.v[i] + (b.v[i] - a.v[i]) * t;
      }
      p.x = v[0];
      p.y = v[1];
      p.rot = v[2];
      p.sx = v[3];
      p.sy = v[4];
      p.alpha = v[5];
      frames[static_cast<size_t>(f)].push_back(p);
    }
  }
}

// Fields left out here fall back to the Placement defaults; unlike layer keys, listed frames
// inherit nothing from the frame before.
void FromFrames(const json& fr, const std::map<std::string, std::string>& parts, const std::string& src,
                std::vector<std::vector<Placement>>& frames) {
  if (!fr.is_array()) throw ContentError(src + ": 'frames' must be an array");
  if (fr.size() != frames.size())
    throw ContentError(src + ": 'frames' has " + std::to_string(fr.size()) + " entries, frameCount says " +
                       std::to_string(frames.size()));
  for (size_t f = 0; f < fr.size(); ++f) {
    const std::string where = src + ": frame " + std::to_string(f);
    if (!fr[f].is_array()) throw ContentError(where + ": must be a list of placements");
    for (const json& P : fr[f]) {
      if (!P.is_object() || !P.contains("part") || !P["part"].is_string())
        throw ContentError(where + ": a placement needs a 'part'");
      auto it = parts.find(P["part"].get<std::string>());
      if (it == parts.end())
        throw ContentError(where + ": part '" + P["part"].get<std::string>() + "' is not in 'parts'");
      Placement p;
      p.part = it->second;
      if (P.contains("x")) p.x = Num(P["x"], "x", where);
      if (P.contains("y")) p.y = Num(P["y"], "y", where);
      if (P.contains("rot")) p.rot = Num(P["rot"], "rot", where);
      if (P.contains("sx")) p.sx = Num(P["sx"], "sx", where);
      if (P.contains("sy")) p.sy = Num(P["sy"], "sy", where);
      if (P.contains("alpha")) p.alpha = Num(P["alpha"], "alpha", where);
      if (P.contains("order")) p.order = static_cast<int>(Num(P["order"], "order", where));
      frames[f].push_back(p);
    }
  }
}

}  // namespace

double Ease(const std::string& name, double t) {
  constexpr double kPi = std::numbers::pi;
  t = std::clamp(t, 0.0, 1.0);
  if (name == "linear") return t;
  if (name == "step") return t >= 1.0 ? 1.0 : 0.0;
  if (name == "inSine") return 1.0 - std::cos(t * kPi / 2);
  if (name == "outSine") return std::sin(t * kPi / 2);
  if (name == "inOutSine") return -(std::cos(kPi * t) - 1.0) / 2.0;
  if (name == "inQuad") return t * t;
  if (name == "outQuad") return 1.0 - (1.0 - t) * (1.0 - t);
  // The halves meet at t = 0.5, where both formulas give 0.5.
  if (name == "inOutQuad") return t < 0.5 ? 2 * t * t : 1.0 - std::pow(-2 * t + 2, 2) / 2;
  if (name == "outBack") {
    const double c1 = 1.70158, c3 = c1 + 1;
    // Runs past 1 before it settles: t = 0.5 gives about 1.088, so blended values can overshoot
    // the target key. The ends are still 0 and 1.
    return 1 + c3 * std::pow(t - 1, 3) + c1 * std::pow(t - 1, 2);
  }
  throw ContentError("unknown ease '" + name + "'");
}

Clip ParseClip(const std::string& text, const std::string& src) {
  json j;
  try {
    j = json::parse(text);
  } catch (const json::parse_error& e) {
    throw ContentError(src + ": not valid JSON: " + e.what());
  }
  if (!j.is_object()) throw ContentError(src + ": a clip is a JSON object");
  Clip c;
  if (j.contains("frameRate")) c.frameRate = Num(j["frameRate"], "frameRate", src);
  if (c.frameRate <= 0) throw ContentError(src + ": frameRate must be above 0");
  if (!j.contains("frameCount")) throw ContentError(src + ": needs 'frameCount'");
  c.frameCount = static_cast<int>(Num(j["frameCount"], "frameCount", src));
  // The lower bound means a parsed clip has a first frame, which the contact sheet relies on.
  if (c.frameCount < 1 || c.frameCount > 100000) throw ContentError(src + ": frameCount must be 1 to 100000");
  if (!j.contains("parts") || !j["parts"].is_object()) throw ContentError(src + ": needs a 'parts' object");
  for (auto& [name, path] : j["parts"].items()) {
    if (!path.is_string() || path.get<std::string>().empty())
      throw ContentError(src + ": part '" + name + "' needs a resource path");
    c.parts[name] = path.get<std::string>();
  }
  // Sized before filling: FromLayers writes by frame index, and FromFrames compares its entry
  // count with this size.
  c.frames.resize(static_cast<size_t>(c.frameCount));
  const bool hasLayers = j.contains("layers") && !j["layers"].is_null();
  const bool hasFrames = j.contains("frames") && !j["frames"].is_null();
  // Equal flags mean both were given or neither; a null counts as not given.
  if (hasLayers == hasFrames) throw ContentError(src + ": give either 'layers' or 'frames'");
  if (hasLayers) FromLayers(j["layers"], c.parts, c.frameCount, src, c.frames);
  else FromFrames(j["frames"], c.parts, src, c.frames);
  // Stable, so placements of equal order keep the order they were added in: layer by layer, or as
  // listed in the frame.
  for (auto& f : c.frames)
    std::stable_sort(f.begin(), f.end(), [](const Placement& a, const Placement& b) { return a.order < b.order; });
  if (j.contains("sequences") && !j["sequences"].is_null()) {
    for (const json& s : j["sequences"]) {
      Sequence q;
      q.name = s.value("name", std::string());
      q.from = static_cast<int>(Num(s.value("from", json(0)), "from", src));
      q.to = static_cast<int>(Num(s.value("to", json(0)), "to", src));
      // 'to' is inclusive: a 24-frame clip accepts 0 to 23 but not 0 to 24.
      if (q.name.empty() || q.from < 0 || q.to < q.from || q.to >= c.frameCount)
        throw ContentError(src + ": sequence '" + q.name + "' must be named and lie inside the clip's frames");
      c.sequences.push_back(q);
    }
  }
  return c;
}

Clip LoadClip(const std::filesystem::path& path) { return ParseClip(ReadText(path), path.string()); }

SpriteMeta ParseSpriteMeta(const std::string& text, const std::string& src, double defaultPpu) {
  SpriteMeta m;
  m.pixelsPerUnit = defaultPpu;
  json j;
  try {
    j = json::parse(text);
  } catch (const json::parse_error& e) {
    throw ContentError(src + ": not valid JSON: " + e.what());
  }
  if (!j.is_object()) throw ContentError(src + ": a sprite sidecar is a JSON object");
  if (j.contains("pivot")) {
    const json& p = j["pivot"];
    if (!p.is_array() || p.size() != 2) throw ContentError(src + ": 'pivot' is [x, y]");
    m.pivotX = Num(p[0], "pivot", src);
    m.pivotY = Num(p[1], "pivot", src);
  }
  if (j.contains("pixelsPerUnit")) {
    m.pixelsPerUnit = Num(j["pixelsPerUnit"], "pixelsPerUnit", src);
    if (m.pixelsPerUnit <= 0) throw ContentError(src + ": pixelsPerUnit must be above 0");
  }
  if (j.contains("rect")) {
    const json& r = j["rect"];
    if (!r.is_array() || r.size() != 4) throw ContentError(src + ": 'rect' is [x, y, w, h]");
    for (int i = 0; i < 4; ++i) m.rect[i] = static_cast<int>(Num(r[static_cast<size_t>(i)], "rect", src));
    // SpriteMeta uses width 0 to mean the whole image, so a rect that is given must not have it.
    if (m.rect[2] <= 0 || m.rect[3] <= 0) throw ContentError(src + ": rect width and height must be above 0");
  }
  return m;
}

SpriteMeta LoadSpriteMeta(const std::filesystem::path& pngPath, double defaultPpu) {
  auto side = pngPath;
  // Replaces the last extension: fish.png looks for fish.sprite.json.
  side.replace_extension(".sprite.json");
  if (!std::filesystem::exists(side)) {
    SpriteMeta m;
    m.pixelsPerUnit = defaultPpu;
    return m;
  }
  return ParseSpriteMeta(ReadText(side), side.string(), defaultPpu);
}

}  // namespace nautilo::sheet

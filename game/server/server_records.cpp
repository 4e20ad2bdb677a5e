/*
 * Turns the bodies of the server's answers into plain records. Both public parsers first pass the
 * body through one shared gate that yields a JSON object or nothing, then copy the known keys one
 * by one into a default-built record. Only the gate makes a parser return none; the results of the
 * later reads never do. No state is kept between calls.
 */
#include "game/server/server_records.h"

#include "eng/core/log.h"
#include "eng/data/json.h"

namespace Velmo::Module::Server {

namespace {

using eng::json::Json;
using eng::json::Read;

// The document as an object, or none (with a warning) when it is not one.
std::optional<Json> ParseObject(std::string_view body, std::string_view source) {
  eng::json::ParseResult parsed = eng::json::Parse(body, source);
  if (!parsed) {
    eng::Log::Warning(parsed.error);
    return std::nullopt;
  }
  // Valid JSON can still be refused here: a body of [] or 3 parses, but has no keys to read.
  if (!parsed.value.is_object()) {
    eng::Log::Warning(std::string(source) + ": expected a JSON object, found " +
                      eng::json::detail::Describe(parsed.value));
    return std::nullopt;
  }
  // The move is needed because a member of a local is not moved implicitly; without it the whole
  // document would be copied.
  return std::move(parsed.value);
}

}  // namespace

// A body of {} still gives a response, with no records, empty lists and zeros, so callers must
// check each optional before use.
std::optional<InitResponse> ParseInitResponse(std::string_view body) {
  std::optional<Json> doc = ParseObject(body, "server init response");
  if (!doc) return std::nullopt;
  // A named local, so that it lives until the return and spans every read below.
  eng::json::SourceScope scope("server init response");
  const Json& j = *doc;
  InitResponse r;
  Read(j, "os", r.os);
  StatusInfo status;
  // The record is filled in a local and attached only if Read returns true; otherwise the optional
  // stays empty.
  if (Read(j, "status_info", status, [](const Json& o, StatusInfo& s) {
        Read(o, "use_banner", s.use_banner);
        Read(o, "use_interstitial", s.use_interstitial);
        Read(o, "language", s.language);
        Read(o, "version", s.version);
        Read(o, "version_code", s.version_code);
        Read(o, "active", s.active);
      }))
    r.status_info = std::move(status);
  YoutubeInfo youtube;
  if (Read(j, "youtube_info", youtube, [](const Json& o, YoutubeInfo& y) {
        Read(o, "link", y.link);
        Read(o, "img", y.img);
      }))
    r.youtube_info = std::move(youtube);
  MoreInfo more;
  if (Read(j, "more_info", more, [](const Json& o, MoreInfo& m) {
        Read(o, "view_order", m.view_order);
        Read(o, "package", m.package);
        Read(o, "apple_id", m.apple_id);
        Read(o, "icon", m.icon);
      }))
    r.more_info = std::move(more);
  eng::json::ReadEach(j, "event_info", r.event_info, [](const Json& o, AffiliateEvent& e) {
    Read(o, "tbl_key", e.tbl_key);
    Read(o, "event_name", e.event_name);
    // Milliseconds need the 64-bit field: 30 days is 2,592,000,000, more than a 32-bit int holds.
    Read(o, "interval", e.interval);
    Read(o, "event_link", e.event_link);
    Read(o, "img_url", e.img_url);
    Read(o, "btn_text", e.btn_text);
    Read(o, "fix_date", e.fix_date);
  });
  eng::json::ReadEach(j, "popup_list", r.popup_list, [](const Json& o, PopupList& p) {
    Read(o, "view_order", p.view_order);
    Read(o, "package", p.package);
    Read(o, "apple_id", p.apple_id);
    Read(o, "img_text", p.img_text);
    Read(o, "img_url", p.img_url);
    Read(o, "img", p.img);
    Read(o, "fix_date", p.fix_date);
  });
  Read(j, "popup_period", r.popup_period);
  Read(j, "review_preiod", r.review_preiod);
  Read(j, "time", r.time);
  return r;
}

// A result means only that the body was an object; the success text is passed on uninterpreted.
std::optional<LogResponse> ParseLogResponse(std::string_view body) {
  std::optional<Json> doc = ParseObject(body, "server log response");
  if (!doc) return std::nullopt;
  eng::json::SourceScope scope("server log response");
  LogResponse r;
  Read(*doc, "success", r.success);
  Read(*doc, "data", r.data);
  return r;
}

}  // namespace Velmo::Module::Server

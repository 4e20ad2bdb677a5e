/*
 * Breaks styled text runs into lines no wider than a limit, using a caller's function for the
 * widths. Tokenize splits the runs into words, groups of spaces and newlines; Breaker then places
 * the words one by one, holds spaces back until a word follows, and splits a word that is wider
 * than a line. Commit turns the collected pieces into positioned segments. Each piece keeps its
 * run index throughout, so styles survive wrapping.
 */
#include "eng/ui/text_layout.h"

#include "eng/ui/utf8.h"

namespace eng {

namespace {

struct Piece {
  int run;
  std::string text;
};

enum class TokenKind { Word, Space, Newline };
// A word may hold pieces of several runs: if half of it is bold it has two pieces but still wraps
// as one.
struct Token {
  TokenKind kind;
  std::vector<Piece> pieces;
};

void AppendPiece(std::vector<Piece>& pieces, int run, std::string_view bytes) {
  // Text of the same run is joined, so it is measured as one string and ends up in one segment.
  if (!pieces.empty() && pieces.back().run == run) pieces.back().text.append(bytes);
  else pieces.push_back({run, std::string(bytes)});
}

std::vector<Token> Tokenize(const std::vector<TextRun>& runs) {
  std::vector<Token> tokens;
  for (int r = 0; r < static_cast<int>(runs.size()); ++r) {
    std::string_view s = runs[r].text;
    for (size_t i = 0; i < s.size();) {
      size_t len = utf8::SequenceLength(s.substr(i));
      std::string_view cp = s.substr(i, len);
      i += len;
      TokenKind kind = cp == "\n" ? TokenKind::Newline : cp == " " ? TokenKind::Space : TokenKind::Word;
      if (kind == TokenKind::Newline) {
        // Each newline is a token of its own, which keeps blank lines: "a\n\nb" gives three lines.
        tokens.push_back({kind, {}});
        continue;
      }
      if (tokens.empty() || tokens.back().kind != kind) tokens.push_back({kind, {}});
      AppendPiece(tokens.back().pieces, r, cp);
    }
  }
  return tokens;
}

// Keeps references to the runs and the measure function, so both must outlive it. line_, width_
// and hasWord_ describe the open line.
class Breaker {
public:
  Breaker(const std::vector<TextRun>& runs, float maxWidth, const TextLayout::Measure& measure)
      : runs_(runs), maxWidth_(maxWidth), measure_(measure) {}

  std::vector<TextLine> Run(const std::vector<Token>& tokens) {
    for (const Token& t : tokens) {
      switch (t.kind) {
        case TokenKind::Newline:
          Commit();
          wrapped_ = false;
          break;
        case TokenKind::Space:
          for (const Piece& p : t.pieces) AppendPiece(pendingSpaces_, p.run, p.text);
          break;
        case TokenKind::Word:
          AddWord(t.pieces);
          break;
      }
    }
    // Closes the last line, also when it is empty, so text ending in "\n" gets an empty final
    // line. Spaces still pending are dropped.
    Commit();
    return std::move(lines_);
  }

private:
  float Width(const std::vector<Piece>& pieces) const {
    float w = 0;
    for (const Piece& p : pieces) w += measure_(p.text, runs_[p.run]);
    return w;
  }
  bool Wraps() const { return maxWidth_ > 0; }

  void AddWord(const std::vector<Piece>& word) {
    const float w = Width(word);
    // Leading spaces survive only at the start of the text or after "\n".
    if (!hasWord_ && wrapped_) pendingSpaces_.clear();
    const float sw = Width(pendingSpaces_);
    // With a limit of 100, a line of 60, a space of 5 and a word of 40 make 105, so the word moves
    // down and the space vanishes.
    if (Wraps() && hasWord_ && width_ + sw + w > maxWidth_) {
      pendingSpaces_.clear();
      Commit();
      wrapped_ = true;
      PlaceAlone(word, w);
      return;
    }
    if (Wraps() && !hasWord_ && sw + w > maxWidth_) {
      // An indent that pushes the first word over the edge is dropped.
      pendingSpaces_.clear();
      PlaceAlone(word, w);
      return;
    }
    for (const Piece& p : pendingSpaces_) AppendPiece(line_, p.run, p.text);
    for (const Piece& p : word) AppendPiece(line_, p.run, p.text);
    pendingSpaces_.clear();
    width_ += sw + w;
    hasWord_ = true;
  }

  // Puts a word at the start of an empty line, splitting it when it is wider
  // than the line.
  void PlaceAlone(const std::vector<Piece>& word, float w) {
    if (!Wraps() || w <= maxWidth_) {
      for (const Piece& p : word) AppendPiece(line_, p.run, p.text);
      width_ = w;
      hasWord_ = true;
      return;
    }
    std::vector<Piece> chunk;
    float chunkWidth = 0;
    for (const Piece& p : word) {
      std::string_view s = p.text;
      for (size_t i = 0; i < s.size();) {
        size_t len = utf8::SequenceLength(s.substr(i));
        std::vector<Piece> trial = chunk;
        AppendPiece(trial, p.run, s.substr(i, len));
        // The whole chunk is measured again, since the width of a string need not be the sum of
        // its characters' widths.
        float tw = Width(trial);
        // The check for an empty chunk puts at least one character on each line, even if it is
        // wider than the limit. At 10 per character and a limit of 25, "abcde" becomes "ab", "cd"
        // and "e".
        if (tw > maxWidth_ && !chunk.empty()) {
          line_ = std::move(chunk);
          width_ = chunkWidth;
          hasWord_ = true;
          Commit();
          wrapped_ = true;
          chunk.clear();
          AppendPiece(chunk, p.run, s.substr(i, len));
          chunkWidth = Width(chunk);
        } else {
          chunk = std::move(trial);
          chunkWidth = tw;
        }
        i += len;
      }
    }
    // The rest stays open, so that the next word can join it.
    line_ = std::move(chunk);
    width_ = chunkWidth;
    hasWord_ = true;
  }

  void Commit() {
    TextLine line;
    float x = 0;
    for (Piece& p : line_) {
      TextSegment seg;
      seg.run = p.run;
      seg.width = measure_(p.text, runs_[p.run]);
      seg.x = x;
      seg.text = std::move(p.text);
      // Pieces of 30 and 20 get x = 0 and 30, and the line width becomes 50.
      x += seg.width;
      line.segments.push_back(std::move(seg));
    }
    line.width = x;
    lines_.push_back(std::move(line));
    line_.clear();
    pendingSpaces_.clear();
    // wrapped_ is not reset here; the callers set it after Commit, as they know why the line
    // ended.
    width_ = 0;
    hasWord_ = false;
  }

  const std::vector<TextRun>& runs_;
  float maxWidth_;
  const TextLayout::Measure& measure_;
  std::vector<TextLine> lines_;
  std::vector<Piece> line_;
  std::vector<Piece> pendingSpaces_;
  float width_ = 0;
  bool hasWord_ = false;
  bool wrapped_ = false;  // the current line began at a wrap, not at "\n"
};

}  // namespace

std::vector<TextLine> TextLayout::BreakLines(const std::vector<TextRun>& runs, float maxWidth, const Measure& measure) {
  bool any = false;
  for (const auto& r : runs) any = any || !r.text.empty();
  // Without this, Run would return one empty line for runs that have no text.
  if (!any) return {};
  return Breaker(runs, maxWidth, measure).Run(Tokenize(runs));
}

}  // namespace eng

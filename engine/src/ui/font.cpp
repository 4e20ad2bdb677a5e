/*
 * Answers font queries through cached faces: Load proves that the file opens before a Font exists,
 * and the other methods look the face up by path on each call.
 */
#include "eng/ui/font.h"

#include "eng/core/error.h"
#include "ui/font_face.h"

namespace eng {

std::shared_ptr<Font> Font::Load(const std::string& path) {
  std::string error;
  if (!ui_detail::FontFace::Probe(path, error)) throw ResourceError(path, "cannot open font: " + error);
  return std::shared_ptr<Font>(new Font(path));
}

bool Font::HasCharacter(char32_t cp) const {
  const ui_detail::FontFace* face = ui_detail::FontFace::Get(path_, 32, false, false);
  return face && face->HasGlyph(cp);
}

int Font::LineHeight(int pixelSize) const {
  const ui_detail::FontFace* face = ui_detail::FontFace::Get(path_, pixelSize, false, false);
  // Without a face the height is 0, so check it before dividing.
  return face ? face->lineSkip() : 0;
}

}  // namespace eng

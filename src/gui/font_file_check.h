// Whether a font file's structure holds together before any glyph of it is read: a file cut short
// or with offsets past its end is refused as a whole instead of being read outside its bytes.
#pragma once

#include <string_view>

namespace moss {

// True when face number `index` of the TrueType or OpenType file (a collection included) has its
// table directory and the tables a face needs inside the file, and every glyph's place in the
// glyph table in order and inside that table.
bool font_file_whole(std::string_view bytes, int index);

}  // namespace moss

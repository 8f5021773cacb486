#include "notation/SpanHooks.h"

namespace kantorel::notation {

// The slur and lyric module supplies these; until then slurs are not drawn and no
// lyric word widens a note.

void SpanHooks::coreLYX(Primitives&, const CodeSlur&, int) {}

void SpanHooks::slurAtLineEnd(Primitives&, const OpenSlurAtLineEnd&, int) {}

std::vector<double> SpanHooks::JiSuanGeCiKuanDu(int, double, double) { return {}; }

} // namespace kantorel::notation

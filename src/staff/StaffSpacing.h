#pragma once

// The room a staff asks of the columns it shares with the numbered lines: the
// columns stay shared (notes sounding together stand one above the other), but
// a staff line widens its own tokens for what a staff draws that a numbered
// line does not — accidentals left of the heads, heads and dots — and a record
// of staves alone gives long notes less than their time's share of the width.

#include "staff/StaffGeometry.h"

namespace kantorel::staff {

// The lead-in a note with an accidental needs: the accidental's ink, its gap
// to the head and white before it.
double accidentalRoom(const StaffMetrics& sm);

// The least advance of a note on a staff: its head and, with dots, the dots as
// the staff walk draws them (the first half a head after the note's text width
// `one`, the others `dotAdvance` apart), and white after them.
double noteRoom(const StaffMetrics& sm, double one, double dotAdvance, int dots, double tppx);

// The share of the spare width a note of `units` (a quarter is 8) gets in a
// record of staves alone, a quarter's being 1: it grows with the square root of
// the length, so a whole note gets twice a quarter's room, not four times.
double spacingShare(double units);

} // namespace kantorel::staff

#pragma once

// The metafile readers, built apart as a module (libkantorel-metafile.so) that
// the program loads only when a page shows a metafile picture: libemf2svg and
// libwmf then need not be loaded by every start of the program.
//
// Each converter takes the file's bytes (a writable copy: the readers may
// write into it) and on success returns 1 with the SVG text in *svg (malloc'd,
// freed with free()) and its length in *length; 0 when the bytes are no
// drawing it can read. What a reader would have printed about the file (a
// damaged file makes libwmf print a line per record it skips) is collected
// into one line in `note` (at most noteSize bytes, NUL-ended), empty when the
// reader said nothing.

#include <stddef.h>

extern "C" {

using KantorelMetafileToSvg = int (*)(unsigned char* data, size_t size, char** svg, size_t* length, char* note,
                                      size_t noteSize);

__attribute__((visibility("default"))) int kantorel_emf_to_svg(unsigned char* data, size_t size, char** svg,
                                                               size_t* length, char* note, size_t noteSize);
__attribute__((visibility("default"))) int kantorel_wmf_to_svg(unsigned char* data, size_t size, char** svg,
                                                               size_t* length, char* note, size_t noteSize);
}

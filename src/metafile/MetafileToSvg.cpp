/*
 * Converts EMF and WMF picture bytes to SVG text through libemf2svg and libwmf behind two C entry
 * points. On the WMF path, libwmf's error and debug output goes to a glibc cookie stream. The
 * stream's write hook, collect, keeps the first line in a Messages record and counts the lines.
 * Once the stream is closed, writeNote turns that record into the caller's one-line note. Both
 * entry points set *svg to null and *length to zero at the start, so every failure leaves them
 * that way.
 */
#include "metafile/MetafileToSvg.h"

#include <emf2svg.h>
#include <libwmf/api.h>
#include <libwmf/svg.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// A stream that keeps the first line written to it and counts the lines: the
// readers' reports become one line for the caller instead of a flood on stderr.
struct Messages {
    // At most 200 characters of the first non-empty line are kept; later lines are only counted.
    std::string first;
    bool firstDone = false;
    unsigned long lines = 0;
    bool open = false; // the last line has not ended yet
};

// Every byte is reported as taken. A newline ends a line only if characters came since the last
// newline, so blank lines are not counted. The first line closes at the first newline after a kept
// character. Example: "a\n\nb" counts one line, keeps "a", and leaves open set for "b".
ssize_t collect(void* cookie, const char* buffer, size_t size)
{
    auto* m = static_cast<Messages*>(cookie);
    for (size_t i = 0; i < size; ++i) {
        const char c = buffer[i];
        if (c == '\n') {
            if (m->open)
                ++m->lines;
            m->open = false;
            if (!m->first.empty())
                m->firstDone = true;
            continue;
        }
        m->open = true;
        if (!m->firstDone && m->first.size() < 200)
            m->first += c;
    }
    return ssize_t(size);
}

// Returns null when the stream cannot be made; the stream holds a pointer to m, so m must stay
// alive until it is closed.
FILE* openMessages(Messages& m)
{
    cookie_io_functions_t functions{};
    functions.write = collect;
    return fopencookie(&m, "w", functions);
}

// An unfinished last line still counts, so "x\ny" gives two. The note stays empty when nothing was
// reported, and snprintf cuts a long note to noteSize bytes including its NUL.
void writeNote(const Messages& m, char* note, size_t noteSize)
{
    if (!note || noteSize == 0)
        return;
    note[0] = 0;
    const unsigned long lines = m.lines + (m.open ? 1 : 0);
    if (lines == 0)
        return;
    std::snprintf(note, noteSize, "the metafile reader reported %lu message(s) about this picture, the first: %s", lines,
                  m.first.c_str());
}

} // namespace

// The note is only emptied here. On success, libemf2svg's output buffer goes to the caller without
// a copy; on failure it is freed.
extern "C" int kantorel_emf_to_svg(unsigned char* data, size_t size, char** svg, size_t* length, char* note,
                                   size_t noteSize)
{
    if (note && noteSize)
        note[0] = 0;
    *svg = nullptr;
    *length = 0;
    generatorOptions options{};
    char ns[] = "";
    options.nameSpace = ns;
    options.verbose = false;
    options.emfplus = true;
    options.svgDelimiter = true;
    char* out = nullptr;
    size_t outLength = 0;
    const int ok = emf2svg(reinterpret_cast<char*>(data), size, &out, &outLength, &options);
    if (!ok || !out) {
        std::free(out);
        return 0;
    }
    *svg = out;
    *length = outLength;
    return 1;
}

extern "C" int kantorel_wmf_to_svg(unsigned char* data, size_t size, char** svg, size_t* length, char* note,
                                   size_t noteSize)
{
    *svg = nullptr;
    *length = 0;
    Messages messages;
    FILE* log = openMessages(messages);
    wmfAPI* api = nullptr;
    wmfAPI_Options options{};
    options.function = wmf_svg_function;
    unsigned long flags = WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL;
    // With a stream, libwmf's error and debug lines go to it; without one, both are switched off.
    if (log) {
        options.error_out = log;
        options.debug_out = log;
        flags |= WMF_OPT_LOG_ERROR | WMF_OPT_LOG_DEBUG;
    } else {
        flags |= WMF_OPT_NO_ERROR | WMF_OPT_NO_DEBUG;
    }
    // Closing the stream flushes stdio's buffer through collect, so the note sees every line; both
    // returns after the stream is opened go through here.
    auto finish = [&](int result) {
        if (log)
            std::fclose(log);
        writeNote(messages, note, noteSize);
        return result;
    };
    // The api may be allocated even when creation fails, so it is destroyed either way.
    if (wmf_api_create(&api, flags, &options) != wmf_E_None) {
        if (api)
            wmf_api_destroy(api);
        return finish(0);
    }
    wmfD_Rect bbox{};
    if (wmf_mem_open(api, data, long(size)) == wmf_E_None && wmf_scan(api, 0, &bbox) == wmf_E_None) {
        auto* device = static_cast<wmf_svg_t*>(api->device_data);
        device->out = wmf_stream_create(api, nullptr); // to memory
        if (device->out) {
            device->bbox = bbox;
            unsigned int width = 0, height = 0;
            // The size is taken at 72 dots per inch both ways; a zero width or height skips
            // playing, and the call then fails.
            wmf_display_size(api, &width, &height, 72, 72);
            device->width = width;
            device->height = height;
            const bool played = width > 0 && height > 0 && wmf_play(api, 0, &bbox) == wmf_E_None;
            char* text = nullptr;
            unsigned long textLength = 0;
            // The memory stream is destroyed whether or not playing worked, which hands back its
            // text.
            wmf_stream_destroy(api, device->out, &text, &textLength);
            // The text belongs to libwmf's allocator: the caller gets its own copy.
            if (played && text && (*svg = static_cast<char*>(std::malloc(textLength ? textLength : 1)))) {
                // An empty text still gets a one-byte block, so *svg is non-null and the call
                // reports success with length 0.
                std::memcpy(*svg, text, textLength);
                *length = textLength;
            }
            if (text)
                wmf_free(api, text);
        }
        wmf_mem_close(api);
    }
    wmf_api_destroy(api);
    return finish(*svg ? 1 : 0);
}

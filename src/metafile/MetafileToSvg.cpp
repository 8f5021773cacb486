#include "metafile/MetafileToSvg.h"

#include <emf2svg.h>
#include <libwmf/api.h>
#include <libwmf/svg.h>

#include <cstdlib>
#include <cstring>

extern "C" int kantorel_emf_to_svg(unsigned char* data, size_t size, char** svg, size_t* length)
{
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

extern "C" int kantorel_wmf_to_svg(unsigned char* data, size_t size, char** svg, size_t* length)
{
    *svg = nullptr;
    *length = 0;
    wmfAPI* api = nullptr;
    wmfAPI_Options options{};
    options.function = wmf_svg_function;
    const unsigned long flags = WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL;
    if (wmf_api_create(&api, flags, &options) != wmf_E_None) {
        if (api)
            wmf_api_destroy(api);
        return 0;
    }
    wmfD_Rect bbox{};
    if (wmf_mem_open(api, data, long(size)) == wmf_E_None && wmf_scan(api, 0, &bbox) == wmf_E_None) {
        auto* device = static_cast<wmf_svg_t*>(api->device_data);
        device->out = wmf_stream_create(api, nullptr); // to memory
        if (device->out) {
            device->bbox = bbox;
            unsigned int width = 0, height = 0;
            wmf_display_size(api, &width, &height, 72, 72);
            device->width = width;
            device->height = height;
            const bool played = width > 0 && height > 0 && wmf_play(api, 0, &bbox) == wmf_E_None;
            char* text = nullptr;
            unsigned long textLength = 0;
            wmf_stream_destroy(api, device->out, &text, &textLength);
            // The text belongs to libwmf's allocator: the caller gets its own copy.
            if (played && text && (*svg = static_cast<char*>(std::malloc(textLength ? textLength : 1)))) {
                std::memcpy(*svg, text, textLength);
                *length = textLength;
            }
            if (text)
                wmf_free(api, text);
        }
        wmf_mem_close(api);
    }
    wmf_api_destroy(api);
    return *svg ? 1 : 0;
}

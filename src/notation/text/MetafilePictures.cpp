#include "notation/text/MetafilePictures.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <emf2svg.h>
#include <libwmf/api.h>
#include <libwmf/svg.h>

#include <cstdio>
#include <cstdlib>

namespace kantorel::notation {

namespace {

// An enhanced metafile starts with its header record (type 1) whose size and
// the file size it states fit the bytes at hand; a file cut short is refused
// before the converter walks it.
bool plausibleEmf(const QByteArray& emf)
{
    if (emf.size() < 88)
        return false;
    const auto* d = reinterpret_cast<const uchar*>(emf.constData());
    const quint32 type = qFromLittleEndian<quint32>(d);
    const quint32 headerSize = qFromLittleEndian<quint32>(d + 4);
    const quint32 signature = qFromLittleEndian<quint32>(d + 40);
    const quint32 fileBytes = qFromLittleEndian<quint32>(d + 48);
    return type == 1 && signature == 0x464D4520 // " EMF"
           && headerSize >= 88 && headerSize <= quint32(emf.size()) && fileBytes <= quint32(emf.size());
}

} // namespace

QByteArray emfToSvg(const QByteArray& emf)
{
    if (!plausibleEmf(emf))
        return {};
    generatorOptions options{};
    char ns[] = "";
    options.nameSpace = ns;
    options.verbose = false;
    options.emfplus = true;
    options.svgDelimiter = true;
    char* out = nullptr;
    size_t length = 0;
    QByteArray data = emf; // the converter takes a writable buffer
    const int ok = emf2svg(data.data(), size_t(data.size()), &out, &length, &options);
    QByteArray svg;
    if (ok && out)
        svg = QByteArray(out, qsizetype(length));
    std::free(out);
    return svg;
}

QByteArray wmfToSvg(const QByteArray& wmf)
{
    if (wmf.size() < 18)
        return {};
    wmfAPI* api = nullptr;
    wmfAPI_Options options{};
    options.function = wmf_svg_function;
    const unsigned long flags = WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL;
    if (wmf_api_create(&api, flags, &options) != wmf_E_None) {
        if (api)
            wmf_api_destroy(api);
        return {};
    }
    QByteArray data = wmf;
    QByteArray svg;
    wmfD_Rect bbox{};
    if (wmf_mem_open(api, reinterpret_cast<unsigned char*>(data.data()), long(data.size())) == wmf_E_None
        && wmf_scan(api, 0, &bbox) == wmf_E_None) {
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
            unsigned long length = 0;
            wmf_stream_destroy(api, device->out, &text, &length);
            if (played && text)
                svg = QByteArray(text, qsizetype(length));
            if (text)
                wmf_free(api, text);
        }
        wmf_mem_close(api);
    }
    wmf_api_destroy(api);
    return svg;
}

QByteArray metafileToSvg(const QString& file)
{
    const QFileInfo info(file);
    if (!info.isFile() || info.size() > kLargestMetafileBytes)
        return {};
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = f.read(kLargestMetafileBytes);
    const QString suffix = info.suffix().toLower();
    if (suffix == u"emf")
        return emfToSvg(bytes);
    if (suffix == u"wmf")
        return wmfToSvg(bytes);
    return {};
}

} // namespace kantorel::notation

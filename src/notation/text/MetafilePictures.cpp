#include "notation/text/MetafilePictures.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include "metafile/MetafileToSvg.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <string>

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

// The readers' module, loaded on first use from beside the program (or, for
// the tests and benchmarks built beside it, from the program folder next to
// theirs), never from a search path.
struct MetafileModule {
    KantorelMetafileToSvg emf = nullptr;
    KantorelMetafileToSvg wmf = nullptr;

    MetafileModule()
    {
        char self[PATH_MAX];
        const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
        if (n <= 0)
            return;
        std::string dir(self, size_t(n));
        dir.erase(dir.rfind('/') + 1);
        for (const char* place : {"", "../program/"}) {
            const std::string path = dir + place + "libkantorel-metafile.so";
            if (void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) {
                emf = reinterpret_cast<KantorelMetafileToSvg>(::dlsym(module, "kantorel_emf_to_svg"));
                wmf = reinterpret_cast<KantorelMetafileToSvg>(::dlsym(module, "kantorel_wmf_to_svg"));
                return;
            }
        }
    }
};

const MetafileModule& module()
{
    static const MetafileModule loaded;
    return loaded;
}

QByteArray convert(KantorelMetafileToSvg converter, const QByteArray& bytes)
{
    if (!converter)
        return {};
    QByteArray data = bytes; // the readers take a writable buffer
    char* svg = nullptr;
    size_t length = 0;
    QByteArray text;
    char note[400] = {};
    if (converter(reinterpret_cast<unsigned char*>(data.data()), size_t(data.size()), &svg, &length, note, sizeof note)
        && svg)
        text = QByteArray(svg, qsizetype(length));
    std::free(svg);
    // A damaged picture gets one line however much its reader had to say.
    if (note[0])
        qWarning("%s", note);
    return text;
}

} // namespace

QByteArray emfToSvg(const QByteArray& emf)
{
    if (!plausibleEmf(emf))
        return {};
    return convert(module().emf, emf);
}

QByteArray wmfToSvg(const QByteArray& wmf)
{
    if (wmf.size() < 18)
        return {};
    return convert(module().wmf, wmf);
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

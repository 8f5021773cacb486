/*
 * Shared machinery for the harness bodies. A registry map is filled by static Registration
 * objects. A failure report aborts the fuzzer or throws for the replay test. The input is cut into
 * an option byte and text parts. A process-wide temporary folder holds a blank document. Drawing
 * checks record a display list, replay it through a fresh Primitives onto a LoggingBackend,
 * compare the logs and scan both for non-finite numbers.
 */
#include "fuzz/FuzzSupport.h"

#include "notation/draw/DisplayList.h"
#include "notation/FixedMeasurer.h"
#include "notation/draw/Primitives.h"
#include "store/BlankDocument.h"
#include "view/LoggingBackend.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <stdexcept>

namespace kantorel::fuzz {

std::map<std::string, Body>& targets()
{
    // A function-local static, so Registration constructors in other files, running during static
    // initialisation, find the map built whatever the file order.
    static std::map<std::string, Body> all;
    return all;
}

void fail(const char* what)
{
#ifdef KANTOREL_FUZZ_ENTRY
    (void)what;
    // Aborting makes the fuzzer treat the input as a crash and keep it; the message is dropped,
    // since bodies print nothing.
    std::abort();
#else
    throw std::runtime_error(what);
#endif
}

Input::Input(const std::uint8_t* data, std::size_t size)
{
    // Empty input leaves options 0 and rest empty; bytes {5, 'a'} give options 5 and rest "a".
    if (size > 0) {
        options = data[0];
        rest = QByteArray(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1));
    }
    text = QString::fromUtf8(rest);
    // "a\x1Fb" gives parts {"a", "b"}; empty text gives one empty part.
    parts = text.split(QChar(0x1F));
}

Workspace& Workspace::get()
{
    // If the constructor throws, the static is not initialised, and the next get() tries again.
    static Workspace w;
    return w;
}

Workspace::Workspace()
{
    // Kept for the whole process; the folder goes when the process ends normally.
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/kantorel-fuzz-XXXXXX"));
    if (!dir.isValid())
        throw std::runtime_error("no temporary folder");
    m_dir = dir.path();
    m_folder = ProgramFolder(m_dir, m_dir);
    m_folder.prepare();
    if (!createBlankDocument(m_folder.blankDocument()))
        throw std::runtime_error("cannot make the blank document");
}

QString Workspace::path(const QString& name) const
{
    return m_dir + u'/' + name;
}

QString Workspace::freshDocument(const QString& name) const
{
    const QString p = path(name);
    // QFile::copy does not overwrite an existing file, so the previous copy is removed first.
    QFile::remove(p);
    QFile::copy(m_folder.blankDocument(), p);
    QFile::setPermissions(p, QFile::ReadOwner | QFile::WriteOwner);
    return p;
}

QString Workspace::writeFile(const QString& name, const QByteArray& bytes) const
{
    const QString p = path(name);
    QFile f(p);
    // If opening fails, nothing is written but the path is still returned.
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
    return p;
}

const notation::TextMeasurer& fixedMeasurer()
{
    static notation::test::FixedMeasurer m;
    return m;
}

bool isBad(double v)
{
    return !std::isfinite(v);
}

void requireFiniteItems(const QString& list)
{
    for (const QList<QStringView>& item : displaylist::itemViews(list)) {
        const QStringView kind = item.value(0);
        for (qsizetype i = 1; i < item.size(); ++i) {
            // These fields hold words rather than numbers: field 1 and 6 of DT, 5 of DBN, 1 of DI.
            // A text such as "Infant" would otherwise fail the check.
            const bool words = (kind == u"DT" && (i == 1 || i == 6)) || (kind == u"DBN" && i == 5)
                || (kind == u"DI" && i == 1);
            if (words)
                continue;
            const QStringView f = item[i].trimmed();
            // A case-insensitive substring test, so "NaN", "-inf" and "INF" are all caught.
            require(!(f.contains(u"nan", Qt::CaseInsensitive) || f.contains(u"inf", Qt::CaseInsensitive)),
                    "a recorded number is not finite");
        }
    }
}

void prepare(Primitives& p, const DrawingSetup& setup)
{
    p.setRecordPlacement(setup.angle, setup.centre);
    p.zoomX = p.zoomY = setup.zoom;
    p.showBarNumbers = setup.barNumbers;
}

QStringList replayLog(const QString& list, const DrawingSetup& setup)
{
    // A new device and Primitives on each call, so no state from the first drawing carries into
    // the replay.
    test::LoggingBackend device;
    Primitives p;
    prepare(p, setup);
    p.setBackend(&device);
    p.DrawStrItems(list);
    return device.log;
}

void requireReplayDrawsTheSame(const QString& list, const QStringList& firstDrawing, const DrawingSetup& setup)
{
    // QStringList equality compares entry by entry, so the order of drawing calls must match too.
    require(replayLog(list, setup) == firstDrawing, "replaying a recorded list draws something else");
}

void requireFiniteDrawing(const QStringList& log)
{
    for (const QString& entry : log) {
        // Texts, faces and file names are no numbers: a text run's numbers
        // follow its face, a picture's precede its file name.
        QString numbers = entry;
        if (entry.startsWith(u"drawText"))
            numbers = entry.mid(entry.lastIndexOf(QStringLiteral(" em=")));
        else if (entry.startsWith(u"image"))
            numbers = entry.section(u' ', 0, 3);
        require(!numbers.contains(QStringLiteral("nan"), Qt::CaseInsensitive)
                    && !numbers.contains(QStringLiteral("inf"), Qt::CaseInsensitive),
                "the device was given a number that is not finite");
    }
}

} // namespace kantorel::fuzz

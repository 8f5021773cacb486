#pragma once

// What the export tests share: the demo score, the independent readers they
// check our files with (each test skips when its reader is missing), and a
// measure of how far two pictures of a page differ.

#include "TestSupport.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kantorel::test {

inline const QString kDemoScore = QStringLiteral(KANTOREL_PROGRAM_DIR "/demo.krm");

// Output of a reader, or nothing when it is not installed or failed.
struct ToolRun {
    bool found = false;
    int code = -1;
    QString out;
    QString err;
};

inline ToolRun runTool(const QString& name, const QStringList& args)
{
    ToolRun r;
    const QString exe = QStandardPaths::findExecutable(name);
    if (exe.isEmpty())
        return r;
    r.found = true;
    QProcess p;
    p.start(exe, args);
    if (!p.waitForFinished(120000))
        return r;
    r.code = p.exitCode();
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

#define SKIP_WITHOUT(tool)                                                                                         \
    if (QStandardPaths::findExecutable(QStringLiteral(tool)).isEmpty())                                           \
    GTEST_SKIP() << tool " is not installed"

// Share of pixels (0 … 1) whose colour differs by more than `tolerance` in
// some channel; 1 when the sizes differ.
inline double differingShare(const QImage& a, const QImage& b, int tolerance)
{
    if (a.size() != b.size() || a.isNull())
        return 1;
    const QImage x = a.convertToFormat(QImage::Format_RGB32), y = b.convertToFormat(QImage::Format_RGB32);
    qint64 differing = 0;
    for (int row = 0; row < x.height(); ++row) {
        const QRgb* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
        const QRgb* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col) {
            if (std::abs(qRed(p[col]) - qRed(q[col])) > tolerance || std::abs(qGreen(p[col]) - qGreen(q[col])) > tolerance
                || std::abs(qBlue(p[col]) - qBlue(q[col])) > tolerance)
                ++differing;
        }
    }
    return double(differing) / (double(x.width()) * x.height());
}

// Pixels that are not white: the ink of a page.
inline qint64 inkPixels(const QImage& image)
{
    const QImage x = image.convertToFormat(QImage::Format_RGB32);
    qint64 n = 0;
    for (int row = 0; row < x.height(); ++row) {
        const QRgb* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
        for (int col = 0; col < x.width(); ++col)
            if (qGray(p[col]) < 200)
                ++n;
    }
    return n;
}

} // namespace kantorel::test

// The set-up of a fuzzing binary: a GUI application on the offscreen platform
// (fonts and painting need one), and Qt's messages dropped so that a run prints
// only what the fuzzer itself reports.

#include <QGuiApplication>

#include <cstdlib>

namespace {

void silent(QtMsgType, const QMessageLogContext&, const QString&) {}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(silent);
    static QGuiApplication app(*argc, *argv);
    return 0;
}

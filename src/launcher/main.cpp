/*
 * Gathers the platform's drive list and its removable test and hands both to findEditor. A found
 * editor is started as a separate process; otherwise an information box is shown. Both ways end
 * with 0.
 */
#include "launcher/DriveScan.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QProcess>

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

QList<kruldr::Drive> systemDrives()
{
#ifdef _WIN32
    QList<kruldr::Drive> drives;
    wchar_t buffer[100] = {};
    const DWORD n = GetLogicalDriveStringsW(100, buffer);
    // The buffer holds root strings such as "E:\" one after another, each ended by a null, with an
    // empty string after the last; n is the count of characters written.
    for (const wchar_t* p = buffer; p < buffer + n && *p; p += wcslen(p) + 1)
        drives.append({QString::fromWCharArray(p), QString()});
    return drives;
#else
    QFile mounts(QStringLiteral("/proc/mounts"));
    // Without /proc/mounts the list is empty, and the launcher reports that no drive carries the
    // editor.
    if (!mounts.open(QIODevice::ReadOnly))
        return {};
    return kruldr::drivesFromMounts(QString::fromUtf8(mounts.readAll()));
#endif
}

bool removable(const kruldr::Drive& d)
{
#ifdef _WIN32
    return GetDriveTypeW(reinterpret_cast<LPCWSTR>(d.root.utf16())) == DRIVE_REMOVABLE;
#else
    return kruldr::isRemovableDevice(d.device);
#endif
}

} // namespace

// Starts the editor from the first removable drive that carries it, or says
// that none does. No window of its own.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kantorel引导程序"));
    QApplication::setApplicationVersion(QStringLiteral("1.0.0.1"));
    const QString editor = kruldr::findEditor(systemDrives(), removable);
    if (!editor.isEmpty()) {
        QProcess::startDetached(editor, {});
        return 0;
    }
    QMessageBox::information(nullptr, QStringLiteral("提示"), QStringLiteral("没有找到装有Kantorel软件的移动设备"));
    return 0;
}

#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace kruldr {

struct Drive {
    QString root;    // where the drive's files are reached ("E:\" or a mount point)
    QString device;  // the block device ("/dev/sdb1"), empty on Windows
};

// At most this many drives are looked at (the drive list holds 25 roots).
constexpr int kMaxDrives = 25;

// Mounted file systems in the order the system lists them, from the text of
// /proc/mounts; only those on block devices.
QList<Drive> drivesFromMounts(const QString& mountsText);

// The kernel's removable flag for the disk that holds a partition.
bool isRemovableDevice(const QString& device, const QString& sysRoot = QStringLiteral("/sys"));

// Where the editor would be on a drive.
QString candidatePath(const Drive& drive);

// The first drive, in the system's order, that is removable, is not the floppy
// drive A: and holds a readable editor; empty when none does.
QString findEditor(const QList<Drive>& drives, const std::function<bool(const Drive&)>& removable);

} // namespace kruldr

/*
 * Finds the editor on a removable drive. drivesFromMounts parses /proc/mounts text into mounted
 * block devices, and isRemovableDevice reads each device's removable flag from sysfs. findEditor
 * walks the drives in order and takes the first removable one that holds a readable editor. The
 * removable test is passed in as a function, so the same walk serves each platform's own test.
 */
#include "launcher/DriveScan.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace kruldr {

namespace {

// /proc/mounts writes spaces and other special characters as octal escapes.
QString unescapeMountField(const QString& field)
{
    QString out;
    for (qsizetype i = 0; i < field.size(); ++i) {
        // A backslash followed by three octal digits becomes one character, so "My\040Disk" reads
        // as "My Disk"; a backslash without three valid octal digits after it is kept as it
        // stands.
        if (field[i] == QLatin1Char('\\') && i + 3 < field.size()) {
            bool ok = false;
            const int code = field.mid(i + 1, 3).toInt(&ok, 8);
            if (ok) {
                out += QChar(code);
                i += 3;
                continue;
            }
        }
        out += field[i];
    }
    return out;
}

} // namespace

QList<Drive> drivesFromMounts(const QString& mountsText)
{
    QList<Drive> drives;
    for (const QString& line : mountsText.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList f = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // Field 0 is the source device and field 1 the mount point; sources not under /dev/, such
        // as proc, are skipped.
        if (f.size() < 2 || !f[0].startsWith(QLatin1String("/dev/")))
            continue;
        drives.append({unescapeMountField(f[1]), unescapeMountField(f[0])});
        if (drives.size() >= kMaxDrives)
            break;
    }
    return drives;
}

bool isRemovableDevice(const QString& device, const QString& sysRoot)
{
    // /sys/class/block/<partition> links into its disk's folder; the disk's
    // folder (the partition's parent, or the device itself) has "removable".
    const QString name = QFileInfo(QFileInfo(device).canonicalFilePath().isEmpty() ? device
                                                                                    : QFileInfo(device).canonicalFilePath())
                             .fileName();
    // The device path is first resolved through links, so a name under /dev/disk/ gives the kernel
    // name such as sdb1; its class/block entry is then resolved to its real folder, which is empty
    // when the kernel has no such block device.
    const QString block = QFileInfo(sysRoot + QStringLiteral("/class/block/") + name).canonicalFilePath();
    if (block.isEmpty())
        return false;
    for (const QString& dir : {block, QFileInfo(block).path()}) {
        QFile f(dir + QStringLiteral("/removable"));
        // The partition's own folder is tried before its parent disk's; the first removable file
        // that opens decides, and only "1" counts.
        if (f.open(QIODevice::ReadOnly))
            return f.readAll().trimmed() == "1";
    }
    return false;
}

QString candidatePath(const Drive& drive)
{
#ifdef _WIN32
    return drive.root + QStringLiteral("\\Kantorel\\Kantorel.exe");
#else
    return QDir(drive.root).filePath(QStringLiteral("Kantorel/Kantorel"));
#endif
}

QString findEditor(const QList<Drive>& drives, const std::function<bool(const Drive&)>& removable)
{
    int seen = 0;
    for (const Drive& d : drives) {
        // The walk stops after 25 drives even when the list given is longer.
        if (++seen > kMaxDrives)
            break;
        if (!removable(d))
            continue;
        if (d.root.startsWith(QLatin1String("A:"), Qt::CaseInsensitive))
            continue; // the floppy drive
        const QString path = candidatePath(d);
        QFile f(path);
        if (f.open(QIODevice::ReadOnly)) {
            f.close();
            return path;
        }
    }
    return {};
}

} // namespace kruldr

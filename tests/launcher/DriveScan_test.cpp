/*
 * Tests the launcher's drive scan: turning mount-table text into drives, picking the editor from
 * the first removable drive that holds it, and reading the kernel's removable flag from a
 * block-device tree. Each test builds its input in memory or under a QTemporaryDir, so no real
 * mount table, device or kernel folder is read.
 */
#include "launcher/DriveScan.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kruldr;

namespace {

// Gives a drive root the Kantorel/Kantorel file; a root without it, like the empty one below,
// yields no editor.
void makeEditor(const QString& root)
{
    QDir().mkpath(root + QStringLiteral("/Kantorel"));
    QFile f(root + QStringLiteral("/Kantorel/Kantorel"));
    f.open(QIODevice::WriteOnly);
    f.write("#!/bin/sh\n");
}

} // namespace

TEST(Launcher, ReadsMountedBlockDevicesInOrder)
{
    // Only the /dev lines count, so proc and tmpfs are dropped and two drives remain; "\\040" is
    // the mount table's octal escape for a space, which the root must show decoded as "MY STICK".
    const QString mounts = QStringLiteral(
        "proc /proc proc rw 0 0\n"
        "/dev/sda1 / ext4 rw 0 0\n"
        "/dev/sdb1 /media/u/MY\\040STICK vfat rw 0 0\n"
        "tmpfs /run tmpfs rw 0 0\n");
    const QList<Drive> d = drivesFromMounts(mounts);
    ASSERT_EQ(d.size(), 2);
    EXPECT_EQ(d[0].root, QStringLiteral("/"));
    EXPECT_EQ(d[1].root, QStringLiteral("/media/u/MY STICK"));
    EXPECT_EQ(d[1].device, QStringLiteral("/dev/sdb1"));

    QString many;
    // Forty device lines ask for more drives than the scan keeps, so the result stops at
    // kMaxDrives.
    for (int i = 0; i < 40; ++i)
        many += QStringLiteral("/dev/sd%1 /m/%1 vfat rw 0 0\n").arg(i);
    EXPECT_EQ(drivesFromMounts(many).size(), kMaxDrives);
}

TEST(Launcher, FindsTheEditorOnTheFirstRemovableDrive)
{
    QTemporaryDir tmp;
    const QString fixed = tmp.filePath("fixed"), stick1 = tmp.filePath("stick1"), stick2 = tmp.filePath("stick2"),
                  empty = tmp.filePath("empty");
    for (const QString& r : {fixed, stick1, stick2})
        makeEditor(r);
    QDir().mkpath(empty);
    // Counts every root except fixed as removable, so the test needs no real devices.
    auto removableRoots = [&](const Drive& d) { return d.root != fixed; };

    struct Case {
        QList<Drive> drives;
        QString expected;
    };
    // In the first case fixed holds the editor but is not removable and empty is removable but
    // holds nothing, so stick1 wins over stick2 by coming first.
    const Case cases[] = {
        {{{fixed, {}}, {empty, {}}, {stick1, {}}, {stick2, {}}}, candidatePath({stick1, {}})}, // first in order
        {{{fixed, {}}}, QString()},                                                              // fixed drives never
        {{{empty, {}}}, QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(findEditor(c.drives, removableRoots), c.expected);
}

TEST(Launcher, ReadsTheKernelsRemovableFlag)
{
    QTemporaryDir sys;
    // /sys/class/block/sdb1 -> ../../devices/.../sdb/sdb1, the disk folder holds "removable".
    const QString disk = sys.filePath("devices/usb/sdb");
    QDir().mkpath(disk + QStringLiteral("/sdb1"));
    QDir().mkpath(sys.filePath("devices/ata/sda/sda1"));
    QFile r1(disk + QStringLiteral("/removable"));
    r1.open(QIODevice::WriteOnly);
    r1.write("1\n");
    r1.close();
    QFile r0(sys.filePath("devices/ata/sda/removable"));
    r0.open(QIODevice::WriteOnly);
    r0.write("0\n");
    r0.close();
    QDir().mkpath(sys.filePath("class/block"));
    // Each class/block entry links into its partition folder, and the flag is read from the disk
    // folder above it: sdb holds 1, sda holds 0.
    QFile::link(disk + QStringLiteral("/sdb1"), sys.filePath("class/block/sdb1"));
    QFile::link(sys.filePath("devices/ata/sda/sda1"), sys.filePath("class/block/sda1"));
    // The device path is not on disk; only its last name, sdb1, is looked up under the given sys
    // root.
    EXPECT_TRUE(isRemovableDevice(QStringLiteral("/nonexistent/sdb1"), sys.path()));
    EXPECT_FALSE(isRemovableDevice(QStringLiteral("/nonexistent/sda1"), sys.path()));
    // sdz9 has no class/block entry, so it reads as not removable.
    EXPECT_FALSE(isRemovableDevice(QStringLiteral("/nonexistent/sdz9"), sys.path()));
}

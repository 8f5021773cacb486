#include "WindowFixture.h"

#include "app/SingleInstance.h"

#include <QProcess>
#include <QSignalSpy>

namespace kantorel::test {

namespace {

// The running editor is found by the user's home and desktop session: each
// test gets a home of its own, so that tests running side by side do not
// answer each other.
class OwnHome {
public:
    OwnHome() : m_old(qgetenv("HOME")) { qputenv("HOME", m_dir.path().toUtf8()); }
    ~OwnHome() { qputenv("HOME", m_old); }

private:
    QTemporaryDir m_dir;
    QByteArray m_old;
};

// An environment variable set for the life of the object.
class EnvValue {
public:
    EnvValue(const char* name, const QByteArray& value) : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name))
    {
        qputenv(name, value);
    }
    ~EnvValue()
    {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    const char* m_name;
    bool m_had;
    QByteArray m_old;
};

} // namespace

// A start on another display or in another desktop session (another session
// bus) of the same user runs an editor of its own there: its file never opens
// in a window on a screen the user may not see.
TEST_F(WindowTest, ASecondStartHandsOverOnlyWithinItsDesktopSession)
{
    OwnHome home;
    EnvValue display("DISPLAY", ":5");
    EnvValue wayland("WAYLAND_DISPLAY", "");
    EnvValue bus("DBUS_SESSION_BUS_ADDRESS", "unix:path=/run/user/1000/bus-a");
    SingleInstance running;
    ASSERT_TRUE(running.listen());
    struct Case {
        const char* variable;
        const char* value;
        bool handedOver;
    };
    const Case cases[] = {
        {"DISPLAY", ":5", true},       // the same session
        {"DISPLAY", ":5.0", true},     // the same display, its first screen named
        {"DISPLAY", ":6", false},      // another display
        {"WAYLAND_DISPLAY", "wayland-1", false},
        {"DBUS_SESSION_BUS_ADDRESS", "unix:path=/run/user/1000/bus-b", false}, // another login
    };
    for (const Case& c : cases) {
        EnvValue changed(c.variable, c.value);
        SingleInstance second;
        EXPECT_EQ(second.handOverToRunning(QStringLiteral("NULL")), c.handedOver) << c.variable << "=" << c.value;
    }
}

// The test plays the running editor; the real program is started a second time.
TEST_F(WindowTest, ASecondStartHandsItsDocumentToTheRunningWindowAndEnds)
{
    OwnHome home;
    SingleInstance running;
    ASSERT_TRUE(running.listen());
    QObject::connect(&running, &SingleInstance::received, window.get(), &MainWindow::handOver);
    QSignalSpy spy(&running, &SingleInstance::received);
    const QString doc = program.newDocument(QStringLiteral("second.krm"));
    const int before = window->session().count();

    QProcess second;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    second.setProcessEnvironment(env);
    second.start(QStringLiteral(KANTOREL_PROGRAM_DIR "/Kantorel"), {doc});
    ASSERT_TRUE(second.waitForStarted(10000));
    // The running window answers while the second start waits for it.
    for (int i = 0; i < 200 && second.state() != QProcess::NotRunning; ++i)
        QTest::qWait(50);
    ASSERT_EQ(second.state(), QProcess::NotRunning) << "the second start did not end";
    EXPECT_EQ(second.exitCode(), 0);
    ASSERT_TRUE(spy.wait(2000) || spy.count() > 0);
    EXPECT_EQ(window->session().count(), before + 1);
    EXPECT_EQ(window->session().currentPath(), doc);
}

TEST_F(WindowTest, ASecondStartWithoutADocumentOpensNothing)
{
    OwnHome home;
    SingleInstance running;
    ASSERT_TRUE(running.listen());
    QObject::connect(&running, &SingleInstance::received, window.get(), &MainWindow::handOver);
    QSignalSpy spy(&running, &SingleInstance::received);
    const int before = window->session().count();
    QProcess second;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    second.setProcessEnvironment(env);
    second.start(QStringLiteral(KANTOREL_PROGRAM_DIR "/Kantorel"), {});
    ASSERT_TRUE(second.waitForStarted(10000));
    for (int i = 0; i < 200 && second.state() != QProcess::NotRunning; ++i)
        QTest::qWait(50);
    ASSERT_EQ(second.state(), QProcess::NotRunning);
    EXPECT_EQ(second.exitCode(), 0);
    ASSERT_TRUE(spy.wait(2000) || spy.count() > 0);
    EXPECT_EQ(window->session().count(), before);
}

} // namespace kantorel::test

#include "WindowFixture.h"

#include "app/SingleInstance.h"

#include <QProcess>
#include <QSignalSpy>

namespace kantorel::test {

namespace {

// The running editor is found by the user's home: each test gets a home of
// its own, so that tests running side by side do not answer each other.
class OwnHome {
public:
    OwnHome() : m_old(qgetenv("HOME")) { qputenv("HOME", m_dir.path().toUtf8()); }
    ~OwnHome() { qputenv("HOME", m_old); }

private:
    QTemporaryDir m_dir;
    QByteArray m_old;
};

} // namespace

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

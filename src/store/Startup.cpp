#include "store/Startup.h"

#include <QCryptographicHash>
#include <QDir>

namespace kantorel {

QString startupStageName(StartupStage stage)
{
    switch (stage) {
    case StartupStage::RememberMenus: return QStringLiteral("保存窗口菜单");
    case StartupStage::ChooseLanguage: return QStringLiteral("选择语言");
    case StartupStage::WorkFolder: return QStringLiteral("获取临时文件夹");
    case StartupStage::InstanceCheck: return QStringLiteral("软件启动检测");
    case StartupStage::Parameters: return QStringLiteral("参数设定");
    case StartupStage::DefaultFonts: return QStringLiteral("默认字体设定");
    case StartupStage::CommandLine: return QStringLiteral("命令行处理");
    }
    return {};
}

QString startupFailureMessage(const QString& missingFilesText, StartupStage stage, const StageFailure& failure)
{
    return missingFilesText + QStringLiteral("\r\n") + failure.description + QLatin1Char('(')
           + QString::number(failure.number) + QLatin1Char(')') + QStringLiteral("\r\n") + startupStageName(stage);
}

std::optional<QString> runStartup(const std::vector<StartupStep>& steps, const QString& missingFilesText)
{
    for (const StartupStep& step : steps) {
        if (auto failure = step.run())
            return startupFailureMessage(missingFilesText, step.stage, *failure);
    }
    return std::nullopt;
}

QByteArray encodeHandOver(const QString& commandLine)
{
    QString line = commandLine;
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return QByteArrayLiteral("NULL\n") + line.toUtf8() + '\n';
}

QStringList decodeHandOver(const QByteArray& data)
{
    QStringList texts;
    for (const QByteArray& line : data.split('\n'))
        if (!line.isEmpty())
            texts.append(QString::fromUtf8(line));
    return texts;
}

namespace {

// ":0.0" and ":0" are one display: the screen after the dot is left out.
QByteArray displayWithoutScreen(QByteArray display)
{
    const qsizetype colon = display.lastIndexOf(':');
    const qsizetype dot = display.lastIndexOf('.');
    if (colon >= 0 && dot > colon)
        display.truncate(dot);
    return display;
}

} // namespace

QString instanceSocketName()
{
    // One running editor per user and desktop session. A second start on another
    // display or in another login of the same user (with its own session bus)
    // opens its file there, never in a window on a screen the user cannot see.
    QByteArray session = QDir::homePath().toUtf8();
    for (const QByteArray& part : {displayWithoutScreen(qgetenv("DISPLAY")), qgetenv("WAYLAND_DISPLAY"),
                                   qgetenv("DBUS_SESSION_BUS_ADDRESS")}) {
        session += '\n';
        session += part;
    }
    return QStringLiteral("kantorel-") + QString::fromLatin1(QCryptographicHash::hash(session, QCryptographicHash::Sha1).toHex().left(12));
}

} // namespace kantorel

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

QString instanceSocketName()
{
    // One running editor per user: the socket is named after the user's home.
    const QByteArray home = QDir::homePath().toUtf8();
    return QStringLiteral("kantorel-") + QString::fromLatin1(QCryptographicHash::hash(home, QCryptographicHash::Sha1).toHex().left(12));
}

} // namespace kantorel

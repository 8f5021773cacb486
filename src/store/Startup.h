#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace kantorel {

// The stages of start-up, each with the name shown when it fails.
enum class StartupStage {
    RememberMenus,  // "保存窗口菜单"
    ChooseLanguage, // "选择语言"
    WorkFolder,     // "获取临时文件夹"
    InstanceCheck,  // "软件启动检测"
    Parameters,     // "参数设定"
    DefaultFonts,   // "默认字体设定"
    CommandLine,    // "命令行处理"
};

QString startupStageName(StartupStage stage);

struct StageFailure {
    QString description;
    int number = 0;
};

struct StartupStep {
    StartupStage stage;
    // Returns a failure, or nothing when the stage went well.
    std::function<std::optional<StageFailure>()> run;
};

// The message that ends the program when a stage fails: the missing-files text,
// the error's description and number, and the stage's name.
QString startupFailureMessage(const QString& missingFilesText, StartupStage stage, const StageFailure& failure);

// Runs the stages in order; on the first failure returns its message.
std::optional<QString> runStartup(const std::vector<StartupStep>& steps, const QString& missingFilesText);

// The hand-over of a command line to the running instance: the text "NULL"
// first (which the receiver ignores), then the command line, each one line.
QByteArray encodeHandOver(const QString& commandLine);
// Splits what arrived into the texts to hand to the session, in order.
QStringList decodeHandOver(const QByteArray& data);
// The socket of the running instance of this user's desktop session (the display and session bus).
QString instanceSocketName();

} // namespace kantorel

/*
 * Checks that runStartup stops at the first failing step and reports it with its stage, and that
 * the hand-over text carries a NULL entry before the command line.
 */
#include "store/Startup.h"

#include <gtest/gtest.h>

using namespace kantorel;

TEST(Startup, FailureNamesTheStage)
{
    int ran = 0;
    std::vector<StartupStep> steps = {
        {StartupStage::ChooseLanguage, [&]() -> std::optional<StageFailure> { ++ran; return std::nullopt; }},
        {StartupStage::WorkFolder, [&]() -> std::optional<StageFailure> { ++ran; return StageFailure{QStringLiteral("Permission denied"), 75}; }},
        {StartupStage::CommandLine, [&]() -> std::optional<StageFailure> { ++ran; return std::nullopt; }},
    };
    const auto message = runStartup(steps, QStringLiteral("Files are missing"));
    ASSERT_TRUE(message);
    // Traced: the heading, CR LF, the failure text with its code in parentheses, CR LF, then the
    // failing stage's label; ran is 2 because the third step never starts.
    EXPECT_EQ(*message, QStringLiteral("Files are missing\r\nPermission denied(75)\r\n获取临时文件夹"));
    EXPECT_EQ(ran, 2);
    steps.erase(steps.begin() + 1);
    EXPECT_FALSE(runStartup(steps, QString()));
}

TEST(Startup, HandOverSendsNullThenTheCommandLine)
{
    const QByteArray wire = encodeHandOver(QStringLiteral("/home/u/歌.krm"));
    EXPECT_EQ(decodeHandOver(wire), QStringList({QStringLiteral("NULL"), QStringLiteral("/home/u/歌.krm")}));
    EXPECT_EQ(decodeHandOver(encodeHandOver(QStringLiteral("a\nb"))).last(), QStringLiteral("a b"));
}

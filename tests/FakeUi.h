#pragma once

#include "output/PrintLayout.h"
#include "store/UiPort.h"

#include <QStringList>

#include <deque>

namespace kantorel::test {

// Answers the program's questions from a script and remembers what it was told.
class FakeUi : public UiPort {
public:
    std::deque<Answer> answers;                 // for ask(); Cancel when empty
    std::deque<std::optional<QString>> openFiles;
    std::deque<std::optional<SaveChoice>> saveFiles;
    QStringList asked;                          // "title|text"
    QStringList messages;                       // "caption|text"
    QStringList proposedNames;
    std::deque<std::optional<QString>> texts;   // for askText()
    std::deque<std::optional<output::PrintRequest>> prints; // for printSettings()
    QList<output::PrintSetup> printSetups;      // what the print dialog was shown with

    Answer ask(const QString& text, const QString& title, Buttons, Icon) override
    {
        asked << title + QLatin1Char('|') + text;
        if (answers.empty())
            return Answer::Cancel;
        Answer a = answers.front();
        answers.pop_front();
        return a;
    }
    void message(const QString& text, const QString& title, Icon) override
    {
        messages << title + QLatin1Char('|') + text;
    }
    void messageWindow(const QString& caption, const QString& text) override
    {
        messages << caption + QLatin1Char('|') + text;
    }
    std::optional<QString> chooseOpenFile(const QString&, const QString&) override
    {
        if (openFiles.empty())
            return std::nullopt;
        auto f = openFiles.front();
        openFiles.pop_front();
        return f;
    }
    std::optional<QString> askText(const QString& prompt, const QString& title, const QString&) override
    {
        asked << title + QLatin1Char('|') + prompt;
        if (texts.empty())
            return std::nullopt;
        auto t = texts.front();
        texts.pop_front();
        return t;
    }
    bool printSettings(output::PrintSetup& setup, output::PrintRequest& request) override
    {
        printSetups << setup;
        if (prints.empty() || !prints.front()) {
            if (!prints.empty())
                prints.pop_front();
            return false;
        }
        request = *prints.front();
        prints.pop_front();
        return true;
    }
    std::optional<SaveChoice> chooseSaveFile(const QString&, const QString&, const QString& proposed,
                                             const QString&, int) override
    {
        proposedNames << proposed;
        if (saveFiles.empty())
            return std::nullopt;
        auto f = saveFiles.front();
        saveFiles.pop_front();
        return f;
    }
};

// Language keys stand for themselves in tests, so messages can be checked by key.
inline QString keyAsText(const QString& key) { return key; }

} // namespace kantorel::test

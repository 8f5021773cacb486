#pragma once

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
    // The transposition panel and the automatic layout dialog: the answers, and
    // what each was opened with.
    std::deque<std::optional<TranspositionChoice>> transpositions;
    std::deque<std::optional<AutoLayoutFields>> autoLayouts;
    QList<AutoLayoutFields> autoLayoutsShown;
    std::deque<std::optional<KeySignatureChoice>> keySignatures;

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
    std::optional<TranspositionChoice> chooseTransposition(const TranspositionChoice&, const QStringList&) override
    {
        if (transpositions.empty())
            return std::nullopt;
        auto t = transpositions.front();
        transpositions.pop_front();
        return t;
    }
    std::optional<AutoLayoutFields> editAutoLayout(const AutoLayoutFields& fields) override
    {
        autoLayoutsShown << fields;
        if (autoLayouts.empty())
            return std::nullopt;
        auto f = autoLayouts.front();
        autoLayouts.pop_front();
        return f;
    }
    std::optional<KeySignatureChoice> chooseKeySignature(const QStringList&) override
    {
        if (keySignatures.empty())
            return std::nullopt;
        auto k = keySignatures.front();
        keySignatures.pop_front();
        return k;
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

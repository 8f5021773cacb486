#pragma once

#include "app/dialogs/DialogText.h"
#include "services/LanguageFolders.h"

#include <QDialog>
#include <QList>

#include <optional>

class QListWidget;

namespace kantorel {

// "Language": the languages of the "lang" folder as a list ("languages"), each
// shown by its picture when it has one, else by its folder name. A double
// click or OK chooses.
class LanguageChooser : public QDialog {
public:
    LanguageChooser(const QList<LanguageFolders::Choice>& languages, DialogTranslate tr, QWidget* parent = nullptr);
    // The folder name of the language chosen; nothing when none is selected.
    std::optional<QString> chosen() const;

private:
    QList<LanguageFolders::Choice> m_languages;
    QListWidget* m_list = nullptr;
};

} // namespace kantorel

// The language of Qt's own texts: the program started in sessions of several languages shows its
// file dialogs in the session's language, and its own texts as they are.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/test_names.h"

namespace {

struct SessionCase {
    std::string name;
    std::map<QString, QString> environment;  // the session's language settings
    QStringList shown;                       // what the probe prints, line by line
};

void PrintTo(const SessionCase& session, std::ostream* out) {
    *out << session.name;
}

// The dialogs' texts of the probe, and the error box, whose texts are the program's own.
QStringList dialogTexts(const QString& openTitle, const QString& open, const QString& saveTitle,
                        const QString& save, const QString& cancel, const QStringList& labels) {
    QStringList texts{QStringLiteral("open dialog"), QStringLiteral("title: ") + openTitle};
    for (const QString& label : labels) {
        texts << QStringLiteral("label: ") + label;
    }
    texts << QStringLiteral("button: ") + open << QStringLiteral("button: ") + cancel;
    texts << QStringLiteral("save dialog") << QStringLiteral("title: ") + saveTitle;
    for (const QString& label : labels) {
        texts << QStringLiteral("label: ") + label;
    }
    texts << QStringLiteral("button: ") + save << QStringLiteral("button: ") + cancel;
    texts << QStringLiteral("error box") << QStringLiteral("title: Zellbild")
          << QStringLiteral("label: File not found.") << QStringLiteral("button: OK");
    return texts;
}

std::vector<SessionCase> sessionCases() {
    const QStringList german = dialogTexts(
        QStringLiteral("Öffnen"), QStringLiteral("&Öffnen"), QStringLiteral("Speichern unter"),
        QStringLiteral("S&peichern"), QStringLiteral("Abbrechen"),
        {QStringLiteral("Suchen in:"), QStringLiteral("Datei&name:"),
         QStringLiteral("Dateien des Typs:")});
    const QStringList english =
        dialogTexts(QStringLiteral("Open"), QStringLiteral("&Open"), QStringLiteral("Save As"),
                    QStringLiteral("&Save"), QStringLiteral("Cancel"),
                    {QStringLiteral("Look in:"), QStringLiteral("File &name:"),
                     QStringLiteral("Files of type:")});
    return {
        {"a German session", {{"LANG", "de_DE.UTF-8"}}, german},
        {"an Austrian session, which takes the German catalogue",
         {{"LANG", "de_AT.UTF-8"}},
         german},
        {"an English session", {{"LANG", "en_US.UTF-8"}}, english},
        // Desktops set LANGUAGE to the language the user chose, before that of LANG.
        {"German chosen in an English session",
         {{"LANG", "en_US.UTF-8"}, {"LANGUAGE", "de"}},
         german},
        {"the C locale", {{"LANG", "C.UTF-8"}}, english},
    };
}

// Lines as plain strings, which a failing comparison prints readably.
std::vector<std::string> linesOf(const QStringList& lines) {
    std::vector<std::string> plain;
    for (const QString& line : lines) {
        plain.push_back(line.toStdString());
    }
    return plain;
}

class SessionLanguageTest : public testing::TestWithParam<SessionCase> {};

TEST_P(SessionLanguageTest, FileDialogsSpeakTheSessionsLanguage) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* setting : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        environment.remove(QString::fromLatin1(setting));
    }
    for (const auto& [name, value] : GetParam().environment) {
        environment.insert(name, value);
    }
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess probe;
    probe.setProcessEnvironment(environment);
    probe.start(QStringLiteral(ZELLBILD_SESSION_LANGUAGE_PROBE), {});
    // A guard against a dialog that never closes, not a measure of time.
    ASSERT_TRUE(probe.waitForFinished(60000)) << "the probe did not end";
    EXPECT_EQ(probe.exitCode(), 0) << probe.readAllStandardError().toStdString();
    const QStringList shown = QString::fromUtf8(probe.readAllStandardOutput())
                                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    EXPECT_EQ(linesOf(shown), linesOf(GetParam().shown));
}

INSTANTIATE_TEST_SUITE_P(Sessions, SessionLanguageTest, testing::ValuesIn(sessionCases()),
                         [](const testing::TestParamInfo<SessionCase>& param) {
                             return testing_support::testNameOf(param.param.name);
                         });

}  // namespace

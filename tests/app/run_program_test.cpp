// A saved game named on the command line, opened on the headless port once the window is up.
#include "app/run_program.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/savegame/example_game.h"
#include "tests/ui/window_fixture.h"

namespace {

using savegame_test::TemporaryFolder;
using testing_support::WindowSession;

// What the window showed when the loop first ran dry, and what happened on the way.
struct Outcome {
    game::Grid solutionAtFirstPaint;  // the solution the first paint showed
    int paintsBeforeBox = -1;         // paints done when an error box opened
    game::Grid solution;
    game::Grid playerGrid;
    int moves = -1;
    std::string moveLabel;
    std::vector<std::string> columnClues;
    std::vector<std::string> rowClues;
    std::vector<headlessport::MessageBoxRecord> boxes;
    std::string proposedName;
    bool clockRuns = false;
};

// The new game's picture: a diagonal, whose clues differ from those of the saved game's solution
// (bank picture 1).
game::Grid diagonal() {
    game::Grid grid;
    for (int i = 1; i <= game::kGridSize; ++i) {
        grid(i, i) = game::kFilled;
    }
    return grid;
}

const std::vector<std::string> kDiagonalClues(game::kGridSize, "1");

Outcome runWith(const std::optional<std::string>& savedGame) {
    WindowSession session;
    session.scriptRandomPicture(diagonal());
    Outcome outcome;
    int paints = 0;
    const forms::TNotifyEvent paint = session.form->Pb1->OnPaint;
    session.form->Pb1->OnPaint = [&](forms::TObject* sender) {
        if (paints++ == 0) {
            outcome.solutionAtFirstPaint = session.form->solutionGrid;
        }
        paint(sender);
    };
    session.port.onMessageBox = [&](const headlessport::MessageBoxRecord&) {
        outcome.paintsBeforeBox = paints;
    };
    session.port.onIdle = [&] {
        uzellbild::Tfrotor& form = *session.form;
        outcome.solution = form.solutionGrid;
        outcome.playerGrid = form.playerGrid;
        outcome.moves = form.moves;
        outcome.moveLabel = form.L39->Caption();
        outcome.columnClues = session.shownColumnClues();
        outcome.rowClues = session.shownRowClues();
        outcome.boxes = session.port.messageBoxes();
        outcome.proposedName = form.OpenDialog1->FileName;
        outcome.clockRuns = form.Timer1->Enabled();
        return false;  // the loop ends here, as if the window had been closed
    };
    app::runProgram(session.application, *session.form, savedGame);
    return outcome;
}

TEST(RunProgram, WithoutSavedGameTheNewGameRuns) {
    const Outcome outcome = runWith(std::nullopt);
    EXPECT_EQ(outcome.solution, diagonal());
    EXPECT_EQ(outcome.columnClues, kDiagonalClues);
    EXPECT_EQ(outcome.rowClues, kDiagonalClues);
    EXPECT_EQ(outcome.moveLabel, "Züge 0");
    EXPECT_TRUE(outcome.boxes.empty());
    EXPECT_EQ(outcome.proposedName, "");
}

TEST(RunProgram, SavedGameIsShownAfterTheFirstPaintAndProposedByTheOpenDialog) {
    ASSERT_EQ(savegame_test::exampleSolution(), testing_support::pictureOne());
    TemporaryFolder folder;
    const std::string path = folder.file("Spielstand ä.zbd");
    savegame_test::writeBytes(folder.path() / u8"Spielstand ä.zbd", savegame_test::exampleFile());

    const Outcome outcome = runWith(path);
    EXPECT_EQ(outcome.solutionAtFirstPaint, diagonal()) << "the first paint shows the new game";
    EXPECT_EQ(outcome.solution, savegame_test::exampleSolution());
    EXPECT_EQ(outcome.playerGrid, savegame_test::examplePlayerGrid());
    EXPECT_EQ(outcome.moves, savegame_test::kExampleMoves);
    EXPECT_EQ(outcome.moveLabel, "Züge 37");
    EXPECT_EQ(outcome.columnClues, testing_support::kPictureOneColumnClues);
    EXPECT_EQ(outcome.rowClues, testing_support::kPictureOneRowClues);
    EXPECT_TRUE(outcome.clockRuns);
    EXPECT_TRUE(outcome.boxes.empty());
    EXPECT_EQ(outcome.proposedName, path);
}

// A file the load refuses: the load's own error box over the painted window, and the new game
// goes on untouched.
TEST(RunProgram, UnreadableSavedGameShowsTheLoadsErrorBoxAndTheNewGameGoesOn) {
    TemporaryFolder folder;
    struct Case {
        const char* name;
        std::optional<std::string> content;  // nothing: the file does not exist
        const char* boxText;
    };
    std::vector<std::string> lettered = savegame_test::exampleLines();
    lettered[5][3] = 'x';
    const Case cases[] = {
        {"missing file", std::nullopt, "File not found."},
        {"a letter in a grid line", savegame_test::joinLines(lettered),
         "'x' is not a valid integer value."},
        {"no number in line 1", std::string("zwei\r\n"), "Invalid numeric input."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder.file(std::string(c.name) + ".zbd");
        if (c.content) {
            savegame_test::writeBytes(folder.path() / (std::string(c.name) + ".zbd"), *c.content);
        }
        const Outcome outcome = runWith(path);
        ASSERT_EQ(outcome.boxes.size(), 1u);
        EXPECT_EQ(outcome.boxes[0].text, c.boxText);
        EXPECT_EQ(outcome.boxes[0].caption, "Zellbild");
        EXPECT_EQ(outcome.boxes[0].icon, forms::MessageBoxIcon::Stop);
        EXPECT_GE(outcome.paintsBeforeBox, 1) << "the box comes after the first paint";
        EXPECT_EQ(outcome.solution, diagonal());
        EXPECT_EQ(outcome.playerGrid, game::Grid{});
        EXPECT_EQ(outcome.moves, 0);
        EXPECT_EQ(outcome.columnClues, kDiagonalClues);
        EXPECT_EQ(outcome.moveLabel, "Züge 0");
        EXPECT_TRUE(outcome.clockRuns);
        EXPECT_EQ(outcome.proposedName, path);
    }
}

}  // namespace

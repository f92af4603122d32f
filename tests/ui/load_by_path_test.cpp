// Loading a saved game by its path, the way the open command loads the file its dialog chose.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tests/savegame/example_game.h"
#include "tests/ui/window_fixture.h"

namespace {

using savegame_test::TemporaryFolder;
using testing_support::WindowFixture;

// The game under test already has one pressed cell and one move, so a load that replaces the game
// and a failed load that keeps it can both be told from a fresh grid. File dialogs are answered by
// the test itself.
class LoadByPathTest : public WindowFixture {
  protected:
    LoadByPathTest() {
        scriptBankPicture(2);
        show();
        pressCell(3, 3);
        // The handler reads dialogAnswer when a dialog opens, not when it is installed, so a test
        // can set the path after construction. Counting the calls lets a test prove that no dialog
        // came up.
        port.onFileDialog = [this](forms::TFileDialog&) -> std::optional<std::string> {
            ++dialogs;
            return dialogAnswer;
        };
    }

    TemporaryFolder folder;
    std::optional<std::string> dialogAnswer;
    int dialogs = 0;
};

TEST_F(LoadByPathTest, InstallsTheFileWithoutADialogAndRepaints) {
    savegame_test::writeBytes(folder.path() / "spiel.zbd", savegame_test::exampleFile());
    // Moving the clock on first separates the present from the time the window was opened, so a
    // load that left startTime alone would not match the check below.
    port.advance(5000);
    const std::size_t drawn = port.screen(*form->Pb1).totalCalls();

    form->loadSavedGame(folder.file("spiel.zbd"));

    EXPECT_EQ(dialogs, 0);
    EXPECT_TRUE(port.messageBoxes().empty());
    EXPECT_EQ(form->moves, savegame_test::kExampleMoves);
    EXPECT_EQ(form->solutionGrid, savegame_test::exampleSolution());
    EXPECT_EQ(form->playerGrid, savegame_test::examplePlayerGrid());
    // The start is set back by the saved playing time, so that now minus startTime equals the time
    // already played and the clock continues from there.
    EXPECT_EQ(form->startTime, port.clock().now() - savegame_test::kExampleElapsed);
    EXPECT_TRUE(form->Timer1->Enabled());
    EXPECT_EQ(form->L39->Caption(), "Züge " + std::to_string(savegame_test::kExampleMoves));
    EXPECT_GT(port.screen(*form->Pb1).totalCalls(), drawn) << "the board was not repainted";
}

TEST_F(LoadByPathTest, TheOpenCommandAndTheMethodGiveTheSameGame) {
    savegame_test::writeBytes(folder.path() / "spiel.zbd", savegame_test::exampleFile());
    dialogAnswer = folder.file("spiel.zbd");
    click(*form->Button2);
    ASSERT_EQ(dialogs, 1);
    // Copying the form into a GameState keeps only that base part, a snapshot that later changes
    // to the form do not touch.
    const game::GameState byCommand = *form;

    // This press changes the grid and the counter, so the second load must really install the file
    // to match the snapshot.
    pressCell(5, 5);
    form->loadSavedGame(folder.file("spiel.zbd"));

    EXPECT_EQ(form->moves, byCommand.moves);
    EXPECT_EQ(form->solutionGrid, byCommand.solutionGrid);
    EXPECT_EQ(form->playerGrid, byCommand.playerGrid);
    EXPECT_EQ(form->startTime, byCommand.startTime);  // the virtual clock stood still
}

TEST_F(LoadByPathTest, AFailedLoadGivesTheOpenCommandsErrorBoxAndKeepsTheGame) {
    const std::string missing = folder.file("fehlt.zbd");
    dialogAnswer = missing;
    click(*form->Button2);
    // This is an ASSERT because the next line indexes the first box.
    ASSERT_EQ(port.messageBoxes().size(), 1u);
    // The record is copied, so it does not depend on the list that grows with the second box.
    const headlessport::MessageBoxRecord byCommand = port.messageBoxes()[0];
    // An empty text would make the comparison of the two boxes below meaningless.
    EXPECT_FALSE(byCommand.text.empty());

    const game::GameState before = *form;
    // The direct call runs inside Guard, and its failure must have become a second message box by
    // the time Guard returns, with the same text as the button's.
    application.Guard([&] { form->loadSavedGame(missing); });

    ASSERT_EQ(port.messageBoxes().size(), 2u);
    EXPECT_EQ(port.messageBoxes()[1].text, byCommand.text);
    EXPECT_EQ(port.messageBoxes()[1].caption, "Zellbild");
    EXPECT_EQ(port.messageBoxes()[1].icon, forms::MessageBoxIcon::Stop);
    EXPECT_EQ(form->moves, before.moves);
    EXPECT_EQ(form->playerGrid, before.playerGrid);
    EXPECT_EQ(form->solutionGrid, before.solutionGrid);
    EXPECT_EQ(form->startTime, before.startTime);
}

}  // namespace

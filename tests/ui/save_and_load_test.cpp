// The save and load commands of the window, played through the headless port: cancel, save and
// load with the clock going on, loaded games already solved, and failed loads and saves that
// leave the game as it was.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "platform/rtl/datetime.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/textfile.h"
#include "savegame/savegame.h"
#include "tests/savegame/example_game.h"
#include "tests/savegame/file_cases.h"
#include "tests/savegame/save_steps.h"
#include "tests/ui/window_fixture.h"

namespace {

using savegame_test::exampleFile;
using savegame_test::examplePlayerGrid;
using savegame_test::exampleSolution;
using savegame_test::FileCase;
using savegame_test::kExampleElapsed;
using savegame_test::kExampleMoves;
using savegame_test::readBytes;
using savegame_test::TemporaryFolder;
using savegame_test::writeBytes;
using testing_support::WindowFixture;

// The tests here drive the window's save and load commands by clicking Button1 and Button2 while a
// callback in the headless port answers the file dialogs. The fixture sets up one known game in
// progress, and each test works on files in a temporary folder. A refused command is checked by
// comparing a snapshot of the game from before it with one from after it. An accepted command is
// checked against the file's values or the saved game. Message boxes pile up in the port over a
// test, so the checks count them relative to an earlier number or index them in order.
constexpr double kSecond = 1.0 / 86400;

// Everything of the game that a command may change, and what the window shows of it.
struct GameSnapshot {
    std::int32_t moves;
    std::int32_t score;
    rtl::TDateTime startTime;
    game::Grid solutionGrid;
    game::Grid playerGrid;
    bool clockRunning;
    std::string moveLabel;
    std::string clockLabel;

    // The comparison is exact, also for startTime, so a failed command may not shift the start
    // even by a rounding error.
    bool operator==(const GameSnapshot&) const = default;
};

// GoogleTest finds this overload by argument lookup and uses it when a comparison fails. The grids
// are not printed, so two snapshots that differ just in a grid look alike in the failure text.
void PrintTo(const GameSnapshot& game, std::ostream* out) {
    *out << "moves " << game.moves << ", score " << game.score << ", start " << game.startTime
         << ", clock " << (game.clockRunning ? "on" : "off") << ", labels '" << game.moveLabel
         << "' '" << game.clockLabel << "'";
}

class SaveLoadFixture : public WindowFixture {
  protected:
    // A game in progress on bank picture 1: a few presses, the clock at 1:05.
    SaveLoadFixture() {
        // The picture is scripted before show(), so that the game that starts with the window is
        // already on it.
        scriptBankPicture(1);
        show();
        // These three presses are the 3 moves that the save test expects in the file and in the
        // label "Züge 3".
        pressCell(1, 3);
        pressCell(2, 2, forms::TMouseButton::mbRight);
        pressCell(10, 10);
        port.advance(65000);
        port.processMessages();
    }

    GameSnapshot snapshot() const {
        // The values follow the member order of GameSnapshot. Neighbours share types (moves and
        // score, the two grids, the two labels), so a swapped pair would still compile.
        return {form->moves,          form->score,        form->startTime,
                form->solutionGrid,   form->playerGrid,   form->Timer1->Enabled(),
                form->L39->Caption(), form->L2->Caption()};
    }

    // The file dialogs answer with `name`, or Cancel when there is none.
    void answerDialogs(std::optional<std::string> name) {
        // The name is captured by value because the callback outlives this call. It stays
        // installed for later dialogs, whichever one opens, until another answer replaces it.
        port.onFileDialog = [name](forms::TFileDialog&) { return name; };
    }

    void load(const std::string& path) {
        answerDialogs(path);
        click(*form->Button2);
    }

    void save(const std::string& path) {
        answerDialogs(path);
        click(*form->Button1);
    }

    // A load of `content` that must fail with the box `text` and leave everything as it was.
    void expectFailedLoadKeepsTheGame(const std::string& content, const std::string& text) {
        writeBytes(folder.path() / "damaged.zbd", content);
        // The snapshot and both counts are taken after the file is written and before the click,
        // so any difference comes from the load alone.
        const GameSnapshot before = snapshot();
        const std::size_t boxes = port.messageBoxes().size();
        const std::size_t drawn = port.screen(*form->Pb1).totalCalls();
        load(folder.file("damaged.zbd"));
        // The fatal check protects back() from an empty list. It leaves just this helper, and the
        // calling test goes on.
        ASSERT_EQ(port.messageBoxes().size(), boxes + 1);
        EXPECT_EQ(port.messageBoxes().back().text, text);
        EXPECT_EQ(port.messageBoxes().back().caption, "Zellbild");
        EXPECT_EQ(port.messageBoxes().back().icon, forms::MessageBoxIcon::Stop);
        EXPECT_EQ(snapshot(), before);
        EXPECT_EQ(port.screen(*form->Pb1).totalCalls(), drawn) << "a failed load repainted";
    }

    TemporaryFolder folder;
};

// The example file and the fixture's game share a solution. An unchanged solution grid therefore
// does not show by itself whether the example was loaded, which is why the damage test below
// overwrites both grids first.
TEST_F(SaveLoadFixture, TheExampleSolutionIsBankPictureOne) {
    EXPECT_EQ(exampleSolution(), testing_support::pictureOne());
}

TEST_F(SaveLoadFixture, CancelInEitherDialogTouchesNothing) {
    // The existing file would reveal a cancelled save that still wrote something, and the folder
    // listing would reveal a new file.
    writeBytes(folder.path() / "existing.zbd", exampleFile());
    const GameSnapshot before = snapshot();
    const std::size_t drawn = port.screen(*form->Pb1).totalCalls();
    answerDialogs(std::nullopt);
    click(*form->Button1);
    click(*form->Button2);
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(port.screen(*form->Pb1).totalCalls(), drawn);
    EXPECT_TRUE(port.messageBoxes().empty());
    EXPECT_EQ(savegame_test::folderEntries(folder.path()),
              std::vector<std::string>{"existing.zbd"});
    EXPECT_EQ(readBytes(folder.path() / "existing.zbd"), exampleFile());
}

TEST_F(SaveLoadFixture, SaveThenLoadRestoresTheGameAndTheClockGoesOnFromTheSavedTime) {
    // The dialog stays open for 10 seconds; that time counts.
    port.onFileDialog = [&](forms::TFileDialog& dialog) -> std::optional<std::string> {
        EXPECT_EQ(&dialog, form->SaveDialog1);
        // The fixture's 65 seconds and these 10 make the 75 seconds expected in the file.
        port.advance(10000);
        return folder.file("spiel");
    };
    click(*form->Button1);
    ASSERT_TRUE(port.messageBoxes().empty());
    // The dialog answered "spiel" without an extension, and the command leaves the completed name
    // in the dialog.
    EXPECT_EQ(form->SaveDialog1->FileName, folder.file("spiel.zbd"));
    const GameSnapshot saved = snapshot();
    const double elapsedAtSave = port.clock().now() - form->startTime;
    const savegame::SavedGame file = savegame::readSavedGame(folder.file("spiel.zbd"));
    EXPECT_EQ(file.moves, 3);
    // This bound is relative and allows for the rounding of the value on its way through the file.
    // The next one is absolute: 75 seconds to within a millisecond.
    EXPECT_NEAR(file.elapsed, elapsedAtSave, 1e-14 * elapsedAtSave);
    EXPECT_NEAR(file.elapsed, 75 * kSecond, 0.001 * kSecond);
    EXPECT_EQ(file.solutionGrid, saved.solutionGrid);
    EXPECT_EQ(file.playerGrid, saved.playerGrid);

    // Another game, an hour later.
    scriptBankPicture(2);
    click(*form->D8);
    pressCell(5, 5);
    // The hour would show up in the clock if the load kept the running game's start instead of
    // setting it back from the present.
    port.advance(3600000);

    port.onFileDialog = [&](forms::TFileDialog& dialog) -> std::optional<std::string> {
        EXPECT_EQ(&dialog, form->OpenDialog1);
        return folder.file("spiel.zbd");
    };
    click(*form->Button2);
    ASSERT_TRUE(port.messageBoxes().empty());
    EXPECT_EQ(form->moves, saved.moves);
    EXPECT_EQ(form->solutionGrid, saved.solutionGrid);
    EXPECT_EQ(form->playerGrid, saved.playerGrid);
    EXPECT_TRUE(form->Timer1->Enabled());
    // Exact equality works because the virtual clock stands still between the load and this line,
    // so the same subtraction gives the same double.
    EXPECT_EQ(form->startTime, port.clock().now() - file.elapsed);
    EXPECT_EQ(form->L39->Caption(), "Züge 3");
    // 75 seconds plus 0.8 is still 1:15 in whole seconds, and the wait is long enough for a tick
    // to write the label.
    port.advance(800);
    port.processMessages();
    EXPECT_EQ(form->L2->Caption(), "00:01:15");

    // Each dialog proposes the name last chosen in it.
    std::string proposed;
    port.onFileDialog = [&](forms::TFileDialog& dialog) -> std::optional<std::string> {
        // Reading the name and then cancelling shows the proposal without starting another save or
        // load.
        proposed = dialog.FileName;
        return std::nullopt;
    };
    click(*form->Button1);
    EXPECT_EQ(proposed, folder.file("spiel.zbd"));
    click(*form->Button2);
    EXPECT_EQ(proposed, folder.file("spiel.zbd"));
}

TEST_F(SaveLoadFixture, LoadingASolvedGameAnnouncesItAtOnce) {
    // Stop the clock with a solve first: the load starts it again.
    form->Timer1->SetEnabled(false);
    game::Grid player = exampleSolution();
    player(1, 1) = game::kMarked;  // marks do not count against a solve
    // Elapsed time is in days, so 0.01 is 864 seconds and costs 2592 points: 10000 - 40 - 2592 =
    // 7368.
    savegame::writeSavedGame(folder.file("solved.zbd"), 40, 0.01, exampleSolution(), player);
    load(folder.file("solved.zbd"));
    ASSERT_EQ(port.messageBoxes().size(), 1u);
    // 10000 - 40 moves - 3 points for each of 864 seconds.
    EXPECT_EQ(port.messageBoxes()[0].text, "Zellbild gelöst! 7368 Punkte");
    EXPECT_EQ(form->score, 7368);
    // The clock was off before the load too, so this line shows that it is off after the
    // announcement, not that the load had started it.
    EXPECT_FALSE(form->Timer1->Enabled());
    EXPECT_EQ(form->playerGrid, player);
}

TEST_F(SaveLoadFixture, EveryFailingFileOfTheTableLeavesTheGameAsItWas) {
    for (const FileCase& fileCase : savegame_test::fileCases()) {
        // An empty error marks a file that loads. This test and the next split the same table on
        // it, so each case runs in exactly one of them.
        if (fileCase.error.empty()) {
            continue;
        }
        SCOPED_TRACE(fileCase.name);
        // The table holds the error without its full stop, which the box adds.
        expectFailedLoadKeepsTheGame(fileCase.content, fileCase.error + ".");
    }
}

TEST_F(SaveLoadFixture, EveryLoadingFileOfTheTableReplacesTheGame) {
    for (const FileCase& fileCase : savegame_test::fileCases()) {
        if (!fileCase.error.empty()) {
            continue;
        }
        SCOPED_TRACE(fileCase.name);
        // The clock is switched off for each case, since otherwise it would still run from the
        // case before and the check after the load would prove nothing.
        form->Timer1->SetEnabled(false);
        writeBytes(folder.path() / "case.zbd", fileCase.content);
        load(folder.file("case.zbd"));
        EXPECT_EQ(form->moves, fileCase.moves);
        EXPECT_EQ(form->startTime, port.clock().now() - fileCase.elapsed);
        EXPECT_EQ(form->solutionGrid, fileCase.expectedSolution());
        EXPECT_EQ(form->playerGrid, fileCase.expectedPlayerGrid());
        EXPECT_TRUE(form->Timer1->Enabled());
    }
    // One check after the loop covers the whole table: no case was refused, and none was announced
    // as solved.
    EXPECT_TRUE(port.messageBoxes().empty());
}

TEST_F(SaveLoadFixture, EveryCutOrFlippedExampleLoadsOrLeavesTheGameAsItWas) {
    const std::string example = exampleFile();
    std::vector<std::string> files;
    // The cuts run from the empty file to the example less its last byte. The whole example is
    // left out because it is not damaged.
    for (std::size_t length = 0; length < example.size(); ++length) {
        files.push_back(example.substr(0, length));
    }
    for (std::size_t position = 0; position < example.size(); ++position) {
        for (char replacement : {'7', ' ', 'x', '\0', '\r', '\n', '\x1a', '\xff'}) {
            // A replacement equal to the original byte would give the undamaged example again, so
            // it is skipped.
            if (example[position] != replacement) {
                files.push_back(example);
                files.back()[position] = replacement;
            }
        }
    }
    // A game that no file of these holds: its grids differ from the example everywhere.
    for (const std::string& content : files) {
        for (int column = 1; column <= game::kGridSize; ++column) {
            for (int row = 1; row <= game::kGridSize; ++row) {
                form->solutionGrid(column, row) = 7;
                form->playerGrid(column, row) = 8;
            }
        }
        // The fields are set directly, so the move label keeps its older text. The snapshot below
        // holds that text, and a failed load that refreshed the label would be noticed.
        form->moves = 12345;
        writeBytes(folder.path() / "damaged.zbd", content);
        const GameSnapshot before = snapshot();
        const std::size_t boxes = port.messageBoxes().size();
        load(folder.file("damaged.zbd"));
        // A new box alone does not mean failure, since a loaded game that is already solved also
        // shows one. The Stop icon tells the two apart.
        if (port.messageBoxes().size() == boxes + 1 &&
            port.messageBoxes().back().icon == forms::MessageBoxIcon::Stop) {
            ASSERT_EQ(snapshot(), before) << testing::PrintToString(content);
            continue;
        }
        std::istringstream in(content);
        // Reading the same bytes without the window gives the expected values, so the test needs
        // no list of which damage still loads.
        const savegame::SavedGame expected = savegame::readSavedGame(in);
        ASSERT_EQ(form->moves, expected.moves) << testing::PrintToString(content);
        ASSERT_EQ(form->solutionGrid, expected.solutionGrid);
        ASSERT_EQ(form->playerGrid, expected.playerGrid);
        // A loaded game either has its clock running or was solved at once, which stops the clock
        // and adds one box.
        ASSERT_TRUE(form->Timer1->Enabled() || port.messageBoxes().size() == boxes + 1);
    }
}

TEST_F(SaveLoadFixture, AFileThatCannotBeOpenedChangesNothing) {
    // A folder with the name of a saved game makes a path that exists but cannot be opened as a
    // file.
    std::filesystem::create_directory(folder.path() / "folder.zbd");
    struct Case {
        std::string path;
        std::string text;
    };
    const std::vector<Case> cases = {
        {folder.file("missing.zbd"), "File not found."},
        {folder.file("no folder/game.zbd"), "Invalid filename."},
        {folder.file("folder.zbd"), "File access denied."},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.path);
        const GameSnapshot before = snapshot();
        load(entry.path);
        ASSERT_FALSE(port.messageBoxes().empty());
        EXPECT_EQ(port.messageBoxes().back().text, entry.text);
        EXPECT_EQ(snapshot(), before);
    }
    // Inside the loop a leftover box would satisfy the check for an empty list. The total shows
    // that each path brought exactly one box.
    EXPECT_EQ(port.messageBoxes().size(), cases.size());
}

TEST_F(SaveLoadFixture, AFailedSaveShowsTheErrorAndKeepsTheOldFileAndTheGame) {
    writeBytes(folder.path() / "old.zbd", exampleFile());
    const GameSnapshot before = snapshot();
    {
        // Half of the file reaches the disk, then the write fails as a full disk does.
        savegame_test::SaveSteps halfWrite({{rtl::SaveStep::Write, {112, 134}}});
        // The inner block ends the life of halfWrite, so the second save below fails because of
        // its path and not because of the staged write error.
        save(folder.file("old.zbd"));
    }
    ASSERT_EQ(port.messageBoxes().size(), 1u);
    EXPECT_EQ(port.messageBoxes()[0].text, "I/O error 112.");
    EXPECT_EQ(port.messageBoxes()[0].icon, forms::MessageBoxIcon::Stop);
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(readBytes(folder.path() / "old.zbd"), exampleFile());
    // The listing shows that the half-written data left no extra file beside the old one.
    EXPECT_EQ(savegame_test::folderEntries(folder.path()), std::vector<std::string>{"old.zbd"});

    save(folder.file("no folder/game"));
    ASSERT_EQ(port.messageBoxes().size(), 2u);
    EXPECT_EQ(port.messageBoxes()[1].text, "Invalid filename.");
    EXPECT_EQ(snapshot(), before);
}

// The largest values a file may hold: further presses, the clock label and a solve stay sound.
TEST_F(SaveLoadFixture, ExtremeValuesOfAFileKeepThePlaySound) {
    for (const char* elapsed : {"1.79769313486231E+0308", "-1.79769313486231E+0308", "1E-320"}) {
        SCOPED_TRACE(elapsed);
        // The helper counts lines from 1, while the vector index in the next statement counts from
        // 0: the move count is the first line and the elapsed time the second.
        std::vector<std::string> lines = savegame_test::exampleWithLine(1, "2147483647");
        lines[1] = elapsed;
        writeBytes(folder.path() / "extreme.zbd", savegame_test::joinLines(lines));
        load(folder.file("extreme.zbd"));
        ASSERT_TRUE(form->Timer1->Enabled());
        pressCell(6, 6);
        // The count stays at 2147483647 after another press instead of overflowing.
        EXPECT_EQ(form->moves, std::numeric_limits<std::int32_t>::max());
        port.advance(1600);
        port.processMessages();
        // Fill in the rest of the picture: the solve computes a score from these values.
        form->playerGrid = form->solutionGrid;
        // Cell (1, 3) belongs to the picture, so emptying it leaves the board one press short of
        // solved, and the press below completes it.
        form->playerGrid(1, 3) = game::kEmpty;
        pressCell(1, 3);
        EXPECT_FALSE(form->Timer1->Enabled());
        ASSERT_FALSE(port.messageBoxes().empty());
        // Searching backwards from position 0 can match just at the start, so this checks the
        // beginning of the text and leaves the score open.
        EXPECT_EQ(port.messageBoxes().back().text.rfind("Zellbild gelöst! ", 0), 0u);
        // A save of that game reads back.
        save(folder.file("again.zbd"));
        const savegame::SavedGame again = savegame::readSavedGame(folder.file("again.zbd"));
        // Two presses came after the load, and the saved count is still the maximum.
        EXPECT_EQ(again.moves, std::numeric_limits<std::int32_t>::max());
    }
}

}  // namespace

// The example game of the saved-game file and small helpers that the file tests share.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "game/state.h"

namespace savegame_test {

inline const std::vector<std::string>& exampleLines() {
    static const std::vector<std::string> lines = {
        "37",         " 1.23000000000000E-0002",
        "0010000000", "0111000000",
        "0101111100", "0111011111",
        "0000010101", "0000010100",
        "0111011111", "0101111101",
        "0111000000", "0010000000",
        "0010000000", "0111000000",
        "0101111100", "2111211000",
        "2220000000", "0000000000",
        "0000000000", "0000000000",
        "0000000000", "0000000000",
    };
    return lines;
}

constexpr std::int32_t kExampleMoves = 37;
constexpr double kExampleElapsed = 0.0123;

// Each line ends with `lineEnd`, the last one included.
inline std::string joinLines(const std::vector<std::string>& lines,
                             const std::string& lineEnd = "\r\n") {
    std::string text;
    for (const std::string& line : lines) {
        text += line + lineEnd;
    }
    return text;
}

inline std::string exampleFile() {
    return joinLines(exampleLines());
}

// A grid from ten column texts, each running from row 1 to row 10.
inline game::Grid gridFromColumns(const std::vector<std::string>& columns) {
    game::Grid grid;
    for (int column = 1; column <= game::kGridSize; ++column) {
        for (int row = 1; row <= game::kGridSize; ++row) {
            grid(column, row) = static_cast<game::CellCode>(columns[column - 1][row - 1] - '0');
        }
    }
    return grid;
}

inline game::Grid exampleSolution() {
    const auto& lines = exampleLines();
    return gridFromColumns({lines.begin() + 2, lines.begin() + 12});
}

inline game::Grid examplePlayerGrid() {
    const auto& lines = exampleLines();
    return gridFromColumns({lines.begin() + 12, lines.begin() + 22});
}

// A fresh folder for one test, removed with everything in it afterwards.
class TemporaryFolder {
  public:
    TemporaryFolder() {
        std::random_device entropy;
        path_ = std::filesystem::temp_directory_path() /
                ("zellbild-test-" + std::to_string(entropy()) + std::to_string(entropy()));
        std::filesystem::create_directories(path_);
    }
    ~TemporaryFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // The UTF-8 text of a path inside the folder, as a dialog would give it.
    std::string file(const std::string& name) const {
        const std::u8string text = (path_ / name).u8string();
        return std::string(text.begin(), text.end());
    }

  private:
    std::filesystem::path path_;
};

inline void writeBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

inline std::string readBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::vector<std::string> folderEntries(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    return names;
}

}  // namespace savegame_test

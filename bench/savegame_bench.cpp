// Time to answer the load of a sparse file of gigabytes (NUL bytes that take no room on the disk),
// from opening the file to the error, as the window waits for it.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "platform/rtl/sysutils.h"
#include "savegame/savegame.h"

namespace {

// A file of `gigabytes` that holds nothing but a hole, in a folder of its own while it lives.
class SparseFile {
  public:
    explicit SparseFile(std::uint64_t gigabytes) {
        std::random_device entropy;
        folder_ = std::filesystem::temp_directory_path() /
                  ("zellbild-bench-" + std::to_string(entropy()) + std::to_string(entropy()));
        std::filesystem::create_directories(folder_);
        const std::filesystem::path path = folder_ / "sparse.zbd";
        std::ofstream{path};
        std::filesystem::resize_file(path, gigabytes << 30);
        const std::u8string text = path.u8string();
        path_.assign(text.begin(), text.end());
    }
    ~SparseFile() {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    SparseFile(const SparseFile&) = delete;
    SparseFile& operator=(const SparseFile&) = delete;

    const std::string& path() const { return path_; }

  private:
    std::filesystem::path folder_;
    std::string path_;
};

void BM_LoadSparseFile(benchmark::State& state) {
    const SparseFile file(static_cast<std::uint64_t>(state.range(0)));
    for (auto _ : state) {
        try {
            savegame::readSavedGame(file.path());
            state.SkipWithError("a file of NUL bytes loaded");
            return;
        } catch (const rtl::Exception& error) {
            if (error.Message != "'' is not a valid grid line of 10 digits") {
                state.SkipWithError(error.Message.c_str());
                return;
            }
        }
    }
}
// Gigabytes: the sizes of the files that froze the window.
BENCHMARK(BM_LoadSparseFile)->Arg(2)->Arg(20)->Unit(benchmark::kMillisecond);

}  // namespace

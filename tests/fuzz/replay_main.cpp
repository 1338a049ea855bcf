// The fuzz targets outside a libFuzzer build: each input named on the command
// line (a file, or every file of a directory in name order) goes once through
// LLVMFuzzerTestOneInput. The normal build keeps the targets compiling and
// every seed and every earlier finding passing without clang.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int *argc, char ***argv);

namespace fs = std::filesystem;

int main(int argc, char **argv)
{
    if (LLVMFuzzerInitialize)
        LLVMFuzzerInitialize(&argc, &argv);

    std::vector<fs::path> inputs;
    for (int i = 1; i < argc; ++i) {
        const fs::path path(argv[i]);
        std::error_code error;
        if (fs::is_regular_file(path, error)) {
            inputs.push_back(path);
        } else if (fs::is_directory(path, error)) {
            std::vector<fs::path> files;
            for (const fs::directory_entry &entry : fs::directory_iterator(path)) {
                // Hidden files keep empty directories in git; they are no inputs.
                if (entry.is_regular_file() && entry.path().filename().string().front() != '.')
                    files.push_back(entry.path());
            }
            std::sort(files.begin(), files.end());
            inputs.insert(inputs.end(), files.begin(), files.end());
        } else {
            std::fprintf(stderr, "replay: no such file or directory: %s\n", argv[i]);
            return 2;
        }
    }
    if (inputs.empty()) {
        std::fprintf(stderr, "replay: no inputs\n");
        return 2;
    }

    for (const fs::path &path : inputs) {
        std::ifstream file(path, std::ios::binary);
        const std::vector<char> contents { std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>() };
        if (!file.eof() && file.fail()) {
            std::fprintf(stderr, "replay: cannot read %s\n", path.c_str());
            return 2;
        }
        // A buffer of exactly the input's size, so that a sanitizer build sees
        // a read past its end as libFuzzer would.
        const auto data = std::make_unique<uint8_t[]>(std::max<size_t>(contents.size(), 1));
        std::copy(contents.begin(), contents.end(), data.get());
        std::fprintf(stderr, "replay: %s (%zu bytes)\n", path.c_str(), contents.size());
        LLVMFuzzerTestOneInput(data.get(), contents.size());
    }
    std::fprintf(stderr, "replay: %zu inputs passed\n", inputs.size());
    return 0;
}

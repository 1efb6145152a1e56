// Runs a fuzz harness once on every file of the folders (or files) given on the command line:
// its seed corpus and the findings kept from earlier fuzzing. Built with the ordinary sanitizer
// build, so a finding that comes back fails the test with the sanitizer's report. Folders that
// do not exist are skipped.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

// Fresh allocations are filled with 0xFF (by the address sanitizer of the test build), so that a
// reader using memory it never wrote goes wrong the same way on every run, as it would after
// millions of inputs in one fuzzing process.
extern "C" const char* __asan_default_options()
{
    return "malloc_fill_byte=255:max_malloc_fill_size=16777216";
}

namespace {

std::vector<std::filesystem::path> InputsUnder(const std::filesystem::path& place)
{
    std::vector<std::filesystem::path> inputs;
    std::error_code error;
    if (std::filesystem::is_regular_file(place, error)) {
        inputs.push_back(place);
        return inputs;
    }
    if (!std::filesystem::is_directory(place, error))
        return inputs;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(place, error))
        if (entry.is_regular_file() && entry.path().filename().string()[0] != '.')
            inputs.push_back(entry.path());
    return inputs;
}

std::vector<uint8_t> ReadBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

int main(int argc, char** argv)
{
    if (LLVMFuzzerInitialize)
        LLVMFuzzerInitialize(&argc, &argv);
    std::vector<std::filesystem::path> inputs;
    for (int i = 1; i < argc; ++i) {
        std::vector<std::filesystem::path> found = InputsUnder(argv[i]);
        inputs.insert(inputs.end(), found.begin(), found.end());
    }
    std::sort(inputs.begin(), inputs.end());
    for (const std::filesystem::path& input : inputs) {
        std::fprintf(stderr, "input %s\n", input.c_str());
        const std::vector<uint8_t> bytes = ReadBytes(input);
        // An empty vector's data() may be null; the fuzzer always passes a valid pointer.
        static const uint8_t none = 0;
        LLVMFuzzerTestOneInput(bytes.empty() ? &none : bytes.data(), bytes.size());
    }
    std::printf("replayed %zu inputs\n", inputs.size());
    return inputs.empty() ? 1 : 0;
}

// Runs a fuzz harness once on every file of the folders (or files) given on the command line:
// its seed corpus and the findings kept from earlier fuzzing. Built with the ordinary sanitizer
// build, so a finding that comes back fails the test with the sanitizer's report. Folders that
// do not exist are skipped.
// An input that takes more processor time, or holds more memory at once, than the limits of
// tests/fuzz/limits.env allow (VELTRUM_FUZZ_TIMEOUT_SECONDS, VELTRUM_FUZZ_MEMORY_LIMIT_MB) fails the
// run too, named with what it took: the bounds the fuzzing enforces hold for every input kept.
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

// The sanitizer runtime's allocation hooks (absent from a build without it).
extern "C" __attribute__((weak)) int __sanitizer_install_malloc_and_free_hooks(
    void (*malloc_hook)(const volatile void*, size_t), void (*free_hook)(const volatile void*));
extern "C" __attribute__((weak)) size_t __sanitizer_get_allocated_size(const volatile void* block);

// Fresh allocations are filled with 0xFF (by the address sanitizer of the test build), so that a
// reader using memory it never wrote goes wrong the same way on every run, as it would after
// millions of inputs in one fuzzing process. No single allocation may pass the memory limit.
#define VELTRUM_TEXT(value) #value
#define VELTRUM_NUMBER_TEXT(value) VELTRUM_TEXT(value)
extern "C" const char* __asan_default_options()
{
    return "malloc_fill_byte=255:max_malloc_fill_size=16777216:max_allocation_size_mb=" VELTRUM_NUMBER_TEXT(
        VELTRUM_FUZZ_MEMORY_LIMIT_MB);
}

namespace {

// The bytes allocated and not freed, and the most of them at once since the last Reset.
class HeapUse {
public:
    static void Install()
    {
        if (__sanitizer_install_malloc_and_free_hooks && __sanitizer_get_allocated_size)
            installed_ = __sanitizer_install_malloc_and_free_hooks(&Allocated, &Freed) != 0;
    }
    static bool Installed() { return installed_; }
    static void Reset() { peak_ = live_.load(); }
    // The most held at once since the last Reset, above what was held then.
    static std::size_t PeakSince(std::size_t start)
    {
        const std::size_t peak = peak_.load();
        return peak > start ? peak - start : 0;
    }
    static std::size_t Live() { return live_.load(); }

private:
    static void Allocated(const volatile void*, size_t size)
    {
        const std::size_t now = live_.fetch_add(size) + size;
        std::size_t peak = peak_.load();
        while (now > peak && !peak_.compare_exchange_weak(peak, now)) {
        }
    }
    static void Freed(const volatile void* block) { live_.fetch_sub(__sanitizer_get_allocated_size(block)); }

    static inline std::atomic<std::size_t> live_{0};
    static inline std::atomic<std::size_t> peak_{0};
    static inline bool installed_ = false;
};

double ProcessorSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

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

constexpr double TimeLimit = VELTRUM_FUZZ_TIMEOUT_SECONDS;
constexpr std::size_t MemoryLimit = std::size_t{VELTRUM_FUZZ_MEMORY_LIMIT_MB} << 20;

} // namespace

int main(int argc, char** argv)
{
    HeapUse::Install();
    if (LLVMFuzzerInitialize)
        LLVMFuzzerInitialize(&argc, &argv);
    std::vector<std::filesystem::path> inputs;
    for (int i = 1; i < argc; ++i) {
        std::vector<std::filesystem::path> found = InputsUnder(argv[i]);
        inputs.insert(inputs.end(), found.begin(), found.end());
    }
    std::sort(inputs.begin(), inputs.end());
    int overLimits = 0;
    double slowest = 0;
    std::size_t largest = 0;
    for (const std::filesystem::path& input : inputs) {
        std::fprintf(stderr, "input %s\n", input.c_str());
        const std::vector<uint8_t> bytes = ReadBytes(input);
        // An empty vector's data() may be null; the fuzzer always passes a valid pointer.
        static const uint8_t none = 0;
        const std::size_t heldBefore = HeapUse::Live();
        HeapUse::Reset();
        const double started = ProcessorSeconds();
        LLVMFuzzerTestOneInput(bytes.empty() ? &none : bytes.data(), bytes.size());
        const double seconds = ProcessorSeconds() - started;
        const std::size_t held = HeapUse::PeakSince(heldBefore);
        slowest = std::max(slowest, seconds);
        largest = std::max(largest, held);
        if (seconds > TimeLimit) {
            std::fprintf(stderr, "%s: took %.2f s of processor time, more than the %.2f s an input may take\n",
                         input.c_str(), seconds, TimeLimit);
            ++overLimits;
        }
        if (held > MemoryLimit) {
            std::fprintf(stderr, "%s: held %zu MB at once, more than the %zu MB an input may hold\n", input.c_str(),
                         held >> 20, MemoryLimit >> 20);
            ++overLimits;
        }
    }
    std::printf("replayed %zu inputs; the slowest took %.3f s", inputs.size(), slowest);
    if (HeapUse::Installed())
        std::printf(", the largest held %.1f MB at once", static_cast<double>(largest) / (1 << 20));
    std::printf("\n");
    return inputs.empty() || overLimits > 0 ? 1 : 0;
}

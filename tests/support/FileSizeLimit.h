#pragma once
// Makes file writes fail part-way, as on a full disk: limits the size of files this process may
// write (RLIMIT_FSIZE) until destroyed; the SIGXFSZ signal is ignored meanwhile, so an oversized
// write just fails.
#include <sys/resource.h>

namespace testsupport {

class ScopedFileSizeLimit {
public:
    explicit ScopedFileSizeLimit(rlim_t bytes);
    ~ScopedFileSizeLimit();
    ScopedFileSizeLimit(const ScopedFileSizeLimit&) = delete;
    ScopedFileSizeLimit& operator=(const ScopedFileSizeLimit&) = delete;

private:
    rlimit previous_{};
    void (*oldHandler_)(int) = nullptr;
};

} // namespace testsupport

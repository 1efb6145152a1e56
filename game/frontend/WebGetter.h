#pragma once
// The small HTTP GET client of the ranking upload (libcurl). One metric is one GET of
// <base address>/metrics.php with the query keys serial_num, password, stringName, stringValue
// and set, in this order, every value URL-escaped; agent "WebGetter"; the reply is read and
// thrown away. A request counts as sent only when the server answers with a 2xx status.
//
// Requests are bounded by the connect and total timeouts of the settings, and end early when the
// cancel flag (if given) becomes true. Nothing here shows a message or logs the address, which
// holds the password; LastError says what failed in words of its own.
#include "core/Types.h"

#include <atomic>
#include <string>

struct RankingSettings;

class WebGetter {
public:
    // Result codes.
    static constexpr i32 Success = 0;
    static constexpr i32 NotOpen = 2;
    static constexpr i32 RequestFailed = 3;
    static constexpr i32 BadSetIndex = 24;

    // Set names by index: "REP", "ADD", "REG", "REL"; null above 3.
    static const char* SetName(u32 index);

    WebGetter();
    ~WebGetter();
    WebGetter(const WebGetter&) = delete;
    WebGetter& operator=(const WebGetter&) = delete;

    // Takes the base address, password and timeouts.
    void Configure(const RankingSettings& settings);
    // While *cancel is true, requests end at once (checked during transfers, at least about once
    // a second).
    void SetCancelFlag(const std::atomic<bool>* cancel) { cancel_ = cancel; }

    // Makes the connection; NotOpen when no base address is configured or the HTTP client cannot
    // be set up.
    i32 Open();
    bool IsOpen() const { return handle_ != nullptr; }
    // NotOpen, BadSetIndex (before anything is sent), RequestFailed, or Success after a 2xx reply.
    i32 SendMetric(const std::string& name, i32 value, const std::string& installationId, u32 setIndex);
    // GET of url: Success after a 2xx reply, NotOpen, or RequestFailed.
    i32 Get(const std::string& url);
    i32 Close();

    // The address of one metric with its values escaped, or empty for a bad set index.
    std::string MetricUrl(const std::string& name, i32 value, const std::string& installationId, u32 setIndex) const;
    const std::string& LastError() const { return lastError_; }
    bool Cancelled() const { return cancel_ && cancel_->load(); }

private:
    void* handle_ = nullptr;  // CURL easy handle while open
    void* headers_ = nullptr; // its extra request headers (curl_slist)
    std::string baseAddress_;
    std::string password_;
    u32 connectTimeoutMs_ = 0;
    u32 totalTimeoutMs_ = 0;
    const std::atomic<bool>* cancel_ = nullptr;
    std::string lastError_;
};

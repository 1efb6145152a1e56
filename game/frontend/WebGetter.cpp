/*
 * Sends metrics as blocking GET requests over one libcurl handle and turns the outcome into this
 * class's result codes. Configure stores the settings, Open builds the handle from them,
 * SendMetric forms the address and passes it to Get, and Close frees everything. New timeouts
 * therefore take effect at the next Open, while the base address and password are read for each
 * address built. During a transfer libcurl calls back into the getter to ask whether to stop.
 */
#include "frontend/WebGetter.h"

#include "frontend/RankingSettings.h"

#include <curl/curl.h>

#include <mutex>

namespace {

const char* const SetNames[] = {"REP", "ADD", "REG", "REL"};
constexpr u32 SetCount = 4;

// The header keeps the handle as void* so that its users need not include curl.h.
CURL* Curl(void* handle) { return static_cast<CURL*>(handle); }

// libcurl's global set-up is not safe to run on two threads at once; it runs once, from the
// first getter made (the ranking manager makes it on the main thread).
bool GlobalInit()
{
    // A failed set-up is not tried again: ready stays false and every later Open returns NotOpen.
    static std::once_flag once;
    static bool ready = false;
    std::call_once(once, [] { ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; });
    return ready;
}

std::string Escape(const std::string& text)
{
    // For example "a b&c" becomes "a%20b%26c". The text is copied because libcurl's buffer has to
    // be released with curl_free.
    char* escaped = curl_easy_escape(nullptr, text.data(), static_cast<int>(text.size()));
    if (!escaped)
        return {};
    std::string result(escaped);
    curl_free(escaped);
    return result;
}

// The reply is read and thrown away.
size_t DiscardReply(char*, size_t size, size_t count, void*)
{
    // Any other number than the bytes received makes libcurl abort the transfer with a write
    // error.
    return size * count;
}

int OnProgress(void* getter, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    // A value other than 0 makes curl_easy_perform return an error, which Get reports as
    // RequestFailed.
    return static_cast<const WebGetter*>(getter)->Cancelled() ? 1 : 0;
}

} // namespace

const char* WebGetter::SetName(u32 index)
{
    return index < SetCount ? SetNames[index] : nullptr;
}

WebGetter::WebGetter()
{
    // The result is not needed yet; Open asks for it again.
    GlobalInit();
}

WebGetter::~WebGetter()
{
    Close();
}

void WebGetter::Configure(const RankingSettings& settings)
{
    baseAddress_ = settings.baseAddress;
    password_ = settings.password;
    connectTimeoutMs_ = settings.connectTimeoutMs;
    totalTimeoutMs_ = settings.totalTimeoutMs;
}

i32 WebGetter::Open()
{
    // Opening again is allowed: the old handle and headers are freed first.
    Close();
    if (baseAddress_.empty()) {
        lastError_ = "no ranking server address is configured";
        return NotOpen;
    }
    // The handle is made only after the global set-up succeeded; if either step fails handle_
    // stays null and IsOpen false.
    if (!GlobalInit() || !(handle_ = curl_easy_init())) {
        lastError_ = "the HTTP client cannot be set up";
        return NotOpen;
    }
    CURL* curl = Curl(handle_);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "WebGetter");
    // Keeps libcurl from using signals for its timeouts, which does not go with several threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // A redirect is not followed, so its 3xx status counts as a failed request in Get.
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(connectTimeoutMs_));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(totalTimeoutMs_));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &DiscardReply);
    // libcurl leaves progress calls off by default; without this line the cancel flag would not be
    // seen during a transfer.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &OnProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, this);
    // Always from the server itself, never from a cache on the way.
    headers_ = curl_slist_append(nullptr, "Cache-Control: no-cache");
    headers_ = curl_slist_append(static_cast<curl_slist*>(headers_), "Pragma: no-cache");
    // libcurl keeps the pointer and does not copy the list, so headers_ must live as long as the
    // handle.
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers_);
    return Success;
}

std::string WebGetter::MetricUrl(const std::string& name, i32 value, const std::string& installationId,
                                 u32 setIndex) const
{
    const char* set = SetName(setIndex);
    if (!set)
        return {};
    // Name "wins", value 3 and set index 1 end the address with
    // "&stringName=wins&stringValue=3&set=ADD".
    return baseAddress_ + "/metrics.php?serial_num=" + Escape(installationId) + "&password=" + Escape(password_) +
           "&stringName=" + Escape(name) + "&stringValue=" + std::to_string(value) + "&set=" + set;
}

i32 WebGetter::SendMetric(const std::string& name, i32 value, const std::string& installationId, u32 setIndex)
{
    if (!IsOpen())
        return NotOpen;
    // Checked here because MetricUrl would return an empty address.
    if (!SetName(setIndex)) {
        lastError_ = "unknown set index " + std::to_string(setIndex);
        return BadSetIndex;
    }
    return Get(MetricUrl(name, value, installationId, setIndex));
}

i32 WebGetter::Get(const std::string& url)
{
    if (!IsOpen())
        return NotOpen;
    CURL* curl = Curl(handle_);
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    const CURLcode code = curl_easy_perform(curl);
    if (code != CURLE_OK) {
        lastError_ = Cancelled() ? "request cancelled" : std::string("request failed: ") + curl_easy_strerror(code);
        return RequestFailed;
    }
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    // libcurl counts any complete answer as success, so the status is judged separately: 204
    // passes, 302 and 404 fail.
    if (status < 200 || status > 299) {
        lastError_ = "the server answered with status " + std::to_string(status);
        return RequestFailed;
    }
    return Success;
}

i32 WebGetter::Close()
{
    if (handle_) {
        curl_easy_cleanup(Curl(handle_));
        handle_ = nullptr;
    }
    // Freed after the handle that refers to it. A null list is allowed, so Close can run twice.
    curl_slist_free_all(static_cast<curl_slist*>(headers_));
    headers_ = nullptr;
    return Success;
}

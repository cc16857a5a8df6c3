/*
 * Sends one blocking HTTP request at a time over a single reused curl handle and hands back the
 * status and body. send() sets every option afresh, then curl calls body(), header() and
 * progress() during the transfer, and these share a Transfer on send()'s stack. The callbacks stop
 * a transfer by their return value, and send() turns the outcome into a full answer, one marked
 * too large, or a default one. Cancelling is permanent: the flag is never cleared, so later sends
 * return at once.
 */
#include "platform/CurlTransport.h"

#include <curl/curl.h>

#include <atomic>
#include <mutex>

namespace kobrlin::platform {

namespace {

class CurlTransport final : public ScoresTransport {
public:
    CurlTransport(std::string baseUrl, HttpLimits limits, std::string caFile)
        : baseUrl_(std::move(baseUrl)), limits_(limits), caFile_(std::move(caFile))
    {
        // libcurl's global set-up is shared by the process, so it runs once however many
        // transports are made.
        static std::once_flag once;
        std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
        if (!baseUrl_.empty() && baseUrl_.back() == '/')
            baseUrl_.pop_back();
        curl_ = curl_easy_init();
    }
    ~CurlTransport() override
    {
        if (curl_)
            curl_easy_cleanup(curl_);
    }
    CurlTransport(const CurlTransport&) = delete;
    CurlTransport& operator=(const CurlTransport&) = delete;

    HttpAnswer send(const std::string& method, const std::string& path, const std::string& body,
                    size_t maxBytes) override
    {
        HttpAnswer answer;
        if (!curl_ || cancelled_)
            return answer;
        Transfer t{this, &answer, maxBytes};
        CURL* c = curl_;
        // Drops the options of the last request, such as a POST body, but keeps live connections
        // for reuse.
        curl_easy_reset(c);
        const std::string url = baseUrl_ + path;
        curl_easy_setopt(c, CURLOPT_URL, url.c_str());
        curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
        // Keeps curl from using signals for timeouts, which are unsafe off the main thread.
        curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits_.connect.count()));
        curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(limits_.deadline.count()));
        curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, limits_.leastBytesPerSecond);
        curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, static_cast<long>(limits_.slowFor.count()));
        // This can refuse a reply early by its declared length; body() counts the bytes that
        // really arrive.
        curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxBytes));
        curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &CurlTransport::body);
        curl_easy_setopt(c, CURLOPT_WRITEDATA, &t);
        curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, &CurlTransport::header);
        curl_easy_setopt(c, CURLOPT_HEADERDATA, &t);
        curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &CurlTransport::progress);
        curl_easy_setopt(c, CURLOPT_XFERINFODATA, &t);
        curl_easy_setopt(c, CURLOPT_USERAGENT, "kobrlin");
        if (!caFile_.empty()) {
            curl_easy_setopt(c, CURLOPT_CAINFO, caFile_.c_str());
            // An authority of one's own seldom publishes a revocation list: Schannel (Windows)
            // then checks the chain and the name, and still refuses a certificate that a list it
            // can reach revokes. OpenSSL's libcurl checks no lists and ignores this.
            curl_easy_setopt(c, CURLOPT_SSL_OPTIONS, static_cast<long>(CURLSSLOPT_REVOKE_BEST_EFFORT));
        }
        curl_slist* headers = nullptr;
        if (method == "POST") {
            headers = curl_slist_append(headers, "Content-Type: application/json");
            headers = curl_slist_append(headers, "Expect:"); // no 100-continue round trip
            curl_easy_setopt(c, CURLOPT_POST, 1L);
            // curl does not copy the body, so it must stay alive until the perform returns. The
            // explicit size lets it hold zero bytes.
            curl_easy_setopt(c, CURLOPT_POSTFIELDS, body.c_str());
            curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
        } else {
            curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
        }
        curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers);
        const CURLcode result = curl_easy_perform(c);
        // The list has to outlive the perform. The handle still points at it afterwards, until the
        // next send() resets the options.
        curl_slist_free_all(headers);
        // Tested before the general failure, because a callback that stops an oversized transfer
        // makes curl report a write error.
        if (result == CURLE_FILESIZE_EXCEEDED || t.tooLarge) {
            answer.tooLarge = true;
            answer.body.clear();
            answer.status = 0;
            return answer;
        }
        if (result != CURLE_OK) {
            // Throws away any part of the body received before the failure.
            answer = {};
            return answer;
        }
        long status = 0;
        curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
        // HTTP errors and redirects get here too, with their own status and body, since curl
        // counts them as completed transfers.
        answer.status = static_cast<int>(status);
        return answer;
    }
    void cancel() override { cancelled_ = true; }

private:
    struct Transfer {
        CurlTransport* self;
        HttpAnswer* answer;
        size_t maxBytes;
        size_t headerBytes = 0;
        bool tooLarge = false;
    };
    static size_t body(char* data, size_t size, size_t count, void* user)
    {
        auto& t = *static_cast<Transfer*>(user);
        const size_t n = size * count;
        // With maxBytes 1000 and 900 bytes held, a chunk of 100 is taken and one of 101 ends the
        // transfer.
        if (t.answer->body.size() + n > t.maxBytes) {
            t.tooLarge = true;
            return 0; // ends the transfer
        }
        t.answer->body.append(data, n);
        return n;
    }
    static size_t header(char* /*data*/, size_t size, size_t count, void* user)
    {
        auto& t = *static_cast<Transfer*>(user);
        const size_t n = size * count;
        // curl calls this once per header line, so the sum is what the limit applies to.
        t.headerBytes += n;
        if (t.headerBytes > t.self->limits_.maxHeaderBytes) {
            t.tooLarge = true;
            return 0;
        }
        return n;
    }
    static int progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
    {
        // Non-zero makes curl abort, which is how cancel() reaches a request already under way.
        return static_cast<Transfer*>(user)->self->cancelled_ ? 1 : 0;
    }

    std::string baseUrl_;
    HttpLimits limits_;
    std::string caFile_;
    // Null when curl could not make a handle; send() then gives a default answer.
    CURL* curl_ = nullptr;
    std::atomic<bool> cancelled_{false};
};

} // namespace

std::unique_ptr<ScoresTransport> curlTransport(const std::string& baseUrl, HttpLimits limits, std::string caFile)
{
    return std::make_unique<CurlTransport>(baseUrl, limits, std::move(caFile));
}

} // namespace kobrlin::platform

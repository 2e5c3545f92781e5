// HTTPS downloads through libcurl: certificates checked, every other scheme refused, and
// the file under its name only when complete.
#include <curl/curl.h>

#include <cstdio>
#include <mutex>

#include "platform/fs/fs.h"
#include "platform/sys/sys.h"

namespace plat::sys {
namespace {

// A connection not made within this time fails.
constexpr long kConnectTimeoutSeconds = 30;
// A transfer that moves less than one byte a second for this long fails.
constexpr long kStallSeconds = 60;

struct Sink {
  FILE* file;
  bool write_failed = false;
};

size_t WriteBlock(char* data, size_t size, size_t count, void* user) {
  Sink* sink = static_cast<Sink*>(user);
  const size_t n = size * count;
  if (std::fwrite(data, 1, n, sink->file) != n) {
    sink->write_failed = true;
    return 0;  // makes the transfer fail
  }
  return n;
}

class Easy {
 public:
  Easy() : handle_(curl_easy_init()) {}
  ~Easy() {
    if (handle_) curl_easy_cleanup(handle_);
  }
  Easy(const Easy&) = delete;
  Easy& operator=(const Easy&) = delete;
  CURL* get() const { return handle_; }

 private:
  CURL* handle_;
};

void InitialiseOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

DownloadResult Download(const DownloadRequest& request, std::string* error) {
  InitialiseOnce();
  if (error) error->clear();
  fs::Remove(request.path);  // a stale copy goes whatever happens next
  fs::ReplacementFile out;
  if (!out.Open(request.path, "wb")) {
    if (error) *error = fs::ErrorText(errno);
    return DownloadResult::kCannotCreate;
  }
  Easy easy;
  if (!easy.get()) return DownloadResult::kFailed;
  CURL* c = easy.get();
  char message[CURL_ERROR_SIZE] = {};
  Sink sink{out.get()};
  curl_easy_setopt(c, CURLOPT_ERRORBUFFER, message);
  curl_easy_setopt(c, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "https");
  curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "https");
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(c, CURLOPT_MAXREDIRS, 10L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!request.ca_file.empty()) curl_easy_setopt(c, CURLOPT_CAINFO, request.ca_file.c_str());
  if (!request.user_agent.empty()) {
    curl_easy_setopt(c, CURLOPT_USERAGENT, request.user_agent.c_str());
  }
  curl_easy_setopt(c, CURLOPT_FAILONERROR, 1L);
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
  curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, kStallSeconds);
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, WriteBlock);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &sink);
  const CURLcode rc = curl_easy_perform(c);
  if (sink.write_failed) {
    if (error) *error = "write failed";
    return DownloadResult::kFailed;
  }
  if (rc != CURLE_OK) {
    if (error) *error = message[0] ? message : curl_easy_strerror(rc);
    return DownloadResult::kFailed;
  }
  if (out.Commit() != 0) {
    if (error) *error = fs::ErrorText(errno);
    return DownloadResult::kFailed;
  }
  return DownloadResult::kDone;
}

}  // namespace plat::sys

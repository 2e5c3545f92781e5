// HTTPS downloads through libcurl: certificates checked, every other scheme refused, and
// the file under its name only when complete. libcurl (and the thirty libraries it needs)
// is loaded by the first download, not at every program's start.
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

// The transfer's progress: a raised cancel flag stops it.
int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<const std::atomic<bool>*>(user)->load() ? 1 : 0;
}

size_t WriteBlock(char* data, size_t size, size_t count, void* user) {
  Sink* sink = static_cast<Sink*>(user);
  const size_t n = size * count;
  if (std::fwrite(data, 1, n, sink->file) != n) {
    sink->write_failed = true;
    return 0;  // makes the transfer fail
  }
  return n;
}

// The library's file: its interface version has been 4 since 2006, whatever its release.
constexpr const char* kCurlLibrary = "libcurl.so.4";

// The functions of libcurl this file calls.
struct Curl {
  CURLcode (*global_init)(long flags) = nullptr;
  CURL* (*easy_init)() = nullptr;
  void (*easy_cleanup)(CURL* handle) = nullptr;
  CURLcode (*easy_setopt)(CURL* handle, CURLoption option, ...) = nullptr;
  CURLcode (*easy_perform)(CURL* handle) = nullptr;
  const char* (*easy_strerror)(CURLcode code) = nullptr;
  std::string error;  // why the library could not be loaded
};

template <typename F>
bool Take(const char* name, F* function, std::string* error) {
  *function = reinterpret_cast<F>(SharedLibraryFunction(kCurlLibrary, name, error));
  return *function != nullptr;
}

// libcurl loaded and initialised once; null when it cannot be loaded (`error` says why).
const Curl* LoadCurl(std::string* error) {
  static Curl curl;
  static bool loaded = false;
  static std::once_flag once;
  std::call_once(once, [] {
    std::string& e = curl.error;
    loaded = Take("curl_global_init", &curl.global_init, &e) &&
             Take("curl_easy_init", &curl.easy_init, &e) &&
             Take("curl_easy_cleanup", &curl.easy_cleanup, &e) &&
             Take("curl_easy_setopt", &curl.easy_setopt, &e) &&
             Take("curl_easy_perform", &curl.easy_perform, &e) &&
             Take("curl_easy_strerror", &curl.easy_strerror, &e);
    if (loaded) curl.global_init(CURL_GLOBAL_DEFAULT);
  });
  if (!loaded && error) *error = curl.error;
  return loaded ? &curl : nullptr;
}

class Easy {
 public:
  explicit Easy(const Curl& curl) : curl_(curl), handle_(curl.easy_init()) {}
  ~Easy() {
    if (handle_) curl_.easy_cleanup(handle_);
  }
  Easy(const Easy&) = delete;
  Easy& operator=(const Easy&) = delete;
  CURL* get() const { return handle_; }

 private:
  const Curl& curl_;
  CURL* handle_;
};

}  // namespace

bool PrepareDownloads(std::string* error) { return LoadCurl(error) != nullptr; }

DownloadResult Download(const DownloadRequest& request, std::string* error) {
  if (error) error->clear();
  fs::Remove(request.path);  // a stale copy goes whatever happens next
  fs::ReplacementFile out;
  if (!out.Open(request.path, "wb")) {
    if (error) *error = fs::ErrorText(errno);
    return DownloadResult::kCannotCreate;
  }
  const Curl* curl = LoadCurl(error);
  if (curl == nullptr) return DownloadResult::kFailed;
  Easy easy(*curl);
  if (!easy.get()) return DownloadResult::kFailed;
  CURL* c = easy.get();
  char message[CURL_ERROR_SIZE] = {};
  Sink sink{out.get()};
  curl->easy_setopt(c, CURLOPT_ERRORBUFFER, message);
  curl->easy_setopt(c, CURLOPT_URL, request.url.c_str());
  curl->easy_setopt(c, CURLOPT_PROTOCOLS_STR, "https");
  curl->easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "https");
  curl->easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
  curl->easy_setopt(c, CURLOPT_MAXREDIRS, 10L);
  curl->easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
  curl->easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!request.ca_file.empty()) curl->easy_setopt(c, CURLOPT_CAINFO, request.ca_file.c_str());
  if (!request.user_agent.empty()) {
    curl->easy_setopt(c, CURLOPT_USERAGENT, request.user_agent.c_str());
  }
  curl->easy_setopt(c, CURLOPT_FAILONERROR, 1L);
  curl->easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl->easy_setopt(c, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
  curl->easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl->easy_setopt(c, CURLOPT_LOW_SPEED_TIME, kStallSeconds);
  if (request.cancel != nullptr) {
    if (request.cancel->load()) return DownloadResult::kFailed;
    curl->easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl->easy_setopt(c, CURLOPT_XFERINFOFUNCTION, Progress);
    curl->easy_setopt(c, CURLOPT_XFERINFODATA, request.cancel);
  }
  curl->easy_setopt(c, CURLOPT_WRITEFUNCTION, WriteBlock);
  curl->easy_setopt(c, CURLOPT_WRITEDATA, &sink);
  const CURLcode rc = curl->easy_perform(c);
  if (sink.write_failed) {
    if (error) *error = "write failed";
    return DownloadResult::kFailed;
  }
  if (rc != CURLE_OK) {
    if (error) *error = message[0] ? message : curl->easy_strerror(rc);
    return DownloadResult::kFailed;
  }
  if (out.Commit() != 0) {
    if (error) *error = fs::ErrorText(errno);
    return DownloadResult::kFailed;
  }
  return DownloadResult::kDone;
}

}  // namespace plat::sys

// SPDX-License-Identifier: GPL-3.0-or-later
#include "service/http_session.h"

// The functions are called through pointers; no macro may stand in for them.
#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>
#include <dlfcn.h>

#include <cstring>
#include <mutex>

#include "platform/code_page.h"
#include "service/query_encoding.h"

namespace zef {

namespace {

constexpr size_t kServerNameBytes = 260;

// libcurl is loaded on the first request instead of being linked: the
// libraries it brings along (TLS, Kerberos, LDAP, RTMP and more) cost every
// run of the program several milliseconds of start-up, and most runs never
// go online. It stays loaded until the program ends.
struct CurlApi {
  decltype(&curl_global_init) global_init;
  decltype(&curl_easy_init) easy_init;
  decltype(&curl_easy_setopt) easy_setopt;
  decltype(&curl_easy_perform) easy_perform;
  decltype(&curl_easy_getinfo) easy_getinfo;
  decltype(&curl_easy_cleanup) easy_cleanup;
};

template <typename F>
bool Resolve(void* library, const char* name, F& out) {
  out = reinterpret_cast<F>(dlsym(library, name));
  return out != nullptr;
}

// The loaded and initialised library; nullptr when it cannot be loaded or
// its global initialisation fails.
const CurlApi* Curl() {
  static std::once_flag once;
  static CurlApi api{};
  static bool ok = false;
  std::call_once(once, [] {
    void* library = nullptr;
    for (const char* name : {"libcurl.so.4", "libcurl.so"}) {
      library = dlopen(name, RTLD_NOW | RTLD_LOCAL);
      if (library != nullptr) break;
    }
    if (library == nullptr) return;
    ok = Resolve(library, "curl_global_init", api.global_init) &&
         Resolve(library, "curl_easy_init", api.easy_init) &&
         Resolve(library, "curl_easy_setopt", api.easy_setopt) &&
         Resolve(library, "curl_easy_perform", api.easy_perform) &&
         Resolve(library, "curl_easy_getinfo", api.easy_getinfo) &&
         Resolve(library, "curl_easy_cleanup", api.easy_cleanup) &&
         api.global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  });
  return ok ? &api : nullptr;
}

// Ends a connection made through the loaded library (none is made without).
void Cleanup(void* connection) {
  if (connection != nullptr) Curl()->easy_cleanup(static_cast<CURL*>(connection));
}

struct Sink {
  std::string data;
  size_t limit = 0;
  bool full = false;
};

size_t Collect(char* ptr, size_t size, size_t count, void* user) {
  Sink& sink = *static_cast<Sink*>(user);
  size_t n = size * count;
  size_t room = sink.limit - sink.data.size();
  if (n <= room) {
    sink.data.append(ptr, n);
    return n;
  }
  // Anything past the limit would be cut from the answer anyway: stop the
  // transfer instead of reading an endless answer.
  sink.data.append(ptr, room);
  sink.full = true;
  return 0;
}

// The request line may not hold blanks or control characters; the value
// encoding writes a blank for bytes below 0x10 ("% 9"), which travels as
// "%20" like any other blank in a request path.
std::string EscapeForRequestLine(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size() + 16);
  for (char c : text) {
    unsigned char b = static_cast<unsigned char>(c);
    if (b <= 0x20 || b >= 0x7F || c == '#') {
      out += '%';
      out += kHex[b >> 4];
      out += kHex[b & 0xF];
    } else {
      out += c;
    }
  }
  return out;
}

std::string BaseUrl(const std::string& name) {
  std::string base = name.find("://") == std::string::npos ? "http://" + name : name;
  while (!base.empty() && base.back() == '/') base.pop_back();
  return base;
}

// The converted answer after its head, cut for a buffer of `capacity` bytes.
std::string Unwrap(const std::string& raw, size_t capacity) {
  std::string text = AnsiCodePage().FromUtf8(raw);
  size_t zero = text.find('\0');
  if (zero != std::string::npos) text.resize(zero);
  size_t gt = text.find('>');
  if (gt == std::string::npos || capacity == 0) return {};
  size_t pos = gt + 1;
  if (pos < text.size() && text[pos] == '\r') ++pos;
  if (pos < text.size() && text[pos] == '\n') ++pos;
  std::string_view rest = std::string_view(text).substr(pos);
  return std::string(rest.substr(0, AnsiCodePage().CharBoundary(rest, capacity - 1)));
}

}  // namespace

std::string UnwrapHttpAnswer(const std::string& raw, size_t capacity) { return Unwrap(raw, capacity); }

HttpSession::HttpSession(std::array<std::string, kServerCount> servers) : servers_(std::move(servers)) {}

HttpSession::~HttpSession() { Close(); }

void HttpSession::SetServers(std::array<std::string, kServerCount> servers) {
  std::lock_guard<std::mutex> guard(lock_);
  Cleanup(connection_);
  connection_ = nullptr;
  servers_ = std::move(servers);
  index_ = 0;
}

void HttpSession::SetTimeouts(std::chrono::milliseconds connect, std::chrono::milliseconds total) {
  std::lock_guard<std::mutex> guard(lock_);
  connect_timeout_ = connect;
  total_timeout_ = total;
}

std::string HttpSession::NameLocked() const {
  if (index_ < 0 || index_ >= static_cast<int>(kServerCount)) return {};
  const std::string& name = servers_[static_cast<size_t>(index_)];
  return name.size() < kServerNameBytes ? name : std::string();
}

int HttpSession::Get(std::string_view request, std::string& answer, size_t capacity) {
  answer.clear();
  std::lock_guard<std::mutex> guard(lock_);
  const CurlApi* api = Curl();
  if (!session_open_) {
    if (api == nullptr) return kHttpOpenError;
    session_open_ = true;
  }
  const std::string name = NameLocked();
  if (name.empty()) return kHttpConnectError;
  CURL* curl = static_cast<CURL*>(connection_);
  if (curl == nullptr) {
    curl = api->easy_init();
    if (curl == nullptr) return kHttpConnectError;
    connection_ = curl;
    api->easy_setopt(curl, CURLOPT_USERAGENT, std::string(kAgent).c_str());
    api->easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    api->easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    api->easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // The system's proxy settings apply, but never to the loopback service.
    api->easy_setopt(curl, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
    api->easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Collect);
  }

  std::string encoded = EncodeQuery(request);
  if (encoded.empty()) return kHttpRequestError;
  std::string url = BaseUrl(name);
  if (encoded.front() != '/') url += '/';
  url += EscapeForRequestLine(encoded);
  if (api->easy_setopt(curl, CURLOPT_URL, url.c_str()) != CURLE_OK) return kHttpRequestError;

  Sink sink;
  sink.limit = 4 * capacity + 65536;
  api->easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
  api->easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(connect_timeout_.count()));
  api->easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(total_timeout_.count()));
  CURLcode rc = api->easy_perform(curl);
  long made = 0;
  if (api->easy_getinfo(curl, CURLINFO_NUM_CONNECTS, &made) == CURLE_OK) connections_ += made;

  switch (rc) {
    case CURLE_OK:
      break;
    case CURLE_WRITE_ERROR:
      if (sink.full) break;
      return kHttpSendError;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT:
      return kHttpConnectError;
    case CURLE_URL_MALFORMAT:
      return kHttpRequestError;
    default:
      return kHttpSendError;
  }
  long status = 0;
  api->easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  if (status != 200) return kHttpSendError;
  answer = Unwrap(sink.data, capacity);
  return kHttpOk;
}

int HttpSession::Get(std::string_view request, char* answer, size_t capacity) {
  if (answer == nullptr || capacity == 0) return kHttpRequestError;
  answer[0] = '\0';
  std::string text;
  int rc = Get(request, text, capacity);
  std::memcpy(answer, text.data(), text.size());
  answer[text.size()] = '\0';
  return rc;
}

void HttpSession::SwitchServer() {
  std::lock_guard<std::mutex> guard(lock_);
  Cleanup(connection_);
  connection_ = nullptr;
  ++index_;
}

void HttpSession::Close() {
  std::lock_guard<std::mutex> guard(lock_);
  Cleanup(connection_);
  connection_ = nullptr;
  session_open_ = false;
}

int HttpSession::ServerIndex() const {
  std::lock_guard<std::mutex> guard(lock_);
  return index_;
}

std::string HttpSession::ServerName() const {
  std::lock_guard<std::mutex> guard(lock_);
  return NameLocked();
}

long HttpSession::ConnectionsMade() const {
  std::lock_guard<std::mutex> guard(lock_);
  return connections_;
}

HttpSession& Transport() {
  static HttpSession session;
  return session;
}

int HttpGet(std::string_view request, std::string& answer, size_t capacity) {
  return Transport().Get(request, answer, capacity);
}

int HttpGet(std::string_view request, char* answer, size_t capacity) {
  return Transport().Get(request, answer, capacity);
}

void SwitchServer() { Transport().SwitchServer(); }

void CloseTransport() { Transport().Close(); }

}  // namespace zef

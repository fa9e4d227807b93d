// SPDX-License-Identifier: GPL-3.0-or-later
#include "service/http_session.h"

// The functions are called through pointers; no macro may stand in for them.
#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>
#include <dlfcn.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "platform/ascii_text.h"
#include "platform/code_page.h"
#include "service/http_request.h"
#include "service/query_encoding.h"

namespace zef {

namespace {

// Names of this many bytes or more count as unset in NameLocked: 259 characters are used, 260 are
// not.
constexpr size_t kServerNameBytes = 260;

// libcurl is loaded on the first request instead of being linked: the
// libraries it brings along (TLS, Kerberos, LDAP, RTMP and more) cost every
// run of the program several milliseconds of start-up, and most runs never
// go online. It stays loaded until the program ends.
struct CurlApi {
  // Pointers with the exact types of the declarations in curl.h, so calls are still type-checked
  // although the functions are found at run time.
  decltype(&curl_global_init) global_init;
  decltype(&curl_easy_init) easy_init;
  decltype(&curl_easy_setopt) easy_setopt;
  decltype(&curl_easy_perform) easy_perform;
  decltype(&curl_easy_getinfo) easy_getinfo;
  decltype(&curl_easy_cleanup) easy_cleanup;
  decltype(&curl_easy_strerror) easy_strerror;
};

// Looks the symbol up by name and casts it to the pointer type; false when the library lacks it.
template <typename F>
bool Resolve(void* library, const char* name, F& out) {
  out = reinterpret_cast<F>(dlsym(library, name));
  return out != nullptr;
}

// The loaded and initialised library; nullptr when it cannot be loaded or
// its global initialisation fails.
const CurlApi* Curl() {
  // call_once loads the library once across threads. A failed load is never tried again: later
  // calls keep returning nullptr.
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
    // The && chain stops at the first missing symbol, and global initialisation runs only when all
    // seven are found.
    ok = Resolve(library, "curl_global_init", api.global_init) &&
         Resolve(library, "curl_easy_init", api.easy_init) &&
         Resolve(library, "curl_easy_setopt", api.easy_setopt) &&
         Resolve(library, "curl_easy_perform", api.easy_perform) &&
         Resolve(library, "curl_easy_getinfo", api.easy_getinfo) &&
         Resolve(library, "curl_easy_cleanup", api.easy_cleanup) &&
         Resolve(library, "curl_easy_strerror", api.easy_strerror) &&
         api.global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  });
  return ok ? &api : nullptr;
}

// Ends a connection made through the loaded library (none is made without).
void Cleanup(void* connection) {
  // A non-null connection can exist only after Curl() succeeded, and Curl() returns the same table
  // every time.
  if (connection != nullptr) Curl()->easy_cleanup(static_cast<CURL*>(connection));
}

// Collects one answer. limit bounds the bytes kept, and full lets Get tell a write error caused by
// the limit from a real failure.
struct Sink {
  std::string data;
  size_t limit = 0;
  bool full = false;
};

// The write callback. Returning less than size*count makes libcurl abort with CURLE_WRITE_ERROR.
// With limit 100, 90 bytes held and a 30-byte piece, room is 10: those 10 bytes are kept, full is
// set and 0 is returned.
size_t Collect(char* ptr, size_t size, size_t count, void* user) {
  Sink& sink = *static_cast<Sink*>(user);
  size_t n = size * count;
  // Cannot wrap around, since data never grows past limit.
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
  // Each byte at or below blank, at or above DEL, or '#' becomes %XX in upper-case hex: blank
  // gives "%20", byte 0xC3 gives "%C3", '#' gives "%23" and so is not read as a fragment. '%'
  // itself passes, so existing escapes stay as they are.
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

// A time limit as people write it: "30 s", "0.5 s".
std::string SecondsText(std::chrono::milliseconds limit) {
  char text[32];
  // %g prints the shortest form: 30000 ms gives "30 s", 500 ms gives "0.5 s", 1500 ms gives "1.5
  // s".
  std::snprintf(text, sizeof text, "%g s", static_cast<double>(limit.count()) / 1000.0);
  return text;
}

// The system's text for an error number, starting in lower case.
std::string ErrorText(long number) {
  std::string text = std::strerror(static_cast<int>(number));
  // Lower-cased so the text reads well after ": " in a longer message.
  if (!text.empty()) text[0] = AsciiLower(text[0]);
  return text;
}

// The converted answer after its head, cut for a buffer of `capacity` bytes.
std::string Unwrap(const std::string& raw, size_t capacity) {
  // Converts from UTF-8 to the ANSI code page and cuts at the first zero byte.
  std::string text = AnsiCodePage().FromUtf8(raw);
  size_t zero = text.find('\0');
  if (zero != std::string::npos) text.resize(zero);
  // Drops everything up to and including the first '>' and one following CR LF, LF or CR, so
  // "<x>\r\nabc" leaves "abc". Without a '>', or with capacity 0, the result is empty.
  size_t gt = text.find('>');
  if (gt == std::string::npos || capacity == 0) return {};
  size_t pos = gt + 1;
  if (pos < text.size() && text[pos] == '\r') ++pos;
  if (pos < text.size() && text[pos] == '\n') ++pos;
  std::string_view rest = std::string_view(text).substr(pos);
  // Keeps at most capacity - 1 bytes, ending where CharBoundary places the cut, which leaves room
  // for the terminating zero the char-buffer Get writes.
  return std::string(rest.substr(0, AnsiCodePage().CharBoundary(rest, capacity - 1)));
}

}  // namespace

std::string UnwrapHttpAnswer(const std::string& raw, size_t capacity) { return Unwrap(raw, capacity); }

std::string ServerUrl(std::string_view name) {
  std::string url(name);
  if (url.find("://") == std::string::npos) {
    // Two colons or more outside brackets: an IPv6 address without a port.
    const bool bare_ipv6 = !url.empty() && url.front() != '[' && std::count(url.begin(), url.end(), ':') >= 2;
    url = bare_ipv6 ? "http://[" + url + "]" : "http://" + url;
  }
  while (!url.empty() && url.back() == '/') url.pop_back();
  return url + "/";
}

std::string ServerUrl(std::string_view host, int port) {
  std::string h(host);
  if (h.find(':') != std::string::npos && h.front() != '[') h = "[" + h + "]";
  return "http://" + h + ":" + std::to_string(port) + "/";
}

HttpSession::HttpSession(std::array<std::string, kServerCount> servers) : servers_(std::move(servers)) {}

HttpSession::~HttpSession() { Close(); }

// The handle is dropped, together with any connection it kept to the old server, and the list
// starts again at its first server.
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

// Caller holds lock_. Returns empty when index_ has run past the list through SwitchServer, or
// when the name is too long.
std::string HttpSession::NameLocked() const {
  if (index_ < 0 || index_ >= static_cast<int>(kServerCount)) return {};
  const std::string& name = servers_[static_cast<size_t>(index_)];
  return name.size() < kServerNameBytes ? name : std::string();
}

// The whole request runs under lock_, so calls from several threads take turns and share one
// handle. Any failure leaves its text for LastFailure and answer empty.
TransportResult HttpSession::Get(std::string_view request, std::string& answer, size_t capacity) {
  answer.clear();
  std::lock_guard<std::mutex> guard(lock_);
  failure_.clear();
  auto fail = [this](TransportResult code, std::string what) {
    failure_ = std::move(what);
    return code;
  };
  const CurlApi* api = Curl();
  // Curl() gives the same result on every call, so once the session is open, api is known to be
  // non-null.
  if (!session_open_) {
    if (api == nullptr) return fail(kHttpOpenError, "libcurl cannot be loaded");
    session_open_ = true;
  }
  const std::string name = NameLocked();
  // Tells the three reasons for an empty name apart: the list is used up, the entry is empty, or
  // the entry is too long.
  if (name.empty()) {
    if (index_ >= static_cast<int>(kServerCount)) return fail(kHttpConnectError, "no server is left to try");
    return fail(kHttpConnectError, servers_[static_cast<size_t>(index_)].empty()
                                       ? "no lyrics service host is set"
                                       : "the lyrics service host name is too long");
  }
  // The handle is kept across requests, so libcurl can reuse its connection. Fixed options are set
  // once when the handle is made; the address, sink and timeouts are set for every request.
  CURL* curl = static_cast<CURL*>(connection_);
  if (curl == nullptr) {
    curl = api->easy_init();
    if (curl == nullptr) return fail(kHttpConnectError, "libcurl cannot make a connection handle");
    connection_ = curl;
    api->easy_setopt(curl, CURLOPT_USERAGENT, std::string(kAgent).c_str());
    // No signals are used for timeouts, as several threads may make requests.
    api->easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // Redirects are not followed; a 3xx answer is reported below together with its target.
    api->easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    api->easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // The system's proxy settings apply, but never to the loopback service.
    api->easy_setopt(curl, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
    api->easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Collect);
  }

  std::string encoded = EncodeQuery(request);
  if (encoded.empty()) return fail(kHttpRequestError, "the request cannot be encoded");
  const std::string base = ServerUrl(name);
  std::string url = base;
  url.pop_back();  // its "/"
  if (encoded.front() != '/') url += '/';
  url += EscapeForRequestLine(encoded);
  if (api->easy_setopt(curl, CURLOPT_URL, url.c_str()) != CURLE_OK)
    return fail(kHttpRequestError, "the address " + base + " is not valid");

  Sink sink;
  // Capacity 1000 keeps at most 69536 bytes of the raw answer; UTF-8 uses up to four bytes per
  // character. A longer answer stops the transfer through Collect.
  sink.limit = 4 * capacity + 65536;
  api->easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
  api->easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(connect_timeout_.count()));
  api->easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(total_timeout_.count()));
  CURLcode rc = api->easy_perform(curl);
  long made = 0;
  // Counts the connections this transfer newly opened; a reused connection adds 0.
  if (api->easy_getinfo(curl, CURLINFO_NUM_CONNECTS, &made) == CURLE_OK) connections_ += made;
  long os_error = 0;
  api->easy_getinfo(curl, CURLINFO_OS_ERRNO, &os_error);

  switch (rc) {
    case CURLE_OK:
      break;
    case CURLE_WRITE_ERROR:
      // A stop caused by the limit counts as success, and the answer kept so far is used.
      if (sink.full) break;
      return fail(kHttpSendError, "the answer cannot be stored");
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
      return fail(kHttpConnectError, "the host name of " + base + " cannot be resolved");
    case CURLE_COULDNT_CONNECT:
      return fail(kHttpConnectError,
                  "no connection to " + base + (os_error != 0 ? ": " + ErrorText(os_error) : std::string()));
    case CURLE_URL_MALFORMAT:
      return fail(kHttpRequestError, "the address " + base + " is not valid");
    // A connect time of 0 means no connection was ever made, so the connect timeout is named;
    // otherwise the total timeout is.
    case CURLE_OPERATION_TIMEDOUT: {
      double connected = 0;
      api->easy_getinfo(curl, CURLINFO_CONNECT_TIME, &connected);
      if (connected <= 0)
        return fail(kHttpSendError, "no connection to " + base + " within " + SecondsText(connect_timeout_));
      return fail(kHttpSendError, "no answer from " + base + " within " + SecondsText(total_timeout_));
    }
    case CURLE_GOT_NOTHING:
      return fail(kHttpSendError, "the service closed the connection without answering");
    // Reports what arrived against what was announced, as in "after 512 of 2048 bytes". Without a
    // Content-Length the announced size stays -1 and is left out.
    case CURLE_PARTIAL_FILE: {
      curl_off_t got = 0, announced = -1;
      api->easy_getinfo(curl, CURLINFO_SIZE_DOWNLOAD_T, &got);
      api->easy_getinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
      std::string what = "the connection was closed after " + std::to_string(got);
      if (announced >= 0) what += " of " + std::to_string(announced);
      return fail(kHttpSendError, what + " bytes of the answer");
    }
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
      return fail(kHttpSendError,
                  std::string("the connection broke while ") +
                      (rc == CURLE_SEND_ERROR ? "sending the request" : "reading the answer") +
                      (os_error != 0 ? ": " + ErrorText(os_error) : std::string()));
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_UNSUPPORTED_PROTOCOL:
      return fail(kHttpSendError, "the answer from " + base + " is not HTTP");
    default:
      return fail(kHttpSendError, std::string("libcurl: ") + api->easy_strerror(rc));
  }
  long status = 0;
  api->easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  // Only 200 counts as success; any other status, 204 included, is a failure. A 3xx names its
  // Location when libcurl reports one.
  if (status != kHttpStatusOk) {
    const std::string code = "HTTP status " + std::to_string(status);
    char* location = nullptr;
    if (status / 100 == 3 && api->easy_getinfo(curl, CURLINFO_REDIRECT_URL, &location) == CURLE_OK &&
        location != nullptr) {
      return fail(kHttpSendError, "the service redirects to " + std::string(location) + " (" + code +
                                      "), which is not followed");
    }
    return fail(kHttpSendError, "the service answered with " + code);
  }
  // answer is filled only here, on success.
  answer = Unwrap(sink.data, capacity);
  return kHttpOk;
}

// capacity includes the terminating zero. The buffer is set to "" first, so it holds a valid
// string on every failure, and Unwrap's cut at capacity - 1 makes the copy and the zero fit.
TransportResult HttpSession::Get(std::string_view request, char* answer, size_t capacity) {
  if (answer == nullptr || capacity == 0) return kHttpRequestError;
  answer[0] = '\0';
  std::string text;
  TransportResult rc = Get(request, text, capacity);
  std::memcpy(answer, text.data(), text.size());
  answer[text.size()] = '\0';
  return rc;
}

// Moves to the next server in the list. Past the last one, Get fails with "no server is left to
// try" until SetServers starts over.
void HttpSession::SwitchServer() {
  std::lock_guard<std::mutex> guard(lock_);
  Cleanup(connection_);
  connection_ = nullptr;
  ++index_;
}

// Frees the handle and makes the next Get check the library again. The server list and position
// are kept, and the library stays loaded.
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

std::string HttpSession::LastFailure() const {
  std::lock_guard<std::mutex> guard(lock_);
  return failure_;
}

long HttpSession::ConnectionsMade() const {
  std::lock_guard<std::mutex> guard(lock_);
  return connections_;
}

// The one session that the free functions below share, built on first use.
HttpSession& Transport() {
  static HttpSession session;
  return session;
}

TransportResult HttpGet(std::string_view request, std::string& answer, size_t capacity) {
  return Transport().Get(request, answer, capacity);
}

TransportResult HttpGet(std::string_view request, char* answer, size_t capacity) {
  return Transport().Get(request, answer, capacity);
}

void SwitchServer() { Transport().SwitchServer(); }

void CloseTransport() { Transport().Close(); }

}  // namespace zef

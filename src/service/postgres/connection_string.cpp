// SPDX-License-Identifier: GPL-3.0-or-later
#include "service/postgres/connection_string.h"

#include <libpq-fe.h>

#include <algorithm>
#include <memory>

#include "platform/ascii_text.h"

namespace zef {

namespace {

// Either prefix, compared without case, marks a URI; only text with neither prefix is tried as the
// keyword form.
constexpr std::string_view kSchemes[] = {"postgresql://", "postgres://"};
// Put in place of each password; WithoutSecrets also resumes its search just past it.
constexpr std::string_view kHidden = "***";

size_t SchemeLength(std::string_view uri) {
  for (std::string_view scheme : kSchemes) {
    if (uri.size() >= scheme.size() && PrefixEqualNoCase(uri, scheme, scheme.size())) return scheme.size();
  }
  return 0;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Decodes each "%" followed by two hex digits into one byte, so "%40" gives "@"; a "%" without two
// hex digits after it is kept as it is.
std::string PercentDecoded(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size()) {
      int hi = HexValue(text[i + 1]);
      int lo = HexValue(text[i + 2]);
      if (hi >= 0 && lo >= 0) {
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

// Where the parts of a URI lie: its authority (user, password, hosts) ends
// at the first "/" or "?" after the scheme; the user information at the
// authority's last "@".
struct UriParts {
  size_t authority = 0;      // start
  size_t authority_end = 0;  // end
  size_t at = std::string_view::npos;
  size_t password = std::string_view::npos;  // start of the password (after "user:")
  size_t query = std::string_view::npos;     // the "?"
};

UriParts PartsOf(std::string_view uri) {
  UriParts p;
  p.authority = SchemeLength(uri);
  p.authority_end = std::min(uri.find_first_of("/?", p.authority), uri.size());
  std::string_view authority = uri.substr(p.authority, p.authority_end - p.authority);
  size_t at = authority.rfind('@');
  if (at != std::string_view::npos) {
    p.at = p.authority + at;
    size_t colon = authority.substr(0, at).find(':');
    if (colon != std::string_view::npos) p.password = p.authority + colon + 1;
  }
  p.query = uri.find('?', p.authority_end);
  return p;
}

// Calls `f(start, end)` for the value of each "password=" parameter.
template <typename F>
void ForEachPasswordParam(std::string_view uri, size_t query, F f) {
  if (query == std::string_view::npos) return;
  // Parameters are split on "&"; the name is percent-decoded and compared without case, so
  // "Password=x" counts, while the value range handed to `f` stays raw.
  size_t pos = query + 1;
  while (pos <= uri.size()) {
    size_t end = std::min(uri.find('&', pos), uri.size());
    std::string_view param = uri.substr(pos, end - pos);
    size_t eq = param.find('=');
    if (eq != std::string_view::npos && EqualNoCase(PercentDecoded(param.substr(0, eq)), "password"))
      f(pos + eq + 1, end);
    pos = end + 1;
  }
}

struct OptionsFree {
  void operator()(PQconninfoOption* o) const { PQconninfoFree(o); }
};
using Options = std::unique_ptr<PQconninfoOption, OptionsFree>;

// The options of a keyword form ("host=h dbname=d ..."): it starts with a
// name and "=", and libpq knows every name in it. nullptr for anything
// else (a file's path among them).
Options KeywordOptions(std::string_view text) {
  // A check before libpq: the first non-blank run must be lowercase letters or "_", followed after
  // optional blanks by "="; "lyrics.db", "/x/lib.db" and text that is only a name fail here.
  size_t pos = text.find_first_not_of(" \t");
  const size_t name_end = text.find_first_not_of("abcdefghijklmnopqrstuvwxyz_", pos);
  if (pos == std::string_view::npos || name_end == pos || name_end == std::string_view::npos) return nullptr;
  const size_t eq = text.find_first_not_of(" \t", name_end);
  if (eq == std::string_view::npos || text[eq] != '=') return nullptr;
  char* error = nullptr;
  // PQconninfoParse gives null for an unknown keyword or bad syntax, so such text is not taken as
  // a database; its error message is not needed and is freed.
  Options options(PQconninfoParse(std::string(text).c_str(), &error));
  PQfreemem(error);
  return options;
}

// A value of the keyword form, quoted when it must be.
std::string KeywordValue(const char* value) {
  // Returned bare unless empty or holding a blank, tab, quote or backslash; then it is
  // single-quoted with quote and backslash escaped, so "a b" gives "'a b'" and an empty value
  // "''".
  std::string text = value;
  if (!text.empty() && text.find_first_of(" \t'\\") == std::string::npos) return text;
  std::string quoted = "'";
  for (char c : text) {
    if (c == '\'' || c == '\\') quoted += '\\';
    quoted += c;
  }
  return quoted + "'";
}

}  // namespace

bool IsPostgresUri(std::string_view where) { return SchemeLength(where) > 0 || KeywordOptions(where); }

std::string RedactedUri(std::string_view uri) {
  // The keyword form is rebuilt from libpq's parsed options, listing each set keyword except
  // "password" in libpq's order, not the input's.
  if (Options options = SchemeLength(uri) == 0 ? KeywordOptions(uri) : nullptr) {
    std::string out;
    for (const PQconninfoOption* o = options.get(); o->keyword != nullptr; ++o) {
      if (o->val == nullptr || std::string_view(o->keyword) == "password") continue;
      if (!out.empty()) out += ' ';
      out += std::string(o->keyword) + "=" + KeywordValue(o->val);
    }
    return out;
  }
  const UriParts p = PartsOf(uri);
  std::string out;
  // A password in the user information goes with its colon, leaving "user@host".
  if (p.password != std::string_view::npos) {
    out = std::string(uri.substr(0, p.password - 1));  // without ":"
    out += uri.substr(p.at);
  } else {
    out = std::string(uri);
  }
  // The parameters, once more in the text as it is now.
  std::vector<std::pair<size_t, size_t>> values;
  const UriParts q = PartsOf(out);
  ForEachPasswordParam(out, q.query,
                       [&values](size_t start, size_t end) { values.emplace_back(start, end); });
  // Replaced from the last value back, so the ranges still waiting keep their positions;
  // "?password=x&sslmode=require" becomes "?password=***&sslmode=require".
  for (auto it = values.rbegin(); it != values.rend(); ++it)
    out.replace(it->first, it->second - it->first, kHidden);
  return out;
}

std::vector<std::string> SecretsOf(std::string_view uri) {
  std::vector<std::string> secrets;
  auto add = [&secrets](std::string_view raw) {
    // Empty values are skipped; a value that decodes differently is kept both ways, so "p%40ss"
    // yields itself and "p@ss".
    if (raw.empty()) return;
    secrets.emplace_back(raw);
    std::string decoded = PercentDecoded(raw);
    if (decoded != raw && !decoded.empty()) secrets.push_back(std::move(decoded));
  };
  // libpq has already unquoted keyword values, so the password is taken as parsed, without
  // percent-decoding.
  if (Options options = SchemeLength(uri) == 0 ? KeywordOptions(uri) : nullptr) {
    for (const PQconninfoOption* o = options.get(); o->keyword != nullptr; ++o) {
      if (o->val != nullptr && *o->val != '\0' && std::string_view(o->keyword) == "password")
        secrets.emplace_back(o->val);
    }
    return secrets;
  }
  const UriParts p = PartsOf(uri);
  if (p.password != std::string_view::npos) add(uri.substr(p.password, p.at - p.password));
  ForEachPasswordParam(uri, p.query, [&](size_t start, size_t end) { add(uri.substr(start, end - start)); });
  // The longest first, so that a secret inside another is not cut first.
  std::sort(secrets.begin(), secrets.end(),
            [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
  return secrets;
}

std::string WithoutSecrets(std::string text, const std::vector<std::string>& secrets) {
  for (const std::string& secret : secrets) {
    // Each search resumes right after the inserted "***", so the replacement itself is never
    // searched again.
    for (size_t pos = text.find(secret); pos != std::string::npos;
         pos = text.find(secret, pos + kHidden.size()))
      text.replace(pos, secret.size(), kHidden);
  }
  return text;
}

}  // namespace zef

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>

#include "service/postgres/postgres_link.h"

namespace zef::test {

// A PostgreSQL server of the tests' own (tests/support/postgres-server): a
// cluster in a temporary folder, listening on a port of 127.0.0.1, with
// user "zef" and a password.
class PostgresServer {
 public:
  // A server for one test, removed by the destructor; nullptr with `error`
  // set when it cannot be started.
  static std::unique_ptr<PostgresServer> Start(std::string* error) {
    std::string folder;
    if (!Script("start", &folder, error)) return nullptr;
    return std::unique_ptr<PostgresServer>(new PostgresServer(folder, true));
  }

  // The server the tests of this process share: the one whose folder the
  // file $ZEF_TEST_POSTGRES names (ctest starts it before the tests and
  // removes it after), else one started now and removed when the process
  // ends. nullptr with `error` set when there is none.
  static PostgresServer* Shared(std::string* error) {
    static std::mutex lock;
    static std::unique_ptr<PostgresServer> shared;
    static std::string failure;
    std::lock_guard<std::mutex> guard(lock);
    if (!shared && failure.empty()) {
      if (const char* record = std::getenv("ZEF_TEST_POSTGRES"); record != nullptr) {
        std::ifstream in(record);
        std::string folder;
        if (std::getline(in, folder) && !folder.empty()) shared.reset(new PostgresServer(folder, false));
      }
      if (!shared) shared = Start(&failure);
    }
    if (!shared && error != nullptr) *error = failure;
    return shared.get();
  }

  ~PostgresServer() {
    if (owned_) Script("remove " + Quoted(folder_), nullptr, nullptr);
  }

  const std::string& Folder() const { return folder_; }
  const std::string& Password() const { return password_; }
  // "127.0.0.1:PORT".
  const std::string& Address() const { return address_; }

  // The URI of `database`, with the password in it.
  std::string Uri(const std::string& database) const {
    return "postgresql://zef:" + password_ + "@" + address_ + "/" + database;
  }

  // A new, empty database; its URI, or empty with `error` set.
  std::string NewDatabase(std::string* error) {
    static std::atomic<int> counter{0};
    const std::string name = "zef_test_" + std::to_string(getpid()) + "_" + std::to_string(++counter);
    return Exec("postgres", "CREATE DATABASE " + name, error) ? Uri(name) : std::string();
  }

  // Runs SQL in `database` (a name) as the server's owner.
  bool Exec(const std::string& database, const std::string& sql, std::string* error) const {
    std::string why;
    auto link = PostgresLink::Connect(Uri(database), {password_}, PostgresLink::kConnectTimeout, &why);
    if (link && link->Exec(sql, std::chrono::seconds(60))) return true;
    if (error != nullptr) *error = link ? link->LastError() : why;
    return false;
  }

  // Stops the server (ending every session), and starts it again.
  bool Stop() { return Script("stop " + Quoted(folder_), nullptr, nullptr); }
  bool Resume() { return Script("resume " + Quoted(folder_), nullptr, nullptr); }

 private:
  PostgresServer(std::string folder, bool owned) : folder_(std::move(folder)), owned_(owned) {
    std::ifstream in(folder_ + "/password");
    std::getline(in, password_);
    std::ifstream port(folder_ + "/port");
    std::string number;
    std::getline(port, number);
    address_ = "127.0.0.1:" + number;
  }

  static std::string Quoted(const std::string& text) { return "'" + text + "'"; }

  // Runs the script with `args`; its first line of output into `out`.
  static bool Script(const std::string& args, std::string* out, std::string* error) {
    const std::string command =
        std::string(ZEF_SOURCE_DIR) + "/tests/support/postgres-server " + args + " 2>&1";
    FILE* p = popen(command.c_str(), "r");
    if (p == nullptr) {
      if (error != nullptr) *error = "cannot run postgres-server";
      return false;
    }
    std::string text;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, p)) > 0) text.append(buffer, n);
    const int status = pclose(p);
    const bool ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!ok && error != nullptr) *error = "postgres-server " + args + ": " + text;
    if (ok && out != nullptr) *out = text.substr(0, text.find('\n'));
    return ok;
  }

  std::string folder_;
  std::string password_;
  std::string address_;
  bool owned_;
};

}  // namespace zef::test

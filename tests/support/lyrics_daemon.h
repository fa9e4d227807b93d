// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

namespace zef::test {

// zef-lyricsd itself: started on a free loopback port (its first line of
// output names the port; `listen` may choose another address), stopped
// with SIGTERM. A PostgreSQL library (a URI) is named through the
// environment (ZEF_LYRICSD_DB), a file with --db (none when `db` is empty:
// `extra` names it then); with `stderr_path`, what the service writes to
// stderr goes into that file.
class LyricsDaemon {
 public:
  LyricsDaemon(const std::string& db, const std::string& extra = "",
               const std::string& listen = "127.0.0.1:0", const std::string& stderr_path = "") {
    const bool uri = db.rfind("postgres", 0) == 0;
    std::string command = std::string(ZEF_BIN_DIR) + "/zef-lyricsd " +
                          (uri || db.empty() ? "" : "--db '" + db + "' ") + "--listen '" + listen + "' " +
                          extra;
    int out[2];
    EXPECT_EQ(pipe(out), 0);
    pid_ = fork();
    if (pid_ == 0) {
      dup2(out[1], 1);
      ::close(out[0]);
      if (uri) setenv("ZEF_LYRICSD_DB", db.c_str(), 1);
      if (!stderr_path.empty()) {
        int err = ::open(stderr_path.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        if (err >= 0) dup2(err, 2);
      }
      execl("/bin/sh", "sh", "-c", ("exec " + command).c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    ::close(out[1]);
    out_ = fdopen(out[0], "r");
    char line[512] = {0};
    // The first line names the port; fgets returns at the end if it dies.
    if (fgets(line, sizeof line, out_) != nullptr) first_line_ = line;
    size_t colon = first_line_.rfind(':');
    if (colon != std::string::npos) port_ = std::atoi(first_line_.c_str() + colon + 1);
  }
  ~LyricsDaemon() { Stop(); }

  int Port() const { return port_; }
  pid_t Pid() const { return pid_; }
  const std::string& FirstLine() const { return first_line_; }

  // SIGTERM, then the exit status (bounded wait).
  int Stop() {
    if (pid_ <= 0) return status_;
    kill(pid_, SIGTERM);
    int status = 0;
    for (int i = 0; i < 500; ++i) {
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        fclose(out_);
        return status_;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill(pid_, SIGKILL);
    waitpid(pid_, &status, 0);
    pid_ = -1;
    fclose(out_);
    return status_ = -2;
  }

 private:
  pid_t pid_ = -1;
  FILE* out_ = nullptr;
  std::string first_line_;
  int port_ = 0;
  int status_ = -1;
};

}  // namespace zef::test

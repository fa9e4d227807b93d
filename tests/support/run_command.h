// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace zef::test {

struct CommandResult {
  int status = -1;  // exit status; -1 when the command did not exit normally
  std::string out;
};

// Runs a shell command line and collects its standard output.
inline CommandResult RunCommand(const std::string& command) {
  CommandResult r;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return r;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) r.out.append(buf, n);
  int status = pclose(pipe);
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

// Runs the built zef with `args` (shell words); standard error goes into the
// output with `with_stderr`, and is dropped otherwise. `env` is put in front
// of the command ("NAME='value' ...").
inline CommandResult RunZef(const std::string& args, bool with_stderr, const std::string& env = "") {
  return RunCommand(env + std::string(ZEF_BIN_DIR) + "/zef " + args +
                    (with_stderr ? " 2>&1" : " 2>/dev/null"));
}

}  // namespace zef::test

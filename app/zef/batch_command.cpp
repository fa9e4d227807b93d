// SPDX-License-Identifier: GPL-3.0-or-later
// zef mark, zef delete: marking or clearing many files with the batch runner.
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>

#include "cli_context.h"
#include "editor/lyrics_file_reader.h"
#include "editor/sidecar_lyrics.h"
#include "lyrics/model_catalogue.h"
#include "marking/batch_runner.h"
#include "marking/marking_engine.h"
#include "marking/marking_results.h"
#include "marking/result_text.h"
#include "marking/text_marking.h"
#include "media/file_classification.h"
#include "platform/flush_group.h"
#include "platform/temporary_files.h"
#include "service/http_session.h"
#include "service/lyrics_client.h"

namespace zef::cli {

namespace {

namespace fs = std::filesystem;

// Music files among `paths`: files as given, folders' music files (of
// every subfolder with `recursive`), each folder's in name order.
std::vector<std::string> CollectFiles(const std::vector<std::string>& paths, bool recursive) {
  std::vector<std::string> files;
  for (const std::string& p : paths) {
    std::error_code ec;
    if (!fs::is_directory(p, ec)) {
      files.push_back(p);
      continue;
    }
    std::vector<std::string> found;
    auto take = [&](const fs::directory_entry& e) {
      std::error_code ignored;
      if (e.is_regular_file(ignored) && CheckMarkable(e.path().string()) != kNotMusicName)
        found.push_back(e.path().string());
    };
    if (recursive) {
      for (const auto& e :
           fs::recursive_directory_iterator(p, fs::directory_options::skip_permission_denied, ec)) {
        take(e);
      }
    } else {
      for (const auto& e : fs::directory_iterator(p, ec)) take(e);
    }
    std::sort(found.begin(), found.end());
    files.insert(files.end(), found.begin(), found.end());
  }
  return files;
}

// Ctrl+C (or a termination signal) asks the runner to stop between files;
// a second one ends the program at once (removing the temporary file of a
// rewrite in progress), so that a file operation that hangs can always be
// stopped. The signals are blocked in every thread started after this
// object (the built-in lyrics service's too) and taken by a thread of its
// own.
class InterruptWatch {
 public:
  InterruptWatch() {
    sigemptyset(&set_);
    sigaddset(&set_, SIGINT);
    sigaddset(&set_, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &set_, &old_);
    thread_ = std::thread([this] {
      int sig = 0;
      while (sigwait(&set_, &sig) == 0 && !stop_) {
        std::lock_guard<std::mutex> guard(lock_);
        if (interrupted_) TemporaryFiles::EndBy(sig);
        interrupted_ = true;
        if (runner_ != nullptr) runner_->RequestCancel();
      }
    });
  }
  ~InterruptWatch() {
    stop_ = true;
    pthread_kill(thread_.native_handle(), SIGTERM);
    thread_.join();
    pthread_sigmask(SIG_SETMASK, &old_, nullptr);
  }
  void Attach(BatchRunner* runner) {
    std::lock_guard<std::mutex> guard(lock_);
    runner_ = runner;
    if (interrupted_ && runner_ != nullptr) runner_->RequestCancel();
  }

 private:
  sigset_t set_;
  sigset_t old_;
  std::atomic<bool> stop_{false};
  std::mutex lock_;
  bool interrupted_ = false;
  BatchRunner* runner_ = nullptr;
  std::thread thread_;
};

// What a batch does beyond its mode.
struct BatchOptions {
  bool recursive = false;
  std::string copy_to;
  int pace_ms = -1;
  // Mark from the .lrc or .snc file beside each music file, not from the
  // lyrics service.
  bool sidecars = false;
};

// Marks one file from the lyrics file beside it; skipped without one.
int MarkFromSidecar(const std::string& path, const std::string& copy_to, MessageSink& sink) {
  const std::optional<std::string> sidecar = FindSidecarLyrics(path);
  if (!sidecar) return BatchRunner::kSkipped;
  const std::optional<std::string> text = ImportedLyricsText(*sidecar, CurrentModelParams(), sink);
  if (!text) return kLyricsFileUnreadable;
  return MarkTextFile(path, *text, copy_to, sink);
}

int RunBatch(BatchRunner::Mode mode, const std::vector<std::string>& paths, const BatchOptions& options,
             const Context& context) {
  const bool recursive = options.recursive;
  const std::string& copy_to = options.copy_to;
  const bool from_service = mode == BatchRunner::Mode::kMark && !options.sidecars;
  InterruptWatch watch;
  std::vector<std::string> files = CollectFiles(paths, recursive);
  if (files.empty()) {
    std::fprintf(stderr, "There is no music file. Please select the music file.\n");
    return kExitFailure;
  }
  if (!copy_to.empty()) {
    std::error_code ec;
    fs::create_directories(copy_to, ec);
  }

  std::unique_ptr<LyricsServiceLink> link;
  std::unique_ptr<LyricsClient> client;
  std::unique_ptr<MarkingEngine> engine;
  if (from_service) {
    link = ConnectLyricsService(context);
    if (!link) return kExitFailure;
    client = std::make_unique<LyricsClient>(Transport());
    engine = std::make_unique<MarkingEngine>(*client, *context.messages);
  }

  const bool terminal = ::isatty(STDERR_FILENO) != 0;
  const size_t total = files.size();
  BatchRunner::Callbacks callbacks;
  callbacks.mark = [&](const std::string& path) {
    if (!from_service) return MarkFromSidecar(path, copy_to, *context.messages);
    std::string lyrics;
    return engine->MarkFromService(path, lyrics, true, copy_to);
  };
  callbacks.failure_detail = [&](int code) { return client ? client->FailureDetail(code) : std::string(); };
  callbacks.remove = [&](const std::string& path) { return DeleteLyrics(path, *context.messages); };
  // The files' flushes are gathered: written files are flushed together,
  // then renamed, a few dozen at a time and before the counts are given.
  // What a commit finds revises a file's count.
  BatchRunner* running = nullptr;
  TemporaryFiles::ListingCache listings;
  FlushGroup group([&](size_t index, int code) {
    if (running != nullptr) running->Revise(index, code);
  });
  callbacks.starting = [&](size_t index, const std::string& path) {
    group.SetTag(index);
    if (terminal) std::fprintf(stderr, "\r\033[K[%zu/%zu] %s", index + 1, total, path.c_str());
  };
  callbacks.confirm_quit = [](const std::string&) { return true; };

  // Without the service there is nobody to spare: no pauses unless asked.
  BatchRunner::Pacing pacing = BatchRunner::Pacing::For(mode);
  const int pace_ms = options.pace_ms < 0 && options.sidecars ? 0 : options.pace_ms;
  if (pace_ms >= 0) pacing = {std::chrono::milliseconds(pace_ms), std::chrono::milliseconds(pace_ms), {}};
  BatchRunner runner(mode, files, callbacks, pacing);
  running = &runner;
  watch.Attach(&runner);
  runner.Run();
  group.Commit();
  watch.Attach(nullptr);
  if (terminal) std::fprintf(stderr, "\r\033[K");
  if (runner.cancelled()) std::printf("Cancelled.\n");
  std::printf("%s\n%s\n", runner.DoneText().c_str(), runner.FailedText().c_str());
  if (options.sidecars) std::printf("%s\n", runner.SkippedText().c_str());
  for (const BatchRunner::FileResult& f : runner.failures()) {
    std::printf(
        "%s: %s\n", f.path.c_str(),
        mode == BatchRunner::Mode::kMark ? MarkingResultText(f.code, f.detail).c_str() : "No ZEF files");
  }
  return runner.failed() == 0 && !runner.cancelled() ? kExitOk : kExitFailure;
}

}  // namespace

std::vector<Command> AddBatchCommands(CLI::App& app, Context& context) {
  struct Args {
    std::vector<std::string> paths;
    BatchOptions options;
    int id3v1 = 2;
  };
  auto mark_args = std::make_shared<Args>();
  CLI::App* mark = app.add_subcommand("mark", "mark files and folders with lyrics from the lyrics service");
  mark->add_flag("-r,--recursive", mark_args->options.recursive, "include subfolders");
  mark->add_option("--copy-to", mark_args->options.copy_to,
                   "write marked copies into this folder, leave the files alone");
  mark->add_option("--pace", mark_args->options.pace_ms,
                   "milliseconds to wait between files (default: 200 then 1300; 0 with --lrc)");
  mark->add_flag(
      "--lrc", mark_args->options.sidecars,
      "mark each file from the .lrc or .snc file of the same name beside it, not from the service; "
      "files without one are skipped");
  mark->add_option("--id3v1", mark_args->id3v1,
                   "1: write the found artist and title into the tags, 2: never (default), "
                   "3: only into files without them")
      ->check(CLI::Range(1, 3));
  mark->add_option("PATH", mark_args->paths, "music files and folders")->required();

  auto delete_args = std::make_shared<Args>();
  CLI::App* del = app.add_subcommand("delete", "delete the lyrics of files and folders");
  del->add_flag("-r,--recursive", delete_args->options.recursive, "include subfolders");
  del->add_option("--pace", delete_args->options.pace_ms,
                  "milliseconds to wait between files (default: 150 then 300)");
  del->add_option("PATH", delete_args->paths, "music files and folders")->required();

  Context* ctx = &context;
  return {{mark,
           [mark_args, ctx] {
             SetMarkingOptions(mark_args->id3v1);
             return RunBatch(BatchRunner::Mode::kMark, mark_args->paths, mark_args->options, *ctx);
           }},
          {del, [delete_args, ctx] {
             return RunBatch(BatchRunner::Mode::kDelete, delete_args->paths, delete_args->options, *ctx);
           }}};
}

}  // namespace zef::cli

// SPDX-License-Identifier: GPL-3.0-or-later
#include "browser/qt/folder_listing_job.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <QMetaObject>
#include <algorithm>
#include <vector>

#include "browser/music_summary.h"

namespace zef {

FolderListingJob::FolderListingJob(std::string folder, QObject* parent)
    : QObject(parent), folder_(std::move(folder)) {}

FolderListingJob::~FolderListingJob() {
  cancelled_ = true;
  if (runner_.joinable()) runner_.join();
}

void FolderListingJob::Start() {
  runner_ = std::thread([this] { Run(); });
}

void FolderListingJob::Run() {
  FolderContents contents = ReadFolderRows(folder_);
  std::vector<size_t> music;
  for (size_t i = 0; i < contents.rows.size(); ++i) {
    if (contents.rows[i].IsMusicFile()) music.push_back(i);
  }
  total_ = static_cast<int>(music.size());

  // Reading a summary waits on the disk as much as on the processor: a few
  // more threads than cores keep both busy.
  std::vector<char> vanished(contents.rows.size(), 0);
  std::atomic<size_t> next{0};
  auto work = [&] {
    // The readers yield to the user interface thread, so that the window
    // keeps repainting on a busy machine.
    ::setpriority(PRIO_PROCESS, static_cast<id_t>(::syscall(SYS_gettid)), ::getpriority(PRIO_PROCESS, 0) + 5);
    for (;;) {
      size_t k = next++;
      if (k >= music.size() || cancelled_) return;
      MusicListRow& row = contents.rows[music[k]];
      MusicSummary summary;
      if (ReadMusicSummary(folder_ + row.Name(), summary) == SummaryRead::kVanished) {
        vanished[music[k]] = 1;
      } else {
        ApplySummary(row, summary, false);
      }
      ++done_;
    }
  };
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  const size_t helpers = std::min<size_t>(std::min(cores * 2, 8u) - 1, music.size() / 16);
  std::vector<std::thread> threads;
  for (size_t i = 0; i < helpers; ++i) threads.emplace_back(work);
  work();
  for (std::thread& t : threads) t.join();

  if (!cancelled_) {
    size_t kept = 0;
    for (size_t i = 0; i < contents.rows.size(); ++i) {
      if (vanished[i]) continue;
      if (kept != i) contents.rows[kept] = std::move(contents.rows[i]);
      ++kept;
    }
    contents.rows.resize(kept);
    result_ = std::move(contents);
  }
  QMetaObject::invokeMethod(
      this, [this] { emit finished(); }, Qt::QueuedConnection);
}

}  // namespace zef

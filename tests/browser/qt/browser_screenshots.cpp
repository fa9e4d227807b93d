// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures of the browser for a person to look at: the window with a music
// folder listed, sorted by size, the drive list, the properties, collision,
// progress and wait windows. `zef-browser-screenshots OUTDIR`; fails when
// a picture could not be made or the list does not show the folder.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QTimer>
#include <cstdio>
#include <filesystem>

#include "browser/qt/browser.h"
#include "browser/qt/collision_dialog.h"
#include "browser/qt/file_operation_dialog.h"
#include "browser/qt/properties_dialog.h"
#include "browser/qt/wait_window.h"
#include "browser_window.h"
#include "music_folder.h"
#include "support/temp_dir.h"

namespace {

// Set by Save and WaitFor instead of stopping the run, so every picture is still attempted; main
// turns it into the exit code.
bool failed = false;

// Grabs the widget's current rendering into a file under dir. It prints the path on success, or
// reports the path on stderr and marks the run failed.
void Save(QWidget* w, const QString& dir, const char* name) {
  QString path = dir + "/" + name;
  if (!w->grab().save(path)) {
    std::fprintf(stderr, "could not save %s\n", qPrintable(path));
    failed = true;
  } else {
    std::printf("%s\n", qPrintable(path));
  }
}

// Pumps the event loop in slices of up to 20 ms until done() holds or ms milliseconds pass. If the
// condition still fails afterwards, the run is marked failed but carries on.
void WaitFor(const std::function<bool()>& done, int ms = 10000) {
  QElapsedTimer clock;
  clock.start();
  while (!done() && clock.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 20);
  if (!done()) failed = true;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // Without an argument the pictures go to "screenshots" under the working folder; mkpath creates
  // it, including any missing parents.
  const QString out = argc > 1 ? argv[1] : "screenshots";
  QDir().mkpath(out);
  zef::test::TempDir dir;
  const std::string music = dir.Path("Music");
  zef::test::MakeMusicFolder(music);

  zef::BrowserWindow window;
  window.show();
  window.Browse()->Start(music + "/");
  zef::MusicList* list = window.List();
  // Listing runs in the background, so this waits for the music folder to be both shown and
  // finished before anything is measured.
  WaitFor([&] { return list->ListedFolder() == music + "/" && !list->IsListing(); });
  // The fixture folder is expected to produce exactly 8 rows; any other count means the pictures
  // would not show the folder as intended.
  if (list->Model()->rowCount() != 8) {
    std::fprintf(stderr, "the list shows %d rows, not 8\n", list->Model()->rowCount());
    failed = true;
  }
  list->SelectRow(3);
  QApplication::processEvents();
  Save(&window, out, "browser-window.png");
  // The first call sorts by the size column; the second, on the same column, turns it to
  // descending, which is the picture's name.
  list->SortList(2, false);
  list->SortList(2, false);
  QApplication::processEvents();
  Save(&window, out, "browser-sorted-by-size-descending.png");

  zef::PropertiesDialog properties(music + "/Marked Song.mp3", &window);
  properties.show();
  QApplication::processEvents();
  Save(&properties, out, "browser-properties.png");
  properties.hide();

  // The sizes and times are fixed values, so the collision window shows the same differing source
  // and target every run.
  zef::Collision c;
  c.source = dir.Path("Other/Rain.ogg");
  c.target = music + "/Rain.ogg";
  c.source_size = 4554;
  c.target_size = 4201;
  c.source_mtime = 1700000000;
  c.target_mtime = 1690000000;
  zef::CollisionDialog collision(c, &window);
  collision.show();
  QApplication::processEvents();
  Save(&collision, out, "browser-collision.png");
  collision.hide();

  zef::WaitWindow wait(&window);
  wait.SetFolder(QString::fromStdString(music + "/"));
  wait.SetProgress(4123, 10000);
  wait.ShowCentred();
  QApplication::processEvents();
  Save(&wait, out, "browser-wait-window.png");
  wait.hide();

  // A copy slow enough to be seen: a large file, caught half way.
  std::filesystem::create_directories(dir.Path("Copies"));
  {
    // Writes 256 blocks of 1 MiB (256 MiB) so the copy is still running when the timer fires 150
    // ms later.
    std::FILE* f = std::fopen(dir.Path("big.mp3").c_str(), "wb");
    std::vector<char> block(1 << 20, 'x');
    for (int i = 0; i < 256; ++i) std::fwrite(block.data(), 1, block.size(), f);
    std::fclose(f);
  }
  // Zero delay makes the progress dialog appear at once instead of waiting to see whether the
  // operation ends quickly.
  zef::FileOperationDialog::SetShowDelay(0);
  zef::FileOperationDialog progress(zef::FileOpKind::kCopy, {dir.Path("big.mp3")}, dir.Path("Copies/"),
                                    &window);
  // Armed before Run so it fires while the copy is under way. It saves the half-done dialog, then
  // reject() cancels the operation.
  QTimer::singleShot(150, [&] {
    Save(&progress, out, "browser-progress.png");
    progress.reject();
  });
  progress.Run();

  // Selecting the Computer item and listing it at once makes the list show the drives instead of
  // the music folder.
  window.Tree()->SelectItem(window.Tree()->Model()->ComputerIndex());
  window.Tree()->ListSelectedNow();
  QApplication::processEvents();
  Save(&window, out, "browser-drive-list.png");
  // Freed before exit, as each widget test's cleanup also does.
  zef::FreeCatalogue();
  return failed ? 1 : 0;
}

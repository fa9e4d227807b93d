// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's lyrics commands over a music list of copies of the
// fixtures, with the built-in lyrics service: which dialog opens with which
// files, and what is said instead.
#include "shell/qt/lyrics_commands.h"

#include <QtTest>

#include "marking/qt/batch_progress_dialog.h"
#include "marking/qt/lyrics_fixture.h"
#include "marking/qt/search_dialog.h"
#include "platform/memory_settings_store.h"
#include "platform/qt/bitmap_button.h"
#include "shell/qt/main_window.h"

namespace zef {

using namespace std::chrono_literals;

// The music list as the commands see it.
class FakeList : public LyricsCommandList {
 public:
  // Rows as the list shows them: {name, marking text, selected}. "NO" is unmarked, "3 LINES" is
  // marked, and an empty marking is a folder row such as "sub".
  std::vector<ListRow> rows;
  std::string folder;
  std::optional<FileFacts> facts;
  std::vector<std::string> refreshed;

  std::vector<ListRow> Rows() const override { return rows; }
  std::string Folder() const override { return folder; }
  std::optional<FileFacts> SingleSelectionFacts() const override { return facts; }
  // Paths are joined with no separator, so folder must end in "/". Every selected row is listed,
  // folder rows too, and each gets the fixed length "00:01", so the commands have to drop folders
  // themselves.
  std::vector<ListedFile> SelectedFiles() const override {
    std::vector<ListedFile> out;
    for (const ListRow& r : rows) {
      if (r.selected) out.push_back({folder + r.name, "00:01", r.marking});
    }
    return out;
  }
  // The recorded paths let tests check which rows were read again after a batch.
  void RefreshPath(const std::string& path) override { refreshed.push_back(path); }
};

class LyricsCommandsTest : public QObject {
  Q_OBJECT

  // What a command opened.
  struct Opened {
    QString title;
    std::vector<std::string> batch;
    std::vector<std::string> search_files;
  };

  struct Commands {
    explicit Commands(test::LyricsFixture& fixture) {
      list.folder = fixture.Path("Music") + "/";
      LyricsCommands::Setup setup;
      setup.messages = &messages;
      setup.session = &fixture.session;
      setup.chime = [] {};
      setup.stop_playback = [this] { ++stops; };
      // Zero pacing lets a batch run with no waits between files.
      setup.pacing = BatchRunner::Pacing{0ms, 0ms, 0ms};
      // This stands in for running the dialog modally. It records the dialog; for a batch dialog
      // it also shows it and waits up to 30 s for runFinished before accepting it. Every other
      // dialog is reported as accepted straight away.
      setup.run_dialog = [this](QDialog& dialog) {
        // BatchList is copied when the dialog opens, because the commands empty it after the
        // dialog closes.
        Opened o{dialog.windowTitle(), commands->BatchList(), {}};
        if (auto* search = qobject_cast<SearchDialog*>(&dialog)) {
          SearchFileList files = search->Files();
          // Current() is read before the first Next(), so a list of one file gives exactly one
          // entry.
          do o.search_files.push_back(files.Current());
          while (files.Next());
        }
        opened.push_back(o);
        if (auto* batch = qobject_cast<BatchProgressDialog*>(&dialog)) {
          bool finished = false;
          connect(batch, &BatchProgressDialog::runFinished, [&] { finished = true; });
          batch->show();
          // On timeout the dialog reports Rejected, so the test fails on its checks instead of
          // hanging.
          if (!QTest::qWaitFor([&] { return finished; }, 30000)) return int(QDialog::Rejected);
          batch->accept();
        }
        return int(QDialog::Accepted);
      };
      // The commands are built last. The run_dialog lambda reads `commands`, which is set by the
      // time any dialog opens.
      commands = std::make_unique<LyricsCommands>(nullptr, list, setup);
    }
    std::vector<std::string> Messages() {
      std::vector<std::string> out;
      for (const auto& m : messages.messages) out.push_back(m.text);
      return out;
    }

    // The setup lambdas capture this, so a Commands object must stay where it was built.
    FakeList list;
    RecordingMessageSink messages;
    int stops = 0;
    std::vector<Opened> opened;
    std::unique_ptr<LyricsCommands> commands;
  };

 private slots:
  void init() { QVERIFY(fixture_.ok); }

  // All rows selected: only the file not marked for the current model goes
  // to the batch; it is marked and its row read again.
  void zefMarkingSendsTheUnmarkedFilesToTheBatchDialog() {
    const std::string fresh = fixture_.Copy("mp3/id3v2.mp3", "Music/Some Singer - Some Song.mp3");
    Commands c(fixture_);
    // Only the unmarked file is sent to the batch. marked.mp3 is passed over because of its
    // marking, and "sub" because it is a folder row.
    c.list.rows = {
        {"Some Singer - Some Song.mp3", "NO", true}, {"marked.mp3", "3 LINES", true}, {"sub", "", true}};
    c.commands->ZefMarking();
    QCOMPARE(c.opened.size(), size_t(1));
    QCOMPARE(c.opened[0].title, QString("Marking the lyrics"));
    QCOMPARE(c.opened[0].batch, std::vector<std::string>{fresh});
    QCOMPARE(c.list.refreshed, std::vector<std::string>{fresh});
    // After the batch, the file holds the records the built-in service gives.
    QVERIFY(test::LyricsFixture::Records(fresh) == test::LyricsFixture::ServiceRecords());
    QVERIFY(c.commands->BatchList().empty());  // emptied after the dialog
  }

  void zefMarkingSaysWhyItCannotRun() {
    struct Case {
      std::vector<ListRow> rows;
      std::optional<FileFacts> facts;
      std::vector<std::string> messages;
    };
    const char* none = "There is no music file. Please select the music file.";
    const char* marked = "This file is already marked with lyrics. \n\n After delete the lyrics, mark it.";
    FileFacts vbr;
    vbr.vbr = true;
    // In order: an empty list says nothing; nothing selected gives the no-file message; a marked
    // file in the selection refuses the whole run; a single VBR file is refused; a selection of
    // only a folder counts as no file.
    for (const Case& k :
         std::vector<Case>{{{}, std::nullopt, {}},
                           {{{"a.mp3", "NO", false}}, std::nullopt, {none}},
                           {{{"a.mp3", "3 LINES", true}, {"b.mp3", "NO", false}}, std::nullopt, {marked}},
                           {{{"a.mp3", "NO", true}}, vbr, {"VBR file is not supported."}},
                           {{{"sub", "", true}}, std::nullopt, {none}}}) {
      Commands c(fixture_);
      c.list.rows = k.rows;
      c.list.facts = k.facts;
      c.commands->ZefMarking();
      QVERIFY(c.opened.empty());
      QCOMPARE(c.Messages(), k.messages);
    }
  }

  void deletingAsksFirstAndClearsTheChosenFiles() {
    const std::string a = fixture_.Copy("mp3/id3v2.mp3", "Music/a.mp3");
    QVERIFY(test::LyricsFixture::MarkWithTestLyrics(a));
    Commands c(fixture_);
    c.list.rows = {{"a.mp3", "3 LINES", true}, {"b.mp3", "NO", true}};
    c.messages.answers = {MessageAnswer::No};
    c.commands->DeleteLyrics();
    QCOMPARE(c.Messages(), std::vector<std::string>{"Do you want to Delete lyrics?"});
    QVERIFY(c.opened.empty());
    // Playback is stopped before the question is asked, so the count is 1 even when the answer is
    // No.
    QCOMPARE(c.stops, 1);

    c.messages.answers = {MessageAnswer::Yes};
    c.commands->DeleteLyrics();
    QCOMPARE(c.opened.size(), size_t(1));
    QCOMPARE(c.opened[0].title, QString("Deleting the lyrics"));
    QCOMPARE(c.opened[0].batch, std::vector<std::string>{a});
    QCOMPARE(c.list.refreshed, std::vector<std::string>{a});
    QVERIFY(test::LyricsFixture::Records(a).empty());

    // With only unmarked files selected, the command says "No ZEF files" without asking first,
    // since the answers queue is empty.
    Commands unmarked(fixture_);
    unmarked.list.rows = {{"b.mp3", "NO", true}};
    unmarked.commands->DeleteLyrics();
    QCOMPARE(unmarked.Messages(), std::vector<std::string>{"No ZEF files"});
  }

  void searchOpensForOneFileOrTheFilteredList() {
    const std::string ok = fixture_.Copy("mp3/id3v2.mp3", "Music/ok.mp3");
    const std::string ogg = fixture_.Copy("ogg/bare.ogg", "Music/ok.ogg");
    // locked.mp3 is a copy of the DRM fixture, so searching it is refused.
    fixture_.Copy("mp3/drm-wrapper.mp3", "Music/locked.mp3");
    Commands c(fixture_);
    c.list.rows = {{"ok.mp3", "NO", true}};
    c.commands->SearchLyrics();
    QCOMPARE(c.opened.size(), size_t(1));
    QCOMPARE(c.opened[0].title, QString("Halvorn ZEF Search"));
    QCOMPARE(c.opened[0].search_files, std::vector<std::string>{ok});

    c.list.rows = {{"locked.mp3", "NO", true}};
    c.commands->SearchLyrics();
    // A lone DRM file opens no dialog.
    QCOMPARE(c.opened.size(), size_t(1));
    QCOMPARE(c.Messages(),
             std::vector<std::string>{"Sorry, You can't input lyrics, because of DRM protection."});

    c.messages.messages.clear();
    c.list.rows = {
        {"ok.mp3", "NO", true}, {"locked.mp3", "NO", true}, {"sub", "", true}, {"ok.ogg", "NO", true}};
    // With more than one row selected and the flag set, no dialog opens and no message is shown;
    // the messages compared below come only from the next call.
    c.commands->SearchLyrics(true);  // the menu bar's Search... takes one row only
    QCOMPARE(c.opened.size(), size_t(1));
    c.commands->SearchLyrics();
    // Without the flag, the DRM file is counted and reported, the folder row is dropped without a
    // word, and the mp3 and ogg open together in one search, in list order, with the batch list
    // holding the same two.
    QCOMPARE(c.Messages(), std::vector<std::string>{"Found : 1 Files are protected by DRM solution.\r\n\r\n"
                                                    "You can't search lyrics for 1 files."});
    QCOMPARE(c.opened.size(), size_t(2));
    QCOMPARE(c.opened[1].search_files, (std::vector<std::string>{ok, ogg}));
    QCOMPARE(c.opened[1].batch, (std::vector<std::string>{ok, ogg}));

    // A double click on one of the selected files searches that file alone,
    // with the same checks; a path not selected opens nothing.
    c.messages.messages.clear();
    c.commands->SearchFile(ogg);
    QCOMPARE(c.opened.size(), size_t(3));
    QCOMPARE(c.opened[2].search_files, std::vector<std::string>{ogg});
    c.commands->SearchFile(c.list.folder + "locked.mp3");
    QCOMPARE(c.Messages(),
             std::vector<std::string>{"Sorry, You can't input lyrics, because of DRM protection."});
    c.commands->SearchFile(c.list.folder + "elsewhere.mp3");
    // "elsewhere.mp3" is in no row and "sub" is a folder row, so neither one opens a dialog.
    c.commands->SearchFile(c.list.folder + "sub");
    QCOMPARE(c.opened.size(), size_t(3));
  }

  // The main window's buttons and menu commands reach the commands once
  // they are installed.
  void theWindowsButtonsAndMenusRunTheCommands() {
    MemorySettingsStore settings;
    Commands c(fixture_);
    c.list.rows = {{"a.mp3", "NO", false}};
    MainWindow window(settings, Catalogue(), c.messages, ShellValues{});
    window.ProvideFeature(Feature::kMusicList);
    // Even with the music list provided, command 3000 stays disabled until Install.
    QVERIFY(!window.Availability().Enabled(3000));
    c.commands->Install(window);
    const std::string none = "There is no music file. Please select the music file.";
    // With the only row unselected, each of these commands gives just the no-file message.
    for (int id : {3000, 32775, 3002, 32777, 32771}) {
      QVERIFY(window.Availability().Enabled(id));
      c.messages.messages.clear();
      window.RunCommand(id);
      QCOMPARE(c.Messages(), std::vector<std::string>{none});
    }
    c.list.rows[0].selected = true;
    // The copy gives the now-selected row a real file, so each of the three commands opens one
    // dialog.
    fixture_.Copy("mp3/id3v2.mp3", "Music/a.mp3");
    for (int id : {3001, 32804, 32776}) window.RunCommand(id);
    QCOMPARE(c.opened.size(), size_t(3));
    window.show();
    QTest::mouseClick(window.Button(3001), Qt::LeftButton, {}, QPoint(9, 9));
    // Clicking the button reaches the same command as RunCommand(3001). QTRY waits for the click
    // to be delivered.
    QTRY_COMPARE(c.opened.size(), size_t(4));
    QCOMPARE(c.opened[3].title, QString("Halvorn ZEF Search"));
  }

 private:
  // One fixture serves every test of this object; Copy places files under its "Music" folder.
  test::LyricsFixture fixture_;
};

}  // namespace zef

QTEST_MAIN(zef::LyricsCommandsTest)
#include "lyrics_commands_test.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
// The batch progress dialog marking and clearing copies of the fixtures with
// lyrics from the built-in lyrics service.
#include "marking/qt/batch_progress_dialog.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include "lyrics_fixture.h"
#include "platform/message_sink.h"

namespace zef {

using namespace std::chrono_literals;
using Mode = BatchRunner::Mode;

// Each slot makes fresh copies through fixture_, and init fails the test when the fixture did not
// start.
class BatchProgressDialogTest : public QObject {
  Q_OBJECT

  // Waits far longer than any test runs: only a request cuts them short.
  static constexpr BatchRunner::Pacing kLongWaits{0ms, 60s, 0ms};
  // No pauses at all, for tests that only check counts and the end state.
  static constexpr BatchRunner::Pacing kNoWaits{0ms, 0ms, 0ms};

  // Members are built in declaration order, so messages and chimes exist before the dialog's
  // constructor calls Setup, and both spies attach once the dialog exists.
  struct Run {
    Run(Mode mode, std::vector<std::string> paths, BatchRunner::Pacing pacing, test::LyricsFixture& fixture)
        : dialog(mode, std::move(paths), Setup(pacing, fixture)),
          changed(&dialog, &BatchProgressDialog::fileChanged),
          finished(&dialog, &BatchProgressDialog::runFinished) {}
    BatchProgressDialog::Setup Setup(BatchRunner::Pacing pacing, test::LyricsFixture& fixture) {
      BatchProgressDialog::Setup setup;
      setup.session = &fixture.session;
      setup.messages = &messages;
      // The chime is counted rather than played, so a finished marking run (one chime) can be told
      // apart from a cancelled run or a deletion run (none).
      setup.chime = [this] { ++chimes; };
      setup.pacing = pacing;
      return setup;
    }
    // Children are found by object name, so these names must match the ones the dialog gives its
    // widgets.
    QString Text(const char* name) { return dialog.findChild<QLabel*>(name)->text(); }
    QPushButton* Button(const char* name) { return dialog.findChild<QPushButton*>(name); }
    int Position() { return dialog.findChild<QProgressBar*>("progress")->value(); }
    std::vector<std::string> Questions() {
      std::vector<std::string> out;
      // Every message shown through the sink, questions and notices alike, in the order shown.
      for (const auto& m : messages.messages) out.push_back(m.text);
      return out;
    }

    RecordingMessageSink messages;
    int chimes = 0;
    BatchProgressDialog dialog;
    QSignalSpy changed;
    QSignalSpy finished;
  };

 private slots:
  void init() { QVERIFY(fixture_.ok); }

  void aMarkingRunCountsAndEndsWithTheChimeAndOk() {
    const std::string a = fixture_.Copy("mp3/id3v2.mp3", "Some Singer - Some Song.mp3");
    const std::string b = fixture_.Copy("ogg/bare.ogg", "Nobody - Nothing.ogg");
    const std::string c = fixture_.Copy("wma/plain.wma", "Other Singer - Other Song.wma");
    // b has no entry in the service, so it should be the one failure, and fileChanged is emitted
    // only for a and c.
    Run run(Mode::kMark, {a, b, c}, kNoWaits, fixture_);
    QCOMPARE(run.dialog.windowTitle(), QString("Marking the lyrics"));
    QCOMPARE(run.Text("done"), QString("0/3 file(s) marked."));
    QCOMPARE(run.Text("failed"), QString("0 file(s) failed, "));
    // isVisibleTo checks that OK is hidden in the layout before the dialog is shown; after the
    // run, isVisible is checked directly.
    QVERIFY(!run.Button("ok")->isVisibleTo(&run.dialog));
    run.dialog.show();
    // QTRY keeps the event loop running while it waits, for up to 30 s, so the dialog can report
    // progress and its end.
    QTRY_COMPARE_WITH_TIMEOUT(run.finished.count(), 1, 30000);
    QCOMPARE(run.Text("done"), QString("2/3 file(s) marked."));
    QCOMPARE(run.Text("failed"), QString("1 file(s) failed, "));
    // The bar counts every file reached, the failed one included, so it reads 3 while done reads
    // 2.
    QCOMPARE(run.Position(), 3);
    QCOMPARE(run.changed.count(), 2);
    // The spy's first argument is the path of the changed file: a, then c.
    QCOMPARE(run.changed.at(0).at(0).toString().toStdString(), a);
    QCOMPARE(run.changed.at(1).at(0).toString().toStdString(), c);
    QVERIFY(test::LyricsFixture::Records(a) == test::LyricsFixture::ServiceRecords());
    QVERIFY(!test::LyricsFixture::Records(c).empty());
    QVERIFY(test::LyricsFixture::Records(b).empty());
    // The chime, and OK in Cancel's place; the dialog waits for it.
    QCOMPARE(run.chimes, 1);
    // The failed file is named with what happened.
    QCOMPARE(run.dialog.Details(), QStringList{"Nobody - Nothing.ogg: No Result!"});
    QVERIFY(run.Button("ok")->isVisible());
    QVERIFY(!run.Button("cancel")->isVisible());
    QVERIFY(run.dialog.isVisible());
    QVERIFY(!run.dialog.Cancelled());
    // A run that ends normally shows no message boxes; its outcome is in the labels and in
    // Details.
    QVERIFY(run.messages.messages.empty());
    run.Button("ok")->click();
    QTRY_VERIFY(!run.dialog.isVisible());
    QCOMPARE(run.dialog.result(), int(QDialog::Accepted));
  }

  void aRunWhereEveryFileFailsStillChimesAndShowsOk() {
    const std::string a = fixture_.Copy("mp3/id3v2.mp3", "Nobody - Nothing.mp3");
    const std::string b = fixture_.Copy("mp3/id3v2.mp3", "Missing Song.txt");
    Run run(Mode::kMark, {a, b}, kNoWaits, fixture_);
    run.dialog.show();
    QTRY_COMPARE_WITH_TIMEOUT(run.finished.count(), 1, 30000);
    QCOMPARE(run.Text("done"), QString("0/2 file(s) marked."));
    QCOMPARE(run.Text("failed"), QString("2 file(s) failed, "));
    // No file changed, yet the chime still sounds and OK appears, as in the finished marking run
    // above.
    QCOMPARE(run.changed.count(), 0);
    QCOMPARE(run.dialog.Details(),
             (QStringList{"Nobody - Nothing.mp3: No Result!", "Missing Song.txt: Unplayable File!"}));
    QCOMPARE(run.chimes, 1);
    QVERIFY(run.Button("ok")->isVisible());
    QVERIFY(run.dialog.isVisible());
  }

  // Cancel only asks; No goes on with the next file; Escape later, answered
  // Yes, stops the run before the next file and the dialog closes itself.
  void cancelThenNoThenYesLater() {
    std::vector<std::string> paths;
    for (const char* name : {"1", "2", "3", "4"}) {
      // Separate subfolders, so all four copies keep the file name that the service knows.
      paths.push_back(fixture_.Copy("mp3/id3v2.mp3", std::string(name) + "/Some Singer - Some Song.mp3"));
    }
    // A 60 s pause before each file after the first, so within the timeouts only a cancel request
    // lets the next file start.
    Run run(Mode::kMark, paths, kLongWaits, fixture_);
    // The first question, raised by Cancel, is answered No; the second, raised by Escape, is
    // answered Yes.
    run.messages.answers = {MessageAnswer::No, MessageAnswer::Yes};
    run.dialog.show();
    QTRY_COMPARE_WITH_TIMEOUT(run.changed.count(), 1, 30000);
    run.Button("cancel")->click();
    // Clicking Cancel only asks; the dialog stays open.
    QVERIFY(run.dialog.isVisible());
    // No: the second file follows at once (the request cut the wait short).
    QTRY_COMPARE_WITH_TIMEOUT(run.changed.count(), 2, 30000);
    QCOMPARE(run.Questions(), std::vector<std::string>{BatchRunner::kQuitMarking});
    QVERIFY(run.dialog.Running());
    // Escape asks the same question as Cancel instead of closing at once; the Yes then closes the
    // dialog with Rejected.
    QTest::keyClick(&run.dialog, Qt::Key_Escape);
    QTRY_VERIFY_WITH_TIMEOUT(!run.dialog.isVisible(), 30000);
    QCOMPARE(run.Questions(),
             (std::vector<std::string>{BatchRunner::kQuitMarking, BatchRunner::kQuitMarking}));
    QCOMPARE(run.dialog.result(), int(QDialog::Rejected));
    QVERIFY(run.dialog.Cancelled());
    // Files 1 and 2 were marked; the Yes stopped the run before file 3, so files 3 and 4 stay
    // unmarked and there is no chime.
    QCOMPARE(run.Text("done"), QString("2/4 file(s) marked."));
    QCOMPARE(run.Position(), 2);
    QCOMPARE(run.chimes, 0);
    QVERIFY(test::LyricsFixture::Records(paths[2]).empty());
    QVERIFY(test::LyricsFixture::Records(paths[3]).empty());
  }

  // Enter and closing the window ask too; nothing closes the dialog while
  // the question is unanswered.
  void enterAndClosingOnlyRequest() {
    std::vector<std::string> paths = {fixture_.Copy("mp3/id3v2.mp3", "Some Singer - Some Song.mp3"),
                                      fixture_.Copy("mp3/id3v2.mp3", "2/Some Singer - Some Song.mp3")};
    Run run(Mode::kMark, paths, kLongWaits, fixture_);
    run.messages.answers = {MessageAnswer::No, MessageAnswer::Yes};
    run.dialog.show();
    QTRY_COMPARE_WITH_TIMEOUT(run.changed.count(), 1, 30000);
    // Return asks too; the No cuts the pause short, so the second and last file runs and the run
    // finishes normally.
    QTest::keyClick(&run.dialog, Qt::Key_Return);
    QTRY_COMPARE_WITH_TIMEOUT(run.messages.messages.size(), size_t(1), 30000);
    QTRY_COMPARE_WITH_TIMEOUT(run.finished.count(), 1, 30000);
    // The No let the last file through: a finished marking run.
    QCOMPARE(run.Text("done"), QString("2/2 file(s) marked."));
    QVERIFY(run.dialog.isVisible());
    QCOMPARE(run.chimes, 1);

    // A second dialog on two new copies, to check that closing the window asks as well.
    Run second(Mode::kMark,
               {fixture_.Copy("mp3/id3v2.mp3", "3/Some Singer - Some Song.mp3"),
                fixture_.Copy("mp3/id3v2.mp3", "4/Some Singer - Some Song.mp3")},
               kLongWaits, fixture_);
    second.messages.answers = {MessageAnswer::Yes};
    second.dialog.show();
    QTRY_COMPARE_WITH_TIMEOUT(second.changed.count(), 1, 30000);
    // close() only asks; the single Yes stops the run after the first file.
    second.dialog.close();
    QTRY_VERIFY_WITH_TIMEOUT(!second.dialog.isVisible(), 30000);
    // Exactly one question: the close asked once, and the question was not repeated.
    QCOMPARE(second.messages.messages.size(), size_t(1));
    QCOMPARE(second.Text("done"), QString("1/2 file(s) marked."));
  }

  void aDeletionRunOnUnmarkedFilesCountsFailures() {
    const std::string marked = fixture_.Copy("mp3/id3v2.mp3", "a.mp3");
    // Only a.mp3 is marked beforehand; b.mp3 is a plain mp3 and c.ogg an ogg, so both fail in the
    // deletion run.
    QVERIFY(test::LyricsFixture::MarkWithTestLyrics(marked));
    const std::string plain = fixture_.Copy("mp3/id3v2.mp3", "b.mp3");
    const std::string ogg = fixture_.Copy("ogg/bare.ogg", "c.ogg");
    Run run(Mode::kDelete, {plain, marked, ogg}, kNoWaits, fixture_);
    QCOMPARE(run.dialog.windowTitle(), QString("Deleting the lyrics"));
    run.dialog.show();
    QTRY_COMPARE_WITH_TIMEOUT(run.finished.count(), 1, 30000);
    QCOMPARE(run.Text("done"), QString("1/3 file(s) unmarked."));
    QCOMPARE(run.Text("failed"), QString("2 file(s) failed, "));
    QCOMPARE(run.changed.count(), 1);
    QCOMPARE(run.changed.at(0).at(0).toString().toStdString(), marked);
    // Files with no block are listed with the message "No ZEF files".
    QCOMPARE(run.dialog.Details(), (QStringList{"b.mp3: No ZEF files", "c.ogg: No ZEF files"}));
    QVERIFY(test::LyricsFixture::Records(marked).empty());
    // A deletion run closes itself, without the chime.
    QTRY_VERIFY(!run.dialog.isVisible());
    // A deletion run that closes itself ends with Accepted, unlike the cancelled marking run.
    QCOMPARE(run.dialog.result(), int(QDialog::Accepted));
    QCOMPARE(run.chimes, 0);
  }

  // The program closing during a run: the run stops after the file at hand,
  // without a question, and the files after it are left as they were.
  void finishNowStopsBetweenFilesWithoutAsking() {
    const std::string a = fixture_.Copy("mp3/id3v2.mp3", "Some Singer - Some Song.mp3");
    const std::string b = fixture_.Copy("mp3/id3v2.mp3", "2/Some Singer - Some Song.mp3");
    // The bytes of the second file are read before the run, to compare with afterwards.
    QFile original(QString::fromStdString(b));
    QVERIFY(original.open(QIODevice::ReadOnly));
    const QByteArray bytes = original.readAll();
    original.close();
    Run run(Mode::kMark, {a, b}, kLongWaits, fixture_);
    run.dialog.show();
    QTRY_COMPARE_WITH_TIMEOUT(run.changed.count(), 1, 30000);
    // When FinishNow returns, the run has stopped and the dialog is hidden, so the checks after it
    // need no waiting.
    run.dialog.FinishNow();
    QVERIFY(!run.dialog.Running());
    QVERIFY(!run.dialog.isVisible());
    QVERIFY(run.messages.messages.empty());
    QCOMPARE(run.chimes, 0);
    QVERIFY(original.open(QIODevice::ReadOnly));
    // Unchanged bytes show the second file was never written.
    QCOMPARE(original.readAll(), bytes);
  }

 private:
  test::LyricsFixture fixture_;
};

}  // namespace zef

// QTEST_MAIN builds the application object that widgets need and runs each private slot as a test,
// calling init before each one.
QTEST_MAIN(zef::BatchProgressDialogTest)
#include "batch_progress_dialog_test.moc"

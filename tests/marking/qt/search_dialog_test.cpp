// SPDX-License-Identifier: GPL-3.0-or-later
// The lyrics search dialog against the built-in lyrics service, on copies of
// the fixtures.
#include "marking/qt/search_dialog.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QtTest>

#include "lyrics_fixture.h"
#include "platform/message_sink.h"

namespace zef {

class SearchDialogTest : public QObject {
  Q_OBJECT

  struct Open {
    Open(SearchFileList files, HttpSession& session) : dialog(std::move(files), Setup(session)) {}
    SearchDialog::Setup Setup(HttpSession& session) {
      SearchDialog::Setup setup;
      setup.session = &session;
      setup.messages = &messages;
      setup.chime = [this] { ++chimes; };
      return setup;
    }
    QString Text(const char* name) { return dialog.findChild<QLabel*>(name)->text(); }
    QPushButton* Button(const char* name) { return dialog.findChild<QPushButton*>(name); }
    QTableWidget* Results() { return dialog.findChild<QTableWidget*>("results"); }
    void Type(const QString& artist, const QString& title) {
      dialog.findChild<QLineEdit*>("artistBox")->setText(artist);
      dialog.findChild<QLineEdit*>("titleBox")->setText(title);
    }
    std::vector<std::string> Messages() {
      std::vector<std::string> out;
      for (const auto& m : messages.messages) out.push_back(m.text);
      return out;
    }

    RecordingMessageSink messages;
    int chimes = 0;
    SearchDialog dialog;
  };

 private slots:
  void init() { QVERIFY(fixture_.ok); }

  void opensOnOneFileWithItsTagInformation() {
    const std::string path = fixture_.Copy("mp3/mpeg1-cbr-stereo.mp3", "Untitled.mp3");
    Open open(SearchFileList::Single(path), fixture_.session);
    QCOMPARE(open.dialog.windowTitle(), QString("Halvorn ZEF Search"));
    QVERIFY(open.Text("tagInfo").contains(" Kbps, 00:0"));
    QCOMPARE(open.Text("title"), QString("Untitled.mp3"));  // no title tag: the file's name
    QVERIFY(!open.Button("prev")->isVisibleTo(&open.dialog));
    QVERIFY(!open.Button("marking")->isEnabled());
    QTableWidget* results = open.Results();
    QCOMPARE(results->columnCount(), 3);
    QCOMPARE(results->horizontalHeaderItem(0)->text(), QString("No"));
    QCOMPARE(results->horizontalHeaderItem(1)->text(), QString("Name"));
    QCOMPARE(results->horizontalHeaderItem(2)->text(), QString("Title"));
    QCOMPARE(results->columnWidth(0), 40);
    QCOMPARE(results->columnWidth(1), 90);
    QVERIFY(results->showGrid());
    QCOMPARE(results->selectionBehavior(), QAbstractItemView::SelectRows);
  }

  void aBlankSearchOnlyChimesAndAsksForWords() {
    Open open(SearchFileList::Single(fixture_.Copy("mp3/id3v2.mp3", "a.mp3")), fixture_.session);
    open.Type("   ", " ");
    open.Button("search")->click();
    QCOMPARE(open.chimes, 1);
    QCOMPARE(open.dialog.StatusText(), QString("Insert searching words"));
    QCOMPARE(open.Results()->rowCount(), 0);
    QVERIFY(open.messages.messages.empty());
    QVERIFY(!open.Button("marking")->isEnabled());
  }

  // Search, a click that only shows the lyrics, and a double click that
  // marks the file with the block the service's lyrics give.
  void searchShowMarkFromAChosenResult() {
    const std::string path = fixture_.Copy("mp3/id3v2.mp3", "track01.mp3");
    Open open(SearchFileList::Single(path), fixture_.session);
    QSignalSpy marked(&open.dialog, &SearchDialog::fileMarked);
    open.Type("  Some Singer ", "");
    open.Button("search")->click();
    QCOMPARE(open.chimes, 1);
    QVERIFY(open.Button("marking")->isEnabled());
    QTableWidget* results = open.Results();
    QCOMPARE(results->rowCount(), 1);
    QCOMPARE(results->item(0, 0)->text(), QString("1"));
    QCOMPARE(results->item(0, 1)->text(), QString("Some Singer"));
    QCOMPARE(results->item(0, 2)->text(), QString("Some Song"));

    open.dialog.show();
    const QPoint row0 = results->visualRect(results->model()->index(0, 1)).center();
    QTest::mouseClick(results->viewport(), Qt::LeftButton, {}, row0);
    QCOMPARE(open.dialog.ChosenRow(), 0);
    QVERIFY(open.dialog.StatusText().contains("Hello & welcome"));
    QVERIFY(open.dialog.StatusText().contains("third"));
    QVERIFY(test::LyricsFixture::Records(path).empty());  // a click writes nothing

    QTest::mouseDClick(results->viewport(), Qt::LeftButton, {}, row0);
    QCOMPARE(open.Messages(), std::vector<std::string>{"Lyric Marking is Complete."});
    QVERIFY(open.dialog.Marked());
    QCOMPARE(marked.count(), 1);
    QVERIFY(test::LyricsFixture::Records(path) == test::LyricsFixture::ServiceRecords());
    QVERIFY(open.dialog.StatusText().contains("second line"));
  }

  // The same with the keyboard: the arrow keys in the results show a
  // result's lyrics, Enter there marks with it and does not search again.
  void theKeyboardChoosesAndMarksAResult() {
    const std::string path = fixture_.Copy("mp3/id3v2.mp3", "track02.mp3");
    Open open(SearchFileList::Single(path), fixture_.session);
    open.Type("Some Singer", "");
    open.Button("search")->click();
    QCOMPARE(open.chimes, 1);
    open.dialog.show();
    open.dialog.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&open.dialog));
    QTableWidget* results = open.Results();
    results->setFocus();
    QTRY_VERIFY(results->hasFocus());
    QTest::keyClick(results, Qt::Key_Down);
    QCOMPARE(open.dialog.ChosenRow(), 0);
    QVERIFY(open.dialog.StatusText().contains("Hello & welcome"));
    QVERIFY(test::LyricsFixture::Records(path).empty());
    QTest::keyClick(results, Qt::Key_Return);
    QCOMPARE(open.Messages(), std::vector<std::string>{"Lyric Marking is Complete."});
    QVERIFY(test::LyricsFixture::Records(path) == test::LyricsFixture::ServiceRecords());
    QCOMPARE(open.chimes, 1);  // no second search
    QCOMPARE(results->rowCount(), 1);
  }

  void nothingFoundAsksForOtherWords() {
    Open open(SearchFileList::Single(fixture_.Copy("mp3/id3v2.mp3", "a.mp3")), fixture_.session);
    open.Type("Nobody", "Nothing at all");
    open.Button("search")->click();
    QCOMPARE(open.Results()->rowCount(), 0);
    QCOMPARE(open.Messages(),
             std::vector<std::string>{"Cannot find the lyrics.\r\nPlease try another search keyword."});
    QCOMPARE(open.chimes, 1);
    QVERIFY(open.Button("marking")->isEnabled());
    // Marking without a chosen row does nothing.
    open.Button("marking")->click();
    QCOMPARE(open.messages.messages.size(), size_t(1));
  }

  // A DRM-protected file: the message box, then the status message.
  void markingAProtectedFileShowsTheDrmMessage() {
    const std::string path = fixture_.Copy("mp3/drm-wrapper.mp3", "locked.mp3");
    Open open(SearchFileList::Single(path), fixture_.session);
    open.Type("Other Singer", "Other Song");
    open.Button("search")->click();
    QCOMPARE(open.Results()->rowCount(), 1);
    open.dialog.ChooseRow(0);
    open.Button("marking")->click();
    const char* drm = "Sorry, You can't input lyrics, because of DRM protection.";
    QCOMPARE(open.Messages(), std::vector<std::string>{drm});
    QCOMPARE(open.dialog.StatusText(), QString::fromStdString(path + "\n\n" + drm));
    QVERIFY(!open.dialog.Marked());
  }

  // A service that cannot be reached is said so, not "nothing found".
  void anUnreachableServiceIsReportedAsSuch() {
    HttpSession closed({"127.0.0.1:1", "", ""});
    closed.SetTimeouts(std::chrono::seconds(2), std::chrono::seconds(4));
    const std::string path = fixture_.Copy("mp3/id3v2.mp3", "a.mp3");
    Open open(SearchFileList::Single(path), closed);
    open.Type("Some Singer", "Some Song");
    open.Button("search")->click();
    QVERIFY(open.messages.messages.empty());
    QCOMPARE(open.dialog.StatusText(), QString::fromStdString(path + "\n\nInternet Connect Error!"));
  }

  void listModeStepsThroughTheFiles() {
    const std::vector<std::string> paths = {fixture_.Copy("mp3/id3v2.mp3", "one.mp3"),
                                            fixture_.Copy("ogg/bare.ogg", "two.ogg"),
                                            fixture_.Copy("wma/plain.wma", "three.wma")};
    Open open(SearchFileList::List(paths), fixture_.session);
    QPushButton* prev = open.Button("prev");
    QPushButton* next = open.Button("next");
    QCOMPARE(open.Text("position"), QString("001 / 003"));
    QVERIFY(!prev->isEnabled());
    QVERIFY(next->isEnabled());
    open.Type("a", "b");
    next->click();
    QCOMPARE(open.Text("position"), QString("002 / 003"));
    QCOMPARE(open.Text("title"), QString("two.ogg"));
    QCOMPARE(open.Text("fileName"), QString("two.ogg"));
    QVERIFY(open.dialog.findChild<QLineEdit*>("artistBox")->text().isEmpty());
    QVERIFY(open.dialog.findChild<QLineEdit*>("titleBox")->text().isEmpty());
    QVERIFY(prev->isEnabled());
    next->click();
    QCOMPARE(open.Text("position"), QString("003 / 003"));
    QVERIFY(!next->isEnabled());
    prev->click();
    QCOMPARE(open.dialog.Files().Current(), paths[1]);
  }

 private:
  test::LyricsFixture fixture_;
};

}  // namespace zef

QTEST_MAIN(zef::SearchDialogTest)
#include "search_dialog_test.moc"

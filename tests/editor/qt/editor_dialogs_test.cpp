// SPDX-License-Identifier: GPL-3.0-or-later
// The Input Lyrics and Advanced dialogs with real key events.
#include <QApplication>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QtTest>

#include "editor/qt/advanced_dialog.h"
#include "editor/qt/input_lyrics_dialog.h"

namespace zef {

// Each private slot is one QtTest case, run in turn by QTEST_MAIN.
class EditorDialogsTest : public QObject {
  Q_OBJECT

 private slots:
  // Lines gives one entry per typed line and then one empty entry, so "a", "b", a blank line and
  // "d" come back as five entries.
  void typedLinesComeBackOnePerLineWithAnEmptyOneAfter() {
    InputLyricsDialog dialog;
    QCOMPARE(dialog.windowTitle(), QString("orlo ZEF InputLyrics"));
    dialog.show();
    QTest::keyClicks(dialog.TextBox(), "a");
    QTest::keyClick(dialog.TextBox(), Qt::Key_Return);
    QTest::keyClicks(dialog.TextBox(), "b");
    QTest::keyClick(dialog.TextBox(), Qt::Key_Return);
    QTest::keyClick(dialog.TextBox(), Qt::Key_Return);
    QTest::keyClicks(dialog.TextBox(), "d");
    dialog.findChild<QPushButton*>("okButton")->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.Lines(), (std::vector<std::string>{"a", "b", "", "d", ""}));
  }

  // Escape rejects the dialog, and a rejected dialog hands out no lines.
  void cancelLeavesNoLines() {
    InputLyricsDialog dialog;
    dialog.show();
    QTest::keyClicks(dialog.TextBox(), "a");
    QTest::keyClick(&dialog, Qt::Key_Escape);
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QVERIFY(dialog.Lines().empty());
  }

  // The question box is modal, so accept() waits in its event loop. The zero-delay timer fires
  // inside that loop, finds the box as the active modal widget, keeps its text and answers No.
  // After No the dialog stays open and takes no lines.
  void charactersTheCodePageLacksAreAskedAboutFirst() {
    InputLyricsDialog dialog;
    dialog.show();
    dialog.TextBox()->setPlainText(QString::fromUtf8("smile \U0001F642"));
    QString asked;
    QTimer::singleShot(0, [&asked] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box) return;
      asked = box->text();
      box->button(QMessageBox::No)->click();
    });
    dialog.accept();
    QVERIFY(asked.contains("will show as \"?\""));
    QVERIFY(dialog.isVisible());  // still open to mend the text
    QVERIFY(dialog.Lines().empty());
  }

  void theAdvancedDialogShowsTheKeysAndTakesTheValues() {
    // The three values given are the starting time step, play offset and tap delay, as the checks
    // below read them back.
    AdvancedDialog dialog({20, 3, 0});
    QCOMPARE(dialog.windowTitle(), QString("orlo ZEF Advanced"));
    const char* keys[] = {"SPACE", "X", "C", "V", "-", "+"};
    // The key captions are read-only line edits named key1008 to key1013, in the order of keys[].
    for (int id = 1008; id <= 1013; ++id) {
      auto* cap = dialog.findChild<QLineEdit*>(QString("key%1").arg(id));
      QVERIFY(cap);
      QVERIFY(cap->isReadOnly());
      QCOMPARE(cap->text(), QString(keys[id - 1008]));
    }
    QCOMPARE(dialog.TimeStepBox()->value(), 20);
    QCOMPARE(dialog.PlayOffsetBox()->value(), 3);
    QCOMPARE(dialog.TapDelayBox()->value(), 0);
    QCOMPARE(dialog.TapDelayBox()->maximum(), 1000);
    dialog.TimeStepBox()->setValue(50);
    // The tap delay box has a maximum of 1000, so 5000 is held at 1000, and Values reports {50, 3,
    // 1000}.
    dialog.TapDelayBox()->setValue(5000);  // held to its range
    QCOMPARE(dialog.Values(), (SyncEditorSettings{50, 3, 1000}));
  }
};

}  // namespace zef

// QTEST_MAIN creates the QApplication that the widgets need and runs the slots.
QTEST_MAIN(zef::EditorDialogsTest)
#include "editor_dialogs_test.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
#include <QButtonGroup>
#include <QLineEdit>
#include <QRadioButton>
#include <QtTest>

#include "marking/marking_engine.h"
#include "platform/memory_settings_store.h"
#include "shell/qt/setup_dialog.h"
#include "shell/qt/splash_screen.h"

namespace zef {

// QTEST_MAIN runs each private slot of this class as its own test.
class DialogsTest : public QObject {
  Q_OBJECT

 private slots:
  void setupShowsTheCheckedPolicyAndStoresTheChoice() {
    MemorySettingsStore settings;
    settings.WriteInt("ID3v1Tag", 7);
    settings.WriteInt("SyncZEFMaker", 2);
    SetupDialog dialog(settings, nullptr);
    // The stored 7 is outside the three policies, so the dialog shows policy 2.
    QCOMPARE(dialog.Id3v1Mode(), 2);  // any other value shows 2
    QCOMPARE(dialog.ServiceHost(), std::string("built-in"));

    QList<QRadioButton*> radios = dialog.findChildren<QRadioButton*>();
    // The radios are found in order: the first three pick the policy and the last two the service,
    // so index 2 is the third policy and index 4 enables the host field.
    QCOMPARE(radios.size(), 5);  // three policies, two service choices
    radios[2]->setChecked(true);
    radios[4]->setChecked(true);
    QLineEdit* host = dialog.findChild<QLineEdit*>();
    QVERIFY(host->isEnabled());
    // The surrounding blanks are trimmed before the host is stored.
    host->setText("  lyrics.example:8390 ");
    dialog.accept();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(settings.ReadInt("ID3v1Tag", 0), 3);
    QCOMPARE(settings.ReadInt("SyncZEFMaker", 0), 1);
    QCOMPARE(settings.ReadString("ServiceHost", ""), std::string("lyrics.example:8390"));
    // After accepting, the stored policy 3 is also what MarkingPolicy() returns.
    QCOMPARE(static_cast<int>(MarkingPolicy()), 3);
  }

  void theSplashClosesOnTheFirstKeyAndSwallowsIt() {
    QLineEdit behind;
    behind.show();
    behind.activateWindow();
    behind.setFocus();
    QPointer<SplashScreen> splash = new SplashScreen;
    splash->show();
    QCOMPARE(splash->size(), QSize(520, 320));
    // The first key goes to the splash, which closes and keeps it from the line edit; the next key
    // reaches the edit as usual.
    QTest::keyClick(&behind, Qt::Key_A);
    QVERIFY(behind.text().isEmpty());
    QTRY_VERIFY(splash.isNull());
    QTest::keyClick(&behind, Qt::Key_B);
    QCOMPARE(behind.text(), QString("b"));
  }

  void theSplashClosesByItself() {
    QPointer<SplashScreen> splash = new SplashScreen;
    splash->show();
    // With no key pressed the splash is expected to close itself within five seconds.
    QTRY_VERIFY_WITH_TIMEOUT(splash.isNull(), 5000);
  }
};

}  // namespace zef

// The moc file is included below because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(zef::DialogsTest)
#include "dialogs_test.moc"

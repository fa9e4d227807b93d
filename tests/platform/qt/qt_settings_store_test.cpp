// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/qt_settings_store.h"

#include <QtTest>

namespace zef {

class QtSettingsStoreTest : public QObject {
  Q_OBJECT

 private slots:
  // XDG_CONFIG_HOME points at the temporary folder before any store exists. That way FileName()
  // and every file written resolve under config_ rather than the real user configuration.
  void initTestCase() { qputenv("XDG_CONFIG_HOME", config_.path().toUtf8()); }

  void valuesLiveInTheUsersConfigurationFileUnderTheProgramsName() {
    {
      QtSettingsStore store("zef-manager");
      QCOMPARE(store.FileName(), config_.path() + "/orlo ZEF Manager/zef-manager.conf");
      QVERIFY(store.WriteInt("InitSetting", 1));
      QVERIFY(store.WriteString("WorkPath", "/home/user/Music/"));
      const uint8_t rect[] = {0xF6, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0};
      QVERIFY(store.WriteBinary("WndPosRestore", rect));
      QVERIFY(store.Sync());
    }
    QtSettingsStore again("zef-manager");
    QCOMPARE(again.ReadInt("initsetting", 0), 1);  // names without regard to case
    QCOMPARE(again.ReadString("WORKPATH", ""), std::string("/home/user/Music/"));
    auto rect = again.ReadBinary("WndPosRestore");
    QVERIFY(rect.has_value());
    QCOMPARE(rect->size(), size_t{8});
    QCOMPARE((*rect)[0], uint8_t{0xF6});
    // Kinds that the file keeps apart.
    QCOMPARE(again.ReadInt("WndPosRestore", -7), -7);
    QVERIFY(!again.ReadBinary("WorkPath").has_value());
    // A name that was never written returns the caller's default for each kind of value.
    QCOMPARE(again.ReadInt("Missing", 42), 42);
    QCOMPARE(again.ReadString("Missing", "none"), std::string("none"));

    // A value keeps the name it was first written with.
    QVERIFY(again.WriteInt("INITSETTING", 2));
    QVERIFY(again.Sync());
    // A plain QSettings matches keys exactly, which shows the stored spelling. Writing INITSETTING
    // updated the existing InitSetting entry and added no second key.
    QSettings raw(again.FileName(), QSettings::IniFormat);
    QCOMPARE(raw.value("InitSetting").toInt(), 2);
    QVERIFY(!raw.contains("INITSETTING"));
  }

  void aStringThatIsNotUtf8KeepsEveryByte() {
    QtSettingsStore store("zef-bytes");
    // These bytes are not valid UTF-8. A store that converted them through text would lose or
    // replace some, so the read-back is compared byte for byte.
    const std::string cp949 = "\xB0\xA1\xB3\xAA ok";
    QVERIFY(store.WriteString("CurPlayerName", cp949));
    QVERIFY(store.Sync());
    // The second store reads the value only after Sync wrote it to the file.
    QtSettingsStore again("zef-bytes");
    QCOMPARE(again.ReadString("CurPlayerName", ""), cp949);
  }

 private:
  // QTemporaryDir removes the folder and every settings file under it when the test object is
  // destroyed.
  QTemporaryDir config_;
};

}  // namespace zef

QTEST_GUILESS_MAIN(zef::QtSettingsStoreTest)
#include "qt_settings_store_test.moc"

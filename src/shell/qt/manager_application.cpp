// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/qt/manager_application.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>

#include "browser/qt/browser.h"
#include "browser/qt/music_list.h"
#include "lyrics/model_catalogue.h"
#include "platform/program_folder.h"
#include "platform/qt/message_box_sink.h"
#include "platform/qt/qt_settings_store.h"
#include "platform/qt/single_instance.h"
#include "platform/qt/skin.h"
#include "player/chime.h"
#include "player/mpv/mpv_audio_player.h"
#include "player/mpv/mpv_chime.h"
#include "player/mpv/mpv_player_control.h"
#include "player/qt/media_panel_widget.h"
#include "service/http_session.h"
#include "shell/qt/browser_wiring.h"
#include "shell/qt/desktop_style.h"
#include "shell/qt/editor_wiring.h"
#include "shell/qt/journey_probe.h"
#include "shell/qt/lyrics_wiring.h"
#include "shell/qt/main_window.h"
#include "shell/qt/playback_wiring.h"
#include "shell/qt/splash_screen.h"
#include "shell/startup_sequence.h"

namespace zef {

namespace {

// Start-up's platform: files, the updater's process, the language bundle,
// the other instance, standard error.
class QtStartupHost : public StartupHost {
 public:
  explicit QtStartupHost(SingleInstance& instance) : instance_(instance) {}

  bool FileExists(const std::string& path) override {
    return QFileInfo::exists(QString::fromStdString(path));
  }

  bool StartProgram(const std::string& program, const std::string& parameter, const std::string& folder,
                    std::string& error) override {
    // startDetached leaves the program running on its own, so the local QProcess can go out of
    // scope. Only a failed start fills error, from Qt's error text.
    QProcess process;
    process.setProgram(QString::fromStdString(program));
    process.setArguments({QString::fromStdString(parameter)});
    process.setWorkingDirectory(QString::fromStdString(folder));
    if (process.startDetached()) return true;
    error = process.errorString().toStdString();
    return false;
  }

  bool LoadLanguageBundle(const std::string& path) override {
    return Skin::Get().LoadBundle(QString::fromStdString(path));
  }

  bool RaiseOtherInstance() override { return instance_.RaiseOther(); }

  void Report(const std::string& text) override { std::fprintf(stderr, "zef-manager: %s\n", text.c_str()); }

 private:
  SingleInstance& instance_;
};

// ZEF_STARTUP_PROBE: "print" writes the time from the start of main to the
// main window's first paint on standard error; "exit" also ends the
// program then (the start-up benchmark uses it).
class StartupProbe : public QObject {
 public:
  StartupProbe(QWidget* window, const QElapsedTimer& clock, bool exit_after)
      : window_(window), clock_(clock), exit_after_(exit_after) {
    window->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Only the first paint of the watched window is reported. Returning false lets the paint still
    // happen.
    if (watched == window_ && event->type() == QEvent::Paint && !reported_) {
      reported_ = true;
      std::fprintf(stderr, "zef-manager: main window shown after %lld ms\n",
                   static_cast<long long>(clock_.elapsed()));
      std::fflush(stderr);
      // The exit is queued with a zero timer instead of being called inside the paint event, so
      // the loop ends after this paint completes.
      if (exit_after_) QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
    }
    return false;
  }

 private:
  QWidget* window_;
  const QElapsedTimer& clock_;
  bool exit_after_;
  bool reported_ = false;
};

}  // namespace

int RunManager(QApplication& app, int argc, char** argv) {
  // The clock starts first so the probe measures from the start of RunManager.
  QElapsedTimer clock;
  clock.start();
  std::srand(static_cast<unsigned>(std::time(nullptr)));
  // Closing a window does not end the event loop; the main window's close protocol ends it with
  // QCoreApplication::exit.
  app.setQuitOnLastWindowClosed(false);
  ApplyDesktopStyle(app);

  const QString application = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
  QtSettingsStore settings(application);
  // The single-instance key depends on the program's name and the settings file, so copies using
  // different settings files count as different instances.
  SingleInstance instance(SingleInstance::KeyFor(application, settings.FileName()));
  QtStartupHost host(instance);
  MessageBoxSink messages;

  const StartupOutcome outcome =
      RunStartup(ParseCommandLine(argc, argv), ProgramFolder(), host, settings, Catalogue(), messages);
  // Handing over to the updater and finding another instance both end with 0 and no window. A
  // catalogue with no player model ends with 1.
  switch (outcome.end) {
    case StartupEnd::kHandedOver:
    case StartupEnd::kOtherInstance:
      return 0;
    case StartupEnd::kCatalogueFailed:
      std::fprintf(stderr, "zef-manager: no player model in %sPlayerInfos.ini, nor a copy in the settings\n",
                   ProgramFolder().c_str());
      return 1;
    case StartupEnd::kOpenMainWindow:
      break;
  }

  // The splash is held through QPointer, so the raise below is skipped if it has already been
  // deleted.
  QPointer<SplashScreen> splash;
  if (outcome.splash_allowed) {
    splash = new SplashScreen;
    splash->show();
  }
  int code = 0;
  {
    // The player, the chime and the panel's host outlive the window and the
    // panel in it.
    MpvChime chime(ProgramFolder() + "ding.wav", AudioOutputSetting());
    SetChime(&chime);
    MpvPlayerControl control;
    ManagerPanelHost panel_host;
    // Declared after chime, control and panel_host, the window is destroyed before them when the
    // scope ends.
    MainWindow window(settings, Catalogue(), messages, outcome.values);
    panel_host.Attach(&window);
    Browser* browser = PlugBrowser(window);
    PlugLyricsCommands(window, *browser->List(), messages, [] { PlayChime(); });
    // The panel host and the editor read the list's selection through these lambdas each time they
    // need it.
    panel_host.selected_file = [browser] { return browser->List()->SelectedPath(); };
    MediaPanelWidget* media = PlugPlayback(window, control, messages, panel_host);
    EditorWiring* editor = PlugEditor(window, *media, control, messages, settings, panel_host);
    editor->selected_files = [browser] { return browser->List()->SelectedPaths(); };
    QObject::connect(editor, &EditorWiring::editorShown, browser, &Browser::SetEditorShown);
    QObject::connect(&window, &MainWindow::BrowserReady, &window, [&window] {
      StartJourneyProbe(&window);
      if (JourneyProbe* probe = ActiveJourneyProbe()) probe->ReportButtons();
    });
    messages.SetParent(&window);
    QObject::connect(&instance, &SingleInstance::RaiseRequested, &window, &MainWindow::Raise);
    std::unique_ptr<StartupProbe> probe;
    // Any value of ZEF_STARTUP_PROBE installs the probe; only "exit" also ends the program after
    // the first paint.
    if (const char* mode = std::getenv("ZEF_STARTUP_PROBE")) {
      probe = std::make_unique<StartupProbe>(&window, clock, std::string_view(mode) == "exit");
    }
    window.Start();
    // Over the main window, also where no window manager keeps it on top.
    if (splash) splash->raise();
    code = app.exec();
    // The message sink is detached from the window and the chime is unset before the scope ends
    // and destroys the window and the chime.
    messages.SetParent(nullptr);
    SetChime(nullptr);
  }
  // The window has written its settings as it went.
  settings.Sync();
  FreeCatalogue();
  CloseTransport();
  Skin::Get().UnloadBundle();
  return code;
}

}  // namespace zef

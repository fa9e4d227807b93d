// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/media_panel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>

#include "lyrics/model_catalogue.h"
#include "marking/text_marking.h"
#include "platform/message_sink.h"
#include "player/chime.h"
#include "player/fake_player_control.h"
#include "player/player_messages.h"
#include "player/preview.h"
#include "support/fixtures.h"
#include "support/temp_dir.h"

namespace zef {
namespace {

// Everything the widget would show, as the rules left it.
struct RecordingView : MediaPanelView {
  bool play_pressed = false;
  bool pause_pressed = false;
  bool tick_running = false;
  bool blink_running = false;
  // This is the maximum before any file sets one. SetPositionRange then replaces it with the
  // file's length in whole seconds.
  int range = 100;
  int slider = 0;
  // This is what VolumeSlider reports to the panel. Tests set it to see how the panel converts it
  // for the control.
  int volume = kVolumeSliderStart;
  std::string time;
  bool time_blinks = false;
  PanelInformation information;
  // Counts the RequestListRefresh calls.
  int refreshes = 0;

  void SetPlayPressed(bool pressed) override { play_pressed = pressed; }
  void SetPausePressed(bool pressed) override { pause_pressed = pressed; }
  // Both timers share one method, and the timer kind picks which flag is set.
  void StartTimer(PanelTimer t) override { (t == PanelTimer::kTick ? tick_running : blink_running) = true; }
  void KillTimer(PanelTimer t) override { (t == PanelTimer::kTick ? tick_running : blink_running) = false; }
  void SetPositionRange(int maximum) override { range = maximum; }
  void SetPositionSlider(int value) override { slider = value; }
  int VolumeSlider() const override { return volume; }
  void ShowTime(const std::string& text, bool blink) override {
    time = text;
    time_blinks = blink;
  }
  void ShowInformation(const PanelInformation& info) override { information = info; }
  void ClearInformation() override { information = {}; }
  void Repaint() override {}
  void RequestListRefresh() override { ++refreshes; }
};

struct RecordingHost : MediaPanelHost {
  // selected is the file Play acts on, and listed holds the time text shown for each path.
  std::string selected;
  std::map<std::string, std::string> listed;
  std::string search_title, search_artist;
  int marks = 0;
  bool editor = false;
  std::function<void()> on_mark;

  std::string SelectedMusicFile() override { return selected; }
  // operator[] inserts an empty text for a path that is not yet listed.
  std::string ListedTime(const std::string& path) override { return listed[path]; }
  void SetListedTime(const std::string& path, const std::string& text) override { listed[path] = text; }
  void SetSearchFields(const std::string& title, const std::string& artist) override {
    search_title = title;
    search_artist = artist;
  }
  void MarkSelectedFile() override {
    ++marks;
    // on_mark lets a test mark the file at the moment the panel asks, so the lyrics exist when
    // Play continues.
    if (on_mark) on_mark();
  }
  bool EditorMode() override { return editor; }
};

// A display that shows nothing.
struct NoDisplay : PreviewDisplay {
  void SetShape(const DisplayShape&) override {}
  void ShowRows(const DisplayRows&) override {}
};

// The real loading of lyrics, with every other call counted.
struct CountingPreview : Preview {
  // Only LoadFromFile reaches the real Preview, so the lyrics of marked files really load. Every
  // other call is only counted.
  CountingPreview(PreviewDisplay& display, MessageSink& sink) : Preview(display, sink) {}
  int loads = 0, editor_loads = 0, drops = 0, clears = 0, starts = 0, ticks = 0;
  // Stays -1 until the panel seeks, then holds the whole seconds passed to SeekToSeconds.
  int sought = -1;
  bool LoadFromFile(const std::string& path) override {
    ++loads;
    return Preview::LoadFromFile(path);
  }
  void LoadFromEditor() override { ++editor_loads; }
  void DropLyrics() override { ++drops; }
  void Clear() override { ++clears; }
  void Start(int32_t) override { ++starts; }
  void Tick(double, int32_t, bool) override { ++ticks; }
  void SeekToSeconds(int seconds) override { sought = seconds; }
};

// Tests count chimes here instead of sounding them.
struct CountingChime : Chime {
  int played = 0;
  void Play() override { ++played; }
};

using test::Fixture;

class MediaPanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The two models differ only in VBRSupport: MODEL1 refuses VBR files and MODEL2 accepts them.
    // Selecting index 0 makes MODEL1 current.
    ASSERT_EQ(LoadCatalogue(dir.Write("PlayerInfos.ini",
                                      "[MODEL1]\nName=MODEL1\nHiVersion=1\nLoVersion=2\nVBRSupport=0\n"
                                      "[MODEL2]\nName=MODEL2\nHiVersion=1\nLoVersion=2\nVBRSupport=1\n")),
              2);
    ASSERT_TRUE(SelectModel(0));
    // The panel receives the fake control's events, so StartPlaying, ReachEnd and FailToOpen drive
    // it.
    control.SetEventHandler(&panel, {});
    // The chime that was in place before is kept, so TearDown can put it back.
    previous_chime = SetChime(&chime);
  }
  void TearDown() override {
    SetChime(previous_chime);
    FreeCatalogue();
  }

  // A copy of a fixture in the temporary folder, marked for the current
  // model when `lyrics` is given.
  std::string Copy(const std::string& fixture, const std::string& name, const char* lyrics = nullptr) {
    const std::string path = test::CopyFixture(dir, fixture, name);
    if (lyrics != nullptr) {
      // Marking writes the lyrics for the model selected at that moment. A file marked under one
      // model is refused under another.
      EXPECT_TRUE(MarkFromText(path, lyrics, "", marking_sink));
    }
    return path;
  }
  // Plays `path` until it runs.
  void PlayUntilRunning(const std::string& path) {
    host.selected = path;
    panel.Play();
    // Play only asks the control to open the file. The opening state is checked before the fake
    // reports playing.
    ASSERT_EQ(control.state, kControlOpening);
    control.StartPlaying();
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> out;
    for (const auto& m : sink.messages) out.push_back(m.text);
    return out;
  }

  test::TempDir dir;
  test::FakePlayerControl control;
  RecordingView view;
  RecordingHost host;
  RecordingMessageSink sink;
  NoDisplay display;
  CountingPreview preview{display, sink};
  RecordingMessageSink marking_sink;  // what marking a fixture reports
  CountingChime chime;
  Chime* previous_chime = nullptr;
  // The panel is declared last because it takes references to the control, view, host, preview and
  // sink above it.
  MediaPanel panel{control, view, host, preview, sink};
};

// Files marked with this text have lyrics, so Play does not ask to mark them first.
constexpr char kLyrics[] = "[00:00:50]first line\r\n[00:01:00]second line\r\n";

TEST_F(MediaPanelTest, PlayWithoutSelectionSaysSoAndStopsEverything) {
  // Stop and Clear still run with nothing playing, which leaves the panel idle.
  panel.Play();
  EXPECT_EQ(Texts(), std::vector<std::string>{kMsgNoMusicFile});
  EXPECT_FALSE(view.play_pressed);
  EXPECT_FALSE(view.tick_running);
  EXPECT_TRUE(control.Called("stop"));
  EXPECT_EQ(preview.clears, 1);
}

TEST_F(MediaPanelTest, AFreshStartRunsTheTickAndShowsTheFile) {
  std::string path = Copy("mp3/id3v2-id3v1.mp3", "song.mp3", kLyrics);
  host.listed[path] = "00:09";
  // A slider value of 5000 reaches the control as -301 hundredths of a decibel.
  view.volume = 5000;
  PlayUntilRunning(path);
  EXPECT_TRUE(sink.messages.empty());
  EXPECT_EQ(control.file, path);
  EXPECT_EQ(control.volume, -301);
  EXPECT_TRUE(view.play_pressed);
  EXPECT_TRUE(view.tick_running);
  EXPECT_TRUE(panel.Started());
  EXPECT_EQ(preview.starts, 1);
  // The range is whole seconds, truncated: 1.54 s is 154 centiseconds, and 154 / 100 gives 1.
  EXPECT_EQ(view.range, panel.DurationCs() / 100);
  EXPECT_EQ(view.range, 1);  // 1.54 s
  // The list's stale 00:09 is replaced by the measured length.
  EXPECT_EQ(host.listed[path], "00:01");
  EXPECT_EQ(view.information.title, "Padded Title");
  EXPECT_EQ(view.information.artist, "Test Artist");
  EXPECT_EQ(view.time, "00:00/00:01");  // shown at once, not a tick later

  control.position = 1.2;
  // At 1.2 s the slider shows 1 and the time shows 00:01, since seconds are truncated.
  panel.OnTickTimer();
  EXPECT_EQ(view.slider, 1);
  EXPECT_EQ(view.time, "00:01/00:01");
  panel.SetSliderDragging(true);
  control.position = 0.4;
  panel.OnTickTimer();
  EXPECT_EQ(view.slider, 1);  // the user holds the slider
  // Releasing the slider at 0 seeks both the control and the preview to the start.
  panel.OnPositionSliderReleased(0);
  EXPECT_EQ(control.position, 0);
  EXPECT_EQ(preview.sought, 0);
}

TEST_F(MediaPanelTest, PauseBlinksAndPlayResumesWithoutReloading) {
  std::string path = Copy("ogg/long.ogg", "long.ogg", kLyrics);
  PlayUntilRunning(path);
  control.position = 3.5;
  panel.Pause();
  EXPECT_EQ(control.state, kControlPaused);
  EXPECT_TRUE(view.pause_pressed);
  EXPECT_FALSE(view.play_pressed);
  EXPECT_TRUE(view.blink_running);
  // Blink starts true and flips on each blink tick. time_blinks follows it, so the time text
  // flashes while paused.
  EXPECT_TRUE(panel.Blink());
  panel.OnBlinkTimer();
  EXPECT_FALSE(panel.Blink());
  EXPECT_FALSE(view.time_blinks);
  panel.OnBlinkTimer();
  EXPECT_TRUE(view.time_blinks);
  // 3.5 s shows as 00:03, against the 10 s the file lasts.
  EXPECT_EQ(view.time, "00:03/00:10");

  // Counts how often the control opened a file, to prove that resuming does not reopen it.
  auto files = [&] {
    return std::count_if(control.calls.begin(), control.calls.end(),
                         [](const std::string& c) { return c.rfind("file ", 0) == 0; });
  };
  int loads = preview.loads;
  auto opened = files();
  panel.Play();
  EXPECT_EQ(control.state, kControlPlaying);
  EXPECT_EQ(preview.loads, loads);
  EXPECT_EQ(files(), opened);
  EXPECT_FALSE(view.blink_running);
  EXPECT_FALSE(panel.Blink());
  EXPECT_TRUE(view.play_pressed);
  EXPECT_FALSE(view.pause_pressed);
  // Resuming continues from the paused position of 3.5 s.
  EXPECT_EQ(control.position, 3.5);
}

TEST_F(MediaPanelTest, PauseOrStopWithNothingLoadedOnlyChimes) {
  panel.Pause();
  panel.Stop();
  // With nothing loaded, Pause and Stop each only sound the chime and make no call to the control.
  EXPECT_EQ(chime.played, 2);
  EXPECT_TRUE(sink.messages.empty());
  EXPECT_TRUE(control.calls.empty());
}

TEST_F(MediaPanelTest, StopAndTheEndOfTheFileCloseIt) {
  std::string path = Copy("ogg/long.ogg", "long.ogg", kLyrics);
  PlayUntilRunning(path);
  // Stop closes the file instead of only stopping it. It does not chime while a file is loaded.
  panel.Stop();
  EXPECT_EQ(control.state, kControlClosed);
  EXPECT_EQ(panel.CurrentPath(), "");
  EXPECT_FALSE(view.tick_running);
  EXPECT_EQ(view.time, "00:00/00:00");
  EXPECT_EQ(chime.played, 0);

  PlayUntilRunning(path);
  // Reaching the end of the file takes the same path as Stop.
  control.ReachEnd();
  EXPECT_EQ(control.state, kControlClosed);
  EXPECT_EQ(panel.CurrentPath(), "");
  EXPECT_FALSE(view.tick_running);
  EXPECT_FALSE(view.play_pressed);
  EXPECT_EQ(chime.played, 0);
}

TEST_F(MediaPanelTest, FilesThatMayNotPlayAreRefusedWithTheirMessage) {
  // Garbage bytes renamed to .wma make a file the panel judges may be broken.
  std::string broken_wma = Copy("mp3/garbage.mp3", "broken.wma");
  std::string other_model = Copy("mp3/id3v2.mp3", "other.mp3", kLyrics);
  // other.mp3 was marked for MODEL1, so under MODEL2 it belongs to another model. MODEL2 accepts
  // VBR, so that check does not interfere.
  ASSERT_TRUE(SelectModel(1));
  struct Case {
    std::string path;
    const char* message;
  } cases[] = {
      {Fixture("mp3/drm-wrapper.mp3"), kMsgDrmProtected},
      {Fixture("wma/protected.wma"), kMsgDrmProtected},
      {dir.Path("missing.mp3"), kMsgMp3Unplayable},
      {broken_wma, kMsgMayBeBroken},
      {other_model, kMsgOtherModel},
  };
  for (const Case& c : cases) {
    sink.messages.clear();
    host.selected = c.path;
    panel.Play();
    // Each refusal posts exactly its one message and never opens the file.
    EXPECT_EQ(Texts(), std::vector<std::string>{c.message}) << c.path;
    EXPECT_FALSE(view.play_pressed) << c.path;
    EXPECT_EQ(control.state, kControlClosed) << c.path;
    EXPECT_EQ(panel.CurrentPath(), c.path);  // kept, as the Play that failed left it
  }
}

TEST_F(MediaPanelTest, FileWithoutLyricsOffersMarkingFirst) {
  std::string path = Copy("ogg/long.ogg", "long.ogg");
  host.on_mark = [&] { EXPECT_TRUE(MarkFromText(path, kLyrics, "", marking_sink)); };
  // The question whether to mark first is answered Yes, which marks the file before it plays.
  sink.answers = {MessageAnswer::Yes};
  host.selected = path;
  panel.Play();
  EXPECT_EQ(Texts(), std::vector<std::string>{kMsgAskMarkFirst});
  EXPECT_EQ(host.marks, 1);
  EXPECT_EQ(preview.drops, 0);  // marked now: the lyrics loaded
  EXPECT_EQ(control.state, kControlOpening);

  panel.Stop();
  std::string bare = Copy("ogg/bare.ogg", "bare.ogg");
  sink.messages.clear();
  // Answering No plays the file without lyrics, so the preview drops them.
  sink.answers = {MessageAnswer::No};
  host.selected = bare;
  panel.Play();
  EXPECT_EQ(Texts(), std::vector<std::string>{kMsgAskMarkFirst});
  EXPECT_EQ(host.marks, 1);
  EXPECT_EQ(preview.drops, 1);  // plays without lyrics
  EXPECT_EQ(control.state, kControlOpening);
  control.StartPlaying();
  // No title or artist: the file's name without its extension.
  EXPECT_EQ(view.information.title, "");
  EXPECT_EQ(view.information.file_label, "bare");
}

TEST_F(MediaPanelTest, VbrFilesAreNotPlayed) {
  std::string vbr = Fixture("mp3/mpeg1-vbr-xing.mp3");
  host.selected = vbr;
  panel.Play();  // the model does not support VBR: refused before opening
  EXPECT_EQ(Texts(), std::vector<std::string>{kMsgVbrNotSupported});
  EXPECT_EQ(control.state, kControlClosed);
  EXPECT_FALSE(view.play_pressed);

  // A model that supports VBR lets it open; then the measured file stops it.
  ASSERT_TRUE(SelectModel(1));
  sink.messages.clear();
  PlayUntilRunning(vbr);
  // The file has no lyrics, so the question comes first. The VBR message comes only once the
  // opened file is measured.
  EXPECT_EQ(Texts(), (std::vector<std::string>{kMsgAskMarkFirst, kMsgVbrNotSupported}));
  // The list shows VBR together with the measured length.
  EXPECT_EQ(host.listed[vbr], "VBR, 00:02");
  EXPECT_EQ(control.state, kControlClosed);
  EXPECT_FALSE(view.tick_running);
  EXPECT_FALSE(view.play_pressed);
}

TEST_F(MediaPanelTest, AFileThatFailsToOpenIsReportedAndThePanelStaysUsable) {
  // Only an OGG file with an ID3v2 tag in front is offered the tag's removal.
  std::string tagged = Copy("ogg/id3v2-front.ogg", "tagged.ogg", nullptr);
  std::string garbage = Copy("mp3/garbage.mp3", "garbage.mp3");
  struct Case {
    std::string path;
    bool sound_card;
    std::vector<std::string> messages;
    uintmax_t size_after;
  } cases[] = {
      {tagged, true, {kMsgAskMarkFirst, kMsgAbnormal, kMsgAskDeleteTag, kMsgTagDeleted}, 4554},
      {garbage, true, {kMsgAskMarkFirst, kMsgAbnormal}, 4096},
      {garbage, false, {kMsgAskMarkFirst, kMsgNoSoundCard}, 4096},
  };
  for (const Case& c : cases) {
    sink.messages.clear();
    // The second answer, Yes, only matters for the tagged OGG file, which asks to delete its tag.
    // Its smaller size afterwards shows the tag is gone.
    sink.answers = {MessageAnswer::No, MessageAnswer::Yes};
    control.sound_card = c.sound_card;
    host.selected = c.path;
    panel.Play();
    control.FailToOpen();
    EXPECT_EQ(Texts(), c.messages) << c.path;
    // The garbage file keeps its 4096 bytes in both cases, since it is never offered a tag
    // deletion.
    EXPECT_EQ(std::filesystem::file_size(c.path), c.size_after) << c.path;
    EXPECT_EQ(control.state, kControlClosed);
    EXPECT_FALSE(view.play_pressed);
    EXPECT_EQ(view.information.title, "");
    EXPECT_EQ(chime.played, 0);  // the stop after the failure is silent
  }
  // One refresh across all three cases matches the single tag deletion.
  EXPECT_EQ(view.refreshes, 1);

  sink.messages.clear();
  // A normal file plays without any message after the failures, so they left no state behind.
  PlayUntilRunning(Copy("ogg/long.ogg", "long.ogg", kLyrics));
  EXPECT_TRUE(sink.messages.empty());
  EXPECT_TRUE(view.tick_running);
}

TEST_F(MediaPanelTest, PlayOnAnotherFileStopsTheOneThatPlays) {
  std::string first = Copy("ogg/long.ogg", "first.ogg", kLyrics);
  std::string second = Copy("ogg/plain.ogg", "second.ogg", kLyrics);
  PlayUntilRunning(first);
  control.position = 4;
  // Playing a second file stops the first without a chime and measures the new one: plain.ogg
  // lasts one whole second.
  PlayUntilRunning(second);
  EXPECT_EQ(control.file, second);
  EXPECT_EQ(panel.CurrentPath(), second);
  EXPECT_EQ(panel.DurationCs() / 100, 1);
  EXPECT_EQ(chime.played, 0);
  // Play on the file that plays does nothing.
  size_t calls = control.calls.size();
  // Play on the file that is already running makes no call to the control at all.
  panel.Play();
  EXPECT_EQ(control.calls.size(), calls);
}

TEST_F(MediaPanelTest, SeeksStartPlayingAndStayInTheFile) {
  std::string path = Copy("ogg/long.ogg", "long.ogg", kLyrics);
  host.selected = path;
  panel.SeekTo(-250);  // not active: Play first
  EXPECT_EQ(control.state, kControlOpening);
  EXPECT_TRUE(control.Called("position 0.000000"));  // never before the start
  control.StartPlaying();
  // 450 centiseconds become 4.5 s on the control and 4 whole seconds in the preview.
  panel.SeekTo(450);
  EXPECT_DOUBLE_EQ(control.position, 4.5);
  EXPECT_EQ(preview.sought, 4);
  EXPECT_EQ(panel.GetPosition().centiseconds, 450);

  control.position = 3;
  // SeekBy works in whole seconds, and 3 - 5 is clamped to 0. Going +7 from 0 then gives 7.
  panel.SeekBy(-5);
  EXPECT_EQ(control.position, 0);
  panel.SeekBy(7);
  EXPECT_EQ(control.position, 7);
  EXPECT_EQ(preview.sought, 7);

  // In editor mode a seek loads the lyrics from the editor, not from the file.
  host.editor = true;
  panel.SeekTo(100);
  EXPECT_EQ(preview.editor_loads, 1);

  panel.Stop();
  EXPECT_EQ(panel.GetPosition().centiseconds, 450);  // the last position read
  panel.SeekBy(5);  // not active: nothing
  EXPECT_EQ(control.state, kControlClosed);
}

TEST_F(MediaPanelTest, ShutdownStopsSilentlyAndClosesTheFile) {
  std::string path = Copy("ogg/long.ogg", "long.ogg", kLyrics);
  PlayUntilRunning(path);
  panel.Pause();
  // Shutdown from a pause also stops the blink timer and closes the file without a chime.
  panel.Shutdown();
  EXPECT_EQ(control.state, kControlClosed);
  EXPECT_FALSE(view.tick_running);
  EXPECT_FALSE(view.blink_running);
  EXPECT_EQ(chime.played, 0);
}

TEST_F(MediaPanelTest, DisabledSliderClickChimes) {
  // A click on the disabled slider does nothing but chime.
  panel.OnDisabledSliderClick();
  EXPECT_EQ(chime.played, 1);
}

}  // namespace
}  // namespace zef

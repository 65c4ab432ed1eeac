// A person doing anything the window offers, in any order and at any moment
// (while the computer thinks, while its move glides, while it rests), for
// thousands of actions, with every invariant checked after each one. The
// seed is printed first; a failure prints it again with the last actions.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "tests/soak/windowactions.h"
#include "tests/thread/eventloop.h"

namespace {

TEST(WindowSoak, NothingAPersonDoesBreaksTheGame) {
  const std::uint32_t seed = soak::EnvSeed("TQ_SOAK_SEED");
  const std::uint64_t count = soak::EnvCount("TQ_SOAK_ACTIONS", TQ_SOAK_DEFAULT_ACTIONS);
  std::printf(
      "window soak: seed %u, %llu actions (TQ_SOAK_SEED replays a seed, "
      "TQ_SOAK_ACTIONS sets the length)\n",
      seed, static_cast<unsigned long long>(count));
  std::fflush(stdout);

  soak::ActionLog log("window soak", seed);
  soak::Watchdog watchdog(log, int(soak::EnvCount("TQ_SOAK_HANG_SECONDS", 300)));
  soak::WindowSoak s(seed, log);
  s.Open();

  const std::vector<soak::WindowAction>& actions = soak::WindowActions();
  std::vector<double> weights;
  for (const soak::WindowAction& a : actions) weights.push_back(a.Weight);
  std::discrete_distribution<int> pick(weights.begin(), weights.end());

  for (std::uint64_t i = 0; i < count && !s.Faulted(); ++i) {
    std::vector<const soak::WindowAction*> batch{&actions[std::size_t(pick(s.Random()))]};
    // Some input arrives while the event loop is busy with the engine's
    // hand-offs: it runs from the loop, a moment later. Sometimes two or
    // three inputs have piled up while the window was busy, and run one
    // right after the other.
    const bool queued = batch[0]->Queueable && s.Chance(0.25);
    if (queued && s.Chance(0.2)) {
      for (int more = 1 + s.Below(2); more > 0;) {
        const soak::WindowAction& a = actions[std::size_t(pick(s.Random()))];
        if (!a.Queueable) continue;
        batch.push_back(&a);
        --more;
      }
    }
    std::string names;
    for (const soak::WindowAction* a : batch)
      names += (names.empty() ? "" : " + ") + std::string(a->Name);
    log.Add(names + (queued ? " (queued)" : "") + "; " + s.State());
    if (queued) {
      const auto done = std::make_shared<bool>(false);
      // While a game-end message box is up, a person's input reaches only
      // the box; Qt Test's events would reach the window regardless. Input
      // that follows the answer is handled once the box's own event loop
      // has returned.
      const auto run = std::make_shared<std::function<void()>>();
      *run = [&s, batch, done, weak = std::weak_ptr(run)] {
        if (s.InMessageBox() || QApplication::activeModalWidget() != nullptr) {
          if (const auto again = weak.lock()) QTimer::singleShot(5, &s.Window(), *again);
          return;
        }
        for (const soak::WindowAction* a : batch) s.RunAction(a->Run);
        *done = true;
      };
      QTimer::singleShot(s.Below(20), &s.Window(), *run);
      if (!RunEventsUntil([&] { return *done || s.Faulted(); }, 60000))
        s.Fault("queued input was never handled");
    } else {
      s.RunAction(batch[0]->Run);
    }
    s.AfterAction();
    watchdog.Beat();
  }

  const soak::SoakFigures& f = s.Figures();
  using ull = unsigned long long;
  std::printf(
      "window soak: %llu actions; moves by the person %llu (%llu typed), the built-in "
      "engine %llu, a UCI engine %llu, the custom engine %llu; %llu games ended (%llu "
      "mates), %llu message boxes shown and answered; %llu games and positions loaded, "
      "%llu other messages; %llu shortcuts, %llu display options toggled; longest game "
      "%zu half-moves; window reopened %llu times; %llu pixel checks\n",
      ull(f.Actions), ull(f.PersonMoves), ull(f.TypedMoves), ull(f.BuiltInMoves),
      ull(f.ExternalMoves), ull(f.CustomMoves), ull(f.GamesEnded), ull(f.Mates), ull(f.BoxesShown),
      ull(f.GamesLoaded), ull(f.OtherMessages), ull(f.Shortcuts), ull(f.OptionsToggled),
      f.LongestGame, ull(f.Reopened), ull(f.PixelChecks));
  s.Close();
}

}  // namespace

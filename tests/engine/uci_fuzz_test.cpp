// Random dialogues with the talvic-engine program, as a careless or hostile
// GUI might hold them: random and truncated lines, binary bytes, over-long
// lines, malformed FENs, huge and negative numbers, commands in odd places,
// and the end of input or quit during a search. Run under AddressSanitizer
// and UndefinedBehaviorSanitizer in the test command.
//
// Checks: the program exits cleanly (a sanitizer report makes it fail);
// exactly one bestmove per go, each legal in the position of its go (asked
// for with "d" just before it, and judged by the literal model); every
// isready answered; no output line with control bytes or invalid UTF-8.
//
// TQ_UCI_FUZZ_SEED and TQ_UCI_FUZZ_DIALOGUES change the seed and the number
// of dialogues (for longer runs by hand).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "tests/engine/engineprocess.h"
#include "tests/engine/referenceengine.h"
#include "tools/talvic-engine/boardsetup.h"
#include "tools/talvic-engine/movetext.h"

namespace {

using namespace std::chrono_literals;

// Bounds each wait for a readyok and the final wait for the exit, so a hung engine fails the test
// instead of stalling it.
constexpr auto kPatience = 30s;
constexpr std::uint64_t kDefaultSeed = 20240613;
constexpr std::uint64_t kDefaultDialogues = 300;

// An unset or empty variable gives the fallback. Text that does not start with a number reads as
// 0, as strtoull has it, so a mistyped dialogue count runs none.
std::uint64_t EnvNumber(const char* name, std::uint64_t fallback) {
  const char* value = std::getenv(name);
  return value && *value ? std::strtoull(value, nullptr, 10) : fallback;
}

// The first word as the engine splits a line.
std::string FirstWord(std::string_view line) {
  // A zero byte is not a space here: it stays part of the word, so random bytes after "go" without
  // a space make a different word.
  auto space = [](char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
  };
  std::size_t i = 0;
  while (i < line.size() && space(line[i])) ++i;
  std::size_t end = i;
  while (end < line.size() && !space(line[end])) ++end;
  // A blank line gives an empty word, which matches no command and is sent uncounted.
  return std::string(line.substr(i, end - i));
}

// Printable ASCII and valid UTF-8 above it, without control characters.
bool CleanText(std::string_view text) {
  // The loop header has no step: each branch moves i past the whole character it has checked.
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      if (c < 0x20 || c == 0x7F) return false;
      ++i;
      continue;
    }
    // The lead byte gives the length: E2 82 AC starts with E2, so 3. Bytes 80 to C1 give 0, being
    // continuation bytes or leads of over-long forms, and leads above F4 would pass the end of
    // Unicode. The length is held against the text before any following byte is read.
    const int length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 ? 2 : 0;
    if (length == 0 || c > 0xF4 || i + length > text.size()) return false;
    for (int k = 1; k < length; ++k)
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    // C2 80 to C2 9F are well-formed UTF-8 but encode the control characters U+0080 to U+009F.
    // From C2 A0 on the characters are allowed.
    if (c == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0) return false;  // C1
    i += length;
  }
  return true;
}

// The generated list may hold moves that PlayMove refuses, so each is tried on the model. Only an
// accepted move is taken back, which leaves the model at the root for the next one. An empty
// result means mate or stalemate.
std::vector<std::string> LegalMoveTexts(const TBoardSetup& setup) {
  TReferenceEngine model(setup);
  std::vector<std::string> legal;
  for (const TReferenceEngine::TEntry& entry : model.Generate(false)) {
    if (!model.PlayMove(entry.Move)) continue;
    model.UnplayMove();
    legal.push_back(MoveToText(entry.Move));
  }
  return legal;
}

// Fen() draws from these evenly. The two rows without a legal move lead to the check that the
// answer is 0000.
constexpr std::string_view kFens[] = {
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
    "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
    "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
    "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10",
    "rnbqkbnr/ppp2ppp/8/1B1pp3/4P3/8/PPPP1PPP/RNBQK1NR b KQkq - 1 3",
    "8/1P6/8/8/8/2k5/6p1/4K3 b - - 0 1",
    "4k3/1P6/8/8/8/8/8/4K3 w - - 0 1",
    "8/8/8/4k3/8/8/4P3/4K3 w - - 0 1",
    "7k/5Q2/6K1/8/8/8/8/8 b - - 0 1",                                      // stalemate
    "r1bqkb1r/pppp1Qpp/2n2n2/4p3/2B1P3/8/PPPP1PPP/RNB1K1NR b KQkq - 0 4",  // mated
    "8/7k/8/8/8/8/QQRRBBNN/QQQQKQQQ w - - 0 1",                            // beyond the window
    "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1",
};
// The first depth runs for minutes here; a stop waits out its grace.
constexpr std::string_view kQueens = "rnbqkbnr/qqqqq3/5qqq/6N1/8/Q7/1QQQQQQQ/RNBQKB1R w KQkq - 0 4";

// Writes the commands of one dialogue. All choices come from one generator, so adding, dropping or
// reordering a draw changes everything that follows it for a given seed.
class TDialogue {
 public:
  explicit TDialogue(std::uint64_t seed) : FRandom(seed) {}

  // Gives 0 to n - 1; n must be above zero, since it divides.
  int Below(int n) { return int(FRandom() % std::uint64_t(n)); }
  bool Chance(int percent) { return Below(100) < percent; }

  // Text for a number's place: the two ends of the 64-bit range, a value beyond it, a small
  // negative, a non-number or nothing at all. With nothing, the next keyword stands where the
  // number belongs. Rolls 6 to 9 share the last case, so small values are the commonest.
  std::string Number() {
    switch (Below(10)) {
      case 0:
        return "9223372036854775807";
      case 1:
        return "-9223372036854775808";
      case 2:
        return "99999999999999999999999";
      case 3:
        return "-" + std::to_string(Below(100));
      case 4:
        return Chance(50) ? "x" : "";
      case 5:
        return std::to_string(Below(5000));
      default:
        return std::to_string(Below(40));
    }
  }

  std::string Bytes(int length) {
    std::string text;
    for (int i = 0; i < length; ++i) {
      char c = char(1 + Below(255));
      if (Chance(3)) c = '\0';
      // A newline would split the line in two, and the second half could be a command that
      // RunDialogue never counted.
      if (c == '\n') c = '\x1b';
      text += c;
    }
    return text;
  }

  std::string Fen() {
    if (Chance(2)) return std::string(kQueens);
    std::string fen(kFens[Below(int(std::size(kFens)))]);
    if (Chance(20)) {
      // Malformed: a character changed, a field cut or a counter run wild.
      switch (Below(4)) {
        case 0:
          // The literal has 25 characters, so index 25 is its closing zero byte, which can land in
          // the FEN too. The 26 must follow the literal's length.
          fen[std::size_t(Below(int(fen.size())))] = "pnbrqkPNBRQK12345678/9x- "[Below(26)];
          break;
        case 1:
          // The new length is below the old one, so at least one character goes, and the whole FEN
          // may.
          fen.resize(std::size_t(Below(int(fen.size()))));
          break;
        case 2:
          fen += " " + Number();
          break;
        default:
          fen.insert(std::size_t(Below(int(fen.size()))), Bytes(1 + Below(4)));
      }
    }
    return fen;
  }

  std::string Position() {
    const bool start = Chance(30);
    std::string line = start ? "position startpos" : "position fen " + Fen();
    if (Chance(60)) {
      line += " moves";
      const TFenResult setup =
          start ? TFenResult{TBoardSetup::Initial(), {}} : ParseFen(line.substr(13));
      // Stays empty when there is no setup to play from; the line then has "moves" with no game
      // after it.
      std::string moves;
      if (setup.Setup) moves = RandomGame(*setup.Setup, Below(30));
      line += moves;
      // A null move or an unlikely one at the end. The test need not know what the engine makes of
      // it, since it asks for the position before each go.
      if (Chance(10)) line += Chance(50) ? " 0000" : " e2e5";
    }
    return line;
  }

  std::string RandomGame(TBoardSetup setup, int plies) {
    // Only the moves; the FEN text may be one the engine refuses.
    std::string moves;
    for (int ply = 0; ply < plies; ++ply) {
      const std::vector<std::string> legal = LegalMoveTexts(setup);
      // Mate or stalemate ends the game before its plies are used up.
      if (legal.empty()) break;
      const std::string move = legal[std::size_t(Below(int(legal.size())))];
      TBoardSetup next = setup;
      if (!PlayOnSetup(next, move)) break;
      setup = next;
      moves += " " + move;
    }
    return moves;
  }

  std::string Go() {
    std::string line = "go";
    // None to three parts, drawn independently: one go in four is bare, and a limit may come twice
    // or contradict another, as in "go infinite depth 2 depth 1".
    const int parts = Below(4);
    for (int i = 0; i < parts; ++i) {
      switch (Below(14)) {
        case 0:
          line += " depth " + (Chance(70) ? std::to_string(1 + Below(5)) : Number());
          break;
        case 1:
          line += " nodes " + (Chance(70) ? std::to_string(Below(20000)) : Number());
          break;
        case 2:
          line += " mate " + (Chance(70) ? std::to_string(1 + Below(3)) : Number());
          break;
        case 3:
          line += " movetime " + (Chance(70) ? std::to_string(Below(30)) : Number());
          break;
        case 4:
          line += " wtime " + Number() + " btime " + Number();
          break;
        case 5:
          line += " winc " + Number() + " binc " + Number();
          break;
        case 6:
          line += " movestogo " + Number();
          break;
        case 7:
          line += " infinite";
          break;
        case 8:
          line += " ponder";
          break;
        case 9:
          line += " searchmoves e2e4 g1f3 a7a8q " + Bytes(2);
          break;
        case 10:
          line += " " + Bytes(1 + Below(6));
          break;
        default:
          line += " depth " + std::to_string(1 + Below(3));
      }
    }
    return line;
  }

  // The roll falls into bands: below 22 a position, 22 to 43 a go, 44 to 53 a stop, and so on; 82
  // alone gives the over-long line. No band sends isready or quit, which RunDialogue adds itself.
  std::string Command() {
    const int roll = Below(100);
    std::string line;
    if (roll < 22)
      line = Position();
    else if (roll < 44)
      line = Go();
    else if (roll < 54)
      line = "stop";
    else if (roll < 58)
      line = "ponderhit";
    else if (roll < 61)
      line = "ucinewgame";
    else if (roll < 63)
      line = "uci";
    else if (roll < 68)
      line = "setoption name " +
             std::string(Chance(50)   ? "Depth"
                         : Chance(50) ? "Move Overhead"
                                      : "Ponder") +
             (Chance(80) ? " value " + (Chance(50) ? Number() : "true") : "");
    else if (roll < 70)
      line = Chance(50) ? "debug on" : "register later";
    else if (roll < 82)
      line = Bytes(Below(120));
    else if (roll < 83)
      line = Bytes(20000 + Below(80000));
    else
      line = Position() + " " + Go();  // odd words in odd places
    // The + 1 lets the line keep its full length and keeps the argument of Below above zero when
    // the line is empty.
    if (Chance(8)) line.resize(std::size_t(Below(int(line.size()) + 1)));  // truncated
    return line;
  }

 private:
  static bool PlayOnSetup(TBoardSetup& setup, const std::string& move);
  std::mt19937_64 FRandom;
};

// Plays a legal move on a setup through the model, keeping the board's
// form (letters, side, castling, en passant).
bool TDialogue::PlayOnSetup(TBoardSetup& setup, const std::string& text) {
  // The model plays the move, and the new setup is then read off its board. The caller's setup
  // changes only when a move with this text is accepted.
  TReferenceEngine model(setup);
  for (const TReferenceEngine::TEntry& entry : model.Generate(false)) {
    if (MoveToText(entry.Move) != text || !model.PlayMove(entry.Move)) continue;
    // Indexed by the model's colour and piece numbers, so the order of the letters must follow
    // those.
    static constexpr char kLetters[2][7] = {"PNBRQK", "pnbrqk"};
    TBoardSetup next = TBoardSetup::Empty();
    // The setup's cells count from 1 and the model's squares from 0; the en passant square below
    // is shifted the same way.
    for (int i = 0; i < 64; ++i)
      if (model.Colour[i] != engine::kEmpty)
        next.Cells[1 + i] = kLetters[model.Colour[i]][model.Piece[i]];
    next.WhiteToMove = model.Side == engine::kWhite;
    next.CastlingAllowed = CastleSet(std::uint8_t(model.CastleRights));
    next.EnPassant = Square(model.EpSquare + 1);
    setup = next;
    return true;
  }
  return false;
}

// What one dialogue printed, with the number of answers it owes: one bestmove for each of Gos, one
// readyok for each of ReadyQuestions. Exit must hold 0; an empty one fails as well.
struct TOutcome {
  std::vector<std::string> Output;
  int Gos = 0, ReadyQuestions = 0;
  std::optional<int> Exit;
};

// Runs one dialogue against its own engine process and gathers the output in the order it was
// read. The test pairs positions with answers by that order.
TOutcome RunDialogue(TDialogue& dialogue, std::string& transcript) {
  TEngineProcess engine(TALVIC_ENGINE_PATH);
  TOutcome outcome;
  auto keep = [&](const std::vector<std::string>& lines) {
    outcome.Output.insert(outcome.Output.end(), lines.begin(), lines.end());
  };
  const int commands = 5 + dialogue.Below(35);
  bool quit = false;
  for (int i = 0; i < commands && !quit; ++i) {
    std::string line = dialogue.Command();
    // Taken from the finished line, after any truncation, so the counts follow what is really
    // sent: "go depth 3" cut to "g" is no go.
    const std::string first = FirstWord(line);
    // Not the harness's own d, and nothing that runs for minutes on the
    // input thread.
    if (first == "d" || first == "perft" || first == "bench") continue;
    keep(engine.ReadAvailable());
    if (first == "go") {
      // The engine answers with a "Fen: " line, the position this go will search. That holds even
      // when it refused the position command before.
      engine.Send("d");
      ++outcome.Gos;
    } else if (first == "isready") {
      ++outcome.ReadyQuestions;
    }
    quit = first == "quit";
    engine.Send(line);
    // Only a quarter of the commands wait for the engine. The others follow at once, so that they
    // can arrive during a search.
    if (!quit && dialogue.Chance(25)) {
      engine.Send("isready");
      ++outcome.ReadyQuestions;
      const std::vector<std::string> lines = engine.ReadUntil("readyok", kPatience);
      keep(lines);
      if (lines.empty() || lines.back() != "readyok") break;  // reported by the count
    }
  }
  // Also reached after a missing readyok. Either ending may come while a search is running.
  if (!quit) {
    if (dialogue.Chance(50))
      engine.Send("quit");
    else
      engine.CloseInput();
  }
  outcome.Exit = engine.Wait(kPatience);
  // Output still unread after the exit counts too, such as the bestmove of a search that the quit
  // cut short.
  for (std::optional<std::string> line; (line = engine.ReadLine(1s));)
    outcome.Output.push_back(*line);
  transcript = engine.Transcript();
  return outcome;
}

TEST(UciFuzz, RandomDialoguesKeepTheProtocol) {
  const std::uint64_t seed = EnvNumber("TQ_UCI_FUZZ_SEED", kDefaultSeed);
  const std::uint64_t dialogues = EnvNumber("TQ_UCI_FUZZ_DIALOGUES", kDefaultDialogues);
  std::cout << "UCI fuzz: seed " << seed << ", " << dialogues << " dialogues" << std::endl;
  int gos = 0, lines = 0;
  for (std::uint64_t n = 0; n < dialogues; ++n) {
    // Dialogue n depends on seed + n alone: dialogue 17 of seed 100 is repeated by seed 117 with
    // one dialogue.
    TDialogue dialogue(seed + n);
    std::string transcript;
    const TOutcome outcome = RunDialogue(dialogue, transcript);
    SCOPED_TRACE("seed " + std::to_string(seed) + ", dialogue " + std::to_string(n));
    EXPECT_EQ(outcome.Exit, 0);
    gos += outcome.Gos;
    lines += int(outcome.Output.size());

    std::vector<std::string> fens, bestmoves;
    int ready = 0;
    for (const std::string& line : outcome.Output) {
      EXPECT_TRUE(CleanText(line)) << line;
      if (line.starts_with("Fen: ")) fens.push_back(line.substr(5));
      if (line.starts_with("bestmove")) bestmoves.push_back(line);
      ready += line == "readyok";
    }
    EXPECT_EQ(ready, outcome.ReadyQuestions);
    EXPECT_EQ(int(bestmoves.size()), outcome.Gos);
    // An assertion, because the loop below pairs the i-th position with the i-th bestmove, which
    // means nothing if one is absent.
    ASSERT_EQ(fens.size(), std::size_t(outcome.Gos));
    for (std::size_t i = 0; i < bestmoves.size() && i < fens.size(); ++i) {
      const TFenResult setup = ParseFen(fens[i]);
      ASSERT_TRUE(setup.Setup) << fens[i];
      const std::vector<std::string> legal = LegalMoveTexts(*setup.Setup);
      std::istringstream words(bestmoves[i]);
      std::string word, move, ponder;
      // "bestmove e2e4 ponder e7e5" fills both moves. Without a ponder part the last reads fail
      // and ponder stays empty.
      words >> word >> move >> word >> ponder;
      if (legal.empty()) {
        EXPECT_EQ(move, "0000") << fens[i];
      } else {
        EXPECT_NE(std::find(legal.begin(), legal.end(), move), legal.end())
            << bestmoves[i] << " in " << fens[i];
      }
      if (!ponder.empty()) {
        TBoardSetup after = *setup.Setup;
        // The expected reply must be legal after the move.
        TReferenceEngine model(after);
        bool found = false;
        for (const auto& entry : model.Generate(false))
          if (MoveToText(entry.Move) == move && model.PlayMove(entry.Move)) {
            // These replies come from the position after the move, as the model has just played
            // it. Nothing is taken back, since the model is dropped after this check. A ponder
            // move given with 0000 finds no match and fails.
            for (const auto& reply : model.Generate(false))
              if (MoveToText(reply.Move) == ponder && model.PlayMove(reply.Move)) {
                found = true;
                break;
              }
            break;
          }
        EXPECT_TRUE(found) << bestmoves[i] << " in " << fens[i];
      }
    }
    // Stops at the first failing dialogue and prints the last 6000 characters of its transcript,
    // where the trouble is likeliest to show.
    if (HasFailure()) {
      const std::size_t tail = transcript.size() > 6000 ? transcript.size() - 6000 : 0;
      std::cerr << "Dialogue (end):\n" << transcript.substr(tail);
      return;
    }
  }
  std::cout << "UCI fuzz: " << gos << " searches answered, " << lines << " lines read" << std::endl;
}

}  // namespace

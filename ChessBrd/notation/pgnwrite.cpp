// Writing PGN in export format.
#include "ChessBrd/notation/pgn.h"
#include "ChessBrd/notation/san.h"
#include "ChessBrd/rules/legality.h"

namespace notation {
namespace {

// Export lines stay below 80 characters.
constexpr std::size_t kLineLimit = 79;

std::string TagLine(std::string_view name, std::string_view value) {
  std::string line = "[";
  line.append(name).append(" \"");
  for (const char c : value) {
    if (c == '"' || c == '\\') line += '\\';
    // A line end inside a value would break the tag.
    line += c == '\n' || c == '\r' ? ' ' : c;
  }
  return line + "\"]\n";
}

class LineFiller {
 public:
  void Add(const std::string& token) {
    if (!FLine.empty() && FLine.size() + 1 + token.size() > kLineLimit) {
      FText += FLine + '\n';
      FLine.clear();
    }
    if (!FLine.empty()) FLine += ' ';
    FLine += token;
  }
  std::string Finish() { return FText + FLine + '\n'; }

 private:
  std::string FText;
  std::string FLine;
};

}  // namespace

PgnWriting WritePgn(const PgnRoster& roster, const GameRecord& game) {
  PgnWriting writing;
  const FenReading start = ReadFen(game.startFen);
  if (!start.ok()) {
    writing.error = "la posizione di partenza non va: " + start.error;
    return writing;
  }
  GameReplay replay(start.fen);
  std::vector<std::string> movetext;
  for (std::size_t i = 0; i < game.moves.size(); ++i) {
    const rules::Move& move = game.moves[i];
    if (!rules::IsLegal(replay.Current(), move.from, move.to)) {
      writing.error = "la mossa " + std::to_string(i + 1) + " non è permessa";
      return writing;
    }
    if (replay.Current().whiteToMove) {
      movetext.push_back(std::to_string(replay.MoveNumber()) + ".");
    } else if (i == 0) {
      movetext.push_back(std::to_string(replay.MoveNumber()) + "...");
    }
    movetext.push_back(WriteSan(replay.Current(), move));
    if (std::string why = replay.Play(move); !why.empty()) {
      writing.error = "la mossa " + std::to_string(i + 1) + ": " + why;
      return writing;
    }
  }
  const std::string result = replay.Result();

  std::string& text = writing.text;
  text += TagLine("Event", roster.event);
  text += TagLine("Site", roster.site);
  text += TagLine("Date", roster.date);
  text += TagLine("Round", roster.round);
  text += TagLine("White", roster.white);
  text += TagLine("Black", roster.black);
  text += TagLine("Result", result);
  const std::string startFen =
      WriteFen(start.fen.position, start.fen.halfMoveClock, start.fen.moveNumber);
  if (startFen != kInitialFen) {
    text += TagLine("SetUp", "1");
    text += TagLine("FEN", startFen);
  }
  text += '\n';
  LineFiller filler;
  for (const std::string& token : movetext) filler.Add(token);
  filler.Add(result);
  text += filler.Finish();
  return writing;
}

}  // namespace notation

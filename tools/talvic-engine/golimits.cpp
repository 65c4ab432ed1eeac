/*
 * Turns a tokenized go command into a TGoRequest in one pass from left to right. A keyword selects
 * the field, and ParseSaturated converts the word after it, while flags and searchmoves take no
 * number. Bad input does not end the pass: it is gathered in two lists that become the Problems
 * line.
 */
#include "tools/talvic-engine/golimits.h"

#include <string_view>

#include "tools/talvic-engine/ucitext.h"

namespace {

// These words end a searchmoves list; a keyword left out here would be swallowed as a move.
constexpr std::string_view kKeywords[] = {"searchmoves", "ponder", "wtime",     "btime",
                                          "winc",        "binc",   "movestogo", "depth",
                                          "nodes",       "mate",   "movetime",  "infinite"};

bool IsKeyword(std::string_view word) {
  for (const std::string_view keyword : kKeywords)
    if (word == keyword) return true;
  return false;
}

}  // namespace

// Tests presence, not value, so a limit given as 0 still counts.
bool TGoRequest::HasLimits() const {
  return Nodes || Mate || MoveTime || Time[0] || Time[1] || Infinite || Ponder;
}

TGoParse ParseGo(const std::vector<std::string>& tokens) {
  TGoParse parse;
  TGoRequest& r = parse.Request;
  std::string missing, ignored;
  for (std::size_t i = 1; i < tokens.size(); ++i) {
    const std::string& key = tokens[i];
    if (key == "infinite") {
      r.Infinite = true;
      continue;
    }
    if (key == "ponder") {
      r.Ponder = true;
      continue;
    }
    if (key == "searchmoves") {
      // In "searchmoves e2e4 d2d4 depth 5" this takes two moves and leaves "depth" for the outer
      // loop.
      while (i + 1 < tokens.size() && !IsKeyword(tokens[i + 1]))
        r.SearchMoves.push_back(tokens[++i]);
      continue;
    }
    std::optional<std::int64_t>* target = nullptr;
    std::int64_t* increment = nullptr;
    if (key == "depth")
      target = &r.Depth;
    else if (key == "nodes")
      target = &r.Nodes;
    else if (key == "mate")
      target = &r.Mate;
    else if (key == "movetime")
      target = &r.MoveTime;
    else if (key == "movestogo")
      target = &r.MovesToGo;
    else if (key == "wtime")
      target = &r.Time[0];
    else if (key == "btime")
      target = &r.Time[1];
    else if (key == "winc")
      increment = &r.Increment[0];
    else if (key == "binc")
      increment = &r.Increment[1];
    if (!target && !increment) {
      ignored += " " + key;
      continue;
    }
    const std::optional<std::int64_t> value =
        i + 1 < tokens.size() ? ParseSaturated(tokens[i + 1]) : std::nullopt;
    // The word that was no number stays unread, so the loop looks at it next as a possible
    // keyword.
    if (!value) {
      missing += " " + key;
      continue;
    }
    ++i;
    if (target)
      *target = *value;
    else
      *increment = *value;
  }
  if (!missing.empty()) parse.Problems = "go: a number is missing after" + missing;
  // "go depth foo" yields "go: a number is missing after depth; ignored foo".
  if (!ignored.empty())
    parse.Problems += (parse.Problems.empty() ? "go: ignored" : "; ignored") + ignored;
  return parse;
}

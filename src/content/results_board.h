#pragma once
// The results board as lines of text, for the headless run's printout and for
// tests: each total and money line as the board shows it once its numbers
// have counted up.

#include <string>
#include <vector>

namespace content {

struct BoardLine {
    std::string caption;
    std::string value;
};

// Empty while the active scene has no results board.
std::vector<BoardLine> readResultsBoard();

}  // namespace content

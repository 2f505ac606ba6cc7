/*
 * Chooses the bot's next action by playing candidates on copies of the board and giving each
 * result a value that compares larger when better. The random policy draws its slide without
 * trying any; the others play out each slide and keep the best. A booster is then weighed against
 * that slide, but only when the tests in the last function let it through. Ties and random picks
 * draw on the caller's AutoplayRandom, so adding or dropping a draw changes the choices that
 * follow it.
 */
#include "app/autoplay/autoplay_policy.h"

#include <tuple>

namespace {

// Compared as a whole: a turn that does not end the game first, then the points, then the lower stack,
// then the fewer rows near the top.
using Value = std::tuple<int, int, int, int>;

// Height and rows near the top are negated so that larger is better in each place. At 30 points
// each, a stack of 6 gives {1, 30, -6, ...} and beats a stack of 7 at {1, 30, -7, ...}; a turn
// that ends the game loses to one that does not, whatever its points.
Value ValueOf(const BoardTurn::Result& turn, const BoardTurn& after, int extraPoints = 0) {
  return {turn.gameOver ? 0 : 1, turn.counts.points + extraPoints, -after.rules().StackHeight(),
          -after.rules().RowsNearTop()};
}

// The best of the candidates, ties drawn at random.
template <typename Candidate>
std::optional<std::pair<Candidate, Value>> Best(const std::vector<std::pair<Candidate, Value>>& scored,
                                                AutoplayRandom& random) {
  if (scored.empty()) return std::nullopt;
  Value best = scored.front().second;
  for (const auto& [candidate, value] : scored) best = std::max(best, value);
  std::vector<std::size_t> tied;
  for (std::size_t i = 0; i < scored.size(); ++i) {
    if (scored[i].second == best) tied.push_back(i);
  }
  // Below divides by its count, which must not be zero; best comes from the list itself, so at
  // least one entry ties.
  return scored[tied[random.Below(tied.size())]];
}

// Each slide is played without a preview, since BestSlide has already given the known one to the
// turn before. Gives 0 when nothing can slide.
int BestNextPoints(const BoardTurn& board) {
  int best = 0;
  for (const BoardRules::Slide& slide : board.rules().Slides()) {
    BoardTurn next = board;
    best = std::max(best, next.PlaySlide(slide, {}).counts.points);
  }
  return best;
}

std::optional<std::pair<AutoplayChoice, Value>> BestSlide(AutoplayPolicy policy, const BoardTurn& board,
                                                          const std::string& preview, AutoplayRandom& random) {
  std::vector<std::pair<AutoplayChoice, Value>> scored;
  for (const BoardRules::Slide& slide : board.rules().Slides()) {
    BoardTurn after = board;
    const BoardTurn::Result turn = after.PlaySlide(slide, {preview});
    // Lookahead adds the best follow-up to this turn's points: 10 now and 40 next counts as 50 and
    // beats 30 now with nothing after.
    const int later = policy == AutoplayPolicy::Lookahead && !turn.gameOver ? BestNextPoints(after) : 0;
    AutoplayChoice choice;
    choice.kind = AutoplayChoice::Kind::Slide;
    choice.slide = slide;
    scored.push_back({choice, ValueOf(turn, after, later)});
  }
  return Best(scored, random);
}

std::optional<std::pair<AutoplayChoice, Value>> BestBooster(const BoardTurn& board, const std::string& preview,
                                                            std::array<int, 2> charges, AutoplayRandom& random) {
  std::vector<std::pair<AutoplayChoice, Value>> scored;
  if (charges[0] > 0) {
    for (std::size_t i = 0; i < board.rules().blocks().size(); ++i) {
      // Blocks in a negative row are not tried, but they still count in the index, as choice.block
      // refers to the full list.
      if (board.rules().blocks()[i].row < 0) continue;
      BoardTurn after = board;
      const BoardTurn::Result turn = after.PlayHammer(static_cast<int>(i), {preview});
      AutoplayChoice choice;
      choice.kind = AutoplayChoice::Kind::Hammer;
      choice.block = static_cast<int>(i);
      scored.push_back({choice, ValueOf(turn, after)});
    }
  }
  if (charges[1] > 0) {
    for (int row = 0; row < board.rules().StackHeight(); ++row) {
      BoardTurn after = board;
      const BoardTurn::Result turn = after.PlaySword(row, {preview});
      AutoplayChoice choice;
      choice.kind = AutoplayChoice::Kind::Sword;
      choice.row = row;
      scored.push_back({choice, ValueOf(turn, after)});
    }
  }
  return Best(scored, random);
}

}  // namespace

const char* AutoplayPolicyName(AutoplayPolicy policy) {
  switch (policy) {
    case AutoplayPolicy::Random: return "random";
    case AutoplayPolicy::Greedy: return "greedy";
    case AutoplayPolicy::Lookahead: return "lookahead";
  }
  return "random";
}

std::optional<AutoplayPolicy> AutoplayPolicyNamed(const std::string& name) {
  for (AutoplayPolicy policy : {AutoplayPolicy::Random, AutoplayPolicy::Greedy, AutoplayPolicy::Lookahead}) {
    if (name == AutoplayPolicyName(policy)) return policy;
  }
  return std::nullopt;
}

std::size_t AutoplayRandom::Below(std::size_t count) {
  // SplitMix64: small, fast and the same on every platform.
  state_ += 0x9e3779b97f4a7c15ull;
  std::uint64_t z = state_;
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  z ^= z >> 31;
  return static_cast<std::size_t>(z % count);
}

AutoplayChoice ChooseAutoplayAction(AutoplayPolicy policy, const BoardTurn& board, const std::string& preview,
                                    std::array<int, 2> charges, AutoplayRandom& random) {
  std::optional<std::pair<AutoplayChoice, Value>> slide;
  if (policy == AutoplayPolicy::Random) {
    const std::vector<BoardRules::Slide> slides = board.rules().Slides();
    if (!slides.empty()) {
      AutoplayChoice choice;
      choice.kind = AutoplayChoice::Kind::Slide;
      choice.slide = slides[random.Below(slides.size())];
      // The zero value makes a random slide count as not scoring, so danger and charges alone
      // decide whether a booster is looked at.
      slide = std::pair{choice, Value{}};
    }
  } else {
    slide = BestSlide(policy, board, preview, random);
  }
  const bool scores = slide && std::get<1>(slide->second) > 0;
  // On a board 10 rows high, danger starts at a stack of 8.
  const bool danger = !slide || board.rules().StackHeight() >= board.rules().height() - 2;
  if (!scores && danger && (charges[0] > 0 || charges[1] > 0)) {
    auto booster = BestBooster(board, preview, charges, random);
    // A booster has to be strictly better, so a tie saves the charge. A random slide has no real
    // value to compare, so there the booster is taken.
    if (booster && (!slide || policy == AutoplayPolicy::Random || booster->second > slide->second)) {
      return booster->first;
    }
  }
  return slide ? slide->first : AutoplayChoice{};
}

/*
 * Grows a random solved board and derives the puzzle from it. A first island is placed, new
 * islands are grown out of existing ones so that the lines form a tree, and extra lines then close
 * some loops. Only after that are the islands sorted, their numbers summed from the lines and the
 * strands matched to the layout's edges. The random draws are made in a fixed order, so changing,
 * adding or removing one changes the puzzles that a seed gives.
 */
#include "tools/lumkin-gen/lib/SolutionMaker.h"

#include <algorithm>
#include <array>
#include <utility>

namespace lumkin::gen {
namespace {

// Right, up, left, down, with y growing upwards. A random number picks the entry, so reordering
// them changes the puzzles.
constexpr std::array<std::pair<int, int>, 4> STEPS{{{0, 1}, {1, 0}, {0, -1}, {-1, 0}}};

// The ends are indexes into Board::points in order of creation; MakeSolution translates them after
// sorting.
struct MadeLine {
    int a;
    int b;
    int count;
};

// Two grids stored row by row at y * width + x: one holds the index of the island on a cell or -1,
// the other marks cells that a line passes over. Covered cells do not include the islands at a
// line's ends.
class Board {
public:
    Board(int width, int height)
        : _width(width),
          _height(height),
          _island(size_t(width) * size_t(height), -1),
          _covered(size_t(width) * size_t(height), 0) {}

    // IslandAt and Covered do not check their range, so callers test Inside first.
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < _width && y < _height; }
    int IslandAt(int x, int y) const { return _island[y * _width + x]; }
    bool Covered(int x, int y) const { return _covered[y * _width + x] != 0; }

    bool NextToIsland(int x, int y) const {
        for (auto [dx, dy] : STEPS) {
            if (Inside(x + dx, y + dy) && IslandAt(x + dx, y + dy) >= 0) return true;
        }
        return false;
    }

    // The number starts at 0, since it is known only once all lines are drawn.
    int AddIsland(int x, int y) {
        const int index = static_cast<int>(points.size());
        points.push_back({x, y, 0});
        _island[y * _width + x] = index;
        return index;
    }

    // Both islands must share a row or a column, or the walk would miss its end. A line from (1,
    // 2) to (4, 2) covers (2, 2) and (3, 2).
    void AddLine(int a, int b, int count) {
        const Point& pa = points[a];
        const Point& pb = points[b];
        const int dx = (pb.x > pa.x) - (pb.x < pa.x);
        const int dy = (pb.y > pa.y) - (pb.y < pa.y);
        for (int x = pa.x + dx, y = pa.y + dy; x != pb.x || y != pb.y; x += dx, y += dy) {
            _covered[y * _width + x] = 1;
        }
        lines.push_back({a, b, count});
    }

    std::vector<Point> points;
    std::vector<MadeLine> lines;

private:
    int _width;
    int _height;
    std::vector<int> _island;
    std::vector<char> _covered;
};

// Grows a new island out of a random existing one; false when that try found no room.
bool growOnce(Board& board, const MakerSettings& settings, Random& random) {
    const int from = random.Below(static_cast<int>(board.points.size()));
    const auto [dx, dy] = STEPS[random.Below(4)];
    const Point start = board.points[from];
    std::vector<int> spots;
    // The walk ends at the edge, an island or a line, so a new line can neither cross another nor
    // pass over an island.
    for (int k = 1;; ++k) {
        const int x = start.x + k * dx;
        const int y = start.y + k * dy;
        if (!board.Inside(x, y) || board.IslandAt(x, y) >= 0 || board.Covered(x, y)) break;
        // A distance of 1 would put the new island right beside its start, and NextToIsland rules
        // out touching any other island.
        if (k >= 2 && !board.NextToIsland(x, y)) spots.push_back(k);
    }
    if (spots.empty()) return false;
    // Each successful draw moves one spot further. With longPercent 50 and three spots, the
    // chances are 50, 25 and 25 percent.
    int pick = 0;
    while (pick + 1 < static_cast<int>(spots.size()) && random.Chance(settings.longPercent)) ++pick;
    const int k = spots[pick];
    const int to = board.AddIsland(start.x + k * dx, start.y + k * dy);
    board.AddLine(from, to, random.Chance(settings.doublePercent) ? 2 : 1);
    return true;
}

// Joins some nearest neighbours that the tree left apart, which makes loops and larger numbers.
void addExtraLines(Board& board, const MakerSettings& settings, Random& random) {
    // Looking only right and up meets each pair of neighbours once, from its left or lower island.
    std::vector<std::pair<int, int>> pairs;  // island, direction (right or up)
    for (int i = 0; i < static_cast<int>(board.points.size()); ++i) {
        pairs.emplace_back(i, 0);
        pairs.emplace_back(i, 1);
    }
    // A Fisher-Yates shuffle. The order matters because a line added early can block a later pair
    // that would cross it.
    for (size_t i = pairs.size(); i > 1; --i) {
        std::swap(pairs[i - 1], pairs[random.Below(static_cast<int>(i))]);
    }
    for (auto [island, direction] : pairs) {
        const int dx = direction == 0 ? 1 : 0;
        const int dy = direction == 1 ? 1 : 0;
        const Point start = board.points[island];
        for (int k = 1;; ++k) {
            const int x = start.x + k * dx;
            const int y = start.y + k * dy;
            // This also skips pairs that are already joined: islands never touch, so a line
            // between them covers at least one cell.
            if (!board.Inside(x, y) || board.Covered(x, y)) break;
            if (const int other = board.IslandAt(x, y); other >= 0) {
                if (random.Chance(settings.extraPercent)) {
                    board.AddLine(island, other, random.Chance(settings.doublePercent) ? 2 : 1);
                }
                break;
            }
        }
    }
}

}  // namespace

std::optional<MadeSolution> MakeSolution(const MakerSettings& settings, Random& random) {
    Board board(settings.width, settings.height);
    const int target = random.Between(settings.minIslands, settings.maxIslands);
    // One draw a statement: compilers order a call's arguments differently, and the page must make
    // the same puzzles. Height first is the order the archives were made in.
    const int firstY = random.Below(settings.height);
    const int firstX = random.Below(settings.width);
    board.AddIsland(firstX, firstY);
    // Tries are capped because a crowded board may have no room left: a target of 18 allows 900.
    // Falling short of the target is accepted as long as minIslands is reached.
    for (int tries = 0; static_cast<int>(board.points.size()) < target && tries < 50 * target; ++tries) {
        growOnce(board, settings, random);
    }
    if (static_cast<int>(board.points.size()) < settings.minIslands) return std::nullopt;
    addExtraLines(board, settings, random);

    // Points in reading order (top row first) so that records read naturally; lines follow the points.
    std::vector<int> order(board.points.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
    std::sort(order.begin(), order.end(), [&](int l, int r) {
        const Point& a = board.points[l];
        const Point& b = board.points[r];
        return a.y != b.y ? a.y > b.y : a.x < b.x;
    });
    // The inverse of order: if order is {2, 0, 1}, old island 2 has rank 0, island 0 rank 1 and
    // island 1 rank 2.
    std::vector<int> rank(order.size());
    for (size_t i = 0; i < order.size(); ++i) rank[order[i]] = static_cast<int>(i);

    MadeSolution made;
    // The full grid size is kept even when outer rows or columns are empty; the tutorial's check
    // relies on that.
    made.puzzle.width = settings.width;
    made.puzzle.height = settings.height;
    for (int i : order) made.puzzle.points.push_back(board.points[i]);
    for (const auto& line : board.lines) {
        // A line counts at both ends, so an island with one double and one single line gets the
        // number 3.
        made.puzzle.points[rank[line.a]].n += line.count;
        made.puzzle.points[rank[line.b]].n += line.count;
    }
    made.layout = BuildLayout(made.puzzle.points);
    made.counts.assign(made.layout.edges.size(), 0);
    for (const auto& line : board.lines) {
        const int a = rank[line.a];
        const int b = rank[line.b];
        // An edge may name its two islands in either order, so both are compared. Edges without a
        // line keep 0 strands.
        for (int e : made.layout.edgesOf[a]) {
            const auto& edge = made.layout.edges[e];
            if ((edge.a == a && edge.b == b) || (edge.a == b && edge.b == a)) made.counts[e] = line.count;
        }
    }
    return made;
}

}  // namespace lumkin::gen

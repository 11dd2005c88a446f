/*
 * Builds a Position from a deal or from text, checks it, and writes it back as text. The parser
 * cuts the text into fields, sends the piles through one shared card reader, and runs
 * CheckPosition only once all fields are in, since its rules compare piles with one another.
 * Errors travel as plain strings, and the first problem found ends the work. FormatPosition writes
 * the fields the parser asks for, so a valid position can go out and come back.
 */
#include "solver/Position.h"

#include <vector>

#include "solver/Card.h"

namespace solver {
namespace {

// The place in this string is the suit number that ParseCard gives MakeCard and ShortCardText gets
// back from SuitOf, so a new order would change which card each text means.
constexpr const char kSuitLetters[] = "SHCD";
constexpr const char* kNumberTexts[] = {"", "A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"};

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// -1 when the text is not a card. Letters in either case.
int ParseCard(std::string_view t) {
    if (t.size() < 2 || t.size() > 3) return -1;
    auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
    int suit = -1;
    for (int s = 0; s < 4; ++s)
        if (upper(t.back()) == kSuitLetters[s]) suit = s;
    std::string n;
    for (char c : t.substr(0, t.size() - 1)) n += upper(c);
    if (n == "T") n = "10";
    int number = 0;
    for (int k = 1; k <= 13; ++k)
        if (n == kNumberTexts[k]) number = k;
    return suit >= 0 && number ? MakeCard(suit, number) : -1;
}

// The words are views into s, so the text behind it must outlive them.
std::vector<std::string_view> Words(std::string_view s) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && IsSpace(s[i])) ++i;
        size_t j = i;
        while (j < s.size() && !IsSpace(s[j])) ++j;
        if (j > i) out.push_back(s.substr(i, j - i));
        i = j;
    }
    return out;
}

// Appends words[from] up to but not including words[to] to what the pile already holds, which lets
// a column be read in two calls. On failure the cards read before the bad one stay in out.
bool ReadCards(const std::vector<std::string_view>& words, size_t from, size_t to, CardList& out, std::string& error) {
    for (size_t i = from; i < to; ++i) {
        const int card = ParseCard(words[i]);
        if (card < 0) {
            error = QuotedInput(words[i]) + " is not a card (like AS, 10H, KD)";
            return false;
        }
        if (!out.Push(card)) {
            error = "more than 24 cards in one pile";
            return false;
        }
    }
    return true;
}

void AppendCards(std::string& out, const uint8_t* begin, const uint8_t* end) {
    for (const uint8_t* p = begin; p != end; ++p) out += " " + ShortCardText(*p);
}

} // namespace

std::string ShortCardText(int card) { return std::string(kNumberTexts[NumberOf(card)]) + kSuitLetters[SuitOf(card)]; }

int Position::FoundationCards() const {
    int n = 0;
    for (const CardList& f : foundations) n += f.size;
    return n;
}

Position PositionFromDeal(const Deal& deal, int draw, int passes) {
    Position p;
    p.draw = draw;
    p.passes = passes;
    const DealtTable dealt = DealOut(deal);
    // Column c gets c + 1 cards with c of them face down, 28 in all, which leaves 24 for the
    // stock.
    for (int c = 0; c < 7; ++c) {
        for (int r = 0; r <= c; ++r) p.columns[c].cards.Push(dealt.column[c][r]);
        p.columns[c].faceDown = static_cast<uint8_t>(c);
    }
    // Pushed backwards so that entry 0 ends on top of the stock, where the first draw takes it.
    for (int i = 23; i >= 0; --i) p.stock.Push(dealt.stockDrawOrder[i]);
    return p;
}

std::string CheckPosition(const Position& p) {
    if (p.draw != 1 && p.draw != 3) return "draw must be 1 or 3";
    if (p.passes != -1 && (p.passes < 1 || p.passes > 200)) return "passes must be unlimited or 1..200";
    int seen[52];
    for (int& s : seen) s = 0;
    int total = 0;
    auto count = [&](const CardList& pile) {
        for (uint8_t c : pile) {
            // Must come before the count: the id is an index into seen, which has 52 entries.
            if (c >= 52) return false;
            ++seen[c];
            ++total;
        }
        return true;
    };
    for (const auto& col : p.columns)
        if (!count(col.cards)) return "a card id is out of range";
    for (const auto& f : p.foundations)
        if (!count(f)) return "a card id is out of range";
    if (!count(p.stock) || !count(p.waste)) return "a card id is out of range";
    for (int c = 0; c < 52; ++c)
        if (seen[c] != 1)
            return ShortCardText(c) + (seen[c] ? " is there " + std::to_string(seen[c]) + " times" : " is missing");
    if (total != 52) return "the table does not hold 52 cards";
    // ApplyMove draws and recycles without looking at what Push returns, so both piles together
    // must fit in one CardList.
    if (p.stock.size + p.waste.size > 24) return "stock and waste hold more than 24 cards";
    for (int c = 0; c < 7; ++c) {
        const PositionColumn& col = p.columns[c];
        auto where = [c] { return "column " + std::to_string(c) + ": "; };
        // Equal counts pass: a column of only face-down cards is accepted, and TurnUpTops turns
        // its top card later.
        if (col.faceDown > col.cards.size) return where() + "more face-down cards than cards";
        if (col.faceDown > 6) return where() + "more than 6 face-down cards";
        // Starts at the second face-up card, because the first may lie on any face-down card. With
        // 2 face down and 4 cards in all, only index 3 is compared with index 2.
        for (int i = col.faceDown + 1; i < col.cards.size; ++i) {
            const int under = col.cards.card[i - 1], card = col.cards.card[i];
            if (NumberOf(under) != NumberOf(card) + 1 || IsRed(under) == IsRed(card))
                return where() + ShortCardText(card) + " cannot lie face up on " + ShortCardText(under);
        }
    }
    for (int f = 0; f < 4; ++f) {
        const CardList& pile = p.foundations[f];
        // The height fixes the number, so index 0 must be an Ace and index 4 a 5. Nothing ties the
        // suit to the slot f.
        for (int i = 0; i < pile.size; ++i)
            if (SuitOf(pile.card[i]) != SuitOf(pile.card[0]) || NumberOf(pile.card[i]) != i + 1)
                return "foundation " + std::to_string(f) + " is not one suit from the Ace up";
    }
    return "";
}

PositionParse ParsePosition(std::string_view text) {
    PositionParse result;
    Position& p = result.position;
    // Returns a copy of result, so a failed parse still carries the fields read so far, not
    // checked as a table.
    auto fail = [&](std::string error) {
        result.ok = false;
        result.error = std::move(error);
        return result;
    };
    // Fields: draw, passes, c0..c6, stock, waste, f0..f3.
    constexpr int kFields = 15;
    bool have[kFields] = {};
    size_t start = 0;
    int line = 0;
    while (start <= text.size()) {
        size_t end = start;
        while (end < text.size() && text[end] != '\n' && text[end] != ';') ++end;
        const std::string_view field = text.substr(start, end - start);
        start = end + 1;
        // Blank fields count too, so the number in an error is the line of the text when there is
        // one field a line.
        ++line;
        const std::vector<std::string_view> w = Words(field);
        if (w.empty()) continue;
        const std::string_view name = w[0];
        const std::string where = "field " + std::to_string(line) + " " + QuotedInput(name) + ": ";
        int index = -1;
        // Names match in lower case only, unlike cards. The numbers given here must agree with the
        // order of kNames below.
        if (name == "draw") index = 0;
        else if (name == "passes") index = 1;
        else if (name.size() == 2 && name[0] == 'c' && name[1] >= '0' && name[1] <= '6') index = 2 + (name[1] - '0');
        else if (name == "stock") index = 9;
        else if (name == "waste") index = 10;
        else if (name.size() == 2 && name[0] == 'f' && name[1] >= '0' && name[1] <= '3') index = 11 + (name[1] - '0');
        if (index < 0) return fail(where + "unknown field (draw, passes, c0..c6, stock, waste, f0..f3)");
        if (have[index]) return fail(where + "given twice");
        have[index] = true;
        std::string error;
        if (index == 0) {
            if (w.size() != 2 || (w[1] != "1" && w[1] != "3")) return fail(where + "must be 1 or 3");
            p.draw = w[1] == "3" ? 3 : 1;
        } else if (index == 1) {
            if (w.size() != 2) return fail(where + "must be unlimited or 1..200");
            if (w[1] == "unlimited") {
                p.passes = -1;
            } else {
                int v = 0;
                bool digits = w[1].size() <= 3;
                for (char ch : w[1]) {
                    digits = digits && ch >= '0' && ch <= '9';
                    v = v * 10 + (ch - '0');
                }
                if (!digits || v < 1 || v > 200) return fail(where + "must be unlimited or 1..200");
                p.passes = v;
            }
        } else if (index >= 2 && index <= 8) {
            // 0 can mean no bar, because word 0 is the field name. The bar must be a word of its
            // own: in 4S|KH it is not found.
            size_t bar = 0;
            for (size_t i = 1; i < w.size(); ++i)
                if (w[i] == "|") {
                    if (bar) return fail(where + "more than one \"|\"");
                    bar = i;
                }
            if (!bar) return fail(where + "needs \"|\" between the face-down cards and the face-up run");
            PositionColumn& col = p.columns[index - 2];
            if (!ReadCards(w, 1, bar, col.cards, error)) return fail(where + error);
            // Taken between the two reads, when the column holds just the cards before the bar: c0
            // 4S 9D | KH gives 2.
            col.faceDown = col.cards.size;
            if (!ReadCards(w, bar + 1, w.size(), col.cards, error)) return fail(where + error);
        } else {
            CardList& pile = index == 9 ? p.stock : index == 10 ? p.waste : p.foundations[index - 11];
            if (!ReadCards(w, 1, w.size(), pile, error)) return fail(where + error);
        }
    }
    static constexpr const char* kNames[kFields] = {"draw", "passes", "c0",    "c1", "c2", "c3", "c4", "c5",
                                                    "c6",   "stock",  "waste", "f0", "f1", "f2", "f3"};
    for (int i = 0; i < kFields; ++i)
        if (!have[i]) return fail(std::string("field \"") + kNames[i] + "\" is missing");
    const std::string problem = CheckPosition(p);
    if (!problem.empty()) return fail(problem);
    result.ok = true;
    return result;
}

// The separator goes between fields, with none at the end. For ParsePosition to read the result
// back it must hold a newline or a semicolon, and otherwise only blanks.
std::string FormatPosition(const Position& p, std::string_view separator) {
    std::string out = "draw " + std::to_string(p.draw);
    out += separator;
    out += "passes " + (p.passes < 0 ? std::string("unlimited") : std::to_string(p.passes));
    for (int c = 0; c < 7; ++c) {
        const PositionColumn& col = p.columns[c];
        out += separator;
        out += "c" + std::to_string(c);
        // Needs faceDown no larger than size, as CheckPosition demands; past that the second call
        // would start beyond its end and never meet it.
        AppendCards(out, col.cards.begin(), col.cards.begin() + col.faceDown);
        out += " |";
        AppendCards(out, col.cards.begin() + col.faceDown, col.cards.end());
    }
    out += separator;
    out += "stock";
    AppendCards(out, p.stock.begin(), p.stock.end());
    out += separator;
    out += "waste";
    AppendCards(out, p.waste.begin(), p.waste.end());
    for (int f = 0; f < 4; ++f) {
        out += separator;
        out += "f" + std::to_string(f);
        AppendCards(out, p.foundations[f].begin(), p.foundations[f].end());
    }
    return out;
}

} // namespace solver

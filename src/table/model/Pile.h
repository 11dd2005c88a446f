#pragma once
// A pile of the table by name. The integer codes (-2 stock, -1 waste, 0..6 columns,
// 7..10 foundations) are the stored form: the journal, the saved game and each card's
// CardColumn keep them, and they turn into a Pile here and nowhere else.
#include <optional>

namespace table {

struct Pile {
    enum class Kind { Stock, Waste, Column, Foundation };

    Kind kind = Kind::Stock;
    int index = 0;  // column 0..6 or foundation 0..3; 0 for the stock and the waste

    static constexpr int Columns = 7;
    static constexpr int Foundations = 4;

    static constexpr Pile Stock() { return {Kind::Stock, 0}; }
    static constexpr Pile Waste() { return {Kind::Waste, 0}; }
    static constexpr Pile Column(int c) { return {Kind::Column, c}; }
    static constexpr Pile Foundation(int f) { return {Kind::Foundation, f}; }

    // The pile of a stored code; empty for a code that names none.
    static constexpr std::optional<Pile> FromCode(int code) {
        if (code == -2) return Stock();
        if (code == -1) return Waste();
        if (code >= 0 && code < Columns) return Column(code);
        if (code >= Columns && code < Columns + Foundations) return Foundation(code - Columns);
        return std::nullopt;
    }
    constexpr int Code() const {
        switch (kind) {
        case Kind::Stock: return -2;
        case Kind::Waste: return -1;
        case Kind::Column: return index;
        case Kind::Foundation: return Columns + index;
        }
        return -2;
    }

    constexpr bool IsStock() const { return kind == Kind::Stock; }
    constexpr bool IsWaste() const { return kind == Kind::Waste; }
    constexpr bool IsColumn() const { return kind == Kind::Column; }
    constexpr bool IsFoundation() const { return kind == Kind::Foundation; }
    constexpr bool operator==(const Pile&) const = default;
};

// Shorthands for a stored code.
constexpr bool IsColumnCode(int code) { return code >= 0 && code < Pile::Columns; }
constexpr bool IsFoundationCode(int code) { return code >= Pile::Columns && code < Pile::Columns + Pile::Foundations; }

} // namespace table

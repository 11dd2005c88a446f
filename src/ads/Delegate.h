#pragma once
// A multicast callback list, the game's delegates: subscribers add themselves with +=
// (keeping the id to leave with Remove), Invoke calls all in order of subscription.
// The list may change while it is being invoked; the change counts from the next call.
#include <functional>
#include <utility>
#include <vector>

namespace QuennUtilities {

template <class... Args>
class Delegate {
public:
    using Fn = std::function<void(Args...)>;

    int operator+=(Fn fn) { return Add(std::move(fn)); }
    int Add(Fn fn) {
        if (!fn) return 0;
        entries_.push_back({next_, std::move(fn)});
        return next_++;
    }
    void Remove(int id) { std::erase_if(entries_, [id](const Entry& e) { return e.id == id; }); }
    void Clear() { entries_.clear(); }
    bool Empty() const { return entries_.empty(); }
    int Count() const { return static_cast<int>(entries_.size()); }

    void Invoke(Args... args) const {
        const auto snapshot = entries_;
        for (const auto& e : snapshot) e.fn(args...);
    }

private:
    struct Entry {
        int id;
        Fn fn;
    };
    std::vector<Entry> entries_;
    int next_ = 1;
};

} // namespace QuennUtilities

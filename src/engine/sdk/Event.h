#pragma once
// A multicast notification of the SDK stand-ins, the way the real libraries expose
// their events: handlers subscribe with Add and leave with Remove (by the id Add gave).
// Invoke calls every handler in subscription order; a handler may add or remove
// handlers (or destroy the object that raises the event) while it runs.
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine::sdk {

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    int Add(Handler handler) {
        if (!handler) return 0;
        handlers_->push_back({next_, std::make_shared<Handler>(std::move(handler))});
        return next_++;
    }
    void Remove(int id) {
        std::erase_if(*handlers_, [id](const Entry& e) { return e.id == id; });
    }
    void Clear() { handlers_->clear(); }
    bool Empty() const { return handlers_->empty(); }
    int Count() const { return static_cast<int>(handlers_->size()); }

    void Invoke(Args... args) const {
        // The list and the handlers are held for the whole call, so a handler that
        // unsubscribes, or destroys the raising object, cannot pull them away.
        auto keepList = handlers_;
        const std::vector<Entry> snapshot = *handlers_;
        for (const Entry& e : snapshot) (*e.fn)(args...);
    }

private:
    struct Entry {
        int id;
        std::shared_ptr<Handler> fn;
    };
    std::shared_ptr<std::vector<Entry>> handlers_ = std::make_shared<std::vector<Entry>>();
    int next_ = 1;
};

} // namespace engine::sdk

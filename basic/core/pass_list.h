// PassList<T>: the entry list behind UpdateManager and TimeManager — absent until Create, walked
// once per frame from the newest entry to the oldest.
//
// Re-entrancy rules, which both managers promise:
// - Entries added during a pass are first visited in the next pass (the walk starts from the
//   length it had). They sit in a deque, so adding never moves an entry that is running.
// - Removing during a pass only marks the entry: no live entry is skipped or visited twice, and
//   the list is compacted when the outermost pass ends.
// - Dropping the list during a pass (the manager cleared from one of its own entries) keeps it
//   alive until the pass ends; the pass stops there.
// - An exception from an entry ends the pass and propagates; the marks are still compacted.
#pragma once

#include <algorithm>
#include <deque>
#include <memory>
#include <utility>

namespace QORVA::Basic::detail {

template <class T>
class PassList {
public:
    void Create() { m_list = std::make_unique<std::deque<Entry>>(); }
    void Drop() {
        if (m_passDepth > 0) m_retired = std::move(m_list);
        m_list.reset();
    }
    bool Exists() const { return m_list != nullptr; }

    // The new entry, or nullptr while the list is absent.
    template <class... Args>
    T* Add(Args&&... args) {
        if (!m_list) return nullptr;
        m_list->push_back(Entry{T(std::forward<Args>(args)...), false});
        return &m_list->back().value;
    }

    // Removes the newest live entry that `match` accepts; false when none does.
    template <class Match>
    bool RemoveNewest(Match match) {
        if (!m_list) return false;
        for (size_t i = m_list->size(); i-- > 0;) {
            Entry& e = (*m_list)[i];
            if (e.removed || !match(e.value)) continue;
            if (m_passDepth > 0) e.removed = true;
            else m_list->erase(m_list->begin() + std::ptrdiff_t(i));
            return true;
        }
        return false;
    }

    // Whether a live entry is one that `match` accepts.
    template <class Match>
    bool AnyLive(Match match) const {
        return m_list && std::any_of(m_list->begin(), m_list->end(),
                                     [&](const Entry& e) { return !e.removed && match(e.value); });
    }

    size_t Count() const {
        if (!m_list) return 0;
        return size_t(std::count_if(m_list->begin(), m_list->end(), [](const Entry& e) { return !e.removed; }));
    }

    // Calls step(entry) for every live entry, newest first; an entry for which it returns true
    // is finished and removed.
    template <class Step>
    void Pass(Step step) {
        if (!m_list || m_list->empty()) return;
        Guard guard(*this);
        auto* list = m_list.get();
        for (size_t i = list->size(); i-- > 0;) {
            if (m_list.get() != list) return;
            Entry& e = (*list)[i];
            if (e.removed) continue;
            if (step(e.value) && m_list.get() == list) e.removed = true;
        }
    }

private:
    struct Entry {
        T value;
        bool removed;
    };
    struct Guard {
        PassList& self;
        explicit Guard(PassList& s) : self(s) { ++self.m_passDepth; }
        ~Guard() {
            if (--self.m_passDepth > 0) return;
            if (self.m_list) std::erase_if(*self.m_list, [](const Entry& e) { return e.removed; });
            self.m_retired.reset();
        }
    };

    std::unique_ptr<std::deque<Entry>> m_list;
    std::unique_ptr<std::deque<Entry>> m_retired;
    int m_passDepth = 0;
};

}  // namespace QORVA::Basic::detail

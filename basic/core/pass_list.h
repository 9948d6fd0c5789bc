// PassList<T>: the entry list behind UpdateManager and TimeManager — absent until Create, walked
// once per frame from the newest entry to the oldest.
//
// Re-entrancy rules, which both managers promise:
// - Entries added during a pass are first visited in the next pass: they wait in a list of their
//   own and join the others when the outermost pass ends, so adding never moves an entry that is
//   running.
// - Removing during a pass only marks the entry: no live entry is skipped or visited twice, and
//   the list is compacted when the outermost pass ends.
// - Dropping the list during a pass (the manager cleared from one of its own entries) keeps it
//   alive until the pass ends; the pass stops there.
// - An exception from an entry ends the pass and propagates; the marks are still compacted.
// Once the lists have grown to the most entries the game holds at a time, adding, removing and
// passing allocate nothing (the storage is kept).
#pragma once

#include <algorithm>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

namespace QORVA::Basic::detail {

template <class T>
class PassList {
public:
    // Room for `capacity` entries, before and during a pass, before the storage grows.
    void Create(size_t capacity) {
        m_lists = std::make_unique<Lists>();
        m_lists->live.reserve(capacity);
        m_lists->added.reserve(capacity);
    }
    void Drop() {
        if (m_passDepth > 0) m_retired = std::move(m_lists);
        m_lists.reset();
    }
    bool Exists() const { return m_lists != nullptr; }

    // The new entry, or nullptr while the list is absent.
    template <class... Args>
    T* Add(Args&&... args) {
        if (!m_lists) return nullptr;
        auto& to = m_passDepth > 0 ? m_lists->added : m_lists->live;
        to.push_back(Entry{T(std::forward<Args>(args)...), false});
        return &to.back().value;
    }

    // Removes the newest live entry that `match` accepts; false when none does.
    template <class Match>
    bool RemoveNewest(Match match) {
        if (!m_lists) return false;
        for (auto* list : {&m_lists->added, &m_lists->live})
            for (size_t i = list->size(); i-- > 0;) {
                Entry& e = (*list)[i];
                if (e.removed || !match(e.value)) continue;
                if (m_passDepth > 0) e.removed = true;
                else list->erase(list->begin() + std::ptrdiff_t(i));
                return true;
            }
        return false;
    }

    // Whether a live entry is one that `match` accepts.
    template <class Match>
    bool AnyLive(Match match) const {
        if (!m_lists) return false;
        auto accepted = [&](const Entry& e) { return !e.removed && match(e.value); };
        return std::any_of(m_lists->live.begin(), m_lists->live.end(), accepted) ||
               std::any_of(m_lists->added.begin(), m_lists->added.end(), accepted);
    }

    size_t Count() const {
        if (!m_lists) return 0;
        auto live = [](const Entry& e) { return !e.removed; };
        return size_t(std::count_if(m_lists->live.begin(), m_lists->live.end(), live) +
                      std::count_if(m_lists->added.begin(), m_lists->added.end(), live));
    }

    // Calls step(entry) for every live entry, newest first; an entry for which it returns true
    // is finished and removed.
    template <class Step>
    void Pass(Step step) {
        if (!m_lists || m_lists->live.empty()) return;
        Guard guard(*this);
        Lists* lists = m_lists.get();
        for (size_t i = lists->live.size(); i-- > 0;) {
            if (m_lists.get() != lists) return;
            Entry& e = lists->live[i];
            if (e.removed) continue;
            if (step(e.value) && m_lists.get() == lists) e.removed = true;
        }
    }

private:
    struct Entry {
        T value;
        bool removed;
    };
    struct Lists {
        std::vector<Entry> live;   // oldest first
        std::vector<Entry> added;  // during the pass running now
    };
    struct Guard {
        PassList& self;
        explicit Guard(PassList& s) : self(s) { ++self.m_passDepth; }
        ~Guard() {
            if (--self.m_passDepth > 0) return;
            if (Lists* lists = self.m_lists.get()) {
                std::erase_if(lists->live, [](const Entry& e) { return e.removed; });
                std::erase_if(lists->added, [](const Entry& e) { return e.removed; });
                lists->live.insert(lists->live.end(), std::make_move_iterator(lists->added.begin()),
                                   std::make_move_iterator(lists->added.end()));
                lists->added.clear();
            }
            self.m_retired.reset();
        }
    };

    std::unique_ptr<Lists> m_lists;
    std::unique_ptr<Lists> m_retired;
    int m_passDepth = 0;
};

}  // namespace QORVA::Basic::detail

// UpdateManager: functions called once per frame until they report that they are finished.
//
// - AddUpdate registers a function (returns bool: true = finished) from the next pass on and
//   returns its ID, the 32-bit hash of a fresh random GUID. An ID that a live entry already has
//   (or 0, the answer for "nothing registered") is drawn again, so an ID names one entry only
//   and RemoveUpdate never removes another caller's function.
// - A pass walks from the newest entry to the oldest; an entry that returns true is dropped.
//   Entries added during a pass are first called in the next pass.
// - RemoveUpdate drops the newest entry with that ID. Inside a pass it only marks the entry: no
//   live entry is skipped or called twice (pass_list.h holds the rules).
// - An exception from a function ends the pass for this frame (entries not yet visited wait).
// - Given an owner, a function is called only while its owner lives; once the owner is gone the
//   entry is dropped uncalled. A function may then hold a plain pointer to its owner: a closure
//   that small is kept inside the std::function, so registering it allocates nothing.
#pragma once

#include <functional>
#include <memory>

#include "basic/core/manager_base.h"
#include "basic/core/pass_list.h"
#include "engine/reflect/class_builder.h"
#include "engine/scene/object.h"

namespace QORVA::Basic {

class UpdateCallback {
public:
    UpdateCallback(int id, std::function<bool()> func, engine::Ref<engine::Object> owner = nullptr)
        : m_id(id), m_func(std::move(func)), m_owner(std::move(owner)), m_owned(m_owner != nullptr) {}
    // The 32-bit hash of a fresh random GUID.
    static int DrawID();
    int ID() const { return m_id; }
    const std::function<bool()>& Func() const { return m_func; }
    // Given an owner that is gone since.
    bool OwnerGone() const { return m_owned && !m_owner; }

private:
    int m_id;
    std::function<bool()> m_func;
    engine::Ref<engine::Object> m_owner;
    bool m_owned;
};

class UpdateManager : public ManagerBase {
public:
    // An empty function is not registered; 0 is returned.
    int AddUpdate(std::function<bool()> func);
    // Called only while `owner` lives.
    int AddUpdate(engine::Ref<engine::Object> owner, std::function<bool()> func);
    bool RemoveUpdate(int id);
    void IUpdate() override;
    size_t Count() const;

    static void Describe(engine::ClassBuilder<UpdateManager>& c);

protected:
    void InitData() override;
    void ClearData() override;

private:
    friend class engine::FactoryAccess;  // the default factory
    UpdateManager() = default;
    int DrawFreeID() const;

    detail::PassList<UpdateCallback> _allUpdateCallbackList;
};

}  // namespace QORVA::Basic

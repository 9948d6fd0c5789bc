// TextSystem<L>: the static front of one text loader of class L (TextSystem<XMLLoader> is the
// XML one). Every call goes, with its arguments, to the one loader m_textLoader, made with L's
// default constructor on first use, and returns its result. See text_loader.h for the rules.
#pragma once

#include <concepts>
#include <functional>
#include <optional>
#include <string>

#include "basic/resources/text_loader.h"

namespace QORVA::Basic {

template <class L>
requires std::derived_from<L, ITextLoader> && std::default_initializable<L>
class TextSystem {
public:
    template <class T1>
    static void ReadFromSteamingAssetsPathAsync(const std::string& path,
                                                std::function<void(std::optional<T1>)> action) {
        Loader().template ReadFromSteamingAssetsPathAsync<T1>(path, std::move(action));
    }
    template <class T1>
    static std::optional<T1> ReadFromResourcesPath(const std::string& path) {
        return Loader().template ReadFromResourcesPath<T1>(path);
    }
    template <class T1>
    static std::optional<T1> ReadFromPersistentPath(const std::string& path) {
        return Loader().template ReadFromPersistentPath<T1>(path);
    }
    template <class T1>
    static bool WriteToPersistentPath(const std::string& path, const T1* obj) {
        return Loader().template WriteToPersistentPath<T1>(path, obj);
    }

private:
    static L& Loader() {
        static L m_textLoader;
        return m_textLoader;
    }
};

}  // namespace QORVA::Basic

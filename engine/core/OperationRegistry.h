#pragma once
// Lets data call a component's named operations ("door1.Active"). Each component type that
// data may drive declares its operations in a static DeclareOperations(OperationRegistry&);
// AddComponent registers them the first time that type is created.
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <variant>
#include <vector>

namespace rb {

class Component;
class GameObject;

using OpArg = std::variant<std::monostate, bool, int, float, std::string>;

class OperationRegistry {
public:
    static OperationRegistry& Global();

    template <class T>
    void Add(const std::string& name, void (T::*fn)()) {
        probes_[name].push_back([](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; });
        Insert(name, [fn](Component& c, const OpArg&) {
            auto* t = dynamic_cast<T*>(&c);
            if (!t) return false;
            (t->*fn)();
            return true;
        });
    }
    template <class T, class A>
    void Add(const std::string& name, void (T::*fn)(A)) {
        using Arg = std::remove_cvref_t<A>;
        probes_[name].push_back([](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; });
        Insert(name, [fn](Component& c, const OpArg& arg) {
            auto* t = dynamic_cast<T*>(&c);
            if (!t) return false;
            (t->*fn)(Convert<Arg>(arg));
            return true;
        });
    }

    // Calls the operation on the first component of obj that has it; logs and returns false when none does.
    bool Call(GameObject& obj, std::string_view operation, const OpArg& arg = {}) const;
    bool Has(const GameObject& obj, std::string_view operation) const;
    bool Known(std::string_view operation) const { return ops_.count(std::string(operation)) > 0; }

    template <class T>
    static void DeclareOnce(void (*declare)(OperationRegistry&)) {
        static const bool done = (declare(Global()), true);
        (void)done;
    }

private:
    using Entry = std::function<bool(Component&, const OpArg&)>;
    void Insert(const std::string& name, Entry e) { ops_[name].push_back(std::move(e)); }

    template <class Arg>
    static Arg Convert(const OpArg& a) {
        if constexpr (std::is_same_v<Arg, std::string>) {
            if (auto* s = std::get_if<std::string>(&a)) return *s;
            return {};
        } else {
            if (auto* b = std::get_if<bool>(&a)) return static_cast<Arg>(*b);
            if (auto* i = std::get_if<int>(&a)) return static_cast<Arg>(*i);
            if (auto* f = std::get_if<float>(&a)) return static_cast<Arg>(*f);
            return Arg{};
        }
    }

    std::unordered_map<std::string, std::vector<Entry>> ops_;
    std::unordered_map<std::string, std::vector<std::function<bool(const Component&)>>> probes_;
};

}  // namespace rb

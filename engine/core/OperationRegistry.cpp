/*
 * Runs operations by name: Call offers each live component of an object to the entries stored
 * under that name, and an entry that returns false, because its cast failed, passes the search on
 * to the next.
 */
#include "engine/core/OperationRegistry.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace rb {

OperationRegistry& OperationRegistry::Global() {
    static OperationRegistry registry;
    return registry;
}

bool OperationRegistry::Call(GameObject& obj, std::string_view operation, const OpArg& arg) const {
    auto it = ops_.find(std::string(operation));
    if (it != ops_.end()) {
        for (const auto& c : obj.components()) {
            if (c->IsDestroyed()) continue;
            // Several component types may register the same name, so one refusal does not rule the
            // component out.
            for (const auto& entry : it->second)
                if (entry(*c, arg)) return true;
        }
    }
    Log::Warn("No component on '" + obj.name + "' has the operation '" + std::string(operation) + "'");
    return false;
}

bool OperationRegistry::Has(const GameObject& obj, std::string_view operation) const {
    auto it = probes_.find(std::string(operation));
    if (it == probes_.end()) return false;
    for (const auto& c : obj.components()) {
        if (c->IsDestroyed()) continue;
        for (const auto& probe : it->second)
            if (probe(*c)) return true;
    }
    return false;
}

}  // namespace rb

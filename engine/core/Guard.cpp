/*
 * Turns a caught exception into one error log line, using run-time casts to find whom to name.
 */
#include "engine/core/Guard.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

void ReportCallbackError(const char* callback, const Object* obj, const char* what) {
    std::string who;
    // A null obj fails both casts, so who stays empty.
    if (auto* c = dynamic_cast<const Component*>(obj)) {
        who = c->GetTypeName() + " on " + (c->gameObject() ? c->gameObject()->name() : std::string("?")) + " ";
    } else if (auto* go = dynamic_cast<const GameObject*>(obj)) {
        who = "GameObject " + go->name() + " ";
    }
    Log::Error("Exception in " + who + callback + ": " + what);
}

}  // namespace engine

#pragma once
// The one guard around every callback the engine runs: lifecycle hooks,
// routines and their waits, delayed calls, systems, messages, tween and UI
// callbacks, scene-load notifications. An exception is logged with the
// class, the object and the callback, and the engine goes on with the next.

#include <exception>
#include <utility>

namespace engine {

class Object;

// Logs "Exception in <Class> on <object> <callback>: <what>" (without an
// object: "Exception in <callback>: <what>").
void ReportCallbackError(const char* callback, const Object* obj, const char* what);

// Runs fn; false when it threw.
template <class F>
bool Guarded(const char* callback, const Object* obj, F&& fn) {
    try {
        std::forward<F>(fn)();
        return true;
    } catch (const std::exception& e) {
        ReportCallbackError(callback, obj, e.what());
    } catch (...) {
        ReportCallbackError(callback, obj, "an exception of unknown type");
    }
    return false;
}

}  // namespace engine

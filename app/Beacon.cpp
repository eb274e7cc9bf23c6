// The first scene's stand-in until the game's own start-up scene ships: a
// behaviour that shows the engine running (hooks, delayed calls by name,
// routines, messages from the host).

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/ui/Selectable.h"

namespace app {

class Beacon : public engine::Behaviour {
public:
    std::string label = "beacon";
    float period = 1.0f;
    int32_t count = 0;
    engine::Ref<engine::Button> button;

    void VisitFields(engine::Visitor& v) override {
        Behaviour::VisitFields(v);
        v("label", label);
        v("period", period);
        v("button", button);
    }
    void Start() override {
        engine::Log::Info(label + ": started");
        InvokeRepeating("Blink", period, period);
        StartCoroutine(LightUp());
        if (button) button->onClick().AddListener([this] { Ping("button"); });
    }
    void Blink() { engine::Log::Info(label + ": blink " + std::to_string(++count)); }
    void Ping(const std::string& text) { engine::Log::Info(label + ": ping " + text); }
    void OnApplicationFocus(bool focus) override { engine::Log::Info(label + (focus ? ": focus on" : ": focus off")); }
    void OnApplicationQuit() override { engine::Log::Info(label + ": quit"); }

private:
    engine::Routine LightUp() {
        co_yield engine::WaitForSeconds(2.0f);
        if (auto* lamp = transform()->Find("Lamp")) lamp->gameObject()->SetActive(true);
        engine::Log::Info(label + ": lamp on");
    }
};

ENGINE_REGISTER(Beacon) {
    r.Method("Blink", &Beacon::Blink);
    r.Method("Ping", &Beacon::Ping);
}

}  // namespace app

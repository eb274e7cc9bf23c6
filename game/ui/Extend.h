#pragma once
// The common look of the dialogs: a flash of light, backgrounds "Bg", "Bg1"
// and "Bg2" that unfold, and a staged reveal of the widgets ("BlackBg", the
// dimming layer, is never animated); and a deep copy of plain records.
//
//   CoroutineManager::Instance()->ExecuteOnce(Extend::OpenAni(transform()));

#include <optional>
#include <string>

#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "game/core/Callback.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class Extend {
public:
    static constexpr const char* LightSign = "DlgOpenLight";
    static constexpr const char* LightPath = "Prefabs/UI/Dlg/DlgOpenLight";

    // About 0.87 s, or 0.67 s without backgrounds; `callBack` at the end.
    static engine::Routine OpenAni(engine::Transform* ui, Action callBack = nullptr);
    // 0.4 s, or 0.2 s without backgrounds; `callBack`, then `ui` hidden.
    static engine::Routine CloseAni(engine::Transform* ui, Action callBack = nullptr);

    // An independent copy made by writing the value's fields and reading
    // them back; none, with the log "深拷贝对象失败:", when they do not read back.
    template <class T>
    static std::optional<T> Copy(const T& obj) {
        Box<T> source{obj};
        const engine::Json data = engine::WriteFields(source);
        Box<T> copy{};
        const auto errors = engine::ReadFields(data, copy);
        if (!errors.empty()) {
            engine::Log::Error("深拷贝对象失败:" + errors.front());
            return std::nullopt;
        }
        return std::move(copy.value);
    }

private:
    template <class T>
    struct Box {
        T value;
        void VisitFields(engine::Visitor& v) { v("value", value); }
    };
    // The pooled light, placed over "Bg" (when there is one) at scale 0, as
    // the last child of the UI root.
    static engine::GameObject* TakeLight(engine::Transform* bg);
};

}  // namespace game

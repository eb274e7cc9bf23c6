#pragma once
// Named event keys. The bus takes any text as a key; these only spare typing.

namespace game {

class EventKey {
public:
    static constexpr const char* MouseSlideOver = "MouseSlideOver";
    static constexpr const char* MakeGoods = "MakeGoods";
    static constexpr const char* PaperStarUp = "PaperStarUp";
    static constexpr const char* UpdateRes = "UpdateRes";
    static constexpr const char* AddUnlockRes = "AddUnlockRes";
};

class GlobalEvent {
public:
    static constexpr const char* EventApplicationQuit = "EventApplicationQuit";
};

class TestEventKey {
public:
    static constexpr const char* TestUIKey = "TestUikey";
};

}  // namespace game

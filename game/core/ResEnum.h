#pragma once
// Resource ids: the wallet's currencies and counters, then the warehouse goods
// from 1100; and the goods of the app record's older store.

#include <cstdint>

namespace game {

enum class ResEnum : int32_t {
    Coin = 0,
    Diamond = 1,
    Steel = 2,
    Spar = 3,
    Titanium = 4,
    Magnesium = 5,
    ConverterMaterial = 6,
    PaperChip = 7,
    Stamina = 8,
    SweepTicket = 9,
    // Warehouse goods: the n-th member of a family is its base + n - 1.
    jingshen1 = 1100, jingshen2, jingshen3, jingshen4, jingshen5, jingshen6, jingshen7, jingshen8, jingshen9, jingshen10,
    shouqiang1 = 1200, shouqiang2, shouqiang3, shouqiang4, shouqiang5, shouqiang6, shouqiang7, shouqiang8, shouqiang9, shouqiang10,
    sandanqiang1 = 1300, sandanqiang2, sandanqiang3, sandanqiang4, sandanqiang5, sandanqiang6, sandanqiang7, sandanqiang8, sandanqiang9, sandanqiang10,
    zhandoufu1 = 2100, zhandoufu2, zhandoufu3, zhandoufu4, zhandoufu5, zhandoufu6, zhandoufu7, zhandoufu8, zhandoufu9, zhandoufu10,
    qingjia1 = 2200, qingjia2, qingjia3, qingjia4, qingjia5, qingjia6, qingjia7, qingjia8, qingjia9, qingjia10,
    waigu1 = 2300, waigu2, waigu3, waigu4, waigu5, waigu6, waigu7, waigu8, waigu9, waigu10,
    kongzhiqi1 = 3100, kongzhiqi2, kongzhiqi3, kongzhiqi4, kongzhiqi5, kongzhiqi6, kongzhiqi7, kongzhiqi8, kongzhiqi9, kongzhiqi10,
    jixin1 = 3200, jixin2, jixin3, jixin4, jixin5, jixin6, jixin7, jixin8, jixin9, jixin10,
    xinpian1 = 3300, xinpian2, xinpian3, xinpian4, xinpian5, xinpian6, xinpian7, xinpian8, xinpian9, xinpian10,
    feichuan_01 = 4100, feichuan_02, feichuan_03, feichuan_04, feichuan_05,
    feichuan_06 = 4200, feichuan_07, feichuan_08, feichuan_09, feichuan_10,
};

// The first warehouse goods id; ids 10 to 1099 name no resource.
constexpr int32_t kFirstGoodsId = 1100;

// Whether a resource id is a warehouse good (everywhere: 1100 or more).
constexpr bool IsGoodsId(int32_t resId) { return resId >= kFirstGoodsId; }
constexpr bool IsGoodsId(ResEnum res) { return IsGoodsId(static_cast<int32_t>(res)); }

// Whether `id` is a value of ResEnum (a currency, a counter or a goods id of a family).
constexpr bool IsResEnumValue(int32_t id) {
    if (id >= 0 && id <= 9) return true;
    constexpr int32_t families[][2] = {{1100, 10}, {1200, 10}, {1300, 10}, {2100, 10}, {2200, 10}, {2300, 10},
                                       {3100, 10}, {3200, 10}, {3300, 10}, {4100, 5},  {4200, 5}};
    for (const auto& f : families)
        if (id >= f[0] && id < f[0] + f[1]) return true;
    return false;
}

// The goods of the app record's store; `Role` is a spaceman, named by the entry's id.
enum class GoodsType : int32_t {
    Metal = 0,
    Diamond = 1,
    Energy = 2,
    Food = 3,
    Role = 4,
    None = 5,
};

}  // namespace game

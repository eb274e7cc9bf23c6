/*
 * Gives the statistics events fixed codes and defines TextMap, a plain list of key and text pairs.
 * No enumerator has an explicit value, so each counts up from 0 by position: inserting or
 * reordering shifts the codes after it, while appending leaves them alone. TextMap does not reject
 * a repeated key.
 */
#pragma once
// The values the statistics wrappers of the game manager turn into texts.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace game {

// A map of texts in the order its pairs were added.
using TextMap = std::vector<std::pair<std::string, std::string>>;

// The number in the name is one above the value: Galaxy1 is 0 and Galaxy42 is 41.
enum class GalaxyStatisticsEnum : int32_t {
    Galaxy1, Galaxy2, Galaxy3, Galaxy4, Galaxy5, Galaxy6, Galaxy7, Galaxy8, Galaxy9, Galaxy10,
    Galaxy11, Galaxy12, Galaxy13, Galaxy14, Galaxy15, Galaxy16, Galaxy17, Galaxy18, Galaxy19, Galaxy20,
    Galaxy21, Galaxy22, Galaxy23, Galaxy24, Galaxy25, Galaxy26, Galaxy27, Galaxy28, Galaxy29, Galaxy30,
    Galaxy31, Galaxy32, Galaxy33, Galaxy34, Galaxy35, Galaxy36, Galaxy37, Galaxy38, Galaxy39, Galaxy40,
    Galaxy41, Galaxy42,
};

enum class AutoProductionStatisticsEnum : int32_t {
    Collect1, Collect2, Collect3, Collect4, Collect5, Collect6, Collect7, Collect8, Collect9, Collect10, Collect11,
};

enum class BattleStatisticsEnum : int32_t {
    Battle1, Battle2, Battle3, Battle4, Battle5, Battle6, Battle7, Battle8, Battle9, Battle10,
    Battle11, Battle12, Battle13, Battle14, Battle15,
};

// Runs from BuildClick, 0, to LevelUpComplete, 16.
enum class StatisticsEnum : int32_t {
    BuildClick,
    BuildGridShow,
    BuildGridCloseBt,
    BuildGridInfoBt,
    BuildGridBuildBt,
    BuildGridCancelBuildBt,
    BuildGridImmediatelyBt,
    BuildInfoDlgBuildBt,
    BuildInfoDlgCancelBt,
    BuildInfoDlgImmediatelyBt,
    BuildInfoDlgCloseBt,
    BuildInfoDlgCloseBtOnLevelUp,
    BuildInfoDlgShow,
    BuildInfoDlgKnowBt,
    LevelUpLackMetal,
    LevelUpIng,
    LevelUpComplete,
};

}  // namespace game

#pragma once
// The table list is made in four parts, each its own translation unit: every
// table class instantiates its whole database template, and all of them in
// one file took most of a minute to compile. Internal to game/config.

#include <memory>
#include <vector>

#include "game/config/ConfigTable.h"

namespace game::config_parts {

using Tables = std::vector<std::shared_ptr<ConfigTableBase>>;

// Appends a new, empty instance of each table class, in order.
template <class... T>
void Add(Tables& out) {
    (out.push_back(std::make_shared<T>()), ...);
}
// Type numbers 1 to 22.
void AddTables1(Tables& out);
// Type numbers 23 to 44.
void AddTables2(Tables& out);
// Type numbers 45 to 66.
void AddTables3(Tables& out);
// Type numbers 67 to 85.
void AddTables4(Tables& out);

}  // namespace game::config_parts
